#!/usr/bin/env python3
"""Rule files for benchmarks and build comparisons, written by a seeded generator.

Usage:
  gen_systems.py random DIR [--count N] [--seed S]
      N small random systems (default 300), first-order and second-order,
      some with copied rules and identical contracta (a -> a beside rules
      that use a), the kinds that stress multi-step reducts.
  gen_systems.py multistep DIR [--count N] [--seed S]
      N small left-linear systems whose critical pairs have many redexes:
      copied rules, rules that give the redex back, collapsing rules (the
      development-closedness test enumerates sets of redexes).
  gen_systems.py family DIR SIZE...
      one large system per size: many symbols and few overlaps (see family()).
  gen_systems.py oneroot|binder|app|manypairs|approot|appspine DIR SIZE...
      one large system per size of the families one_root (half the rules on
      one root symbol), under_binder (overlaps below a binder), app_binders
      (binder rules sharing the head app), many_pairs (size rules f^20(X) ->
      g_i(X)), app_root (one_root on a curried application), app_spine
      (binder rules on a curried application spine); see the functions.

The same seed always gives the same files. Not run by ctest.
"""
import os
import random
import sys

# ---------------------------------------------------------------------------
# Small random systems


class FirstOrder:
    """Constants a, b; unary f, g; binary h; variables X, Y, Z."""

    funs = {"a": 0, "b": 0, "f": 1, "g": 1, "h": 2}
    vars = ["X", "Y", "Z"]

    def __init__(self, rnd):
        self.rnd = rnd

    def term(self, depth, vs):
        r = self.rnd
        if vs and (depth == 0 or r.random() < 0.3):
            return r.choice(vs)
        if depth == 0:
            return r.choice(["a", "b"])
        f = r.choice(list(self.funs))
        n = self.funs[f]
        if n == 0:
            return f
        return "%s(%s)" % (f, ", ".join(self.term(depth - 1, vs) for _ in range(n)))

    def lhs(self):
        r = self.rnd
        f = r.choice(["f", "g", "h", "a"])
        n = self.funs[f]
        if n == 0:
            return f
        return "%s(%s)" % (f, ", ".join(self.term(r.randint(0, 2), self.vars) for _ in range(n)))

    def rule(self):
        l = self.lhs()
        used = [v for v in self.vars if v in l]
        return "%s -> %s" % (l, self.term(self.rnd.randint(0, 2), used))

    def header(self):
        fun = ["a : o", "b : o", "f : o -> o", "g : o -> o", "h : o -> o -> o"]
        var = ["%s : o" % v for v in self.vars]
        return fun, var


class SecondOrder:
    """lam : (o -> o) -> o, app, f, a, b; meta-variables X, Y : o and F, G : o -> o."""

    def __init__(self, rnd):
        self.rnd = rnd

    def term(self, depth, metas, bound):
        r = self.rnd
        choices = []
        if bound:
            choices.append("bound")
        if metas:
            choices.append("meta")
        if depth > 0:
            choices += ["lam", "app", "f", "f"]
        choices.append("const")
        c = r.choice(choices)
        if c == "bound":
            return r.choice(bound)
        if c == "meta":
            m = r.choice(metas)
            if m in ("F", "G"):
                return "%s(%s)" % (m, self.term(depth - 1 if depth else 0, [], bound) if depth else
                                   (r.choice(bound) if bound else "a"))
            return m
        if c == "lam":
            x = "x%d" % len(bound)
            return "lam(\\%s. %s)" % (x, self.term(depth - 1, metas, bound + [x]))
        if c == "app":
            return "app(%s, %s)" % (self.term(depth - 1, metas, bound), self.term(depth - 1, metas, bound))
        if c == "f":
            return "f(%s)" % self.term(depth - 1, metas, bound)
        return r.choice(["a", "b"])

    def lhs(self):
        r = self.rnd
        shapes = [
            "app(lam(\\x. F(x)), X)",
            "lam(\\x. app(F(x), x))",
            "lam(\\x. f(F(x)))",
            "f(lam(\\x. F(x)))",
            "app(X, Y)",
            "f(app(X, a))",
            "lam(\\x. G(x))",
            "f(X)",
            "a",
        ]
        return r.choice(shapes)

    def rule(self):
        l = self.lhs()
        metas = [m for m in ("X", "Y", "F", "G") if m + "(" in l or m + ")" in l or m + "," in l]
        return "%s -> %s" % (l, self.term(self.rnd.randint(0, 2), metas, []))

    def header(self):
        fun = ["lam : (o -> o) -> o", "app : o -> o -> o", "f : o -> o", "a : o", "b : o"]
        var = ["X : o", "Y : o", "F : o -> o", "G : o -> o"]
        return fun, var


def ground_h(rnd, depth):
    """A ground term of h and a: many redexes of a -> a in one term."""
    if depth == 0 or rnd.random() < 0.2:
        return "a"
    return "h(%s, %s)" % (ground_h(rnd, depth - 1), ground_h(rnd, depth - 1))


def random_system(rnd):
    gen = (FirstOrder if rnd.random() < 0.6 else SecondOrder)(rnd)
    rules = [gen.rule() for _ in range(rnd.randint(1, 5))]
    extra = rnd.random()
    if extra < 0.15:  # identical contracta: copies of a -> a beside rules using a
        rules += ["a -> a"] * rnd.randint(2, 3)
        if isinstance(gen, FirstOrder):
            rules.append("%s -> %s" % (gen.lhs(), ground_h(rnd, rnd.randint(2, 3))))
    elif extra < 0.3:  # a copied rule
        rules += [rnd.choice(rules)] * rnd.randint(1, 2)
    rnd.shuffle(rules)
    fun, var = gen.header()
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR\n  " + "\n  ".join(var) + "\n)\n(RULES\n  "
            + ",\n  ".join(rules) + "\n)\n")


def multistep_system(rnd):
    """k(X) -> a big right side, k(b) -> c, and rules with redexes in it."""
    def big(depth):
        if depth == 0 or rnd.random() < 0.15:
            return rnd.choice(["a", "a", "b", "X"])
        f = rnd.choice(["f", "g", "h", "h"])
        if f == "h":
            return "h(%s, %s)" % (big(depth - 1), big(depth - 1))
        return "%s(%s)" % (f, big(depth - 1))
    pool = ["a -> a", "a -> a", "a -> b", "g(X) -> X", "f(X) -> X", "h(X, Y) -> X",
            "h(X, Y) -> h(Y, X)", "f(a) -> a", "g(b) -> b", "b -> b", "h(a, X) -> X",
            "g(g(X)) -> X", "h(f(X), Y) -> h(Y, X)", "f(h(X, a)) -> g(X)"]
    rules = ["k(X) -> %s" % big(rnd.randint(4, 5)), "k(b) -> c"]
    rules += [rnd.choice(pool) for _ in range(rnd.randint(1, 4))]
    rnd.shuffle(rules)
    fun = ["a : o", "b : o", "c : o", "f : o -> o", "g : o -> o", "h : o -> o -> o", "k : o -> o"]
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR\n  X : o\n  Y : o\n)\n(RULES\n  "
            + ",\n  ".join(rules) + "\n)\n")


# ---------------------------------------------------------------------------
# Large families


def family(size):
    """About size rules over about size symbols, in groups of ten.

    Group i has a constructor c_i, a constant d_i and its own symbols: a chain
    f_i_k(c_i(X), Y) -> f_i_{k+1}(Y, c_i(X)) that calls the next group at its
    end, and f_i_0(X, d_i) -> g_i(X), g_i(c_i(X)) -> f_i_1(d_i, c_i(X)), which
    give one critical pair per group, joinable in one step. The single
    non-left-linear rule e(X, X) -> X sends the check through termination and
    the normalisation of every critical pair. Every group is terminating.
    """
    groups = max(1, size // 10)
    fun = ["e : o -> o -> o"]
    rules = []
    for i in range(groups):
        fun += ["c%d : o -> o" % i, "d%d : o" % i, "g%d : o -> o" % i]
        fun += ["f%d_%d : o -> o -> o" % (i, k) for k in range(8)]
        for k in range(7):
            rules.append("f%d_%d(c%d(X), Y) -> f%d_%d(Y, c%d(X))" % (i, k, i, i, k + 1, i))
        last = ("f%d_0(Y, c%d(X))" % (i + 1, i)) if i + 1 < groups else ("d%d" % i)
        rules.append("f%d_7(c%d(X), Y) -> %s" % (i, i, last))
        rules.append("f%d_0(X, d%d) -> g%d(X)" % (i, i, i))
        rules.append("g%d(c%d(X)) -> f%d_1(d%d, c%d(X))" % (i, i, i, i, i))
    rules.append("e(X, X) -> X")
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR\n  X : o\n  Y : o\n)\n(RULES\n  "
            + ",\n  ".join(rules) + "\n)\n")


def one_root(size):
    """About size rules, half of them on the root symbol top: for k = size / 2
    groups, top(f_i(g_i(X))) -> top(a_i) and g_i(X) -> b_i, one critical pair
    per group that does not join (top(a_i) against top(f_i(b_i)))."""
    k = max(1, size // 2)
    fun = ["top : o -> o"]
    rules = []
    for i in range(k):
        fun += ["f%d : o -> o" % i, "g%d : o -> o" % i, "a%d : o" % i, "b%d : o" % i]
        rules += ["top(f%d(g%d(X))) -> top(a%d)" % (i, i, i), "g%d(X) -> b%d" % (i, i)]
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR\n  X : o\n)\n(RULES\n  "
            + ",\n  ".join(rules) + "\n)\n")


def under_binder(size):
    """About size second-order rules that overlap below a binder: for
    k = size / 2 groups, f_i(\\x. h_i(F(x))) -> c_i and h_i(X) -> d_i."""
    k = max(1, size // 2)
    fun = []
    rules = []
    for i in range(k):
        fun += ["f%d : (o -> o) -> o" % i, "h%d : o -> o" % i, "c%d : o" % i, "d%d : o" % i]
        rules += ["f%d(\\x. h%d(F(x))) -> c%d" % (i, i, i), "h%d(X) -> d%d" % (i, i)]
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR\n  X : o\n  F : o -> o\n)\n(RULES\n  "
            + ",\n  ".join(rules) + "\n)\n")


def app_binders(size):
    """About size binder rules, all headed by app: for k = size / 2 groups,
    app(l_i(\\x. F(x)), X) -> F(X) and (i > 0) app(l_i(\\x. F(x)), c) ->
    app(l_{i-1}(\\x. F(x)), c); the two rules of a group overlap at the root
    in a pair that joins."""
    k = max(1, size // 2)
    fun = ["app : t -> t -> t", "c : t"] + ["l%d : (t -> t) -> t" % i for i in range(k)]
    rules = []
    for i in range(k):
        rules.append("app(l%d(\\x. F(x)), X) -> F(X)" % i)
        if i > 0:
            rules.append("app(l%d(\\x. F(x)), c) -> app(l%d(\\x. F(x)), c)" % (i, i - 1))
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR\n  X : t\n  F : t -> t\n)\n(RULES\n  "
            + ",\n  ".join(rules) + "\n)\n")


def many_pairs(size):
    """size rules f^20(X) -> g_i(X): every rule overlaps every rule at every
    position of f^20, so the pairs grow as size^2 * 20."""
    fun = ["f : o -> o"] + ["g%d : o -> o" % i for i in range(size)]
    lhs = "X"
    for _ in range(20):
        lhs = "f(%s)" % lhs
    rules = ["%s -> g%d(X)" % (lhs, i) for i in range(size)]
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR\n  X : o\n)\n(RULES\n  "
            + ",\n  ".join(rules) + "\n)\n")


def app_root(size):
    """one_root written with the curried application app : t -> t -> t: for
    k = size / 2 groups, app(top, app(f_i, app(g_i, X))) -> app(top, a_i) and
    app(g_i, X) -> b_i; every left side is headed by app, half of them with
    top as the first argument."""
    k = max(1, size // 2)
    fun = ["app : t -> t -> t", "top : t"]
    rules = []
    for i in range(k):
        fun += ["f%d : t" % i, "g%d : t" % i, "a%d : t" % i, "b%d : t" % i]
        rules += ["app(top, app(f%d, app(g%d, X))) -> app(top, a%d)" % (i, i, i), "app(g%d, X) -> b%d" % (i, i)]
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR\n  X : t\n)\n(RULES\n  "
            + ",\n  ".join(rules) + "\n)\n")


def app_spine(size):
    """About size binder rules on a curried application spine: for k = size / 2
    groups, app(app(m_i, lam(\\x. F(x))), X) -> F(app(m_i, X)) and
    app(app(m_i, lam(\\x. F(x))), c) -> F(c); every left side is headed by
    app with app heading its first argument, and the two rules of a group
    overlap at the root in a pair that does not join."""
    k = max(1, size // 2)
    fun = ["app : t -> t -> t", "lam : (t -> t) -> t", "c : t"] + ["m%d : t" % i for i in range(k)]
    rules = []
    for i in range(k):
        rules.append("app(app(m%d, lam(\\x. F(x))), X) -> F(app(m%d, X))" % (i, i))
        rules.append("app(app(m%d, lam(\\x. F(x))), c) -> F(c)" % i)
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR\n  X : t\n  F : t -> t\n)\n(RULES\n  "
            + ",\n  ".join(rules) + "\n)\n")


def sn_cycle(size):
    """size rules f_i(s(X), Y) -> f_{i+1 mod size}(X, s(Y)): one recursive
    cycle through every symbol, so the termination check regards all of
    them as equal and compares the arguments of every call."""
    n = max(2, size)
    fun = ["s : o -> o"] + ["f%d : o, o -> o" % i for i in range(n)]
    rules = ["f%d(s(X), Y) -> f%d(X, s(Y))" % (i, (i + 1) % n) for i in range(n)]
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR\n  X : o\n  Y : o\n)\n(RULES\n  "
            + ",\n  ".join(rules) + "\n)\n")


def sorts_cycle(size):
    """size sorts t_i in one cycle: c_i : t_{i+1} -> t_i, f_i : t_i -> o and
    f_i(c_i(X_i)) -> f_{i+1 mod size}(X_i) with X_i : t_{i+1}; a signature
    and a variable list as long as the rules."""
    n = max(2, size)
    fun, var, rules = [], [], []
    for i in range(n):
        j = (i + 1) % n
        fun += ["c%d : t%d -> t%d" % (i, j, i), "f%d : t%d -> o" % (i, i)]
        var.append("X%d : t%d" % (i, j))
        rules.append("f%d(c%d(X%d)) -> f%d(X%d)" % (i, i, i, j, i))
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR\n  " + "\n  ".join(var) + "\n)\n(RULES\n  "
            + ",\n  ".join(rules) + "\n)\n")


def first_order_mass(size):
    """size first-order rules of list functions, about 190 bytes per rule
    with its declaration, every one with a head of its own over shared
    constructors: a large file that only the reader, the translation and
    the indexes see whole (one non-left-linear rule sends cr through
    termination and joinability)."""
    n = max(1, size)
    fun = ["nil : list", "cons : nat -> list -> list", "zero : nat", "succ : nat -> nat",
           "pair : nat -> list -> pr", "same : nat -> nat -> nat"]
    rules = ["same(Head, Head) -> Head"]
    for i in range(n):
        fun.append("list_function_%06d : list -> nat -> pr" % i)
        rules.append("list_function_%06d(cons(Head, cons(zero, Tail)), succ(Count)) -> "
                     "pair(succ(Count), cons(succ(Head), cons(zero, Tail)))" % i)
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR\n  Head : nat\n  Count : nat\n  Tail : list\n)"
            "\n(RULES\n  " + ",\n  ".join(rules) + "\n)\n")


FAMILIES = {"family": family, "oneroot": one_root, "binder": under_binder, "app": app_binders,
            "manypairs": many_pairs, "approot": app_root, "appspine": app_spine, "sncycle": sn_cycle,
            "sortscycle": sorts_cycle, "fomass": first_order_mass}


def main():
    args = sys.argv[1:]
    if len(args) < 2 or args[0] not in ("random", "multistep") + tuple(FAMILIES):
        sys.exit(__doc__)
    kind, out = args[0], args[1]
    os.makedirs(out, exist_ok=True)
    if kind in FAMILIES:
        for s in args[2:]:
            with open(os.path.join(out, "%s%s.trs" % (kind, s)), "w") as f:
                f.write(FAMILIES[kind](int(s)))
        return
    count, seed = 300, 1
    rest = args[2:]
    while rest:
        if rest[0] == "--count":
            count = int(rest[1])
        elif rest[0] == "--seed":
            seed = int(rest[1])
        else:
            sys.exit(__doc__)
        rest = rest[2:]
    rnd = random.Random(seed)
    make = random_system if kind == "random" else multistep_system
    for n in range(count):
        with open(os.path.join(out, "%s%04d.trs" % (kind, n)), "w") as f:
            f.write(make(rnd))


if __name__ == "__main__":
    main()
