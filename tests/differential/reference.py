"""Independent reference for small rewriting systems.

Terms are tuples:
  ('v', x)             object variable (bound, or free)
  ('f', name, args)    function symbol applied to a tuple of terms
  ('m', name, args)    meta-variable applied to a tuple of terms (first-order
                       variables are meta-variables without arguments)
  ('l', x, body)       abstraction over one name
Object variables are of base type only, so substituting them keeps terms in
beta-normal form. Bound names of rewritten terms are canonical ('#' followed by
the binding depth), so alpha-equivalent terms are equal tuples.

First-order systems get the full treatment: unification, critical pairs,
termination by a lexicographic path order, bounded rewriting and a verdict.
Second-order systems (left sides are patterns) get bounded rewriting by
pattern matching, which is enough to prove non-confluence and loops.
"""

import itertools
from collections import deque

# ---------------------------------------------------------------- terms


def V(x):
    return ('v', x)


def F(name, *args):
    return ('f', name, tuple(args))


def M(name, *args):
    return ('m', name, tuple(args))


def L(x, body):
    return ('l', x, body)


def is_first_order(t):
    if t[0] == 'f':
        return all(is_first_order(a) for a in t[2])
    if t[0] == 'm':
        return not t[2]
    return False


def size(t):
    k = t[0]
    if k == 'v':
        return 1
    if k == 'l':
        return 1 + size(t[2])
    return 1 + sum(size(a) for a in t[2])


def freevars(t, bound=frozenset()):
    k = t[0]
    if k == 'v':
        return set() if t[1] in bound else {t[1]}
    if k == 'l':
        return freevars(t[2], bound | {t[1]})
    out = set()
    for a in t[2]:
        out |= freevars(a, bound)
    return out


def metavars(t, acc=None):
    """Meta-variables of t with their number of arguments, in preorder."""
    if acc is None:
        acc = []
    k = t[0]
    if k == 'm':
        acc.append((t[1], len(t[2])))
    if k in ('f', 'm'):
        for a in t[2]:
            metavars(a, acc)
    elif k == 'l':
        metavars(t[2], acc)
    return acc


def funsyms(t, acc=None):
    if acc is None:
        acc = set()
    k = t[0]
    if k == 'f':
        acc.add((t[1], len(t[2])))
    if k in ('f', 'm'):
        for a in t[2]:
            funsyms(a, acc)
    elif k == 'l':
        funsyms(t[2], acc)
    return acc


def subterms(t, pos=()):
    """(position, subterm) pairs in preorder; the body of an abstraction is child 0."""
    yield pos, t
    k = t[0]
    if k in ('f', 'm'):
        for i, a in enumerate(t[2]):
            yield from subterms(a, pos + (i,))
    elif k == 'l':
        yield from subterms(t[2], pos + (0,))


def at(t, pos):
    for i in pos:
        t = t[2] if t[0] == 'l' else t[2][i]
    return t


def replace(t, pos, s):
    if not pos:
        return s
    i = pos[0]
    if t[0] == 'l':
        return (t[0], t[1], replace(t[2], pos[1:], s))
    args = list(t[2])
    args[i] = replace(args[i], pos[1:], s)
    return (t[0], t[1], tuple(args))


_fresh = itertools.count()


def fresh():
    return '#f%d' % next(_fresh)


def subst_obj(t, sub):
    """Capture-avoiding substitution of object variables (sub: name -> term)."""
    if not sub:
        return t
    k = t[0]
    if k == 'v':
        return sub.get(t[1], t)
    if k == 'l':
        x, body = t[1], t[2]
        inner = {y: s for y, s in sub.items() if y != x}
        if not inner:
            return t
        if any(x in freevars(s) for s in inner.values()):
            z = fresh()
            body = subst_obj(body, {x: V(z)})
            x = z
        return ('l', x, subst_obj(body, inner))
    return (k, t[1], tuple(subst_obj(a, sub) for a in t[2]))


def canon(t, depth=0, env=None, prefix='#'):
    """Alpha-normal form: bound names become the prefix and their binding
    depth. Matched values use their own prefix, since they may hold free
    names of the first kind."""
    env = env or {}
    k = t[0]
    if k == 'v':
        return ('v', env.get(t[1], t[1]))
    if k == 'l':
        n = '%s%d' % (prefix, depth)
        e = dict(env)
        e[t[1]] = n
        return ('l', n, canon(t[2], depth + 1, e, prefix))
    return (k, t[1], tuple(canon(a, depth, env, prefix) for a in t[2]))


def show(t):
    k = t[0]
    if k == 'v':
        return t[1].replace('#', 'v')
    if k == 'l':
        return '\\%s. %s' % (t[1].replace('#', 'v'), show(t[2]))
    if not t[2]:
        return t[1]
    return '%s(%s)' % (t[1], ', '.join(show(a) for a in t[2]))

# ---------------------------------------------------------------- matching


class NotPattern(Exception):
    """A left side that is not a higher-order pattern."""


def match(pat, t, sigma=None, bmap=None):
    """Extend sigma (meta-variable -> closed abstraction chain) so that pat
    instantiated is alpha-equal to t, or give None. bmap maps the pattern's
    bound names to the term's."""
    sigma = dict(sigma or {})
    bmap = bmap or {}
    return sigma if _match(pat, t, sigma, bmap, frozenset(bmap.values())) else None


def _match(p, t, sigma, bmap, scope):
    # scope: every bound name of t in force, also those whose pattern binder a
    # later binder of the same name shadows (bmap then forgets them).
    k = p[0]
    if k == 'm':
        targets = []
        for a in p[2]:
            if a[0] != 'v' or a[1] not in bmap:
                raise NotPattern(show(p))
            targets.append(bmap[a[1]])
        if len(set(targets)) != len(targets):
            raise NotPattern(show(p))
        if (freevars(t) & scope) - set(targets):
            return False
        params = [fresh() for _ in targets]
        val = subst_obj(t, {y: V(z) for y, z in zip(targets, params)})
        for z in reversed(params):
            val = ('l', z, val)
        val = canon(val, prefix='#m')
        if p[1] in sigma:
            return sigma[p[1]] == val
        sigma[p[1]] = val
        return True
    if k == 'v':
        if p[1] in bmap:
            return t == ('v', bmap[p[1]])
        return t == p and p[1] not in scope
    if k == 'l':
        if t[0] != 'l':
            return False
        b = dict(bmap)
        b[p[1]] = t[1]
        return _match(p[2], t[2], sigma, b, scope | {t[1]})
    if t[0] != 'f' or t[1] != p[1] or len(t[2]) != len(p[2]):
        return False
    return all(_match(a, b, sigma, bmap, scope) for a, b in zip(p[2], t[2]))


def instantiate(t, sigma):
    """Apply a meta-substitution; meta-variables outside sigma stay."""
    k = t[0]
    if k == 'v':
        return t
    if k == 'l':
        z = fresh()
        return ('l', z, instantiate(subst_obj(t[2], {t[1]: V(z)}), sigma))
    args = tuple(instantiate(a, sigma) for a in t[2])
    if k == 'm' and t[1] in sigma:
        val = sigma[t[1]]
        params = []
        while val[0] == 'l' and len(params) < len(args):
            params.append(val[1])
            val = val[2]
        if len(params) < len(args):
            raise NotPattern('arity of ' + t[1])
        return subst_obj(val, dict(zip(params, args)))
    return (k, t[1], args)

# ---------------------------------------------------------------- rewriting


class System:
    """Rules as (lhs, rhs) pairs over eta-long terms."""

    def __init__(self, rules):
        self.rules = list(rules)

    def redexes(self, t):
        """(position, rule index, match) of every redex of t."""
        out = []
        for pos, s in subterms(t):
            if s[0] != 'f':
                continue
            for i, (l, _) in enumerate(self.rules):
                if l[0] == 'f' and l[1] != s[1]:
                    continue
                sg = match(l, s)
                if sg is not None:
                    out.append((pos, i, sg))
        return out

    def is_normal(self, t):
        return not self.redexes(t)

    def steps(self, t):
        """Canonical one-step reducts of t with the rule index used."""
        out = []
        for pos, i, sg in self.redexes(t):
            out.append((canon(replace(t, pos, instantiate(self.rules[i][1], sg))), i))
        return out

    def reach(self, t, max_terms=300, max_size=60):
        """Bounded breadth-first search from t: (parent map, complete flag).
        The parent map holds every term seen, with the term it came from."""
        t = canon(t)
        parent = {t: None}
        queue = deque([t])
        complete = True
        while queue:
            u = queue.popleft()
            for v, _ in self.steps(u):
                if v in parent:
                    continue
                if len(parent) >= max_terms or size(v) > max_size:
                    complete = False
                    continue
                parent[v] = u
                queue.append(v)
        return parent, complete

    def normal_forms(self, t, **kw):
        seen, complete = self.reach(t, **kw)
        return [u for u in seen if self.is_normal(u)], seen, complete

    def loop_from(self, t, max_terms=200, max_size=40):
        """A term reached from t in one or more steps that contains an
        instance of t, proving an infinite reduction; or None."""
        start = canon(t)
        seen = {start}
        queue = deque([start])
        while queue:
            u = queue.popleft()
            for v, _ in self.steps(u):
                for _, s in subterms(v):
                    try:
                        if match(start, s) is not None:
                            return v
                    except NotPattern:
                        return None
                if v in seen or len(seen) >= max_terms or size(v) > max_size:
                    continue
                seen.add(v)
                queue.append(v)
        return None

# ---------------------------------------------------------------- first order


def fo_apply(t, s):
    if t[0] == 'm':
        return fo_apply(s[t[1]], s) if t[1] in s else t
    return ('f', t[1], tuple(fo_apply(a, s) for a in t[2]))


def fo_occurs(x, t, s):
    t = fo_apply(t, s)
    if t[0] == 'm':
        return t[1] == x
    return any(fo_occurs(x, a, s) for a in t[2])


def unify(a, b):
    """Most general unifier of two first-order terms, idempotent, or None."""
    s = {}
    stack = [(a, b)]
    while stack:
        u, v = stack.pop()
        u, v = fo_apply(u, s), fo_apply(v, s)
        if u == v:
            continue
        if v[0] == 'm':
            u, v = v, u
        if u[0] == 'm':
            if fo_occurs(u[1], v, s):
                return None
            s[u[1]] = v
            continue
        if u[1] != v[1] or len(u[2]) != len(v[2]):
            return None
        stack.extend(zip(u[2], v[2]))
    return {x: fo_apply(t, s) for x, t in s.items()}


def rename_fo(t, suffix):
    if t[0] == 'm':
        return ('m', t[1] + suffix, ())
    return ('f', t[1], tuple(rename_fo(a, suffix) for a in t[2]))


def critical_pairs(rules):
    """(peak, outer reduct, inner reduct, outer index, inner index, position)."""
    out = []
    for i, (l1, r1) in enumerate(rules):
        for j, (l2, r2) in enumerate(rules):
            l2r, r2r = rename_fo(l2, "'"), rename_fo(r2, "'")
            for pos, s in subterms(l1):
                if s[0] == 'm' or (i == j and not pos):
                    continue
                mgu = unify(s, l2r)
                if mgu is None:
                    continue
                peak = fo_apply(l1, mgu)
                out.append((peak, fo_apply(r1, mgu),
                            replace(peak, pos, fo_apply(r2r, mgu)), i, j, pos))
    return out


def left_linear(rules):
    for l, _ in rules:
        names = [n for n, _ in metavars(l)]
        if len(names) != len(set(names)):
            return False
    return True


def _fo_vars(t):
    return {n for n, _ in metavars(t)}


def lpo_gt(s, t, prec):
    if t[0] == 'm':
        return s != t and t[1] in _fo_vars(s)
    if s[0] == 'm':
        return False
    if any(a == t or lpo_gt(a, t, prec) for a in s[2]):
        return True
    if not all(lpo_gt(s, b, prec) for b in t[2]):
        return False
    f, g = (s[1], len(s[2])), (t[1], len(t[2]))
    if prec[f] > prec[g]:
        return True
    if f == g:
        for a, b in zip(s[2], t[2]):
            if a != b:
                return lpo_gt(a, b, prec)
    return False


def lpo_terminating(rules, limit=5040):
    """A precedence under which the lexicographic path order orients every
    rule, or None."""
    syms = set()
    for l, r in rules:
        if not (is_first_order(l) and is_first_order(r)):
            return None
        if not _fo_vars(r) <= _fo_vars(l):
            return None
        funsyms(l, syms)
        funsyms(r, syms)
    syms = sorted(syms)
    for n, perm in enumerate(itertools.permutations(syms)):
        if n >= limit:
            break
        prec = {f: k for k, f in enumerate(perm)}
        if all(lpo_gt(l, r, prec) for l, r in rules):
            return perm
    return None


class Verdict:
    """The reference's answer with its evidence."""

    def __init__(self, word, reason, witness=None):
        self.word, self.reason, self.witness = word, reason, witness

    def __repr__(self):
        return 'Verdict(%s, %s)' % (self.word, self.reason)


def two_normal_forms(sysm, t, **kw):
    nfs, seen, _ = sysm.normal_forms(t, **kw)
    if len(nfs) >= 2:
        return (canon(t), nfs[0], nfs[1])
    return None


def disjoint_finite(sysm, s, t, **kw):
    """True when s and t have finite reachable sets, fully explored, that do
    not meet: then they have no common reduct."""
    a, ca = sysm.reach(s, **kw)
    if not ca:
        return False
    b, cb = sysm.reach(t, **kw)
    return cb and not (set(a) & set(b))


def joinable(sysm, s, t, **kw):
    """True (common reduct found), False (provably none) or None."""
    a, ca = sysm.reach(s, **kw)
    b, cb = sysm.reach(t, **kw)
    if set(a) & set(b):
        return True
    if ca and cb:
        return False
    return None


def fo_verdict(rules, extra_terms=()):
    """Confluence of a first-order system: YES, NO or MAYBE with the reason."""
    sysm = System(rules)
    cps = critical_pairs(rules)
    for peak, s, t, i, j, _ in cps:
        w = two_normal_forms(sysm, peak)
        if w:
            return Verdict('NO', 'two normal forms', w)
        if s != t and disjoint_finite(sysm, s, t):
            return Verdict('NO', 'critical pair without common reduct', (canon(peak), s, t))
    for term in extra_terms:
        w = two_normal_forms(sysm, term)
        if w:
            return Verdict('NO', 'two normal forms', w)
    if left_linear(rules) and all(s == t for _, s, t, _, _, _ in cps):
        return Verdict('YES', 'weakly orthogonal')
    if lpo_terminating(rules) is not None:
        if all(joinable(sysm, s, t, max_terms=2000) for _, s, t, _, _, _ in cps):
            return Verdict('YES', 'terminating, critical pairs joinable')
        return Verdict('MAYBE', 'terminating, a pair not shown joinable')
    return Verdict('MAYBE', 'no proof')


def fo_loop(rules):
    """A left side with an instance of itself among its reducts, or None."""
    sysm = System(rules)
    for l, r in rules:
        if sysm.loop_from(l) is not None:
            return l
    return None

# ---------------------------------------------------------------- probe terms


def _chain(names, body):
    for x in reversed(names):
        body = ('l', x, body)
    return body


def _pieces(t, kind, acc):
    """Subterms of a left side that are closed up to meta-variables, with
    their kind: 0 for a base term, k for an abstraction over k names."""
    if not freevars(t):
        acc.append((kind, t))
    body = t
    while body[0] == 'l':
        body = body[2]
    if body[0] == 'f':
        for a in body[2]:
            k = 0
            b = a
            while b[0] == 'l':
                k += 1
                b = b[2]
            _pieces(a, k, acc)
    elif body[0] == 'm':
        for a in body[2]:
            _pieces(a, 0, acc)


def probe_terms(rules, consts, arities, rng, rounds=2, per_rule=14, cap=60):
    """Closed terms likely to show a peak: left sides whose meta-variables
    are filled with constants, projections, and instances of pieces of
    left sides, nested over a few rounds."""
    pool = {0: [F(c) for c in consts], 1: [], 2: []}
    pool[1] = [_chain(['p1'], V('p1'))] + [_chain(['p1'], F(c)) for c in consts]
    pool[2] = [_chain(['p1', 'p2'], V('p1')), _chain(['p1', 'p2'], V('p2'))] + \
        [_chain(['p1', 'p2'], F(c)) for c in consts[:1]]
    pieces = []
    for l, r in rules:
        _pieces(l, 0, pieces)
        _pieces(r, 0, pieces)

    def fill(t, fixed=None):
        sigma = dict(fixed or {})
        for n, a in metavars(t):
            if n not in sigma:
                sigma[n] = canon(rng.choice(pool.get(arities.get(n, a), pool[0]) or pool[0]),
                                 prefix='#m')
        return canon(instantiate(t, sigma))

    for _ in range(rounds):
        new = {0: [], 1: [], 2: []}
        for kind, p in pieces:
            if kind in new:
                for _ in range(2):
                    new[kind].append(fill(p))
        for t in list(pool[0]) + new[0]:
            new[1].append(canon(_chain(['p1'], t)))
        for k in new:
            seen = set(pool[k])
            for t in new[k]:
                if t not in seen and size(t) <= 14:
                    seen.add(t)
                    pool[k].append(t)
            if len(pool[k]) > 30:
                pool[k] = pool[k][:6] + rng.sample(pool[k][6:], 24)
    out = []
    for l, _ in rules:
        names = list(dict.fromkeys(n for n, _ in metavars(l)))
        if not names:
            out.append(fill(l))
        for n in names:
            entries = pool.get(arities.get(n, 0), pool[0])
            for e in rng.sample(entries, min(per_rule, len(entries))):
                out.append(fill(l, {n: canon(e, prefix='#m')}))
    out = list(dict.fromkeys(out))
    rng.shuffle(out)
    return out[:cap]


def ho_verdict(rules, probes, **kw):
    """NO when a probe term reaches two normal forms; otherwise MAYBE."""
    sysm = System(rules)
    for t in probes:
        w = two_normal_forms(sysm, t, **kw)
        if w:
            return Verdict('NO', 'two normal forms', w)
    return Verdict('MAYBE', 'no proof')


def ho_loop(rules, probes):
    sysm = System(rules)
    for t in probes:
        if sysm.loop_from(t, max_terms=120) is not None:
            return t
    return None

# ---------------------------------------------------------------- loop probes


def _small_bodies(fs, xs, res, depth):
    """Small terms of sort res over the bound variables xs [(name, sort)]:
    the variables, and symbols with base arguments applied to variables,
    constants or (below depth) such terms again."""
    out = [V(x) for x, s in xs if s == res]
    if depth == 0:
        return out
    for h, (args, r) in sorted(fs.items()):
        if r != res or not args or any(not isinstance(a, str) for a in args):
            continue
        choices = []
        for a in args:
            c = [V(x) for x, s in xs if s == a]
            c += [F(k) for k, (ka, kr) in sorted(fs.items()) if not ka and kr == a][:1]
            if depth > 1:
                c += [t for t in _small_bodies(fs, xs, a, depth - 1) if t[0] == 'f'][:2]
            if not c:
                break
            choices.append(c[:3])
        else:
            for combo in itertools.islice(itertools.product(*choices), 4):
                out.append(F(h, *combo))
    return out


def _sort_of(fs, t):
    return fs[t[1]][1] if t[0] == 'f' and t[1] in fs else None


def _storing_terms(fs, srt, cap=4):
    """Closed terms of sort srt that store a function: a symbol with an
    argument of arrow type applied to small functions (which may call any
    symbol of base arguments) and to constants, so that taking the function
    out again can meet the term it came from."""
    out = []
    for h, (args, r) in sorted(fs.items()):
        if r != srt or all(isinstance(a, str) for a in args):
            continue
        choices = []
        for i, a in enumerate(args):
            if isinstance(a, str):
                c = [F(k) for k, (ka, kr) in sorted(fs.items()) if not ka and kr == a][:1]
            else:
                xs = [('#s%d_%d' % (i, j), b) for j, b in enumerate(a[0])]
                c = [_chain([x for x, _ in xs], b) for b in _small_bodies(fs, xs, a[1], 2)[:4]]
            if not c:
                break
            choices.append(c)
        else:
            out += [canon(F(h, *combo)) for combo in itertools.islice(itertools.product(*choices), cap)]
    return out[:cap]


def loop_probes(rules, fs, vs, cap=80):
    """Instances of left sides that may loop: each meta-variable of arrow
    type becomes a small function over its arguments (a symbol applied to
    them, or two nested), each of base type a closed subterm of the
    instance itself, a constant of its sort or a term of its sort that
    stores a small function, so a term can meet itself after a beta-step of
    a right side that applies a meta-variable."""
    out = []
    for l, _ in rules:
        metas = list(dict.fromkeys(metavars(l)))
        arrow = [(n, a) for n, a in metas if a > 0]
        base = [n for n, a in metas if a == 0]
        options = []
        for n, a in arrow:
            argsorts, res = vs.get(n, (('o',) * a, 'o'))
            xs = [('#p%d' % i, argsorts[i] if i < len(argsorts) else 'o') for i in range(a)]
            bodies = _small_bodies(fs, xs, res, 2)[:8]
            options.append([(n, _chain([x for x, _ in xs], b)) for b in bodies])
        for combo in itertools.islice(itertools.product(*options), 24):
            t1 = canon(instantiate(l, dict(combo)))
            sigmas = [{}]
            for n in base:
                srt = vs.get(n, ((), 'o'))[1]
                cands = [s for _, s in subterms(t1)
                         if s is not t1 and _sort_of(fs, s) == srt and not metavars(s) and not freevars(s)]
                cands += [F(k) for k, (ka, kr) in sorted(fs.items()) if not ka and kr == srt][:1]
                cands = list(dict.fromkeys(cands))[:4] + _storing_terms(fs, srt)
                if cands:
                    sigmas = [dict(sg, **{n: c}) for sg in sigmas for c in cands][:12]
            for sg in sigmas:
                out.append(canon(instantiate(t1, sg)))
    return list(dict.fromkeys(out))[:cap]
