"""Hand-checked second-order systems, each with the answers the program must
not give and the reference's answer. Each is run before the random ones.

(name, rule-file text, forbidden cr answers, reference answer)
"""

# Shared signature pieces: h, p, lam, w bind one name, k2 and q bind two.
_SIG = '''(FUN
  a : o
  b : o
  c : o
  e : o
  f : o -> o
  g : o, o -> o
  h : (o -> o) -> o
  p : (o -> o) -> o
  lam : (o -> o) -> o
  w : (o -> o) -> o
  k2 : (o, o -> o) -> o
  q : (o, o -> o) -> o
  r : o -> o
  pp : (o -> o), (o -> o) -> o
)
'''


def _sys(var, rules):
    return _SIG + '(VAR\n%s)\n(RULES\n  %s\n)\n' % (
        ''.join('  %s\n' % v for v in var), ',\n  '.join(rules))


SEEDS = [
    # a bare meta-variable below a base argument, raised over the binder of
    # the outer rule: the inner reduct keeps g(x, z)
    ('bare-raised', _sys(['M : o -> o'], [
        r'h(\x. p(\y. g(x, y))) -> h(\x. f(h(\z. g(z, x))))',
        'p(M) -> f(h(M))']), {'YES'}, 'NO'),
    ('bare-raised-eta', _sys(['M : o -> o'], [
        r'h(\x. p(\y. g(x, y))) -> h(\x. f(h(\z. g(z, x))))',
        r'p(\y. M(y)) -> f(h(\z. M(z)))']), {'YES'}, 'NO'),
    # every step of rule 2 is a step of rule 1: confluent
    ('bare-mirror', _sys(['G : o -> o', 'M : o -> o'], [
        'h(M) -> M(lam(M))',
        r'h(\z. f(h(G))) -> f(h(G))']), {'NO'}, 'MAYBE'),
    ('bare-mirror-eta', _sys(['G : o -> o', 'M : o -> o'], [
        r'h(\x. M(x)) -> M(lam(\y. M(y)))',
        r'h(\z. f(h(\u. G(u)))) -> f(h(\u. G(u)))']), {'NO'}, 'MAYBE'),
    ('two-binder-bare', _sys(['K : o, o -> o', 'G : o -> o'], [
        r'k2(\y. \x. f(k2(K))) -> f(k2(K))',
        r'k2(\y. \x. G(x)) -> G(f(a))']), {'NO'}, 'YES'),
    ('two-binder-eta', _sys(['K : o, o -> o', 'G : o -> o'], [
        r'k2(\y. \x. f(k2(\u. \v. K(u, v)))) -> f(k2(\u. \v. K(u, v)))',
        r'k2(\y. \x. G(x)) -> G(f(a))']), {'NO'}, 'YES'),
    # a user binder named like a counter-suffixed fresh name
    ('fresh-lookalike', _sys(['K : o -> o'], [
        r'e -> p(\z. w(\x4. x4))',
        r'e -> w(\x. c)',
        r'p(\x. K(x)) -> K(c)']), {'YES'}, 'NO'),
    ('fresh-lookalike-u', _sys(['K : o -> o'], [
        r'e -> p(\z. w(\u. u))',
        r'e -> w(\x. c)',
        r'p(\x. K(x)) -> K(c)']), {'YES'}, 'NO'),
    ("fresh-lookalike-prime", _sys(['K : o -> o'], [
        r"e -> p(\z. w(\y'. y'))",
        r'e -> w(\x. c)',
        r'p(\x. K(x)) -> K(c)']), {'YES'}, 'NO'),
    # X may not depend on z: no critical pair, terminating and confluent
    ('escape', _sys(['X : o', 'Y : o'], [
        r'h(\z. g(X, z)) -> a',
        'g(Y, Y) -> b']), {'NO'}, 'YES'),
    ('escape-collapse', _sys(['X : o', 'Y : o'], [
        r'h(\z. g(X, z)) -> a',
        'g(Y, Y) -> Y']), {'NO'}, 'YES'),
    # shadowing binders of the inner rule: the inner reduct is a normal form
    ('shadow', _sys(['Y : o', 'H : o, o -> o', 'G : o, o -> o'], [
        r'q(\y. \x. f(k2(\y. \y. H(x, y)))) -> c',
        'f(Y) -> Y',
        r'q(\y. \x. k2(\u. \v. G(x, y))) -> c']), {'YES'}, 'NO'),
    # sides whose binders repeat the names of the rule just applied
    ('repeat-names', _sys(['M : o -> o', 'G : o -> o', 'F : o -> o'], [
        r'h(\x. M(x)) -> M(k2(\y. \x. x))',
        r'h(\x. h(\y. G(x))) -> b',
        r'k2(\x. \y. F(y)) -> f(F(a))']), {'YES'}, 'NO'),
    ('repeat-names-uv', _sys(['M : o -> o', 'G : o -> o', 'F : o -> o'], [
        r'h(\x. M(x)) -> M(k2(\u. \v. v))',
        r'h(\x. h(\y. G(x))) -> b',
        r'k2(\x. \y. F(y)) -> f(F(a))']), {'YES'}, 'NO'),
    # the value of K binds x and holds a binder x of its own
    ('shadowed-param', _sys(['K : o -> o'], [
        r'e -> p(\z. h(\x. f(x)))',
        'p(K) -> K(b)',
        r'e -> h(\y. f(b))']), {'YES'}, 'NO'),
    ('repeat-names-pair', _sys(['X : o', 'N : o -> o', 'K : o -> o'], [
        r'r(pp(\x. X, \y. r(N(y)))) -> N(pp(\x. x, \i. c))',
        r'pp(\x. K(x), \y. r(N(y))) -> K(c)']), {'YES'}, 'NO'),
    # a rule variable named like the unifier's first fresh meta-variable
    ('rule-variable-h1', '''(FUN
  hh : (o -> o), o -> o
  f : (o -> o) -> o
  g : o -> o
  c : o
  a : o
  b : o
)
(VAR
  N : o -> o
  H1 : o
  P : o
  F : o
)
(RULES
  hh(\\x. f(\\y. N(y)), H1) -> g(N(a)),
  f(\\y. P) -> c,
  hh(\\x. c, F) -> g(F)
)
''', {'YES'}, 'NO'),
]
