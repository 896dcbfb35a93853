#!/usr/bin/env python3
"""Wall time and peak memory of `Main cr FILE --drim`.

Usage: cr_bench.py PATH/TO/Main [EXAMPLES_DIR] [SIZES...]
       (defaults: the examples/ folder of the source tree, sizes 10 100 300 1000)

Every rule file of the examples folder is run once, then a generated family
of growing systems. Each run goes through /usr/bin/time -v, which gives the
wall-clock time and the maximum resident set size.

The family, for k = size / 3 groups: p_i(X, X) -> X and p_i(a, X) -> a (not
left-linear, one joinable critical pair per group), and q_i(s(X)) ->
q_{i-1}(X) (a chain that the termination check follows). So the run goes
through redundant rules, all overlaps of all ordered pairs of rules, the
termination check and the normalisation of every critical pair.
Not run by ctest.
"""
import glob
import os
import re
import subprocess
import sys
import tempfile


def family(size):
    k = max(1, size // 3)
    fun = ["a : o", "s : o -> o", "q0 : o -> o"]
    rules = []
    for i in range(1, k + 1):
        fun += ["p%d : o, o -> o" % i, "q%d : o -> o" % i]
        rules += ["p%d(X, X) -> X" % i, "p%d(a, X) -> a" % i, "q%d(s(X)) -> q%d(X)" % (i, i - 1)]
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR\n  X : o\n)\n(RULES\n  "
            + ",\n  ".join(rules) + "\n)\n")


def measure(prog, path):
    out = subprocess.run(["/usr/bin/time", "-v", prog, "cr", path, "--drim"],
                         capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("failed on %s:\n%s" % (path, out.stderr))
    wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (\S+)", out.stderr).group(1)
    secs = 0.0
    for part in wall.split(":"):
        secs = secs * 60 + float(part)
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", out.stderr).group(1))
    verdict = out.stdout.split("\n", 1)[0]
    return secs, rss, verdict


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    prog = os.path.abspath(sys.argv[1])
    here = os.path.dirname(os.path.abspath(__file__))
    examples = os.path.join(here, "..", "..", "examples")
    rest = sys.argv[2:]
    if rest and not rest[0].isdigit():
        examples, rest = rest[0], rest[1:]
    sizes = [int(a) for a in rest] or [10, 100, 300, 1000]

    slowest = 0.0
    print("%-40s %9s %10s  %s" % ("file", "wall s", "peak KiB", "verdict"))
    for path in sorted(glob.glob(os.path.join(examples, "*.trs"))):
        secs, rss, verdict = measure(prog, path)
        slowest = max(slowest, secs)
        print("%-40s %9.3f %10d  %s" % (os.path.basename(path), secs, rss, verdict))
    with tempfile.TemporaryDirectory() as d:
        for n in sizes:
            path = os.path.join(d, "family%d.trs" % n)
            with open(path, "w") as f:
                f.write(family(n))
            secs, rss, verdict = measure(prog, path)
            print("%-40s %9.3f %10d  %s" % ("family of %d rules" % (3 * max(1, n // 3)), secs, rss, verdict))
    if slowest > 1.0:
        sys.exit("an example took %.3f s, more than one second" % slowest)


if __name__ == "__main__":
    main()
