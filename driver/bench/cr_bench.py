#!/usr/bin/env python3
"""Wall time and peak memory of `Main cr FILE --drim`, as one table.

Usage: cr_bench.py PATH/TO/Main [--problems DIR] [--examples DIR]
                   [--timeout S] [SIZES...]
       (defaults: /work/shared/problems/tpdb-ho, the examples/ folder of the
       source tree, 600 s, sizes 1000 2000 4000)

Rows: every rule file of the problems folder (skipped when absent) and of
the examples folder, then two generated families at each size:
- "groups": gen_systems.family, many symbols and few overlaps (one joinable
  critical pair per ten rules), through termination and joinability;
- "pq": for k = size / 3 groups, p_i(X, X) -> X and p_i(a, X) -> a (not
  left-linear, one joinable critical pair per group), and q_i(s(X)) ->
  q_{i-1}(X) (a chain that the termination check follows).
Each run goes through /usr/bin/time -v (wall-clock time, maximum resident
set size). For each family the growth exponent b of time = a * rules^b is
fitted by least squares on the logarithms. Not run by ctest.
"""
import glob
import math
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_systems  # noqa: E402


def pq_family(size):
    k = max(1, size // 3)
    fun = ["a : o", "s : o -> o", "q0 : o -> o"]
    rules = []
    for i in range(1, k + 1):
        fun += ["p%d : o, o -> o" % i, "q%d : o -> o" % i]
        rules += ["p%d(X, X) -> X" % i, "p%d(a, X) -> a" % i, "q%d(s(X)) -> q%d(X)" % (i, i - 1)]
    return ("(FUN\n  " + "\n  ".join(fun) + "\n)\n(VAR\n  X : o\n)\n(RULES\n  "
            + ",\n  ".join(rules) + "\n)\n")


def rule_count(text):
    body = text.split("(RULES", 1)[1]
    return body.count("->")


def measure(prog, path, limit):
    try:
        out = subprocess.run(["/usr/bin/time", "-v", "timeout", str(limit), prog, "cr", path, "--drim"],
                             capture_output=True, text=True)
    except OSError as e:
        sys.exit("cannot run %s: %s" % (prog, e))
    wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (\S+)", out.stderr).group(1)
    secs = 0.0
    for part in wall.split(":"):
        secs = secs * 60 + float(part)
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", out.stderr).group(1))
    if out.returncode == 124:
        verdict = "timeout"
    elif out.returncode != 0:
        verdict = "error: " + out.stderr.splitlines()[0][:40]
    else:
        verdict = out.stdout.split("\n", 1)[0]
    return secs, rss, verdict


def row(name, size, secs, rss, verdict):
    print("%-44s %8s %9.3f %9.1f  %s" % (name, size, secs, rss / 1024.0, verdict))


def exponent(points):
    """Least-squares slope of log(time) over log(rules)."""
    pts = [(math.log(n), math.log(max(t, 1e-3))) for n, t in points]
    if len(pts) < 2:
        return float("nan")
    mx = sum(x for x, _ in pts) / len(pts)
    my = sum(y for _, y in pts) / len(pts)
    sxx = sum((x - mx) ** 2 for x, _ in pts)
    return sum((x - mx) * (y - my) for x, y in pts) / sxx if sxx else float("nan")


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    prog = os.path.abspath(args.pop(0))
    here = os.path.dirname(os.path.abspath(__file__))
    problems = "/work/shared/problems/tpdb-ho"
    examples = os.path.join(here, "..", "..", "examples")
    limit = 600
    sizes = []
    while args:
        a = args.pop(0)
        if a == "--problems":
            problems = args.pop(0)
        elif a == "--examples":
            examples = args.pop(0)
        elif a == "--timeout":
            limit = int(args.pop(0))
        elif a.isdigit():
            sizes.append(int(a))
        else:
            sys.exit(__doc__)
    sizes = sizes or [1000, 2000, 4000]

    print("%-44s %8s %9s %9s  %s" % ("problem", "size", "wall s", "peak MB", "verdict"))
    for folder in (problems, examples):
        if not os.path.isdir(folder):
            print("(no folder %s: skipped)" % folder)
            continue
        for path in sorted(glob.glob(os.path.join(folder, "*.trs"))):
            secs, rss, verdict = measure(prog, path, limit)
            row(os.path.basename(path), "%dB" % os.path.getsize(path), secs, rss, verdict)
    fits = []
    with tempfile.TemporaryDirectory() as d:
        for fam, make in (("groups", gen_systems.family), ("pq", pq_family)):
            points = []
            for n in sizes:
                text = make(n)
                path = os.path.join(d, "%s%d.trs" % (fam, n))
                with open(path, "w") as f:
                    f.write(text)
                rules = rule_count(text)
                secs, rss, verdict = measure(prog, path, limit)
                row("%s family" % fam, "%dr" % rules, secs, rss, verdict)
                if verdict != "timeout":
                    points.append((rules, secs))
            fits.append((fam, exponent(points)))
    for fam, b in fits:
        print("fitted growth exponent, %s family: %.2f" % (fam, b))


if __name__ == "__main__":
    main()
