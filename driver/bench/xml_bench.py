#!/usr/bin/env python3
"""CPU time and peak memory of XML problems through the shipped stylesheet.

Usage: xml_bench.py PATH/TO/Main [--repeat N] [--timeout S] [--problem FILE]
                    [--copies K,...] [--binders N,...] [--keep DIR] [--sheet XSL]
       (defaults: 3 runs, 600 s, /work/shared/problems/tpdb-ho-xml/h31.xml,
       copies 1,2,4,8, binder rules 250,500,1000,2000, the stylesheet
       share/xtc2tpdb-hor.xsl of this source tree)

Rows, each timed as `Main print FILE --format trs` (xsltproc and the
stylesheet do nearly all the work) in a folder holding a link to
share/xtc2tpdb-hor.xsl:
- "copies": the problem K times in one, each copy's names suffixed (h31:
  0.56 MB a copy);
- "binders": N rules with nested abstractions (1.5 KB each, 2,000 rules make
  3 MB), half of their symbols and variables named so that the stylesheet
  renames them.
CPU seconds (user + system, children included) and the maximum resident
set size through /usr/bin/time; the least of N runs. Each family gets the
growth exponents of time and memory fitted over its bytes. With --keep DIR
the generated problems stay in DIR (byte comparisons of two builds).
Not run by ctest.
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cr_bench import exponent  # noqa: E402


def _inside(text, tag):
    return re.search(r"<%s>(.*?)</%s>" % (tag, tag), text, re.S)


def copied_problem(text, k):
    """The problem k times in one: copy j > 0 has every function symbol and
    variable name followed by "c<j>", and the rules and declarations of all
    copies stand in one list each."""
    parts = [p for p in ("rules", "variableTypeInfo", "functionSymbolTypeInfo") if _inside(text, p)]
    bodies = {p: [] for p in parts}
    for j in range(k):
        copy = text if j == 0 else re.sub(r"<(name|var)>\s*(.*?)\s*</\1>",
                                          lambda m: "<%s>%sc%d</%s>" % (m.group(1), m.group(2), j, m.group(1)), text)
        for p in parts:
            bodies[p].append(_inside(copy, p).group(1))
    out = text
    for p in sorted(parts, key=lambda p: _inside(text, p).start(), reverse=True):
        m = _inside(out, p)
        out = out[:m.start(1)] + "".join(bodies[p]) + out[m.end(1):]
    return out


def _basic(t):
    return "<type><basic>%s</basic></type>" % t


def _arrow(a, b):
    return "<type><arrow>%s%s</arrow></type>" % (a, b)


def _fun(name, *args):
    return "<funapp><name>%s</name>%s</funapp>" % (name, "".join("<arg>%s</arg>" % a for a in args))


def _var(x):
    return "<var>%s</var>" % x


def _app(s, t):
    return "<application>%s%s</application>" % (s, t)


def _lam(x, ty, body):
    return "<lambda>%s%s%s</lambda>" % (_var(x), _basic(ty), body)


def binder_rules(n):
    """n rules over nested abstractions: rule i is
    m(\\x. F(x), cons(X, L)) -> cons(F(X), m(\\y. F(twice(\\z. s(z), y)), L))
    with m = map<i>, F = F<i>, X = X<i>, L = L<i> for even i, and for odd i
    the names Map<i-1>, f<i-1>, x<i-1>, l<i-1>, which the stylesheet renames
    to names already taken, so they get a suffix (map<i-1>_2, F<i-1>_2, ...)."""
    funs = [("cons", ["Nat", "list", "list"]), ("nil", ["list"]), ("s", ["Nat", "Nat"])]
    decls = []
    rules = []
    nat_nat = _arrow(_basic("Nat"), _basic("Nat"))
    for i in range(n):
        odd = i % 2 == 1
        k = i - 1 if odd else i
        m = ("Map%d" if odd else "map%d") % k
        f, x, l = (("f%d", "x%d", "l%d") if odd else ("F%d", "X%d", "L%d"))
        f, x, l = f % k, x % k, l % k
        decls += ["<varDeclaration>%s%s</varDeclaration>" % (_var(f), nat_nat),
                  "<varDeclaration>%s%s</varDeclaration>" % (_var(x), _basic("Nat")),
                  "<varDeclaration>%s%s</varDeclaration>" % (_var(l), _basic("list"))]
        funs.append((m, None))
        lhs = _fun(m, _lam("%x", "Nat", _app(_var(f), _var("%x"))), _fun("cons", _var(x), _var(l)))
        inner = _lam("%z", "Nat", _fun("s", _var("%z")))
        rhs = _fun("cons", _app(_var(f), _var(x)),
                   _fun(m, _lam("%y", "Nat", _app(_var(f), _fun("twice", inner, _var("%y")))), _var(l)))
        rules.append("<rule><lhs>%s</lhs><rhs>%s</rhs></rule>" % (lhs, rhs))
    out = ["<?xml version=\"1.0\"?>\n<problem type=\"termination\"><trs><rules>"]
    out += [r + "\n" for r in rules]
    out.append("</rules><higherOrderSignature><variableTypeInfo>")
    out += decls
    out.append("</variableTypeInfo><functionSymbolTypeInfo>")
    fdecl = "<funcDeclaration><name>%s</name><typeDeclaration>%s</typeDeclaration></funcDeclaration>"
    for name, ty in funs:
        types = [_basic(t) for t in ty] if ty else [nat_nat, _basic("list"), _basic("list")]
        out.append(fdecl % (name, "".join(types)))
    out.append(fdecl % ("twice", nat_nat + _basic("Nat") + _basic("Nat")))
    out.append("</functionSymbolTypeInfo></higherOrderSignature></trs><strategy>FULL</strategy></problem>\n")
    return "".join(out)


def measure_once(prog, path, limit, cwd):
    out = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "timeout", str(limit), prog, "print", path,
                          "--format", "trs"], capture_output=True, text=True, cwd=cwd)
    u, s, m = out.stderr.strip().splitlines()[-1].split()
    verdict = "timeout" if out.returncode == 124 else ("ok" if out.returncode == 0 else "error")
    return float(u) + float(s), int(m) / 1024.0, verdict


def measure(prog, path, limit, repeat, cwd):
    runs = [measure_once(prog, path, limit, cwd) for _ in range(max(1, repeat))]
    return min(r[0] for r in runs), min(r[1] for r in runs), runs[0][2]


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    prog = os.path.abspath(args.pop(0))
    here = os.path.dirname(os.path.abspath(__file__))
    sheet = os.path.normpath(os.path.join(here, "..", "..", "share", "xtc2tpdb-hor.xsl"))
    problem = "/work/shared/problems/tpdb-ho-xml/h31.xml"
    repeat, limit, keep = 3, 600, None
    copies, binders = [1, 2, 4, 8], [250, 500, 1000, 2000]
    while args:
        a = args.pop(0)
        if a == "--repeat":
            repeat = int(args.pop(0))
        elif a == "--timeout":
            limit = int(args.pop(0))
        elif a == "--problem":
            problem = args.pop(0)
        elif a == "--copies":
            copies = [int(k) for k in args.pop(0).split(",")]
        elif a == "--binders":
            binders = [int(k) for k in args.pop(0).split(",")]
        elif a == "--sheet":
            sheet = os.path.abspath(args.pop(0))
        elif a == "--keep":
            keep = os.path.abspath(args.pop(0))
        else:
            sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as d:
        folder = keep or d
        os.makedirs(folder, exist_ok=True)
        link = os.path.join(folder, "xtc2tpdb-hor.xsl")
        if os.path.lexists(link):
            os.unlink(link)
        os.symlink(sheet, link)
        rows = []
        if os.path.exists(problem):
            with open(problem) as f:
                text = f.read()
            rows += [("copies", "%s x%d" % (os.path.basename(problem), k), copied_problem(text, k)) for k in copies]
        else:
            print("(no problem %s: copies skipped)" % problem)
        rows += [("binders", "%d binder rules" % n, binder_rules(n)) for n in binders]
        print("%-28s %9s %9s %9s  %s" % ("problem", "bytes", "cpu s", "peak MB", "outcome"))
        fits = {}
        for fam, name, text in rows:
            path = os.path.join(folder, name.replace(" ", "-") + ".xml")
            with open(path, "w") as f:
                f.write(text)
            cpu, mb, verdict = measure(prog, path, limit, repeat, folder)
            print("%-28s %9d %9.3f %9.1f  %s" % (name, len(text), cpu, mb, verdict))
            if verdict == "ok":
                fits.setdefault(fam, []).append((len(text), cpu, mb))
        for fam, pts in fits.items():
            print("fitted growth exponent, %s: time %.2f, memory %.2f"
                  % (fam, exponent([(n, t) for n, t, _ in pts]), exponent([(n, m) for n, _, m in pts])))


if __name__ == "__main__":
    main()
