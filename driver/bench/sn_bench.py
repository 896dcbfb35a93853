#!/usr/bin/env python3
"""Times `Main sn FILE --drim` on generated systems of growing size.

Usage: sn_bench.py PATH/TO/Main [--family NAME] [SIZES...]
       (default family chain, sizes 10 100 1000)

Families:
- "chain": over the shared constructors 0 and s, each defined symbol f_i
  has two rules, f_i(0, Y) -> Y and f_i(s(X), Y) -> f_{i-1}(X, f_i(X, Y)), so
  every rule is checked by the computable closure with a recursive call, and
  the dependency graph is a chain f_k -> f_{k-1} -> ... -> f_1;
- "cycle": gen_systems.sn_cycle, f_i(s(X), Y) -> f_{i+1 mod n}(X, s(Y)), one
  recursive cycle through every symbol (sizes 10000 20000 40000);
- "sorts": gen_systems.sorts_cycle, n sorts on one cycle of constructors
  (sizes 4000 8000 16000).
Each row: the least wall time of three runs and the growth from the row
before. Not run by ctest.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_systems  # noqa: E402


def system(rules):
    k = max(1, rules // 2)
    fun = ["0 : nat", "s : nat -> nat"]
    fun += ["f%d : [nat, nat] --> nat" % i for i in range(1, k + 1)]
    rs = []
    for i in range(1, k + 1):
        rs.append("f%d(0, Y) -> Y" % i)
        if i == 1:
            rs.append("f1(s(X), Y) -> s(f1(X, Y))")
        else:
            rs.append("f%d(s(X), Y) -> f%d(X, f%d(X, Y))" % (i, i - 1, i))
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR X : nat Y : nat)\n(RULES\n  "
            + ",\n  ".join(rs) + "\n)\n")


FAMILIES = {"chain": (system, [10, 100, 1000]),
            "cycle": (gen_systems.sn_cycle, [10000, 20000, 40000]),
            "sorts": (gen_systems.sorts_cycle, [4000, 8000, 16000])}


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    prog = args.pop(0)
    family = "chain"
    if args and args[0] == "--family":
        family = args[1]
        args = args[2:]
    if family not in FAMILIES:
        sys.exit(__doc__)
    make, default = FAMILIES[family]
    sizes = [int(a) for a in args] or default
    with tempfile.TemporaryDirectory() as d:
        prev = None
        for n in sizes:
            path = os.path.join(d, "gen%d.trs" % n)
            with open(path, "w") as f:
                f.write(make(n))
            best = None
            for _ in range(3):
                t0 = time.perf_counter()
                out = subprocess.run([prog, "sn", path, "--drim"], capture_output=True, text=True)
                dt = time.perf_counter() - t0
                if out.returncode != 0:
                    sys.exit("failed on %d rules: %s" % (n, out.stderr))
                best = dt if best is None else min(best, dt)
            verdict = out.stdout.rstrip("\n").rsplit("\n", 1)[-1]
            growth = "" if prev is None else "  x%.1f" % (best / prev)
            print("%6d rules  %8.3f s  %s%s" % (n, best, verdict, growth))
            prev = best


if __name__ == "__main__":
    main()
