"""Rule systems as values: signature, meta-variables, eta-long rules; their
rule-file text (with choices of writing that must not change the meaning),
a reader of that text, and a reader of the terms that the program prints.

A signature entry is (name, argument kinds); an argument kind is 0 for a
base argument and k > 0 for an argument of type o^k -> o (a binder of k
names). A meta-variable is (name, arity) of type o^arity -> o. All object
variables are of the base type o.
"""

import re

from reference import V, freevars, metavars


class Sys:
    def __init__(self, fun, var, rules, family='', style=None):
        self.fun = list(fun)            # [(name, kinds tuple)]
        self.var = list(var)            # [(name, arity)]
        self.rules = list(rules)        # [(lhs, rhs)] eta-long
        self.family = family
        self.style = dict(style or {})  # bracket: bool, bare: set of occurrence ids

    def copy(self, **kw):
        d = dict(fun=self.fun, var=self.var, rules=self.rules,
                 family=self.family, style=self.style)
        d.update(kw)
        return Sys(**d)

    def kinds(self, name):
        for n, k in self.fun:
            if n == name:
                return k
        raise KeyError(name)

    def is_first_order(self):
        return all(all(k == 0 for k in ks) for _, ks in self.fun) and \
            all(a == 0 for _, a in self.var)

    def has_free_objvars(self):
        return any(freevars(l) or freevars(r) for l, r in self.rules)

    def text(self, bare=None):
        """Rule-file text; bare(side, path) says whether an eta-eligible
        argument is written without its abstractions."""
        return render(self, bare)

# ---------------------------------------------------------------- writing


def _type_text(kinds, bracket):
    if not kinds:
        return 'o'
    if bracket and all(k <= 1 for k in kinds) and any(k == 1 for k in kinds):
        return '[%s] --> o' % ', '.join('o -> o' if k else 'o' for k in kinds)
    parts = []
    for k in kinds:
        if k == 0:
            parts.append('o')
        else:
            parts.append('(%s -> o)' % ', '.join(['o'] * k))
    return '%s -> o' % ', '.join(parts)


def _sorted_type(args, res):
    """The type of a sorted signature entry: each argument a sort or a pair
    (sorts of its binders, sort of its body)."""
    if not args:
        return res
    parts = [a if isinstance(a, str) else '(%s -> %s)' % (', '.join(a[0]), a[1]) for a in args]
    return '%s -> %s' % (', '.join(parts), res)


def _fun_text(sysm, n):
    """A symbol's name as the file writes it: 'xplus' may be written '+',
    which the reader turns into that word."""
    return '+' if n == 'xplus' and sysm.style.get('plus') else n


def sig_sorts(sysm):
    """(symbol sorts, meta-variable sorts) of a system; one sort o unless
    the style gives sorts."""
    sorts = sysm.style.get('sorts') or {}
    vsorts = sysm.style.get('vsorts') or {}
    fs = {n: sorts.get(n) or (tuple('o' if k == 0 else (('o',) * k, 'o') for k in ks), 'o')
          for n, ks in sysm.fun}
    vs = {n: vsorts.get(n) or (('o',) * a, 'o') for n, a in sysm.var}
    return fs, vs


def _var_type(arity):
    return 'o' if arity == 0 else '%s -> o' % ', '.join(['o'] * arity)


def eta_eligible(sysm, t):
    """The bare text of an abstraction chain that is an eta-expansion of a
    meta-variable or of a function symbol applied to fewer arguments, or None."""
    names = []
    body = t
    while body[0] == 'l':
        names.append(body[1])
        body = body[2]
    k = len(names)
    if k == 0 or len(set(names)) != k or body[0] not in ('m', 'f'):
        return None
    args = body[2]
    if len(args) < k or tuple(args[len(args) - k:]) != tuple(V(x) for x in names):
        return None
    prefix = args[:len(args) - k]
    if body[0] == 'm' and prefix:
        return None
    if any(set(names) & freevars(a) for a in prefix):
        return None
    if body[0] == 'f':
        if any(kk != 0 for kk in sysm.kinds(body[1])[len(prefix):]):
            return None
        return body[1], prefix
    return body[1], ()


def _term_text(sysm, t, side, path, bare, side_free):
    k = t[0]
    if k == 'v':
        return t[1]
    if k == 'l':
        names = []
        body = t
        while body[0] == 'l':
            names.append(body[1])
            body = body[2]
        inner = _term_text(sysm, body, side, path + (0,) * len(names), bare, side_free)
        if sysm.style.get('curried_binders'):
            return ''.join('\\%s. ' % x for x in names) + inner
        return '\\%s. %s' % (' '.join(names), inner)
    name = _fun_text(sysm, t[1]) if k == 'f' else t[1]
    if not t[2]:
        return name
    parts = []
    for i, a in enumerate(t[2]):
        p = path + (i,)
        if k == 'f' and a[0] == 'l' and bare is not None and bare(side, p):
            e = eta_eligible(sysm, a)
            names = set()
            b = a
            while b[0] == 'l':
                names.add(b[1])
                b = b[2]
            if e is not None and not (names & side_free):
                ahead, prefix = e  # the argument's own head, not the term's
                q = p + (0,) * len(names)
                parts.append(ahead if not prefix else '%s(%s)' % (
                    ahead, ', '.join(_term_text(sysm, x, side, q + (j,), bare, side_free)
                                    for j, x in enumerate(prefix))))
                continue
        parts.append(_term_text(sysm, a, side, p, bare, side_free))
    return '%s(%s)' % (name, ', '.join(parts))


def render(sysm, bare=None):
    if bare is None:
        chosen = sysm.style.get('bare', frozenset())
        bare = (lambda side, path: (side, path) in chosen)
    bracket = sysm.style.get('bracket', False)
    used_f = set()
    used_m = set()
    for l, r in sysm.rules:
        for t in (l, r):
            _collect(t, used_f)
            used_m |= {n for n, _ in metavars(t)}
    sorts = sysm.style.get('sorts')
    vsorts = sysm.style.get('vsorts')
    lines = ['(FUN']
    for n, ks in sysm.fun:
        if n in used_f:
            ty = _sorted_type(*sorts[n]) if sorts and n in sorts else _type_text(ks, bracket)
            ty = sysm.style.get('types', {}).get(n) or ty
            lines.append('  %s : %s' % (_fun_text(sysm, n), ty))
    lines.append(')')
    vs = [(n, a) for n, a in sysm.var if n in used_m]
    vs += [(n, a) for n, a in sysm.style.get('extra_vars', ())]
    if vs:
        # split_var k: the VAR section written as two, the second from entry k on
        cut = sysm.style.get('split_var')
        lines.append('(VAR')
        for j, (n, a) in enumerate(vs):
            if cut and j == cut:
                lines.append(')')
                lines.append('(VAR')
            ty = _sorted_type(*vsorts[n]) if vsorts and n in vsorts else _var_type(a)
            lines.append('  %s : %s' % (n, ty))
        lines.append(')')
    rl = []
    for i, (l, r) in enumerate(sysm.rules):
        lt = _term_text(sysm, l, (i, 0), (), bare, freevars(l))
        rt = _term_text(sysm, r, (i, 1), (), bare, freevars(r))
        rl.append('  %s -> %s' % (lt, rt))
    # split_rules k: the RULES section written as two, the second from rule k on
    cut = sysm.style.get('split_rules')
    parts = [rl[:cut], rl[cut:]] if cut and 0 < cut < len(rl) else [rl]
    for part in parts:
        lines.append('(RULES')
        lines.append(',\n'.join(part))
        lines.append(')')
    return '\n'.join(lines) + '\n'


def _collect(t, acc):
    if t[0] == 'f':
        acc.add(t[1])
    if t[0] in ('f', 'm'):
        for a in t[2]:
            _collect(a, acc)
    elif t[0] == 'l':
        _collect(t[2], acc)


def eta_sites(sysm):
    """(side, path) of every argument written either way."""
    out = []

    def walk(t, side, path):
        if t[0] == 'l':
            walk(t[2], side, path + (0,))
            return
        if t[0] not in ('f', 'm'):
            return
        for i, a in enumerate(t[2]):
            if t[0] == 'f' and a[0] == 'l' and eta_eligible(sysm, a) is not None:
                out.append((side, path + (i,)))
            walk(a, side, path + (i,))
    for i, (l, r) in enumerate(sysm.rules):
        walk(l, (i, 0), ())
        walk(r, (i, 1), ())
    return out

# ---------------------------------------------------------------- renaming


def rename(sysm, fmap, mmap, bmap):
    def go(t):
        k = t[0]
        if k == 'v':
            return ('v', bmap.get(t[1], t[1]))
        if k == 'l':
            return ('l', bmap.get(t[1], t[1]), go(t[2]))
        name = fmap.get(t[1], t[1]) if k == 'f' else mmap.get(t[1], t[1])
        return (k, name, tuple(go(a) for a in t[2]))
    style = dict(sysm.style)
    if style.get('sorts'):
        style['sorts'] = {fmap.get(n, n): v for n, v in style['sorts'].items()}
    if style.get('vsorts'):
        style['vsorts'] = {mmap.get(n, n): v for n, v in style['vsorts'].items()}
    return sysm.copy(fun=[(fmap.get(n, n), ks) for n, ks in sysm.fun],
                     var=[(mmap.get(n, n), a) for n, a in sysm.var],
                     rules=[(go(l), go(r)) for l, r in sysm.rules], style=style)


def rename_binders(t, choose, env=None):
    """Each binder renamed on its own (choose(avoid) gives the new name,
    avoid being the names it must not capture); a new name may shadow an
    outer binder that the body does not use."""
    env = env or {}
    k = t[0]
    if k == 'v':
        return ('v', env.get(t[1], t[1]))
    if k == 'l':
        avoid = {env.get(y, y) for y in freevars(t[2]) if y != t[1]}
        y = choose(avoid)
        e = dict(env)
        e[t[1]] = y
        return ('l', y, rename_binders(t[2], choose, e))
    return (k, t[1], tuple(rename_binders(a, choose, env) for a in t[2]))


def bound_names(t, acc=None):
    if acc is None:
        acc = set()
    if t[0] == 'l':
        acc.add(t[1])
        bound_names(t[2], acc)
    elif t[0] in ('f', 'm'):
        for a in t[2]:
            bound_names(a, acc)
    return acc

# ---------------------------------------------------------------- reading


TOKEN = re.compile(r"\s*(-->|->|\\|[(),.:\[\]]|[A-Za-z0-9_%'\-]+)")


def tokens(text):
    pos, out = 0, []
    text = text.rstrip()
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise ValueError('cannot read at %r' % text[pos:pos + 20])
        out.append(m.group(1))
        pos = m.end()
    return out


def read_file(text):
    """A rule file of the kind this tester writes, back into a Sys with
    eta-long rules."""
    text = text.split('(COMMENT')[0]
    toks = tokens(text)
    fun, var, raw = [], [], []
    sorts, vsorts = {}, {}
    i = 0
    while i < len(toks):
        assert toks[i] == '(', toks[i:i + 3]
        sec = toks[i + 1]
        j = i + 2
        depth = 1
        while depth:
            depth += {'(': 1, ')': -1}.get(toks[j], 0)
            j += 1
        body = toks[i + 2:j - 1]
        i = j
        if sec in ('FUN', 'VAR'):
            for name, toks_ty in _decls(body):
                ty = _read_type(toks_ty)
                srt = _read_sorts(toks_ty)
                if sec == 'FUN':
                    fun.append((name, ty))
                    sorts[name] = srt
                else:
                    var.append((name, len(ty)))
                    vsorts[name] = srt
        elif sec == 'RULES':
            raw.extend(_split_rules(body))
    vars_ = {n for n, _ in var}
    sysm = Sys(fun, var, [])
    rules = []
    bare = set()
    for i, (lt, rt) in enumerate(raw):
        sides = []
        for j, toks in enumerate((lt, rt)):
            sites = set()
            sides.append(_read_side(sysm, vars_, toks, sites))
            bare |= {((i, j), p) for p in sites}
        rules.append(tuple(sides))
    sysm.rules = rules
    sysm.style = {'bare': frozenset(bare)}
    if any(x is not None and _names_sort(x) for x in list(sorts.values()) + list(vsorts.values())):
        sysm.style.update(sorts=sorts, vsorts=vsorts)
    return sysm


def _decls(body):
    # name : type, the type ending where the next "name :" begins
    starts = [k for k in range(len(body) - 1) if body[k + 1] == ':']
    for n, s in enumerate(starts):
        end = starts[n + 1] if n + 1 < len(starts) else len(body)
        yield body[s], body[s + 2:end]


def _read_sorts(toks):
    """(argument sorts, result sort) of a type written as _sorted_type
    writes it, each argument a sort or (binder sorts, body sort); None for
    the bracket form."""
    if '-->' in toks:
        return None
    depth, cut = 0, None
    for k, t in enumerate(toks):
        depth += {'(': 1, ')': -1}.get(t, 0)
        if t == '->' and depth == 0:
            cut = k
    if cut is None:
        return ((), ' '.join(toks))
    args, cur, depth = [], [], 0
    for t in toks[:cut] + [',']:
        if t == ',' and depth == 0:
            if len(cur) == 1:
                args.append(cur[0])
            else:
                inner = cur[1:-1]
                k = inner.index('->')
                args.append((tuple(x for x in inner[:k] if x != ','), inner[k + 1]))
            cur = []
            continue
        depth += {'(': 1, ')': -1}.get(t, 0)
        cur.append(t)
    return (tuple(args), toks[cut + 1])


def _names_sort(srt):
    """Some sort other than o occurs in (argument sorts, result sort)."""
    args, res = srt
    names = {res}
    for a in args:
        names |= {a} if isinstance(a, str) else set(a[0]) | {a[1]}
    return names != {'o'}


def _read_type(toks):
    """Argument kinds of a type in the forms this tester writes."""
    text = ' '.join(toks)
    if '-->' in text:
        inside = text[text.index('[') + 1:text.index(']')]
        return tuple(1 if '->' in p else 0 for p in inside.split(','))
    if '->' not in text:
        return ()
    depth, cut = 0, None
    for k, t in enumerate(toks):
        depth += {'(': 1, ')': -1}.get(t, 0)
        if t == '->' and depth == 0:
            cut = k
    args, kinds, depth, cur = toks[:cut], [], 0, []
    for t in args + [',']:
        if t == ',' and depth == 0:
            kinds.append(0 if len(cur) == 1 else cur.count(',') + 1)
            cur = []
            continue
        depth += {'(': 1, ')': -1}.get(t, 0)
        cur.append(t)
    return tuple(kinds)


def _split_rules(body):
    rules, cur, depth = [], [], 0
    for t in body + [',']:
        if t == ',' and depth == 0:
            if cur:
                k = cur.index('->')
                rules.append((cur[:k], cur[k + 1:]))
            cur = []
            continue
        depth += {'(': 1, ')': -1}.get(t, 0)
        cur.append(t)
    return rules


def _read_side(sysm, vars_, toks, sites):
    bound = {toks[k + 1 + j] for k, t in enumerate(toks) if t == '\\'
             for j in range(toks[k + 1:].index('.'))}
    t, rest = _read_term(toks, bound, vars_)
    assert not rest, rest
    return _eta(sysm, t, (), sites)


def _read_term(toks, bound, vars_):
    t = toks[0]
    if t == '\\':
        k = toks.index('.')
        names = toks[1:k]
        body, rest = _read_term(toks[k + 1:], bound, vars_)
        for x in reversed(names):
            body = ('l', x, body)
        return body, rest
    rest = toks[1:]
    args = []
    if rest and rest[0] == '(':
        rest = rest[1:]
        while rest[0] != ')':
            a, rest = _read_term(rest, bound, vars_)
            args.append(a)
            if rest[0] == ',':
                rest = rest[1:]
        rest = rest[1:]
    if t in vars_:
        return ('m', t, tuple(args)), rest
    if t in bound and not args:
        return ('v', t), rest
    return ('f', t, tuple(args)), rest


_eta_count = [0]


def _eta(sysm, t, path=(), sites=None):
    """Eta-long form by the declared types (the meaning, not the program's
    steps); sites collects the paths of function arguments written bare."""
    k = t[0]
    if k == 'v':
        return t
    if k == 'l':
        return ('l', t[1], _eta(sysm, t[2], path + (0,), sites))
    if k == 'm':
        arity = dict(sysm.var)[t[1]]
        args = tuple(_eta(sysm, a, path + (i,), sites) for i, a in enumerate(t[2]))
        return _expand(('m', t[1], args), arity - len(args))
    kinds = sysm.kinds(t[1])
    args = []
    for i, a in enumerate(t[2]):
        if kinds[i] and a[0] != 'l' and sites is not None:
            sites.add(path + (i,))
        a = _eta(sysm, a, path + (i,), sites)
        if kinds[i] and a[0] != 'l':
            a = _expand(a, kinds[i])
        args.append(a)
    return ('f', t[1], tuple(args))


def _expand(t, n):
    if n <= 0:
        return t
    names = []
    for _ in range(n):
        _eta_count[0] += 1
        names.append('e%d_' % _eta_count[0])
    body = (t[0], t[1], t[2] + tuple(V(x) for x in names))
    for x in reversed(names):
        body = ('l', x, body)
    return body


def read_printed(text, funs):
    """A term as the program prints it: f(a,b), x.t, X'[s,t], X'; names in
    funs are function symbols, upper-case names meta-variables, the rest
    object variables."""
    toks = re.findall(r"[A-Za-z0-9_%'\-]+|[()\[\],.]", text)
    t, rest = _read_printed(toks, funs)
    if rest:
        raise ValueError('trailing %r' % rest)
    return t


def _read_printed(toks, funs):
    name, rest = toks[0], toks[1:]
    if rest and rest[0] == '.':
        body, rest = _read_printed(rest[1:], funs)
        return ('l', name, body), rest
    args = []
    if rest and rest[0] in '([':
        close = ')' if rest[0] == '(' else ']'
        rest = rest[1:]
        while rest[0] != close:
            a, rest = _read_printed(rest, funs)
            args.append(a)
            if rest[0] == ',':
                rest = rest[1:]
        rest = rest[1:]
    if name in funs:
        return ('f', name, tuple(args)), rest
    if name[0].isupper():
        return ('m', name, tuple(args)), rest
    if args:
        raise ValueError('applied object variable ' + name)
    return ('v', name), rest
