#!/usr/bin/env python3
"""Wall time and peak memory of `Main cr FILE --drim`, as one table.

Usage: cr_bench.py PATH/TO/Main [--before PATH/TO/OLD/Main] [--problems DIR]
                   [--examples DIR] [--timeout S] [--repeat N] [--families F,...]
                   [--no-files] [--no-hard] [SIZES...]
       cr_bench.py PATH/TO/Main --small [--timeout S]
       (defaults: /work/shared/problems/tpdb-ho, the examples/ folder of the
       source tree, 600 s, 1 run, every family, sizes 1000 2000 4000 or the
       family's own)

Rows: (unless --no-files) every rule file of the problems folder (skipped when absent) and of
the examples folder, then the generated families at each size:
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
- "approot": gen_systems.app_root, one_root on a curried application
  (sizes 4000, 8000, 16000 unless given);
- "appspine": gen_systems.app_spine, binder rules on a curried application
  spine (sizes 200, 400, 800, 1600 unless given);
- "fomass": gen_systems.first_order_mass, size * 25 first-order rules of
  about 170 bytes each (size 4000: 100,000 rules, 17 MB), timed with cr, sn
  and print --format afsm: time and memory per input byte.
Then the small hard inputs of HARD_INPUTS (nested binders, many redexes for
development closedness, a deep self-overlap, a doubling meta-variable body,
a development nesting past the bounds, a bare left side, redexes beside a
binder, nested binders whose body uses the outermost (also with names apart
from every counter suffix, past a hundred), a body doubling below
a binder, beta-redexes nested in a right side, nested twice, a self-overlap
below a variable, a deep non-left-linear rule, and inputs near 5 KB that stay
fast: a wide arity, many bound arguments, a long precedence chain, church
numerals), each at its scales (--no-hard leaves them out).
With --before, every row is measured with both programs, the build before
first, side by side.
Each run goes through /usr/bin/time -v (wall-clock time, maximum resident
set size); with --repeat N the least time and memory of N runs are shown.
For each family and scaled hard input the growth exponents b of time =
a * size^b and of memory are fitted by least squares on the logarithms
(time: CPU seconds, user + system, which a shared machine disturbs less
than the wall clock).
--small runs cr, sn and print --format afsm on every family and hard input at
each size whose file stays under 5,000 bytes, and lists the runs over 1 CPU
second or 200 MB (exit status 1 when there is one); after a time-out the
larger sizes of that input are left out for that command. Not run by ctest.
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


def redexes_beside_binder(n):
    """h(a, ..., a, \\x. G(x)) -> b (n a's) beside a -> c: each pair's inner
    side holds n - 1 redexes next to a binder."""
    return _decl(["h : " + "o, " * n + "(o -> o) -> o", "a : o", "b : o", "c : o"], ["G : o -> o"],
                 ["h(" + "a, " * n + "\\x. G(x)) -> b", "a -> c"])


def nested_outer(n):
    """n nested binders whose innermost body uses the outermost one, beside
    lam(\\x. G(x)) -> c below each."""
    l = "F(x1)"
    for i in range(n, 0, -1):
        l = "lam(\\x%d. %s)" % (i, l)
    return _decl(["lam : (o -> o) -> o", "a : o", "c : o"], ["F : o -> o", "G : o -> o"],
                 [l + " -> F(a)", "lam(\\x. G(x)) -> c"])


def _letters(i):
    """a, b, ..., z, aa, ab, ...: names to which no counter value appended gives another."""
    s = ""
    while True:
        s = chr(ord("a") + i % 26) + s
        i = i // 26 - 1
        if i < 0:
            return s


def nested_apart(n):
    """nested_outer with binders xa, xb, ...: a renamed copy always finds a
    suffix apart from them, so the nesting can pass a hundred (from 208 the
    argument names z1, z2, ... run out and the run ends with that error)."""
    names = ["x" + _letters(i) for i in range(n)]
    l = "F(%s)" % names[0]
    for x in reversed(names):
        l = "lam(\\%s. %s)" % (x, l)
    return _decl(["lam : (o -> o) -> o", "a : o", "c : o"], ["F : o -> o", "G : o -> o"],
                 [l + " -> F(a)", "lam(\\x. G(x)) -> c"])


def doubling_below_binder(_):
    """k(\\x. k(\\y. x, x), X) -> k(\\x. X, b) beside k(F, X) -> k(\\x. F(F(x)), X):
    normalising the first left side doubles a body below a binder at each step."""
    return _decl(["k : (t -> t), t -> t", "b : t"], ["F : t -> t", "X : t"],
                 ["k(\\x. k(\\y. x, x), X) -> k(\\x. X, b)", "k(F, X) -> k(\\x. F(F(x)), X)"])


def bare_left_side(_):
    """A bare meta-variable as a left side (refused by the termination check)."""
    return _decl(["q : o, o, o -> o", "fold : o, o -> o", "c : o", "d : o"], ["M : o", "N : o"],
                 ["M -> q(M, fold(M, M), M)", "fold(c, N) -> N", "q(N, c, d) -> d"])


def beta_in_right_side(n):
    """f(X) -> ap(\\x. d(x, x), ap(..., X)) with n beta-redexes nested in the
    right side, beside f(a) -> a: developing the pair's outer side doubles a
    subterm at each redex."""
    t = "X"
    for i in range(n):
        t = "ap(\\x%d. d(x%d, x%d), %s)" % (i, i, i, t)
    return _decl(["ap : (o -> o), o -> o", "d : o, o -> o", "f : o -> o", "a : o"], ["X : o"],
                 ["f(X) -> " + t, "f(a) -> a"])


def nested_twice(n):
    """tw(F, X) -> F(F(X)) beside f(X) -> tw(\\x. tw(\\y. ... s(y) ..., x), X)
    with n + 1 nested tw, and f(a) -> a: each contraction doubles the term."""
    body = "s(y)"
    for _ in range(n):
        body = "tw(\\y. %s, y)" % body
    return _decl(["tw : (o -> o), o -> o", "s : o -> o", "a : o", "f : o -> o"], ["X : o", "F : o -> o"],
                 ["tw(F, X) -> F(F(X))", "f(X) -> tw(\\x. %s, X)" % _last_to(body, "x"), "f(a) -> a"])


def _last_to(body, x):
    """body with its outermost argument y renamed x (the binder of the rule)."""
    i = body.rfind(", y)")
    return body[:i] + ", %s)" % x + body[i + 4:] if i >= 0 else body


def self_overlap_variable(n):
    """f^n(X) -> f^(n-1)(X): n - 1 overlaps of the rule with itself, each pair
    of terms of about 2n symbols."""
    return _decl(["f : o -> o", "a : o"], ["X : o"],
                 ["f(" * n + "X" + ")" * n + " -> " + "f(" * (n - 1) + "X" + ")" * (n - 1)])


def deep_non_left_linear(n):
    """f(X, X) -> X, f(d^n(X), d^n(X)) -> a, d(X) -> X, f(X, Y) -> f(Y, X):
    2n + 2 pairs of terms of n symbols, an answer quadratic in the input."""
    xs = "d(" * n + "X" + ")" * n
    return _decl(["f : o, o -> o", "d : o -> o", "a : o"], ["X : o", "Y : o"],
                 ["f(X, X) -> X", "f(%s, %s) -> a" % (xs, xs), "d(X) -> X", "f(X, Y) -> f(Y, X)"])


def wide_arity(n):
    """f of n arguments: f(X1, ..., Xn) -> f(Xn, ..., X1), f(a, ..., a) -> b,
    f(a, X2, ..., Xn) -> a."""
    xs = ["X%d" % i for i in range(1, n + 1)]
    return _decl(["f : " + ", ".join(["o"] * n) + " -> o", "a : o", "b : o"], ["%s : o" % x for x in xs],
                 ["f(%s) -> f(%s)" % (", ".join(xs), ", ".join(reversed(xs))), "f(%s) -> b" % ", ".join(["a"] * n),
                  "f(a, %s) -> a" % ", ".join(xs[1:])])


def many_bound_arguments(n):
    """h(\\x1 ... xn. F(x1, ..., xn)) -> F(a, ..., a) beside
    h(\\x1 ... xn. g(xn, ..., x1)) -> b and g(a, ..., a) -> a."""
    xs = ["x%d" % i for i in range(1, n + 1)]
    os_ = ", ".join(["o"] * n)
    return _decl(["h : (%s -> o) -> o" % os_, "g : %s -> o" % os_, "a : o", "b : o"], ["F : %s -> o" % os_],
                 ["h(\\%s. F(%s)) -> F(%s)" % (" ".join(xs), ", ".join(xs), ", ".join(["a"] * n)),
                  "h(\\%s. g(%s)) -> b" % (" ".join(xs), ", ".join(reversed(xs))), "g(%s) -> a" % ", ".join(["a"] * n)])


def precedence_chain(n):
    """f_i(s(X), Y) -> f_(i+1)(X, f_i(X, Y)) for i < n, f_n(X, Y) -> Y: the
    precedence orders n + 1 symbols."""
    funs = ["f%d : o, o -> o" % i for i in range(n + 1)] + ["s : o -> o", "z : o"]
    rules = ["f%d(s(X), Y) -> f%d(X, f%d(X, Y))" % (i, i + 1, i) for i in range(n)] + ["f%d(X, Y) -> Y" % n]
    return _decl(funs, ["X : o", "Y : o"], rules)


def church_powers(n):
    """app(lam(M), N) -> M(N) beside f(X) -> two two ... two (n applications of
    the numeral two) and f(a) -> a."""
    two = "lam(\\g. lam(\\y. app(g, app(g, y))))"
    return _decl(["lam : (term -> term) -> term", "app : term, term -> term", "f : term -> term", "a : term"],
                 ["M : term -> term", "N : term", "X : term"],
                 ["app(lam(M), N) -> M(N)", "f(X) -> " + "app(" * n + two + (", " + two + ")") * n, "f(a) -> a"])


# (name, maker, scales): one row per scale.
HARD_INPUTS = [
    ("nested binders", nested_binders, [8, 12, 16, 20]),
    ("many redexes", many_redexes, [7, 11, 15]),
    ("deep self-overlap", deep_self_overlap, [100, 200, 400, 700]),
    ("doubling body", doubling_body, [1]),
    ("outgrowing development", outgrowing, [100, 126, 150, 175, 200, 250, 325, 500]),
    ("bare left side", bare_left_side, [1]),
    ("redexes beside a binder", redexes_beside_binder, [10, 14, 18, 22]),
    ("nested binders, outer variable", nested_outer, [20, 40, 80, 100]),
    ("nested binders, distinct names", nested_apart, [20, 40, 80, 100, 150, 200]),
    ("doubling body below a binder", doubling_below_binder, [1]),
    ("beta-redexes in a right side", beta_in_right_side, [6, 8, 10, 12]),
    ("nested twice", nested_twice, [4, 6, 8, 10]),
    ("self-overlap below a variable", self_overlap_variable, [100, 200, 400, 800]),
    ("deep non-left-linear", deep_non_left_linear, [50, 100, 200, 400]),
    ("wide arity", wide_arity, [150]),
    ("many bound arguments", many_bound_arguments, [140]),
    ("precedence chain", precedence_chain, [89]),
    ("church powers", church_powers, [110]),
]


def hard_rows(progs, limit, d, repeat=1):
    fits = []
    for name, make, scales in HARD_INPUTS:
        points = [[] for _ in progs]
        for n in scales:
            text = make(n)
            path = os.path.join(d, "hard-%s-%d.trs" % (name.replace(" ", "-").replace(",", ""), n))
            with open(path, "w") as f:
                f.write(text)
            runs = [measure(prog, path, limit, repeat) for prog in progs]
            row(name, "n=%d" % n, runs)
            for k, (secs, rss, verdict, cpu) in enumerate(runs):
                if verdict != "timeout":
                    points[k].append((n, cpu, rss / 1024.0))
        if len(scales) > 1:
            fits.append((name, [fit(p) for p in points]))
    return fits


# (name, maker, commands, sizes when none are given): one system per size.
FAMILIES = [
    ("groups", gen_systems.family, ["cr"], None),
    ("pq", pq_family, ["cr"], None),
    ("oneroot", gen_systems.one_root, ["cr", "sn"], None),
    ("binder", gen_systems.under_binder, ["cr", "sn"], None),
    ("app", gen_systems.app_binders, ["cr"], None),
    ("manypairs", lambda n: gen_systems.many_pairs(max(1, n // 40)), ["cr"], None),
    ("approot", gen_systems.app_root, ["cr"], [4000, 8000, 16000]),
    ("appspine", gen_systems.app_spine, ["cr"], [200, 400, 800, 1600]),
    ("fomass", lambda n: gen_systems.first_order_mass(n * 25), ["cr", "sn", "print"], None),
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


def header(progs):
    cols = "%9s %9s %9s" % ("wall s", "cpu s", "peak MB")
    if len(progs) == 1:
        print("%-44s %8s %s  %s" % ("problem", "size", cols, "verdict"))
    else:
        print("%-44s %8s %s | %s  %s" % ("problem", "size", cols, cols, "verdict (before | after)"))


def row(name, size, runs):
    """One line: per program (the build before, then the one measured) its
    wall and CPU seconds and peak memory, then the verdicts."""
    cells = " | ".join("%9.3f %9.3f %9.1f" % (secs, cpu, rss / 1024.0) for secs, rss, _, cpu in runs)
    verdicts = " | ".join(r[2][:20] for r in runs)
    print("%-44s %8s %s  %s" % (name, size, cells, verdicts))
    sys.stdout.flush()


def exponent(points):
    """Least-squares slope of log(y) over log(x)."""
    pts = [(math.log(n), math.log(max(t, 1e-3))) for n, t in points]
    if len(pts) < 2:
        return float("nan")
    mx = sum(x for x, _ in pts) / len(pts)
    my = sum(y for _, y in pts) / len(pts)
    sxx = sum((x - mx) ** 2 for x, _ in pts)
    return sum((x - mx) * (y - my) for x, y in pts) / sxx if sxx else float("nan")


def fit(points):
    """(time exponent, memory exponent) of (size, cpu, MB) points."""
    return exponent([(n, t) for n, t, _ in points]), exponent([(n, m) for n, _, m in points])


# ---------------------------------------------------------------------------
# Small inputs: every family and hard input at each size whose text stays
# under a limit, each checked against a time and a memory bound.

def small_inputs(limit_bytes):
    """(maker name, size, text) of every family and hard input below limit_bytes."""
    makers = [(name, make) for name, make, _, _ in FAMILIES] + [(name, make) for name, make, _ in HARD_INPUTS]
    for name, make in makers:
        n, last = 1, None
        while n < 100000:
            text = make(n)
            if len(text.encode()) >= limit_bytes:
                break
            if text != last:
                yield name, n, text
            last = text
            n = n + 1 if n < 24 else n + max(1, n // 8)


def small_sweep(prog, limit, d, most_secs, most_mb, limit_bytes):
    """cr, sn and print of every small input; after a run out of time the
    larger sizes of its maker are left out for that command, and said so."""
    worst, over = (0.0, ""), []
    count = 0
    timed_out = {}
    for maker, n, text in small_inputs(limit_bytes):
        name = "%s n=%d" % (maker, n)
        path = os.path.join(d, "small.trs")
        with open(path, "w") as f:
            f.write(text)
        for command in ("cr", "sn", "print"):
            if (maker, command) in timed_out:
                continue
            secs, rss, verdict, cpu = measure_once(prog, path, limit, command)
            count += 1
            if cpu > worst[0]:
                worst = (cpu, "%s (%s)" % (name, command))
            if cpu > most_secs or rss / 1024.0 > most_mb or verdict == "timeout":
                over.append("%s (%s): %.2f s, %.0f MB, %s" % (name, command, cpu, rss / 1024.0, verdict))
            if verdict == "timeout":
                timed_out[(maker, command)] = n
    print("%d runs of inputs under %d bytes; the slowest: %s, %.2f CPU s" % (count, limit_bytes, worst[1], worst[0]))
    for o in over:
        print("over %.1f s or %.0f MB: %s" % (most_secs, most_mb, o))
    for (maker, command), n in sorted(timed_out.items()):
        print("left out after a time-out: %s (%s) above n=%d" % (maker, command, n))
    return not over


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
    before = None
    small = False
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
        elif a == "--before":
            before = os.path.abspath(args.pop(0))
        elif a == "--small":
            small = True
        elif a.isdigit():
            sizes.append(int(a))
        else:
            sys.exit(__doc__)
    if small:
        with tempfile.TemporaryDirectory() as d:
            sys.exit(0 if small_sweep(prog, min(limit, 60), d, 1.0, 200.0, 5000) else 1)
    progs = [before, prog] if before else [prog]

    header(progs)
    for folder in () if no_files else (problems, examples):
        if not os.path.isdir(folder):
            print("(no folder %s: skipped)" % folder)
            continue
        for path in sorted(glob.glob(os.path.join(folder, "*.trs"))):
            runs = [measure(p, path, limit, repeat) for p in progs]
            row(os.path.basename(path), "%dB" % os.path.getsize(path), runs)
    fits = []
    with tempfile.TemporaryDirectory() as d:
        for fam, make, commands, own in FAMILIES:
            if families and fam not in families:
                continue
            for command in commands:
                points = [[] for _ in progs]
                for n in sizes or own or [1000, 2000, 4000]:
                    text = make(n)
                    path = os.path.join(d, "%s%d.trs" % (fam, n))
                    with open(path, "w") as f:
                        f.write(text)
                    rules = rule_count(text)
                    runs = [measure(p, path, limit, repeat, command) for p in progs]
                    row("%s family %s" % (fam, command), "%dr" % rules, runs)
                    for k, (secs, rss, verdict, cpu) in enumerate(runs):
                        if verdict != "timeout":
                            points[k].append((rules, cpu, rss / 1024.0))
                fits.append(("%s %s family" % (fam, command), [fit(p) for p in points]))
        if hard:
            fits += hard_rows(progs, limit, d, repeat)
    for name, per in fits:
        print("fitted growth exponents, %s: %s" % (
            name, " | ".join("time %.2f, memory %.2f" % f for f in per)))


if __name__ == "__main__":
    main()
