#!/usr/bin/env python3
"""Wall time and peak memory of `Main cr FILE --drim`, as one table.

Usage: cr_bench.py PATH/TO/Main [--problems DIR] [--examples DIR]
                   [--timeout S] [--repeat N] [--families F,...] [--no-files]
                   [SIZES...]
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
  (size 4000: 100 rules, 195,002 critical pairs).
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


FAMILIES = [
    ("groups", gen_systems.family, ["cr"]),
    ("pq", pq_family, ["cr"]),
    ("oneroot", gen_systems.one_root, ["cr", "sn"]),
    ("binder", gen_systems.under_binder, ["cr", "sn"]),
    ("app", gen_systems.app_binders, ["cr"]),
    ("manypairs", lambda n: gen_systems.many_pairs(max(1, n // 40)), ["cr"]),
]


def rule_count(text):
    body = text.split("(RULES", 1)[1]
    return body.count("->")


def measure(prog, path, limit, repeat=1, command="cr"):
    runs = [measure_once(prog, path, limit, command) for _ in range(max(1, repeat))]
    return min(r[0] for r in runs), min(r[1] for r in runs), runs[0][2], min(r[3] for r in runs)


def measure_once(prog, path, limit, command):
    try:
        out = subprocess.run(["/usr/bin/time", "-v", "timeout", str(limit), prog, command, path, "--drim"],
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
    while args:
        a = args.pop(0)
        if a == "--problems":
            problems = args.pop(0)
        elif a == "--examples":
            examples = args.pop(0)
        elif a == "--timeout":
            limit = int(args.pop(0))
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
    for fam, b, m in fits:
        print("fitted growth exponent, %s family: time %.2f, memory %.2f" % (fam, b, m))


if __name__ == "__main__":
    main()
