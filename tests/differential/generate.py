"""Random small rule systems, typed so that the reader accepts them.

Each family is a function of a random.Random giving a Sys. First-order
families use constants, unary and binary symbols and variables; second-order
families add symbols with binder arguments, meta-variables applied to bound
names, bare meta-variables of arrow type, binder names that clash with the
names eta-expansion introduces, nested binders and free object variables.
"""

from reference import V, F, M, L, metavars, freevars
from systems import Sys, eta_sites, bound_names, rename

CONSTS = ['a', 'b', 'c', 'd']
UNARY = ['f', 's', 'h']
BINARY = ['g', 'w', 'p']
BASE_MV = ['X', 'Y', 'Z', 'K', 'R', 'S']
ARROW_MV = {1: ['F', 'G', 'N'], 2: ['H', 'J']}
BINDERS = ['x', 'y', 'z', 'u', 'v']
CLASH_BINDERS = ['x', 'x1', 'x2', 'z1', 'z2', 'y']
# names like the program's fresh and renamed binders (a counter suffix, a prime)
LOOKALIKE_BINDERS = ['x4', 'z1', "y'", 'x', 'x1', 'z', 'y', 'x0', 'z2', "x'", 'x3', 'y2']


class Gen:
    """State of one system being built: signature, meta-variables, options."""

    def __init__(self, rng, fun, linear=0.85, binders=BINDERS, var_prob=0.35,
                 freevar=0.0, bare=0.5, clash_mv=False, shadow=0.2):
        self.rng = rng
        self.fun = fun
        self.linear = linear
        self.binders = binders
        self.var_prob = var_prob
        self.freevar = freevar
        self.bare = bare
        self.shadow = shadow
        self.var = {}   # name -> arity
        self.mv_pool = {0: list(BASE_MV), 1: list(ARROW_MV[1]), 2: list(ARROW_MV[2])}
        if clash_mv:
            self.mv_pool[0] = ['H1', 'X'] + self.mv_pool[0]
            self.mv_pool[1] = ['H2', 'F'] + self.mv_pool[1]

    def syms(self, pred):
        return [(n, ks) for n, ks in self.fun if pred(ks)]

    def new_mv(self, arity, used):
        for n in self.mv_pool[arity]:
            if n not in used and n not in self.var:
                self.var[n] = arity
                return n
        for n, a in self.var.items():
            if a == arity:
                return n
        n = self.mv_pool[arity][0]
        self.var[n] = arity
        return n

    def binder(self, scope):
        r = self.rng
        free = [x for x in self.binders if x not in scope]
        if free and r.random() >= self.shadow:
            return r.choice(free)
        return r.choice(self.binders)

    # left sides: patterns
    def lhs(self, depth, scope, used, top=False):
        r = self.rng
        cands = self.syms(lambda ks: len(ks) > 0) if (top or depth > 1) else self.fun
        if not cands:
            cands = self.fun
        name, kinds = r.choice(cands)
        args = []
        for k in kinds:
            if k == 0:
                args.append(self.lhs_base(depth - 1, scope, used))
            else:
                names = []
                for _ in range(k):
                    x = self.binder(scope + names)
                    names.append(x)
                inner = scope + names
                if r.random() < 0.5:
                    body = self.pattern_mv(inner, used, exact=names)
                else:
                    body = self.lhs_base(depth - 1, inner, used)
                for x in reversed(names):
                    body = L(x, body)
                args.append(body)
        return F(name, *args)

    def pattern_mv(self, scope, used, exact=None):
        r = self.rng
        distinct = list(dict.fromkeys(reversed(scope)))
        if exact is not None and len(set(exact)) == len(exact) and r.random() < 0.7:
            chosen = list(exact)
        else:
            k = r.choice([n for n in (0, 1, 2) if n <= len(distinct)])
            chosen = r.sample(distinct, k)
        arity = len(chosen)
        reuse = [n for n in used if self.var.get(n) == arity]
        if reuse and r.random() > self.linear:
            name = r.choice(reuse)
        else:
            name = self.new_mv(arity, used)
        used.append(name)
        return M(name, *[V(x) for x in chosen])

    def lhs_base(self, depth, scope, used):
        r = self.rng
        if scope and r.random() < 0.2:
            return V(r.choice(scope))
        if depth <= 0 or r.random() < self.var_prob:
            return self.pattern_mv(scope, used)
        return self.lhs(depth, scope, used)

    # right sides: any term over the left side's meta-variables
    def rhs(self, depth, scope, mvs):
        r = self.rng
        roll = r.random()
        if depth <= 0:
            leaves = [V(x) for x in scope] + [M(n) for n in mvs if self.var[n] == 0]
            consts = [F(n) for n, ks in self.fun if not ks]
            if leaves and (r.random() < 0.6 or not consts):
                return r.choice(leaves)
            return r.choice(consts)
        if scope and roll < 0.2:
            return V(r.choice(scope))
        if mvs and roll < 0.5:
            name = r.choice(mvs)
            return M(name, *[self.rhs(depth - 1, scope, mvs) for _ in range(self.var[name])])
        cands = self.fun
        name, kinds = r.choice(cands)
        args = []
        for k in kinds:
            if k == 0:
                args.append(self.rhs(depth - 1, scope, mvs))
            else:
                names = []
                for _ in range(k):
                    names.append(self.binder(scope + names))
                body = self.rhs(depth - 1, scope + names, mvs)
                for x in reversed(names):
                    body = L(x, body)
                args.append(body)
        return F(name, *args)

    def rule(self, depth=2, rdepth=2):
        used = []
        lhs = self.lhs(depth, [], used, top=True)
        mvs = list(dict.fromkeys(n for n, _ in metavars(lhs)))
        rhs = self.rhs(rdepth, [], mvs)
        if self.freevar and self.rng.random() < self.freevar:
            lhs, rhs = add_free_var(self.rng, lhs, rhs)
        return lhs, rhs

    def system(self, family, rules, bracket=None):
        var = sorted(self.var.items())
        sysm = Sys(self.fun, var, rules, family)
        sites = eta_sites(sysm)
        bare = {s for s in sites if self.rng.random() < self.bare}
        if bracket is None:
            bracket = self.rng.random() < 0.5
        sysm.style = {'bracket': bracket, 'bare': frozenset(bare),
                      'curried_binders': self.rng.random() < 0.3}
        return sysm


def add_free_var(rng, lhs, rhs):
    """Put an object variable outside its binder, on a side where the same
    name is bound, so that the reader takes it for a variable."""
    for side in (0, 1):
        t = (lhs, rhs)[side]
        names = sorted(bound_names(t))
        if not names or t[0] != 'f' or not t[2]:
            continue
        x = rng.choice(names)
        args = list(t[2])
        # only base arguments may hold an object variable
        idx = [i for i, a in enumerate(args) if a[0] != 'l']
        if not idx:
            continue
        i = rng.choice(idx)
        args[i] = V(x)
        t = (t[0], t[1], tuple(args))
        if side == 0:
            # a meta-variable that the right side needs must stay
            if not {n for n, _ in metavars(rhs)} <= {n for n, _ in metavars(t)}:
                continue
            return t, rhs
        return lhs, t
    return lhs, rhs


def fo_signature(rng):
    fun = [(c, ()) for c in CONSTS[:rng.randint(2, 3)]]
    fun += [(u, (0,)) for u in UNARY[:rng.randint(0, 2)]]
    fun += [(b, (0, 0)) for b in BINARY[:rng.randint(1 if len(fun) < 4 else 0, 2)]]
    return fun


# ---------------------------------------------------------------- first order


def fo_random(rng):
    g = Gen(rng, fo_signature(rng), linear=0.9)
    rules = [g.rule(depth=rng.randint(1, 3), rdepth=rng.randint(0, 2))
             for _ in range(rng.randint(1, 4))]
    return g.system('fo-random', rules)


def fo_dup(rng):
    """Copies of a rule, one left side with several right sides, and
    different left sides with one right side."""
    g = Gen(rng, fo_signature(rng), linear=0.9)
    base = [g.rule(depth=rng.randint(0, 2), rdepth=1) for _ in range(rng.randint(1, 2))]
    rules = list(base)
    l, r = rng.choice(base)
    mvs = list(dict.fromkeys(n for n, _ in metavars(l)))
    for _ in range(rng.randint(1, 2)):
        kind = rng.random()
        if kind < 0.4:
            rules.append((l, r))
        elif kind < 0.8:
            rules.append((l, g.rhs(1, [], mvs)))
        else:
            l2, _ = g.rule(depth=1)
            if {n for n, _ in metavars(r)} <= {n for n, _ in metavars(l2)}:
                rules.append((l2, r))
            else:
                rules.append((l, r))
    rng.shuffle(rules)
    return g.system('fo-dup', rules)


def fo_nonlinear(rng):
    g = Gen(rng, fo_signature(rng), linear=0.3, var_prob=0.6)
    rules = [g.rule(depth=rng.randint(1, 3), rdepth=rng.randint(0, 2))
             for _ in range(rng.randint(1, 3))]
    # a ground rule that may make a left side's arguments meet
    consts = [n for n, ks in g.fun if not ks]
    if rng.random() < 0.6 and len(consts) >= 2:
        rules.append((F(consts[0]), g.rhs(1, [], [])))
    return g.system('fo-nonlinear', rules)


def fo_overlap(rng):
    """Rules whose left sides overlap: a second left side is a generalised
    subterm of the first, or the first with a subterm replaced."""
    g = Gen(rng, fo_signature(rng), linear=0.85)
    l1, r1 = g.rule(depth=rng.randint(2, 3), rdepth=rng.randint(0, 2))
    rules = [(l1, r1)]
    subs = [s for s in _subterms(l1) if s[0] == 'f']
    for _ in range(rng.randint(1, 2)):
        s = rng.choice(subs)
        l2 = _generalise(rng, g, s)
        mvs = list(dict.fromkeys(n for n, _ in metavars(l2)))
        rules.append((l2, g.rhs(rng.randint(0, 2), [], mvs)))
    if rng.random() < 0.3:
        rules.append(g.rule(depth=1, rdepth=1))
    rng.shuffle(rules)
    return g.system('fo-overlap', rules)


def _subterms(t):
    yield t
    if t[0] in ('f', 'm'):
        for a in t[2]:
            yield from _subterms(a)


def _generalise(rng, g, t):
    if t[0] == 'm':
        return M(g.new_mv(0, []))
    args = []
    for a in t[2]:
        if rng.random() < 0.4:
            args.append(M(g.new_mv(0, [])))
        else:
            args.append(_generalise(rng, g, a))
    return F(t[1], *args)


def fo_loop(rng):
    """Systems with a non-terminating rule: a right side holding an instance
    of its left side, a cycle of constants, or commutation."""
    g = Gen(rng, fo_signature(rng), linear=0.9)
    rules = []
    kind = rng.randint(0, 3)
    consts = [n for n, ks in g.fun if not ks]
    if kind == 0:
        l, _ = g.rule(depth=rng.randint(1, 2))
        funs = [(n, ks) for n, ks in g.fun if ks]
        n, ks = rng.choice(funs)
        args = [l] + [g.rhs(0, [], list(dict.fromkeys(m for m, _ in metavars(l))))
                      for _ in ks[1:]]
        rng.shuffle(args)
        rules.append((l, F(n, *args)))
    elif kind == 1:
        a, b = consts[0], consts[1]
        rules += [(F(a), g.rhs(1, [], []) if rng.random() < 0.5 else F(b)), (F(b), F(a))]
    elif kind == 2:
        bn = [n for n, ks in g.fun if len(ks) == 2][0] if any(len(ks) == 2 for _, ks in g.fun) else None
        if bn:
            g.var.update({'X': 0, 'Y': 0})
            rules.append((F(bn, M('X'), M('Y')), F(bn, M('Y'), M('X'))))
        else:
            rules.append((F(consts[0]), F(consts[0])))
    else:
        l, r = g.rule(depth=1, rdepth=1)
        rules.append((l, r))
        rules.append((r if r[0] == 'f' and {n for n, _ in metavars(r)} <= {n for n, _ in metavars(l)}
                      and metavars(r) == metavars(l) else l, l))
    for _ in range(rng.randint(0, 2)):
        rules.append(g.rule(depth=rng.randint(1, 2), rdepth=1))
    rng.shuffle(rules)
    return g.system('fo-loop', rules)


# ---------------------------------------------------------------- second order


def ho_signature(rng, extra=()):
    fun = [(c, ()) for c in CONSTS[:rng.randint(1, 3)]]
    fun += [('f', (0,))]
    if rng.random() < 0.5:
        fun.append(('g', (0, 0)))
    fun.append(('lam', (1,)))
    if rng.random() < 0.6:
        fun.append(('app', (0, 0)))
    for e in extra:
        fun.append(e)
    return fun


def ho_lam(rng):
    """Lambda-calculus-like systems: beta, eta and random rules on lam/app."""
    g = Gen(rng, ho_signature(rng) + ([('app', (0, 0))] if rng.random() < 0.5 else []))
    g.fun = list(dict(g.fun).items())
    rules = []
    has_app = any(n == 'app' for n, _ in g.fun)
    if has_app and rng.random() < 0.6:
        g.var.update({'F': 1, 'Y': 0})
        x = rng.choice(['x', 'y', 'u'])
        rules.append((F('app', F('lam', L(x, M('F', V(x)))), M('Y')), M('F', M('Y'))))
    if has_app and rng.random() < 0.4:
        g.var.update({'X': 0})
        x = rng.choice(['x', 'z'])
        rules.append((F('lam', L(x, F('app', M('X'), V(x)))), M('X')))
    for _ in range(rng.randint(1, 3) - (len(rules) > 1)):
        rules.append(g.rule(depth=rng.randint(1, 3), rdepth=rng.randint(0, 2)))
    rng.shuffle(rules)
    return g.system('ho-lam', rules)


def ho_bare(rng):
    """Meta-variables of arrow type as bare arguments, also nested inside
    other arguments (f(lam(G))), with rules that consume them."""
    g = Gen(rng, ho_signature(rng, [('h', (1,))]), bare=0.9)
    rules = []
    g.var.update({'G': 1, 'F': 1})
    outer = rng.choice(['f', 'h', 'lam'])
    x = rng.choice(['x', 'y'])
    inner = F('lam', L(x, M('G', V(x))))
    if outer == 'f':
        lhs = F('f', inner)
    elif outer == 'h':
        lhs = F('h', L('y', F('lam', L('x', M('G', V('x'))))))
    else:
        lhs = F('lam', L('u', inner))
    rules.append((lhs, g.rhs(1, [], ['G'] if rng.random() < 0.5 else [])))
    z = rng.choice(['x', 'y', 'z'])
    consts = [n for n, ks in g.fun if not ks]
    rules.append((F('lam', L(z, M('F', V(z)))), M('F', F(rng.choice(consts)))))
    for _ in range(rng.randint(0, 2)):
        rules.append(g.rule(depth=rng.randint(1, 3), rdepth=rng.randint(0, 2)))
    rng.shuffle(rules)
    return g.system('ho-bare', rules)


def ho_clash(rng):
    """Binder names x, x1, z1 that eta-expansion and the unifier draw too,
    meta-variables named like the unifier's fresh ones, binders around
    arguments that need expansion."""
    g = Gen(rng, ho_signature(rng, [('h', (1,))]), binders=CLASH_BINDERS,
            bare=0.7, clash_mv=rng.random() < 0.5)
    rules = []
    if rng.random() < 0.6:
        g.var.update({'F': 1, 'X': 0})
        b = rng.choice(['x', 'x1', 'u'])
        consts = [n for n, ks in g.fun if not ks]
        rules.append((F('h', L(b, F('lam', L('x', M('F', V('x')))))), F(consts[0])))
        rules.append((F('lam', L(rng.choice(['z', 'x', 'y']), F('f', M('X')))), M('X')))
    for _ in range(rng.randint(1, 3) - len(rules) // 2):
        rules.append(g.rule(depth=rng.randint(2, 3), rdepth=rng.randint(0, 2)))
    rng.shuffle(rules)
    return g.system('ho-clash', rules)


def ho_nested(rng):
    """Nested binders and binders of two names."""
    g = Gen(rng, ho_signature(rng, [('k2', (2,)), ('mu', (1, 0))]))
    rules = []
    if rng.random() < 0.5:
        g.var.update({'F': 1})
        u = rng.choice(['u', 'x', 'y'])
        rules.append((F('lam', L(u, F('lam', L('x', M('F', V('x')))))),
                      M('F', F('lam', L(u, F(g.fun[0][0]))))))
    for _ in range(rng.randint(1, 3) - len(rules)):
        rules.append(g.rule(depth=rng.randint(2, 4), rdepth=rng.randint(1, 2)))
    rng.shuffle(rules)
    return g.system('ho-nested', rules)


def ho_freevar(rng):
    """Object variables that stand outside their binder."""
    g = Gen(rng, ho_signature(rng, [('h', (1,))]), freevar=1.0)
    rules = []
    for _ in range(20):
        rules = [g.rule(depth=rng.randint(2, 3), rdepth=rng.randint(1, 2))
                 for _ in range(rng.randint(1, 3))]
        if any(freevars(l) or freevars(r) for l, r in rules):
            break
    return g.system('ho-freevar', rules)


def ho_loop(rng):
    """Second-order systems with a looping rule."""
    g = Gen(rng, ho_signature(rng, [('h', (1,))]))
    rules = []
    kind = rng.randint(0, 2)
    if kind == 0:
        g.var.update({'F': 1})
        x = rng.choice(['x', 'y'])
        rules.append((F('lam', L(x, M('F', V(x)))),
                      F('lam', L(x, F('f', M('F', V(x)))))
                      if rng.random() < 0.5 else F('f', F('lam', L(x, M('F', V(x)))))))
    elif kind == 1:
        g.var.update({'F': 1})
        c = [n for n, ks in g.fun if not ks][0]
        rules.append((F('h', L('x', M('F', V('x')))), M('F', F('h', L('y', M('F', V('y')))))))
        rules.append((F(c), F('h', L('x', F(c)))))
    else:
        l, r = g.rule(depth=2, rdepth=1)
        rules.append((l, F('f', l)))
    for _ in range(rng.randint(0, 2)):
        rules.append(g.rule(depth=rng.randint(1, 3), rdepth=rng.randint(0, 2)))
    rng.shuffle(rules)
    return g.system('ho-loop', rules)


def _dedupe(fun):
    return list(dict(fun).items())


def _chain_names(names, body):
    for x in reversed(names):
        body = L(x, body)
    return body


def ho_rawbare(rng):
    """A meta-variable of arrow type written bare below a symbol at a base
    argument of a right side (f(h(M))), and a rule holding that meta-variable's
    left side below a binder, so that the bare one is raised."""
    fun = _dedupe(ho_signature(rng, [('h', (1,)), ('p', (1,)), ('k2', (2,)), ('g', (0, 0))]))
    g = Gen(rng, fun, bare=0.95)
    sym, k = rng.choice([('p', 1), ('k2', 2), ('h', 1)])
    mv = 'M' if k == 1 else 'K'
    g.var[mv] = k
    names = rng.sample(['y', 'x', 'u', 'z'], k)
    consts = [n for n, ks in g.fun if not ks]
    pat = F(sym, _chain_names(names, M(mv, *[V(x) for x in names])))
    own = rng.sample(['z', 'x', 'v', 'y'], k)
    inner = F(rng.choice(['h', 'p', 'lam']) if k == 1 else 'k2',
              _chain_names(own, M(mv, *[V(x) for x in own])))
    shapes = [F('f', inner), F('g', inner, F(rng.choice(consts))), F('h', L('u', F('f', inner)))]
    if k == 1:
        shapes.append(M(mv, inner))
    rules = [(pat, rng.choice(shapes))]
    # the same symbol below a binder of an outer rule
    ob = rng.choice(['x', 'y', 'z'])
    scope = [ob] + names
    body = rng.choice([F('g', V(scope[0]), V(scope[-1])), F('g', V(scope[-1]), V(scope[0])),
                       F('f', V(scope[-1])), V(scope[0])])
    if rng.random() < 0.3:
        g.var['G'] = 1
        body = F('g', M('G', V(scope[-1])), V(scope[0]))
    outer = rng.choice(['h', 'lam'])
    lhs2 = F(outer, L(ob, F(sym, _chain_names(names, body))))
    mvs = list(dict.fromkeys(n for n, _ in metavars(lhs2)))
    if rng.random() < 0.6:
        zs = rng.sample(['z', 'u', 'v', 'x'], k)
        ren = dict(zip(names, zs))
        swapped = _rename_free(body, ren)
        rhs2 = F(outer, L(ob, F('f', F(rng.choice(['h', 'p']) if k == 1 else 'k2',
                                        _chain_names(zs, swapped)))))
    else:
        rhs2 = g.rhs(2, [], mvs)
    rules.append((lhs2, rhs2))
    for _ in range(rng.randint(0, 1)):
        rules.append(g.rule(depth=rng.randint(1, 3), rdepth=rng.randint(0, 2)))
    rng.shuffle(rules)
    return g.system('ho-rawbare', rules)


def _rename_free(t, ren):
    k = t[0]
    if k == 'v':
        return V(ren.get(t[1], t[1]))
    if k == 'l':
        inner = {x: y for x, y in ren.items() if x != t[1]}
        return L(t[1], _rename_free(t[2], inner))
    return (k, t[1], tuple(_rename_free(a, ren) for a in t[2]))


def ho_names(rng):
    """Binder names like the program's fresh ones (x4, z1, y'), binders that
    shadow each other, and a constant with two right sides whose binders
    carry such names."""
    fun = _dedupe(ho_signature(rng, [('h', (1,)), ('p', (1,)), ('k2', (2,))]))
    g = Gen(rng, fun, binders=LOOKALIKE_BINDERS, bare=0.6, shadow=0.45)
    consts = [n for n, ks in g.fun if not ks]
    rules = []
    if rng.random() < 0.5:
        g.var['K'] = 1
        c0 = consts[0]
        b1, b2, b3 = (rng.choice(LOOKALIKE_BINDERS) for _ in range(3))
        w = rng.choice(['h', 'lam'])
        inner = V(b2) if rng.random() < 0.7 else F('f', V(b2))
        rules.append((F('e'), F('p', L(b1, F(w, L(b2, inner))))))
        rules.append((F('e'), F(w, L(b3, F(rng.choice(consts))))))
        x = rng.choice(LOOKALIKE_BINDERS)
        rules.append((F('p', L(x, M('K', V(x)))), M('K', F(rng.choice(consts)))))
        g.fun = g.fun + [('e', ())]
    for _ in range(rng.randint(1, 3) - len(rules) // 2):
        rules.append(g.rule(depth=rng.randint(2, 3), rdepth=rng.randint(1, 2)))
    rng.shuffle(rules)
    return g.system('ho-names', rules)


def ho_escape(rng):
    """A meta-variable of an outer rule beside a binder of the position that
    an inner rule overlaps, where the inner rule would need it to depend on
    the binder (non-linear or repeated argument)."""
    fun = _dedupe(ho_signature(rng, [('h', (1,)), ('k2', (2,)), ('g', (0, 0))]))
    g = Gen(rng, fun, bare=0.5)
    consts = [n for n, ks in g.fun if not ks]
    g.var.update({'X': 0, 'Y': 0, 'Z': 0})
    if rng.random() < 0.6:
        sym, names = rng.choice(['h', 'lam']), ['z']
    else:
        sym, names = 'k2', ['z', 'u']
    z = rng.choice(names)
    arg = M('X')
    if rng.random() < 0.4:
        g.var['F'] = 1
        arg = M('F', V(names[0])) if z != names[0] else M('F', V(names[-1]))
    pair = [arg, V(z)]
    rng.shuffle(pair)
    body = F('g', *pair) if rng.random() < 0.8 else F('f', F('g', *pair))
    lhs1 = F(sym, _chain_names(names, body))
    mvs1 = list(dict.fromkeys(n for n, _ in metavars(lhs1)))
    rules = [(lhs1, g.rhs(rng.randint(0, 2), [], mvs1))]
    inner = rng.choice([F('g', M('Y'), M('Y')), F('g', F(consts[0]), M('Y')),
                        F('g', M('Y'), F('f', M('Y'))), F('g', M('Y'), M('Z'))])
    mvs2 = list(dict.fromkeys(n for n, _ in metavars(inner)))
    rules.append((inner, g.rhs(rng.randint(0, 1), [], mvs2)))
    if rng.random() < 0.4:
        rules.append((F('g', M('Y'), M('Z')), F(rng.choice(consts))))
    for _ in range(rng.randint(0, 1)):
        rules.append(g.rule(depth=2, rdepth=1))
    rng.shuffle(rules)
    return g.system('ho-escape', rules)


def ho_under(rng):
    """Two to five rules whose left sides overlap below binders: the others
    are generalisations of subterms of the first that stand below binders."""
    fun = _dedupe(ho_signature(rng, [('h', (1,)), ('k2', (2,)), ('g', (0, 0))]))
    g = Gen(rng, fun, binders=BINDERS + ["x1", "z1"], shadow=0.25, var_prob=0.2)
    l1, r1 = g.rule(depth=rng.randint(2, 4), rdepth=rng.randint(0, 2))
    rules = [(l1, r1)]
    subs = []
    _under(l1, [], subs)
    deep = [(s, sc) for s, sc in subs if sc]
    pool = deep or subs
    for _ in range(rng.randint(1, 4)):
        s, sc = rng.choice(pool)
        used = []
        l2 = _ho_generalise(rng, g, s, [], used, top=True)
        mvs = list(dict.fromkeys(n for n, _ in metavars(l2)))
        rules.append((l2, g.rhs(rng.randint(0, 2), [], mvs)))
    rng.shuffle(rules)
    return g.system('ho-under', rules)


def _under(t, scope, acc):
    """Subterms rooted in a symbol, with the binders above them."""
    if t[0] == 'f':
        acc.append((t, list(scope)))
        for a in t[2]:
            _under(a, scope, acc)
    elif t[0] == 'l':
        _under(t[2], scope + [t[1]], acc)
    elif t[0] == 'm':
        for a in t[2]:
            _under(a, scope, acc)


def _ho_generalise(rng, g, t, local, used, top=False):
    """A closed pattern above t: names bound outside t become meta-variables,
    some subterms too (over some of the names bound inside)."""
    k = t[0]
    inner = list(dict.fromkeys(reversed(local)))
    if k == 'v':
        if t[1] in local:
            return t
        name = g.new_mv(0, used)
        used.append(name)
        return M(name)
    if k == 'm':
        args = list(dict.fromkeys(a[1] for a in t[2] if a[0] == 'v' and a[1] in local))[:2]
        name = g.new_mv(len(args), used)
        used.append(name)
        return M(name, *[V(x) for x in args])
    if k == 'l':
        return L(t[1], _ho_generalise(rng, g, t[2], local + [t[1]], used))
    if not top and rng.random() < 0.3:
        args = rng.sample(inner, rng.randint(0, min(2, len(inner))))
        name = g.new_mv(len(args), used)
        used.append(name)
        return M(name, *[V(x) for x in args])
    return F(t[1], *[_ho_generalise(rng, g, a, local, used) for a in t[2]])


def ho_perm(rng):
    """Meta-variables over two binders in either order or the same
    meta-variable over different binders (non-linear), right sides that
    rebind the left side's names the other way round, and rules that
    rewrite below those binders."""
    fun = _dedupe(ho_signature(rng, [('h', (1,)), ('k2', (2,)), ('g', (0, 0))]))
    g = Gen(rng, fun, binders=['x', 'y', 'z'], shadow=0.4, linear=0.6)
    consts = [n for n, ks in g.fun if not ks]
    g.var.update({'H': 2, 'F': 1, 'X': 0})
    x, y = rng.sample(['x', 'y', 'z'], 2)
    pairs = [(V(x), V(y)), (V(y), V(x))]
    a1, a2 = rng.choice(pairs)
    body = rng.choice([M('H', a1, a2), F('g', M('F', V(x)), M('F', V(y))),
                       F('g', M('H', a1, a2), V(x)), F('f', M('H', a1, a2))])
    lhs = rng.choice([F('k2', L(x, L(y, body))), F('h', L(x, F('h', L(y, body))))])
    c = F(rng.choice(consts))
    b1, b2 = rng.choice([(x, y), (y, x), (x, x)])
    if 'H' in {n for n, _ in metavars(lhs)}:
        rhs = rng.choice([F('h', L(b1, F('h', L(b2, M('H', V(b2), V(b1)))))),
                          F('k2', L(b1, L(b2, M('H', V(b1), V(b2))))) if b1 != b2 else c,
                          M('H', c, F('f', c)),
                          F('h', L(b1, M('H', V(b1), F('h', L(b1, V(b1))))))])
    else:
        rhs = rng.choice([F('h', L(b1, M('F', V(b1)))), M('F', F('h', L(b2, M('F', V(b2))))),
                          F('g', M('F', c), c)])
    rules = [(lhs, rhs)]
    inner = rng.choice([(F('h', L('u', M('F', V('u')))), M('F', c)),
                        (F('g', M('X'), M('X')), M('X')),
                        (F('f', M('X')), M('X')),
                        (F('k2', L('u', L('v', M('H', V('v'), V('u'))))), M('H', c, c))])
    rules.append(inner)
    for _ in range(rng.randint(0, 2)):
        rules.append(g.rule(depth=rng.randint(2, 3), rdepth=rng.randint(1, 2)))
    rng.shuffle(rules)
    return g.system('ho-perm', rules)



# ---------------------------------------------------------------- termination families


def _sorted_system(family, fun, var, rules, sorts, vsorts, **style):
    st = {'sorts': sorts, 'vsorts': vsorts}
    st.update(style)
    return Sys(fun, var, rules, family, st)


def ho_sorts(rng):
    """Two or three sorts defined through each other, a function of one
    stored at a negative place by a constructor of another, and a rule
    that applies the function stored (a loop); or the same with the
    function's argument of a sort outside the cycle (no loop)."""
    names = rng.choice([('tm', 'fn', 'ob'), ('a', 'b', 'c'), ('t', 'u', 'w')])
    tm, fn, ob = names
    lm, box, wrap, app = rng.choice([('lm', 'box', 'wrap', 'app2'), ('c', 'e', 'k', 'd'),
                                      ('lam', 'in', 'up', 'sigma')])
    neg = rng.random() < 0.7
    three = rng.random() < 0.4
    arg = tm if neg else ob
    sorts = {lm: ((((arg,), tm),), fn), app: ((tm, tm), tm)}
    fun = [(lm, (1,)), (app, (0, 0))]
    if three:
        sorts[wrap] = ((fn,), 'mid')
        sorts[box] = (('mid',), tm)
        fun += [(wrap, (0,)), (box, (0,))]
        stored = lambda t: F(box, F(wrap, F(lm, t)))
    else:
        sorts[box] = ((fn,), tm)
        fun += [(box, (0,))]
        stored = lambda t: F(box, F(lm, t))
    vsorts = {'F': ((arg,), tm), 'X': ((), tm)}
    x = rng.choice(['x', 'y', 'x1'])
    lhs = F(app, stored(L(x, M('F', V(x)))), M('X'))
    if neg:
        rhs = M('F', M('X'))
    else:
        sorts['o0'] = ((), ob)
        fun.append(('o0', ()))
        rhs = M('F', F('o0'))
    rules = [(lhs, rhs)]
    if rng.random() < 0.4:
        sorts['s'] = ((tm,), tm)
        fun.append(('s', (0,)))
        rules.append((F('s', F('s', M('X'))), M('X')))
    rng.shuffle(rules)
    return _sorted_system('ho-sorts', fun, [('F', 1), ('X', 0)], rules, sorts, vsorts)


def ho_store(rng):
    """A function stored by a constructor and taken out by a rule of a
    defined symbol below it: f(e(g(F))) -> F(e(g(F))) loops with
    F = x. f(x) whether g has rules or not."""
    a, b, o = rng.choice([('a', 'b', 'o'), ('o', 'o', 'o'), ('p', 'q', 'r')])
    sorts = {'f': ((b,), a), 'e': ((o,), b), 'g': ((((b,), a),), o), 'c': ((), o)}
    fun = [('f', (0,)), ('e', (0,)), ('g', (1,)), ('c', ())]
    x = rng.choice(['x', 'y'])
    stored = F('e', F('g', L(x, M('F', V(x)))))
    rules = [(F('f', stored), M('F', stored))]
    if rng.random() < 0.7:
        rules.append((F('g', L(x, M('F', V(x)))), F('c')))
    if rng.random() < 0.3:
        rules.append((F('f', F('e', F('c'))), F('f', F('e', F('c')))) if a == b == o else (F('g', L(x, F('f', V(x)))), F('c')))
    rng.shuffle(rules)
    return _sorted_system('ho-store', fun, [('F', 1)], rules, sorts, {'F': ((b,), a)})


def ho_below(rng):
    """A function stored in a term of one sort (by a constructor c) and taken
    out and applied by a rule (app(c(F), X) -> F(X)), while a defined symbol
    g hides that sort from the type order: a meta-variable of that sort taken
    from below g, a subterm storing a function taken from below g, or a
    variable bound in a left side taken for a subterm of it, each of which
    loops; or the same with the function's argument of a sort outside, with
    the stored sort one step further (a box around it), or with g a
    constructor."""
    tm, fn, ob, bx = rng.choice([('tm', 'fn', 'ob', 'bx'), ('a', 'b', 'c', 'e'), ('o', 'p', 'q', 'r')])
    c, g, d, app, k, box, a0 = rng.choice([('c', 'g', 'd', 'app', 'k', 'box', 'a0'),
                                           ('lam', 'hide', 'f', 'at', 'sigma', 'wrap', 'z'),
                                           ('in', 'xplus', 'h', 'ev', 'run', 'pk', 'nil')])
    shape = rng.choice(['meta', 'meta', 'subterm', 'bound'])
    arg = tm if rng.random() < 0.75 else ob
    boxed = shape == 'meta' and rng.random() < 0.3
    stored = bx if boxed else fn
    sorts = {c: ((((arg,), tm),), fn), d: (((stored if shape == 'bound' else tm),), tm), a0: ((), tm)}
    fun = [(c, (1,)), (d, (0,)), (a0, ())]
    var = [('F', 1), ('X', 0), ('Y', 0)]
    vsorts = {'F': ((arg,), tm), 'X': ((), arg), 'Y': ((), stored)}
    x = rng.choice(['x', 'y', 'x1'])
    if boxed:
        sorts[box] = ((fn,), bx)
        fun.append((box, (0,)))
    wrapped = (lambda t: F(box, t)) if boxed else (lambda t: t)
    if arg == ob:
        sorts['o0'] = ((), ob)
        fun.append(('o0', ()))
    feed = (lambda t: t) if arg == tm else (lambda t: F('o0'))
    rules = []
    if shape == 'bound':
        sorts[k] = ((((stored,), tm), stored), tm)
        fun.append((k, (1, 0)))
        vsorts = {'F': ((stored,), tm), 'Y': ((), stored)}
        ident = L(x, V(x)) if arg == tm else L(x, F(a0))
        rules.append((F(d, F(c, ident)), F(k, L(x, F(d, V(x))), F(c, ident))))
        rules.append((F(k, L(x, M('F', V(x))), M('Y')), M('F', M('Y'))))
    else:
        sorts[app] = ((stored, arg), tm)
        sorts[g] = ((stored,), tm)
        fun += [(app, (0, 0)), (g, (0,))]
        rules.append((F(app, wrapped(F(c, L(x, M('F', V(x))))), M('X')), M('F', M('X'))))
        if rng.random() < 0.8:
            rules.append((F(g, M('Y')), F(a0)))
        if shape == 'meta':
            rules.append((F(d, F(g, M('Y'))), F(app, M('Y'), feed(F(g, M('Y'))))))
        else:
            w = wrapped(F(c, L(x, F(d, V(x)) if arg == tm else F(d, F(a0)))))
            rules.append((F(d, F(g, w)), F(app, w, feed(F(g, w)))))
    rng.shuffle(rules)
    return _sorted_system('ho-below', _dedupe(fun), var, rules, sorts, vsorts)


def ho_typed(rng):
    """Random rules over two or three sorts: constructors and defined symbols
    that take functions or store them, left sides of patterns, right sides of
    anything well-typed that the left side gives (its meta-variables
    applied, its subterms, bound variables, calls of any symbol)."""
    sorts_ = rng.choice([['tm', 'fn'], ['tm', 'fn', 'ob'], ['a', 'b']])
    srt = lambda: rng.choice(sorts_)
    arg = lambda: srt() if rng.random() < 0.6 else ((srt(),), srt())
    sig = {'z' + t: ((), t) for t in sorts_}
    for n in rng.sample(['c', 'e', 'k', 'box'], rng.randint(1, 3)):
        sig[n] = (tuple(arg() for _ in range(rng.randint(1, 2))), srt())
    defined = rng.sample(['f', 'g', 'h', 'd', 'sigma'], rng.randint(2, 3))
    for n in defined:
        sig[n] = (tuple(arg() for _ in range(rng.randint(1, 2))), srt())
    vsorts = {}
    names = iter(['X', 'Y', 'Z', 'K', 'R', 'S', 'F', 'G', 'N', 'P', 'Q', 'U'] + ['M%d' % i for i in range(200)])

    def pattern(a, depth, scope, root):
        if not isinstance(a, str):
            x = rng.choice([x for x in ('x', 'y', 'x1') if x not in dict(scope)])
            return L(x, pattern(a[1], depth, scope + [(x, a[0][0])], root))
        heads = [h for h, (_, r) in sig.items() if r == a and h != root]
        if depth > 0 and heads and rng.random() < 0.5:
            h = rng.choice(heads)
            return F(h, *[pattern(b, depth - 1, scope, root) for b in sig[h][0]])
        m = next(names)
        vsorts[m] = (tuple(t for _, t in scope), a)
        return M(m, *[V(x) for x, _ in scope])

    def term(a, depth, scope, metas, subs):
        if not isinstance(a, str):
            y = rng.choice(['u', 'v'])
            return L(y, term(a[1], depth, scope + [(y, a[0][0])], metas, subs))
        # A binder shadows an outer one of its name, whatever their sorts.
        opts = [V(x) for x, t in dict(scope).items() if t == a]
        opts += [u for u in subs if sig.get(u[1], ((), None))[1] == a][:2]
        if depth <= 0:
            opts += [F(h) for h, (bs, r) in sig.items() if r == a and not bs]
        else:
            for m in metas:
                if vsorts[m][1] == a:
                    opts.append(M(m, *[term(b, depth - 1, scope, metas, subs) for b in vsorts[m][0]]))
            for h, (bs, r) in sig.items():
                if r == a and bs and rng.random() < 0.5:
                    opts.append(F(h, *[term(b, depth - 1, scope, metas, subs) for b in bs]))
        return rng.choice(opts) if opts else F('z' + a)

    def closed_subterms(t, bound=()):
        out = []
        if t[0] == 'f':
            if not (freevars(t) & set(bound)) and t[2]:
                out.append(t)
            for u in t[2]:
                out += closed_subterms(u, bound)
        elif t[0] == 'l':
            out += closed_subterms(t[2], bound + (t[1],))
        return out

    rules = []
    for _ in range(rng.randint(2, 4)):
        f = rng.choice(defined)
        lhs = F(f, *[pattern(b, 2, [], f) for b in sig[f][0]])
        metas = [n for n, _ in dict.fromkeys(metavars(lhs))]
        subs = [u for a in lhs[2] for u in closed_subterms(a)]
        rules.append((lhs, term(sig[f][1], 3, [], metas, subs)))
    fun = [(n, tuple(0 if isinstance(b, str) else len(b[0]) for b in bs)) for n, (bs, _) in sig.items()]
    var = [(m, len(v[0])) for m, v in vsorts.items()]
    return _sorted_system('ho-typed', fun, var, rules, dict(sig), vsorts)


MUTUAL_NAMES = ['sigma', 'xplus', 'sigmb', 'f', 'g', 'h', 'k']


def ho_mutual(rng):
    """Mutually recursive symbols of any names, 'sigma' and 'xplus' (also
    written '+') among them: a cycle of plain calls (a loop), calls on a
    smaller argument (no loop), or two cycles side by side."""
    names = rng.sample(MUTUAL_NAMES, rng.randint(2, 4))
    if rng.random() < 0.5 and 'sigma' not in names:
        names[0] = 'sigma'
    if rng.random() < 0.5 and 'xplus' not in names:
        names[-1] = 'xplus'
    fun = [(n, (0,)) for n in names] + [('s', (0,)), ('a', ())]
    shape = rng.randint(0, 2)
    rules = []
    cyc = names if shape != 2 else names[:2]
    for i, n in enumerate(cyc):
        m = cyc[(i + 1) % len(cyc)]
        if shape == 1:
            rules.append((F(n, F('s', M('X'))), F(m, M('X'))))
        else:
            rules.append((F(n, M('X')), F(m, M('X'))))
    if shape == 2 and len(names) > 2:
        rest = names[2:] if len(names) > 3 else names[2:] + [names[0]]
        for i, n in enumerate(rest):
            m = rest[(i + 1) % len(rest)]
            rules.append((F(n, F('s', M('X'))), F(m, M('X'))))
    rules.append((F(names[0], F('a')), F('a')))
    rng.shuffle(rules)
    style = {'plus': rng.random() < 0.5}
    return Sys(_dedupe(fun), [('X', 0)], rules, 'ho-mutual', style)


FRESH_LOOKALIKE_MV = ['H1', 'H2', 'Z1', "X'", 'H3', 'Z2']
FRESH_LOOKALIKE_BINDERS = ['x1', 'x2', 'x3', 'y1']


def ho_freshnames(rng):
    """Overlaps below binders whose meta-variables are named like the
    program's fresh ones (H1, Z1, X') and binders like its eta names."""
    base = rng.choice([ho_under, ho_escape, ho_names, ho_nested])(rng)
    metas = [n for n, _ in base.var]
    pool = list(FRESH_LOOKALIKE_MV)
    rng.shuffle(pool)
    mmap = {n: pool[i] for i, n in enumerate(metas) if i < len(pool)}
    binders = set()
    for l, r in base.rules:
        binders |= bound_names(l) | bound_names(r)
    bpool = list(FRESH_LOOKALIKE_BINDERS)
    rng.shuffle(bpool)
    bmap = {x: bpool[i] for i, x in enumerate(sorted(binders)) if i < len(bpool)}
    out = rename(base, {}, mmap, bmap)
    out.family = 'ho-freshnames'
    return out

FAMILIES = {
    'fo-random': fo_random,
    'fo-dup': fo_dup,
    'fo-nonlinear': fo_nonlinear,
    'fo-overlap': fo_overlap,
    'fo-loop': fo_loop,
    'ho-lam': ho_lam,
    'ho-bare': ho_bare,
    'ho-clash': ho_clash,
    'ho-nested': ho_nested,
    'ho-freevar': ho_freevar,
    'ho-loop': ho_loop,
    'ho-rawbare': ho_rawbare,
    'ho-names': ho_names,
    'ho-escape': ho_escape,
    'ho-under': ho_under,
    'ho-perm': ho_perm,
    'ho-sorts': ho_sorts,
    'ho-store': ho_store,
    'ho-below': ho_below,
    'ho-typed': ho_typed,
    'ho-mutual': ho_mutual,
    'ho-freshnames': ho_freshnames,
}


def well_formed(sysm):
    """Left sides rooted in a symbol, right sides over the left side's
    meta-variables, object variables of a side bound somewhere on it."""
    for l, r in sysm.rules:
        if l[0] != 'f':
            return False
        lm = {n for n, _ in metavars(l)}
        if not {n for n, _ in metavars(r)} <= lm:
            return False
        for t in (l, r):
            if freevars(t) - bound_names(t):
                return False
    return True


def generate(rng, family=None):
    """One well-formed system of the given (or a random) family."""
    names = list(FAMILIES)
    for _ in range(50):
        fam = family or rng.choice(names)
        sysm = FAMILIES[fam](rng)
        if sysm.rules and well_formed(sysm):
            sysm.family = fam
            return sysm
    raise RuntimeError('no well-formed system of ' + str(family))
