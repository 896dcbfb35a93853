"""Second-order reference on canonical terms.

A term is kept beta-normal and eta-long, with de Bruijn indices, so that
alpha-equivalent terms are equal tuples:
  ('b', i)             bound variable (base type), index i
  ('c', x)             free object variable, a constant here
  ('f', name, args)    function symbol; an argument of kind k is a chain of
                       k abstractions
  ('m', name, args)    meta-variable applied to all its (base-type) arguments
  ('l', body)          abstraction
A meta-substitution maps a name to a closed chain of as many abstractions as
the meta-variable has arguments. Meta-variables left in a term are rigid
heads, as fresh symbols would be.

Rewriting is Miller pattern matching at every position, under binders too.
Critical peaks come from pattern unification: the left side placed below
binders is raised over them, each of its meta-variables taking the binders
as first arguments.

The verdict is NO only with a witness (a term and two distinct normal forms
reached from it), YES only for left-linear systems whose critical peaks are
all trivial (weakly orthogonal), or for systems terminating by a weight of
symbols whose every critical peak reaches exactly one normal form.
"""

import itertools
from collections import deque


class NotPattern(Exception):
    """A left side, or a unification problem, outside the pattern fragment."""

# ---------------------------------------------------------------- terms


def from_named(t, env=()):
    """The canonical form of a named, eta-long term of reference.py."""
    k = t[0]
    if k == 'v':
        for i in range(len(env) - 1, -1, -1):
            if env[i] == t[1]:
                return ('b', len(env) - 1 - i)
        return ('c', t[1])
    if k == 'l':
        return ('l', from_named(t[2], env + (t[1],)))
    return (k, t[1], tuple(from_named(a, env) for a in t[2]))


def shift(t, d, cut=0):
    """Indices at or above cut raised by d."""
    if d == 0:
        return t
    k = t[0]
    if k == 'b':
        return ('b', t[1] + d) if t[1] >= cut else t
    if k == 'c':
        return t
    if k == 'l':
        return ('l', shift(t[1], d, cut + 1))
    return (k, t[1], tuple(shift(a, d, cut) for a in t[2]))


def open_body(t, args, c=0):
    """The body of an abstraction chain over len(args) names with the
    arguments put in (the first argument for the outermost name)."""
    n = len(args)
    k = t[0]
    if k == 'b':
        i = t[1]
        if i < c:
            return t
        if i < c + n:
            return shift(args[n - 1 - (i - c)], c)
        return ('b', i - n)
    if k == 'c':
        return t
    if k == 'l':
        return ('l', open_body(t[1], args, c + 1))
    return (k, t[1], tuple(open_body(a, args, c) for a in t[2]))


def inst(t, sigma, d=0, deep=True):
    """Apply a meta-substitution; the result is again canonical. A value may
    hold free indices (a matched term below binders): at depth d below the
    place of the substitution they are shifted by d. deep: the values are
    instantiated too (a unifier being built); a matcher's values are terms
    whose meta-variables are rigid and stay."""
    if not sigma:
        return t
    k = t[0]
    if k in ('b', 'c'):
        return t
    if k == 'l':
        return ('l', inst(t[1], sigma, d + 1, deep))
    args = tuple(inst(a, sigma, d, deep) for a in t[2])
    if k == 'm' and t[1] in sigma:
        body = sigma[t[1]]
        for _ in args:
            if body[0] != 'l':
                raise NotPattern('arity of ' + t[1])
            body = body[1]
        if deep:
            body = inst(body, sigma)
        return open_body(shift(body, d, len(args)), args)
    return (k, t[1], args)


def size(t):
    k = t[0]
    if k in ('b', 'c'):
        return 1
    if k == 'l':
        return 1 + size(t[1])
    return 1 + sum(size(a) for a in t[2])


def positions(t, path=(), depth=0):
    """(path, subterm, binders above it) in preorder."""
    yield path, t, depth
    k = t[0]
    if k == 'l':
        yield from positions(t[1], path + (0,), depth + 1)
    elif k in ('f', 'm'):
        for i, a in enumerate(t[2]):
            yield from positions(a, path + (i,), depth)


def replace(t, path, s):
    if not path:
        return s
    i = path[0]
    if t[0] == 'l':
        return ('l', replace(t[1], path[1:], s))
    args = list(t[2])
    args[i] = replace(args[i], path[1:], s)
    return (t[0], t[1], tuple(args))


def metas(t, acc=None):
    """Meta-variable occurrences (name, arity) in preorder."""
    if acc is None:
        acc = []
    k = t[0]
    if k == 'l':
        metas(t[1], acc)
    elif k in ('f', 'm'):
        if k == 'm':
            acc.append((t[1], len(t[2])))
        for a in t[2]:
            metas(a, acc)
    return acc


def has_consts(t):
    k = t[0]
    if k == 'c':
        return True
    if k == 'b':
        return False
    if k == 'l':
        return has_consts(t[1])
    return any(has_consts(a) for a in t[2])


def show(t, names=()):
    """Readable text: binders named x0, x1, ... by depth."""
    k = t[0]
    if k == 'b':
        i = len(names) - 1 - t[1]
        return names[i] if 0 <= i < len(names) else '?%d' % t[1]
    if k == 'c':
        return t[1]
    if k == 'l':
        x = 'x%d' % len(names)
        return '\\%s. %s' % (x, show(t[1], names + (x,)))
    if not t[2]:
        return t[1].replace('#', '_')
    return '%s(%s)' % (t[1].replace('#', '_'), ', '.join(show(a, names) for a in t[2]))

# ---------------------------------------------------------------- matching


def _pattern_args(m, depth):
    xs = []
    for a in m[2]:
        if a[0] != 'b' or a[1] >= depth:
            raise NotPattern(m[1])
        xs.append(a[1])
    if len(set(xs)) != len(xs):
        raise NotPattern(m[1])
    return xs


def abstract(t, xs, c=None):
    """The chain over len(xs) names whose body is t with the bound variables
    xs (indices at t's place) as its names; None when t uses another bound
    variable of its place. With c given, indices from c on are bound outside
    the matched term and stay free in the chain."""
    n = len(xs)

    def go(u, d):
        k = u[0]
        if k == 'b':
            i = u[1]
            if i < d:
                return u
            j = i - d
            if j in xs:
                return ('b', d + n - 1 - xs.index(j))
            if c is not None and j >= c:
                return ('b', d + n + j - c)
            raise _Escape
        if k == 'c':
            return u
        if k == 'l':
            return ('l', go(u[1], d + 1))
        return (k, u[1], tuple(go(a, d) for a in u[2]))
    try:
        body = go(t, 0)
    except _Escape:
        return None
    for _ in range(n):
        body = ('l', body)
    return body


class _Escape(Exception):
    pass


def match(p, t):
    """The meta-substitution making the pattern p equal to t, or None."""
    sigma = {}
    return sigma if _match(p, t, 0, sigma) else None


def _match(p, t, c, sigma):
    k = p[0]
    if k == 'm':
        val = abstract(t, _pattern_args(p, c), c)
        if val is None:
            return False
        if p[1] in sigma:
            return sigma[p[1]] == val
        sigma[p[1]] = val
        return True
    if k in ('b', 'c'):
        return t == p
    if k == 'l':
        return t[0] == 'l' and _match(p[1], t[1], c + 1, sigma)
    if t[0] != 'f' or t[1] != p[1] or len(t[2]) != len(p[2]):
        return False
    return all(_match(a, b, c, sigma) for a, b in zip(p[2], t[2]))

# ---------------------------------------------------------------- rewriting


class System:
    """Rules (lhs, rhs) in canonical form; left sides are patterns rooted in
    a symbol."""

    def __init__(self, rules):
        self.rules = list(rules)
        self.by_head = {}
        for i, (l, _) in enumerate(self.rules):
            if l[0] != 'f':
                raise NotPattern('left side not rooted in a symbol')
            self.by_head.setdefault(l[1], []).append(i)
        self._steps = {}

    def redexes(self, t):
        for path, s, _ in positions(t):
            if s[0] != 'f':
                continue
            for i in self.by_head.get(s[1], ()):
                sg = match(self.rules[i][0], s)
                if sg is not None:
                    yield path, i, sg

    def is_normal(self, t):
        return next(iter(self.redexes(t)), None) is None

    def steps(self, t):
        """The distinct one-step reducts of t."""
        if t in self._steps:
            return self._steps[t]
        out = []
        for path, i, sg in self.redexes(t):
            u = replace(t, path, inst(self.rules[i][1], sg, deep=False))
            if u not in out:
                out.append(u)
        if len(self._steps) < 20000:
            self._steps[t] = out
        return out

    def reach(self, t, max_terms=300, max_size=80):
        """Every term reached from t, breadth first: (set, complete)."""
        seen = {t}
        queue = deque([t])
        complete = True
        while queue:
            u = queue.popleft()
            for v in self.steps(u):
                if v in seen:
                    continue
                if len(seen) >= max_terms or size(v) > max_size:
                    complete = False
                    continue
                seen.add(v)
                queue.append(v)
        return seen, complete

    def normal_forms(self, t, **kw):
        seen, complete = self.reach(t, **kw)
        return [u for u in seen if self.is_normal(u)], complete

    def loop_from(self, t, max_terms=150, max_size=50):
        """A term reached from t in one or more steps that contains t."""
        seen = {t}
        queue = deque([t])
        while queue:
            u = queue.popleft()
            for v in self.steps(u):
                if any(s == t for _, s, _ in positions(v)):
                    return v
                if v in seen or len(seen) >= max_terms or size(v) > max_size:
                    continue
                seen.add(v)
                queue.append(v)
        return None

# ---------------------------------------------------------------- unification


_fresh = itertools.count()


def fresh(base='H'):
    return '%s#%d' % (base, next(_fresh))


class Unifier:
    """Pattern unification (flex-flex, flex-rigid with pruning, occurs
    check) of terms at one place below binders; meta-variables are closed."""

    def __init__(self, sigma=None):
        self.sigma = dict(sigma or {})

    def unify(self, s, t):
        s, t = inst(s, self.sigma), inst(t, self.sigma)
        if s == t:
            return True
        if s[0] == 'l' or t[0] == 'l':
            return s[0] == t[0] == 'l' and self.unify(s[1], t[1])
        if s[0] == 'm' and t[0] == 'm':
            return self.flex_flex(s, t)
        if s[0] == 'm':
            return self.flex_rigid(s, t)
        if t[0] == 'm':
            return self.flex_rigid(t, s)
        if s[0] != t[0] or s[0] in ('b', 'c'):
            return False
        if s[1] != t[1] or len(s[2]) != len(t[2]):
            return False
        for a, b in zip(s[2], t[2]):
            if not self.unify(a, b):
                return False
        return True

    def _bind(self, name, value):
        self.sigma[name] = value

    def flex_flex(self, s, t):
        xs, ys = _flex_args(s), _flex_args(t)
        n, m = len(xs), len(ys)
        if s[1] == t[1]:
            keep = [p for p in range(n) if xs[p] == ys[p]]
            h = fresh()
            body = ('m', h, tuple(('b', n - 1 - p) for p in keep))
            self._bind(s[1], _chain(body, n))
            return True
        common = [x for x in xs if x in ys]
        h = fresh()
        self._bind(s[1], _chain(('m', h, tuple(('b', n - 1 - xs.index(x)) for x in common)), n))
        self._bind(t[1], _chain(('m', h, tuple(('b', m - 1 - ys.index(x)) for x in common)), m))
        return True

    def flex_rigid(self, s, t):
        xs = _flex_args(s)
        if any(name == s[1] for name, _ in metas(t)):
            return False
        while True:
            hit = _prunable(t, xs)
            if hit is None:
                break
            name, keep, n = hit
            h = fresh()
            self._bind(name, _chain(('m', h, tuple(('b', n - 1 - p) for p in keep)), n))
            t = inst(t, self.sigma)
        val = abstract(t, xs)
        if val is None:
            return False
        self._bind(s[1], val)
        return True

    def result(self):
        return {x: inst(v, self.sigma) for x, v in self.sigma.items()}


def _chain(body, n):
    for _ in range(n):
        body = ('l', body)
    return body


def _flex_args(m):
    xs = []
    for a in m[2]:
        if a[0] != 'b':
            raise NotPattern(m[1])
        xs.append(a[1])
    if len(set(xs)) != len(xs):
        raise NotPattern(m[1])
    return xs


def _prunable(t, xs, d=0):
    """A meta-variable occurrence in t with an argument bound outside t but
    not among xs: (name, argument positions to keep, arity)."""
    k = t[0]
    if k in ('b', 'c'):
        return None
    if k == 'l':
        return _prunable(t[1], xs, d + 1)
    if k == 'm':
        ys = _flex_args(t)
        keep = [p for p, y in enumerate(ys) if y < d or (y - d) in xs]
        if len(keep) < len(ys):
            return t[1], keep, len(ys)
        return None
    for a in t[2]:
        hit = _prunable(a, xs, d)
        if hit is not None:
            return hit
    return None


def unify(s, t):
    """A most general unifier of two patterns at one place, idempotent, or
    None."""
    u = Unifier()
    return u.result() if u.unify(s, t) else None

# ---------------------------------------------------------------- critical peaks


def rename_metas(t, suffix):
    k = t[0]
    if k in ('b', 'c'):
        return t
    if k == 'l':
        return ('l', rename_metas(t[1], suffix))
    return (k, t[1] + suffix if k == 'm' else t[1], tuple(rename_metas(a, suffix) for a in t[2]))


def raise_over(t, c, d=0):
    """Each meta-variable takes the c binders around t as first arguments."""
    if c == 0:
        return t
    k = t[0]
    if k in ('b', 'c'):
        return t
    if k == 'l':
        return ('l', raise_over(t[1], c, d + 1))
    args = tuple(raise_over(a, c, d) for a in t[2])
    if k == 'm':
        args = tuple(('b', d + c - 1 - q) for q in range(c)) + args
    return (k, t[1], args)


class Peak:
    """A critical peak: peak -> outer (rule i at the root) and peak -> inner
    (rule j at path)."""

    def __init__(self, peak, outer, inner, i, j, path):
        self.peak, self.outer, self.inner = peak, outer, inner
        self.i, self.j, self.path = i, j, path

    def trivial(self):
        return self.outer == self.inner


def critical_peaks(rules):
    out = []
    for i, (l1, r1) in enumerate(rules):
        for j, (l2, r2) in enumerate(rules):
            l2r, r2r = rename_metas(l2, "'"), rename_metas(r2, "'")
            for path, s, c in positions(l1):
                if s[0] != 'f' or (i == j and not path):
                    continue
                if s[1] != l2[1]:
                    continue
                la, ra = raise_over(l2r, c), raise_over(r2r, c)
                sigma = unify(s, la)
                if sigma is None:
                    continue
                peak = inst(l1, sigma)
                out.append(Peak(peak, inst(r1, sigma), replace(peak, path, inst(ra, sigma)),
                                i, j, path))
    return out

# ---------------------------------------------------------------- verdict


def left_linear(rules):
    for l, _ in rules:
        names = [n for n, _ in metas(l)]
        if len(names) != len(set(names)):
            return False
    return True


def decreasing_by_count(rules):
    """A weight of symbols that every step lowers: some symbols weigh 1
    (or 1 and their arity), the others nothing; every rule lowers the
    weight of its sides, copies no meta-variable, and applies the
    meta-variables of its right side to bound variables or to terms
    without meta-variables that weigh nothing (so that a value copying
    its arguments copies no weight)."""
    syms = set()
    for l, r in rules:
        _symbols(l, syms)
        _symbols(r, syms)
    syms = sorted(syms)
    subsets = [set(syms)]
    if len(syms) <= 8:
        subsets += [set(c) for n in range(1, len(syms))
                    for c in itertools.combinations(syms, n)]
    for chosen in subsets:
        for edges in (False, True):
            def weigh(name, arity, chosen=chosen, edges=edges):
                return (1 + (arity if edges else 0)) if name in chosen else 0
            if _decreasing(rules, weigh):
                return True
    return False


def _symbols(t, acc):
    k = t[0]
    if k == 'l':
        _symbols(t[1], acc)
    elif k in ('f', 'm'):
        if k == 'f':
            acc.add(t[1])
        for a in t[2]:
            _symbols(a, acc)


def _weight(t, weigh):
    k = t[0]
    if k in ('b', 'c'):
        return 0
    if k == 'l':
        return _weight(t[1], weigh)
    own = weigh(t[1], len(t[2])) if k == 'f' else 0
    return own + sum(_weight(a, weigh) for a in t[2])


def _decreasing(rules, weigh):
    for l, r in rules:
        if _weight(r, weigh) >= _weight(l, weigh):
            return False
        ln = [n for n, _ in metas(l)]
        rn = [n for n, _ in metas(r)]
        if any(rn.count(n) > ln.count(n) for n in set(rn)):
            return False
        if not _meta_args_light(r, weigh):
            return False
    return True


def _meta_args_light(t, weigh):
    k = t[0]
    if k in ('b', 'c'):
        return True
    if k == 'l':
        return _meta_args_light(t[1], weigh)
    if k == 'm':
        for a in t[2]:
            if a[0] != 'b' and (metas(a) or _weight(a, weigh)):
                return False
    return all(_meta_args_light(a, weigh) for a in t[2])


class Verdict:
    def __init__(self, word, reason, witness=None):
        self.word, self.reason, self.witness = word, reason, witness

    def __repr__(self):
        return 'Verdict(%s, %s)' % (self.word, self.reason)


def two_normal_forms(sysm, t, **kw):
    nfs, _ = sysm.normal_forms(t, **kw)
    if len(nfs) >= 2:
        nfs.sort(key=lambda u: (size(u), show(u)))
        return (t, nfs[0], nfs[1])
    return None


def pattern_system(rules):
    """Left sides rooted in a symbol, closed, with each meta-variable applied
    to distinct variables bound inside; right sides closed over the left
    side's meta-variables, each with one arity."""
    arity = {}
    for l, r in rules:
        if l[0] != 'f' or has_consts(l) or has_consts(r) or free_index(l) or free_index(r):
            return False
        for path, s, c in positions(l):
            if s[0] == 'm':
                try:
                    _pattern_args(s, c)
                except NotPattern:
                    return False
        for name, n in metas(l) + metas(r):
            if arity.setdefault(name, n) != n:
                return False
        lm = {name for name, _ in metas(l)}
        if not {name for name, _ in metas(r)} <= lm:
            return False
    return True


def free_index(t, d=0):
    """True when t has an index bound outside it."""
    k = t[0]
    if k == 'b':
        return t[1] >= d
    if k == 'c':
        return False
    if k == 'l':
        return free_index(t[1], d + 1)
    return any(free_index(a, d) for a in t[2])


def verdict(rules, probes=(), max_terms=300):
    """NO with a witness, YES where sure, else MAYBE."""
    if not pattern_system(rules):
        return Verdict('MAYBE', 'not a pattern system')
    try:
        sysm = System(rules)
        peaks = critical_peaks(rules)
    except NotPattern:
        sysm, peaks = None, None
    if sysm is None:
        return Verdict('MAYBE', 'not a pattern system')
    try:
        for p in peaks:
            w = two_normal_forms(sysm, p.peak, max_terms=max_terms)
            if w:
                return Verdict('NO', 'critical peak with two normal forms', w)
        for t in probes:
            w = two_normal_forms(sysm, t, max_terms=max_terms)
            if w:
                return Verdict('NO', 'two normal forms', w)
    except NotPattern:
        return Verdict('MAYBE', 'not a pattern system')
    if left_linear(rules) and all(p.trivial() for p in peaks):
        return Verdict('YES', 'weakly orthogonal')
    if decreasing_by_count(rules):
        for p in peaks:
            nfs, complete = sysm.normal_forms(p.peak, max_terms=2000, max_size=10 ** 6)
            if not complete or len(nfs) != 1:
                return Verdict('MAYBE', 'terminating, a peak not shown joinable')
        return Verdict('YES', 'terminating by count, every peak one normal form')
    return Verdict('MAYBE', 'no proof')


def loop(rules, probes):
    """A probe term or left side that reaches a term containing itself."""
    try:
        sysm = System(rules)
        for t in [l for l, _ in rules] + list(probes):
            if sysm.loop_from(t) is not None:
                return t
    except NotPattern:
        return None
    return None
