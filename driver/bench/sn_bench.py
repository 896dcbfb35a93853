#!/usr/bin/env python3
"""Times `Main sn FILE --drim` on generated systems of growing size.

Usage: sn_bench.py PATH/TO/Main [SIZES...]   (default sizes: 10 100 1000)

The family: over the shared constructors 0 and s, each defined symbol f_i
has two rules, f_i(0, Y) -> Y and f_i(s(X), Y) -> f_{i-1}(X, f_i(X, Y)), so
every rule is checked by the computable closure with a recursive call, and
the dependency graph is a chain f_k -> f_{k-1} -> ... -> f_1.
Not run by ctest.
"""
import os
import subprocess
import sys
import tempfile
import time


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


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    prog = sys.argv[1]
    sizes = [int(a) for a in sys.argv[2:]] or [10, 100, 1000]
    with tempfile.TemporaryDirectory() as d:
        prev = None
        for n in sizes:
            path = os.path.join(d, "gen%d.trs" % n)
            with open(path, "w") as f:
                f.write(system(n))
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
