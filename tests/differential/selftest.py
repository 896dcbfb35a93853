#!/usr/bin/env python3
"""Checks of the second-order reference itself (no program needed): its
unifier on generated patterns, matching below binders, critical peaks of
small systems, and its answers on the hand-checked seeds.

  selftest.py [--count N] [--seed S]
"""

import argparse
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import horef as H  # noqa: E402
from generate import FAMILIES, generate  # noqa: E402
from seeds import SEEDS  # noqa: E402
from systems import read_file  # noqa: E402

FAILS = []


def expect(cond, what):
    if not cond:
        FAILS.append(what)


def free_index(t, d=0):
    """Some index bound outside t (at depth d), or None."""
    k = t[0]
    if k == 'b':
        return t[1] if t[1] >= d else None
    if k == 'c':
        return None
    if k == 'l':
        return free_index(t[1], d + 1)
    for a in t[2]:
        i = free_index(a, d)
        if i is not None:
            return i
    return None


def chain_length(v):
    n = 0
    while v[0] == 'l':
        n += 1
        v = v[1]
    return n


def check_unifier(s, t, arities, what):
    """The unifier of s and t (at one place) makes them equal, is
    idempotent, and binds each meta-variable to a closed chain of its
    arity; no bound variable escapes."""
    sigma = H.unify(s, t)
    if sigma is None:
        return False
    expect(H.inst(s, sigma) == H.inst(t, sigma), 'not a unifier: ' + what)
    for name, v in sigma.items():
        expect(H.inst(v, sigma) == v, 'not idempotent on %s: %s' % (name, what))
        expect(free_index(v) is None, 'bound variable escapes into %s: %s' % (name, what))
        expect(not H.has_consts(v), 'object variable in %s: %s' % (name, what))
        if name in arities:
            expect(chain_length(v) == arities[name], 'arity of %s: %s' % (name, what))
    return True


def generated_unifiers(count, seed):
    """Left sides of generated systems against each other at every place,
    raised as the critical peaks raise them."""
    rng = random.Random(seed)
    fams = [f for f in FAMILIES if f.startswith('ho-') and f != 'ho-freevar']
    tried = solved = 0
    for n in range(count):
        sysm = generate(rng, fams[n % len(fams)])
        rules = [(H.from_named(l), H.from_named(r)) for l, r in sysm.rules]
        for l1, _ in rules:
            for l2, _ in rules:
                l2r = H.rename_metas(l2, "'")
                arities = dict(H.metas(l1))
                for path, s, c in H.positions(l1):
                    if s[0] != 'f' or s[1] != l2[1]:
                        continue
                    la = H.raise_over(l2r, c)
                    arities.update(H.metas(la))
                    tried += 1
                    try:
                        solved += check_unifier(s, la, arities, '%s at %s against %s' % (
                            H.show(l1), path, H.show(l2)))
                    except H.NotPattern:
                        pass
    return tried, solved


def M(name, *args):
    return ('m', name, tuple(args))


def F(name, *args):
    return ('f', name, tuple(args))


def B(i):
    return ('b', i)


def Lam(body):
    return ('l', body)


def fixed_cases():
    # X may not depend on the binder z: h(\z. g(X, z)) against g(Y, Y)
    expect(H.unify(F('g', M('X'), B(0)), F('g', M('Y', B(0)), M('Y', B(0)))) is None,
           'escape unifies')
    # F(z, u) = G(u, z) keeps both names, swapped
    sg = H.unify(M('F', B(1), B(0)), M('G', B(0), B(1)))
    expect(sg is not None and H.inst(M('F', B(1), B(0)), sg) == H.inst(M('G', B(0), B(1)), sg),
           'flex-flex')
    # F(z) = f(G(z, u)) prunes u from G
    sg = H.unify(M('F', B(1)), F('f', M('G', B(1), B(0))))
    expect(sg is not None and free_index(sg['F']) is None, 'pruning')
    # F(z) = f(u) has no solution; F(z) = f(F(z)) neither
    expect(H.unify(M('F', B(1)), F('f', B(0))) is None, 'rigid escape unifies')
    expect(H.unify(M('F', B(0)), F('f', M('F', B(0)))) is None, 'occurs check')
    # matching below a binder: the matched value keeps the outer binder
    t = F('h', Lam(F('p', Lam(F('g', B(1), B(0))))))
    rules = [(F('p', Lam(M('M', B(0)))), F('f', F('h', Lam(M('M', B(0))))))]
    steps = H.System(rules).steps(t)
    expect(steps == [F('h', Lam(F('f', F('h', Lam(F('g', B(1), B(0)))))))],
           'rewriting below a binder: %s' % [H.show(u) for u in steps])
    # a rigid meta-variable of the term is not instantiated by the match
    rules = [(F('f', M('M')), M('M'))]
    expect(H.System(rules).steps(F('f', M('M'))) == [M('M')], 'rigid meta-variable of a term')


def seed_answers():
    for name, text, _, want in SEEDS:
        sysm = read_file(text)
        rules = [(H.from_named(l), H.from_named(r)) for l, r in sysm.rules]
        v = H.verdict(rules)
        expect(v.word == want, 'seed %s: %s, recorded %s' % (name, v.word, want))
        if v.word == 'NO':
            t, a, b = v.witness
            sysm_ = H.System(rules)
            expect(a != b and sysm_.is_normal(a) and sysm_.is_normal(b), 'witness of ' + name)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--count', type=int, default=300)
    ap.add_argument('--seed', type=int, default=5)
    a = ap.parse_args(argv)
    fixed_cases()
    seed_answers()
    tried, solved = generated_unifiers(a.count, a.seed)
    print('%d unification problems, %d solved' % (tried, solved))
    for f in FAILS:
        print('FAIL', f)
    return 1 if FAILS else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
