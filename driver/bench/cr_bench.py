#!/usr/bin/env python3
"""Wall time and peak memory of `Main cr FILE --drim`, as one table.

Usage: cr_bench.py PATH/TO/Main [--problems DIR] [--examples DIR]
                   [--timeout S] [--repeat N] [--families F,...] [--no-files]
                   [--no-hard] [SIZES...]
       (defaults: /work/shared/problems/tpdb-ho, the examples/ folder of the
       source tree, 600 s, 1 run, every family, sizes 1000 2000 4000)

Rows: (unless --no-files) every rule file of the problems folder (skipped when absent) and of
the examples folder, then two generated families at each size:
- "groups": gen_systems.family, many symbols and few overlaps (one joinable
  critical pair per ten rules), through termination and joinability;
- "pq": for k = size / 3 groups, p_i(X, X) -> X and p_i(a, X) -> a (not
  left-linear, one joinable critical pair per group), and q_i(s(X)) ->
  q_{i-1}(X) (a chain that the termination check follows).
- "oneroot", "binder", "app": gen_systems.one_root (half the rules on the
  root symbol top), under_binder (overlaps below a binder), app_binders
  (binder rules sharing the head app); oneroot and binder also timed with sn;
- "manypairs": gen_systems.many_pairs, size / 40 rules f^20(X) -> g_i(X)
  (size 4000: 100 rules, 195,002 critical pairs);
- "fomass": gen_systems.first_order_mass, size * 25 first-order rules of
  about 170 bytes each (size 4000: 100,000 rules, 17 MB), timed with cr, sn
  and print --format afsm: time and memory per input byte.
Then the small hard inputs of HARD_INPUTS (nested binders, many redexes for
development closedness, a deep self-overlap, a doubling meta-variable body,
a development nesting past the bounds, a bare left side), each at its scales
(--no-hard leaves them out).
Each run goes through /usr/bin/time -v (wall-clock time, maximum resident
set size); with --repeat N the least time and memory of N runs are shown.
For each family the growth exponents b of time = a * rules^b and of memory
are fitted by least squares on the logarithms (time: CPU seconds, user + system,
which a shared machine disturbs less than the wall clock). Not run by ctest.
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


def hard_rows(prog, limit, d, repeat=1):
    fits = []
    for name, make, scales in HARD_INPUTS:
        points = []
        for n in scales:
            text = make(n)
            path = os.path.join(d, "hard-%s-%d.trs" % (name.replace(" ", "-"), n))
            with open(path, "w") as f:
                f.write(text)
            secs, rss, verdict, cpu = measure(prog, path, limit, repeat)
            row(name, "n=%d" % n, secs, rss, verdict, cpu)
            if verdict != "timeout":
                points.append((n, secs))
        if len(scales) > 1:
            fits.append((name, exponent(points)))
    return fits


FAMILIES = [
    ("groups", gen_systems.family, ["cr"]),
    ("pq", pq_family, ["cr"]),
    ("oneroot", gen_systems.one_root, ["cr", "sn"]),
    ("binder", gen_systems.under_binder, ["cr", "sn"]),
    ("app", gen_systems.app_binders, ["cr"]),
    ("manypairs", lambda n: gen_systems.many_pairs(max(1, n // 40)), ["cr"]),
    ("fomass", lambda n: gen_systems.first_order_mass(n * 25), ["cr", "sn", "print"]),
]


def rule_count(text):
    body = text.split("(RULES", 1)[1]
    return body.count("->")


def measure(prog, path, limit, repeat=1, command="cr"):
    runs = [measure_once(prog, path, limit, command) for _ in range(max(1, repeat))]
    return min(r[0] for r in runs), min(r[1] for r in runs), runs[0][2], min(r[3] for r in runs)


def measure_once(prog, path, limit, command):
    try:
        tail = ["--format", "afsm"] if command == "print" else ["--drim"]
        out = subprocess.run(["/usr/bin/time", "-v", "timeout", str(limit), prog, command, path] + tail,
                             capture_output=True, text=True)
    except OSError as e:
        sys.exit("cannot run %s: %s" % (prog, e))
    wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (\S+)", out.stderr).group(1)
    secs = 0.0
    for part in wall.split(":"):
        secs = secs * 60 + float(part)
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", out.stderr).group(1))
    cpu = (float(re.search(r"User time \(seconds\): (\S+)", out.stderr).group(1))
           + float(re.search(r"System time \(seconds\): (\S+)", out.stderr).group(1)))
    if out.returncode == 124:
        verdict = "timeout"
    elif out.returncode != 0:
        verdict = "error: " + out.stderr.splitlines()[0][:40]
    else:
        verdict = out.stdout.split("\n", 1)[0]
    return secs, rss, verdict, cpu


def row(name, size, secs, rss, verdict, cpu):
    print("%-44s %8s %9.3f %9.3f %9.1f  %s" % (name, size, secs, cpu, rss / 1024.0, verdict[:40]))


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
    repeat = 1
    families = []
    no_files = False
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
        elif a == "--no-files":
            no_files = True
        elif a == "--repeat":
            repeat = int(args.pop(0))
        elif a == "--families":
            families = args.pop(0).split(",")
        elif a.isdigit():
            sizes.append(int(a))
        else:
            sys.exit(__doc__)
    sizes = sizes or [1000, 2000, 4000]

    print("%-44s %8s %9s %9s %9s  %s" % ("problem", "size", "wall s", "cpu s", "peak MB", "verdict"))
    for folder in () if no_files else (problems, examples):
        if not os.path.isdir(folder):
            print("(no folder %s: skipped)" % folder)
            continue
        for path in sorted(glob.glob(os.path.join(folder, "*.trs"))):
            secs, rss, verdict, cpu = measure(prog, path, limit, repeat)
            row(os.path.basename(path), "%dB" % os.path.getsize(path), secs, rss, verdict, cpu)
    fits = []
    with tempfile.TemporaryDirectory() as d:
        for fam, make, commands in FAMILIES:
            if families and fam not in families:
                continue
            for command in commands:
                points, mem = [], []
                for n in sizes:
                    text = make(n)
                    path = os.path.join(d, "%s%d.trs" % (fam, n))
                    with open(path, "w") as f:
                        f.write(text)
                    rules = rule_count(text)
                    secs, rss, verdict, cpu = measure(prog, path, limit, repeat, command)
                    row("%s family %s" % (fam, command), "%dr" % rules, secs, rss, verdict, cpu)
                    if verdict != "timeout":
                        points.append((rules, cpu))
                        mem.append((rules, rss / 1024.0))
                fits.append(("%s %s" % (fam, command), exponent(points), exponent(mem)))
        if hard:
            fits += [(name, b, float("nan")) for name, b in hard_rows(prog, limit, d, repeat)]
    for fam, b, m in fits:
        print("fitted growth exponent, %s family: time %.2f, memory %.2f" % (fam, b, m))


if __name__ == "__main__":
    main()
