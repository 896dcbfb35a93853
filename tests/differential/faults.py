"""Slips of the pen in rule files: a generated system written with one fault.

Each fault gives the faulty system and, when the file still states a system,
that system written out in full (its twin); the program must refuse the
faulty file with a message, or answer on it exactly as on its twin.

  renamed-symbol      one occurrence of a symbol spelt otherwise (a typo):
                      applied, it must be refused; bare, it is an undeclared
                      constant, read as one with a warning (twin: declared)
  dropped-argument    one argument of a symbol or variable left out
  swapped-type        one base argument type of a declaration changed (twin:
                      the file itself where the new types type every rule,
                      none where they do not)
  declared-twice      a symbol declared a second time with another type
  declared-again      a symbol declared a second time with its type (twin:
                      the system)
  case-clash          one rule's variable spelt in lower case, both declared
  bound-is-variable   a binder named like a variable of the file that its
                      body does not use (twin: the system)
"""

import re
from collections import Counter

from systems import _type_text, sig_sorts

FAULTS = ['renamed-symbol', 'dropped-argument', 'swapped-type', 'declared-twice',
          'declared-again', 'case-clash', 'bound-is-variable']


def _sites(t, path=()):
    """(path, subterm) of every subterm, preorder."""
    yield path, t
    if t[0] == 'l':
        yield from _sites(t[2], path + (0,))
    elif t[0] in ('f', 'm'):
        for i, a in enumerate(t[2]):
            yield from _sites(a, path + (i,))


def _replace(t, path, new):
    if not path:
        return new
    i, rest = path[0], path[1:]
    if t[0] == 'l':
        return ('l', t[1], _replace(t[2], rest, new))
    args = list(t[2])
    args[i] = _replace(args[i], rest, new)
    return (t[0], t[1], tuple(args))


def _metas(t):
    return {u[1] for _, u in _sites(t) if u[0] == 'm'}


def _plain(sysm):
    """The system written without bare arguments, so that every slip shows as made."""
    style = dict(sysm.style)
    style['bare'] = frozenset()
    return sysm.copy(style=style)


def _all_sites(sysm, want):
    out = []
    for i, (l, r) in enumerate(sysm.rules):
        for side, t in ((0, l), (1, r)):
            for path, u in _sites(t):
                if want(u):
                    out.append((i, side, path, u))
    return out


def _set_site(sysm, i, side, path, new):
    rules = list(sysm.rules)
    l, r = rules[i]
    rules[i] = (_replace(l, path, new), r) if side == 0 else (l, _replace(r, path, new))
    return sysm.copy(rules=rules)


def _swap_sort(ty, k):
    """The sorted type (arguments, result) with its k-th sort made p, counting
    the sorts as the type's text writes them: each base argument, each
    binder and body of a higher-order one, not the result."""
    args, res = ty
    out, i = [], 0
    for a in args:
        if isinstance(a, str):
            out.append('p' if i == k else a)
            i += 1
        else:
            bs = tuple('p' if i + j == k else b for j, b in enumerate(a[0]))
            i += len(a[0])
            out.append((bs, 'p' if i == k else a[1]))
            i += 1
    return tuple(out), res


def _flat(ty):
    """A sort or a sorted pair as (argument types, result sort)."""
    if isinstance(ty, str):
        return (), ty
    args, res = ty
    return tuple(_flat(a) for a in args), res


ANY = ('any',)


def _typed(rules, fs, vs):
    """Whether every rule is typed by the sorts: heads applied to arguments
    of their types, binders typed by their places, both sides of one sort."""
    funs = {n: _flat(t) for n, t in fs.items()}
    metas = {n: _flat(t) for n, t in vs.items()}

    def infer(t, env):
        if t[0] == 'v':
            return env.get(t[1], ANY)  # a free name is read as a constant of no declared type
        if t[0] == 'l':
            return None  # an abstraction is typed by its place only
        ty = (funs if t[0] == 'f' else metas).get(t[1])
        if ty is None or len(t[2]) > len(ty[0]):
            return None
        if not all(check(a, want, env) for a, want in zip(t[2], ty[0])):
            return None
        return ty[0][len(t[2]):], ty[1]

    def check(t, want, env):
        if t[0] == 'l':
            if not want[0]:
                return False
            return check(t[2], (want[0][1:], want[1]), dict(env, **{t[1]: want[0][0]}))
        got = infer(t, env)
        return got is ANY or got == want

    for l, r in rules:
        tl = infer(l, {})
        if tl is None or (tl is not ANY and not check(r, tl, {})):
            return False
    return True


def make_fault(sysm, kind, rng):
    """(faulty system, twin or None), or None when the system has no place for the fault."""
    sysm = _plain(sysm)
    funs = {n for n, _ in sysm.fun}
    names = funs | {n for n, _ in sysm.var}
    if kind == 'renamed-symbol':
        sites = _all_sites(sysm, lambda u: u[0] == 'f')
        if not sites:
            return None
        i, side, path, u = rng.choice(sites)
        new = u[1] + 'q'
        while new in names:
            new += 'q'
        faulty = _set_site(sysm, i, side, path, ('f', new, u[2]))
        if u[2]:
            return faulty, None
        # the twin declares the misspelt constant with the type of the one it stands for
        style = dict(faulty.style)
        for key in ('sorts', 'types'):
            if u[1] in (style.get(key) or {}):
                style[key] = dict(style[key], **{new: style[key][u[1]]})
        return faulty, faulty.copy(fun=sysm.fun + [(new, dict(sysm.fun)[u[1]])], style=style)
    if kind == 'dropped-argument':
        sites = _all_sites(sysm, lambda u: u[0] in ('f', 'm') and u[2])
        if not sites:
            return None
        i, side, path, u = rng.choice(sites)
        return _set_site(sysm, i, side, path, (u[0], u[1], u[2][:-1])), None
    if kind in ('swapped-type', 'declared-twice', 'declared-again'):
        if sysm.style.get('sorts'):
            return None  # types written by sorts, not by kinds
        used = {u[1] for _, _, _, u in _all_sites(sysm, lambda u: u[0] == 'f')}
        cands = [(n, ks) for n, ks in sysm.fun if n in used and (ks or kind == 'declared-again')]
        if not cands:
            return None
        n, ks = rng.choice(cands)
        text = _type_text(ks, sysm.style.get('bracket', False))
        style = dict(sysm.style)
        if kind == 'swapped-type':
            spots = [m.start() for m in re.finditer(r'\bo\b', text)][:-1]  # not the result
            if not spots:
                return None
            k = rng.randrange(len(spots))
            at = spots[k]
            style['types'] = {n: text[:at] + 'p' + text[at + 1:]}
            faulty = sysm.copy(style=style)
            # the declared types are the system: a file that they type states itself
            fs, vs = sig_sorts(sysm)
            fs[n] = _swap_sort(fs[n], k)
            return faulty, (faulty if _typed(sysm.rules, fs, vs) else None)
        if kind == 'declared-twice':
            return sysm.copy(fun=sysm.fun + [(n, ks + (0,))]), None
        return sysm.copy(fun=sysm.fun + [(n, ks)]), sysm
    if kind == 'case-clash':
        # a variable of two rules, so that both spellings stay in the file
        uses = Counter(m for l, r in sysm.rules for m in _metas(l) | _metas(r))
        cands = [(i, m) for i, (l, r) in enumerate(sysm.rules) for m in sorted(_metas(l))
                 if m.lower() != m and m.lower() not in names and uses[m] > 1]
        if not cands:
            return None
        i, m = rng.choice(cands)
        low = m.lower()

        def ren(t):
            if t[0] == 'v':
                return t
            if t[0] == 'l':
                return ('l', t[1], ren(t[2]))
            return (t[0], low if t[0] == 'm' and t[1] == m else t[1], tuple(ren(a) for a in t[2]))
        rules = list(sysm.rules)
        rules[i] = (ren(rules[i][0]), ren(rules[i][1]))
        arity = dict(sysm.var)[m]
        return sysm.copy(rules=rules, var=sysm.var + [(low, arity)]), None
    if kind == 'bound-is-variable':
        sites = _all_sites(sysm, lambda u: u[0] == 'l')
        rng.shuffle(sites)
        for i, side, path, u in sites:
            # a variable of the rule that the body does not use, nor binds
            rule_vars = _metas(sysm.rules[i][0]) | _metas(sysm.rules[i][1])
            inner = {w[1] for _, w in _sites(u[2]) if w[0] in ('l', 'v')}
            ok = sorted(v for v in rule_vars - _metas(u[2]) if v not in inner and v not in funs)
            if not ok:
                continue
            x, y = u[1], rng.choice(ok)

            def ren(t):
                if t[0] == 'v':
                    return ('v', y) if t[1] == x else t
                if t[0] == 'l':
                    return t if t[1] == x else ('l', t[1], ren(t[2]))
                return (t[0], t[1], tuple(ren(a) for a in t[2]))
            return _set_site(sysm, i, side, path, ('l', y, ren(u[2]))), sysm
        return None
    raise ValueError(kind)
