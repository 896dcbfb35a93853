#!/usr/bin/env python3
"""Wall time and peak memory of `Main cr FILE --drim`, as one table.

Usage: cr_bench.py PATH/TO/Main [--problems DIR] [--examples DIR]
                   [--timeout S] [--no-hard] [SIZES...]
       (defaults: /work/shared/problems/tpdb-ho, the examples/ folder of the
       source tree, 600 s, sizes 1000 2000 4000)

Rows: every rule file of the problems folder (skipped when absent) and of
the examples folder, then two generated families at each size:
- "groups": gen_systems.family, many symbols and few overlaps (one joinable
  critical pair per ten rules), through termination and joinability;
- "pq": for k = size / 3 groups, p_i(X, X) -> X and p_i(a, X) -> a (not
  left-linear, one joinable critical pair per group), and q_i(s(X)) ->
  q_{i-1}(X) (a chain that the termination check follows).
Then the small hard inputs of HARD_INPUTS (nested binders, many redexes for
development closedness, a deep self-overlap, a doubling meta-variable body,
a development nesting past the bounds, a bare left side), each at its scales
(--no-hard leaves them out).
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


# ---------------------------------------------------------------------------
# Small inputs that once took a minute or more: each a text made at the
# given scale, measured as a row of its own; the scaled ones also get a
# fitted growth exponent.

def _decl(funs, vars_, rules):
    return ("(FUN\n  " + "\n  ".join(funs) + "\n)\n(VAR\n  " + "\n  ".join(vars_)
            + "\n)\n(RULES\n  " + ",\n  ".join(rules) + "\n)\n")


def nested_binders(n):
    """n nested binders in one left side, overlapping with a rule below each."""
    l = "F(x%d)" % n
    for i in range(n, 0, -1):
        l = "lam(\\x%d. %s)" % (i, l)
    return _decl(["lam : (o -> o) -> o", "a : o", "b : o"], ["F : o -> o", "G : o -> o"],
                 [l + " -> F(a)", "lam(\\x. G(x)) -> b"])


def many_redexes(n):
    """a rewritten by two rules, one left side with n a's (n odd), each a redex of both."""
    l = "a"
    for _ in range((n - 1) // 2):
        l = "t(a, a, %s)" % l
    return _decl(["a : o", "b : o", "t : o, o, o -> o"], ["X : o"],
                 ["a -> t(a, a, t(a, a, a))", "a -> t(a, a, a)", l + " -> b"])


def deep_self_overlap(n):
    """g^n(a) -> a beside g(g(X)) -> g(X)."""
    return _decl(["a : o", "g : o -> o"], ["X : o"], ["g(" * n + "a" + ")" * n + " -> a", "g(g(X)) -> g(X)"])


def doubling_body(_):
    """k(F, X) -> k(\\x. F(F(x)), X): the meta-variable's body doubles at each step."""
    return _decl(["k : (o -> o), o -> o", "p : o, o -> o", "a : o"], ["F : o -> o", "X : o"],
                 ["k(F, X) -> k(\\x. F(F(x)), X)", "k(\\x. p(x, x), a) -> a"])


def outgrowing(n):
    """f(X) -> g^n(X) beside f^20(a) -> a: a development nests past the bounds."""
    return _decl(["f : o -> o", "g : o -> o", "a : o"], ["X : o"],
                 ["f(X) -> " + "g(" * n + "X" + ")" * n, "f(" * 20 + "a" + ")" * 20 + " -> a"])


def bare_left_side(_):
    """A bare meta-variable as a left side (refused by the termination check)."""
    return _decl(["q : o, o, o -> o", "fold : o, o -> o", "c : o", "d : o"], ["M : o", "N : o"],
                 ["M -> q(M, fold(M, M), M)", "fold(c, N) -> N", "q(N, c, d) -> d"])


# (name, maker, scales): one row per scale.
HARD_INPUTS = [
    ("nested binders", nested_binders, [8, 12, 16, 20]),
    ("many redexes", many_redexes, [7, 11, 15]),
    ("deep self-overlap", deep_self_overlap, [100, 200, 400, 700]),
    ("doubling body", doubling_body, [1]),
    ("outgrowing development", outgrowing, [500]),
    ("bare left side", bare_left_side, [1]),
]


def hard_rows(prog, limit, d):
    fits = []
    for name, make, scales in HARD_INPUTS:
        points = []
        for n in scales:
            text = make(n)
            path = os.path.join(d, "hard-%s-%d.trs" % (name.replace(" ", "-"), n))
            with open(path, "w") as f:
                f.write(text)
            secs, rss, verdict = measure(prog, path, limit)
            row(name, "n=%d" % n, secs, rss, verdict)
            if verdict != "timeout":
                points.append((n, secs))
        if len(scales) > 1:
            fits.append((name, exponent(points)))
    return fits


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
    hard = True
    while args:
        a = args.pop(0)
        if a == "--problems":
            problems = args.pop(0)
        elif a == "--examples":
            examples = args.pop(0)
        elif a == "--timeout":
            limit = int(args.pop(0))
        elif a == "--no-hard":
            hard = False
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
        if hard:
            fits += hard_rows(prog, limit, d)
    for fam, b in fits:
        print("fitted growth exponent, %s family: %.2f" % (fam, b))


if __name__ == "__main__":
    main()
