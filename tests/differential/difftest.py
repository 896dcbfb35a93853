#!/usr/bin/env python3
"""Differential test of `Main cr --drim` and `Main sn --drim` against an
independent reference, on random small rule systems.

  difftest.py quick PROGRAM [--seed N] [--seconds S] [--expect-open KINDS]
  difftest.py long PROGRAM SEED COUNT|DURATION [--out DIR] [--expect-open KINDS]
  difftest.py check PROGRAM FILE...
  difftest.py emit DIR N SEED
  difftest.py faulty PROGRAM SEED COUNT|DURATION [--out DIR]

faulty writes each generated system with one slip (see faults.py): the
program must refuse it with a message, or answer exactly as for the system
the file states; a verdict on another system is a finding.

A duration is a number followed by s, m or h. KINDS is a comma-separated list
of finding kinds that are reported but do not fail the run (faults known to
be open). Exit status: 0 when no other finding was made, 1 otherwise.

Finding kinds:
  cr-yes-unsound  cr says YES, the reference shows two normal forms of a term
  cr-no-unsound   cr says NO, the reference proves confluence
  join-line       a =#= line of a NO answer that is not two distinct normal
                  forms reachable from the pair's peak
  flip-order, flip-declorder, flip-rename, flip-eta, flip-binder, flip-split
                  the verdict of cr or sn (YES, NO, MAYBE, or a refusal)
                  changed by reordering the rules or the declarations,
                  renaming consistently, writing arguments eta-expanded or
                  bare, naming binders like fresh names, or splitting the
                  RULES or VAR section in two
  flip-order-normalise
                  cr's verdict changed by reordering the rules where the
                  termination check agrees and normalisation decides (it
                  contracts the first rule in list order and gives up after
                  nine steps); not between YES and NO
  sn-yes-looping  sn (or the termination part of cr) says YES, the
                  reference shows a looping reduction
  crash           exit status other than 0 and 1, or a signal
  timeout         no answer within the time-out (performance, not soundness)
"""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import time
import traceback
from collections import Counter, defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import horef as H  # noqa: E402
import reference as R  # noqa: E402
from generate import FAMILIES, generate  # noqa: E402
from faults import FAULTS, make_fault  # noqa: E402
from seeds import SEEDS  # noqa: E402
from systems import (Sys, read_file, read_printed, rename, eta_sites, sig_sorts,  # noqa: E402
                     bound_names, rename_binders, _eta)

KINDS = ['cr-yes-unsound', 'cr-no-unsound', 'join-line', 'pair-line', 'flip-order',
         'flip-order-normalise', 'flip-declorder', 'flip-rename', 'flip-eta', 'flip-binder', 'flip-split',
         'sn-yes-looping', 'crash', 'timeout']
TIMEOUT = 10


class Run:
    """One run of the program: status is ok, refused, crash or timeout."""

    def __init__(self, status, out, err, code):
        self.status, self.out, self.err, self.code = status, out, err, code

    @property
    def verdict(self):
        """cr's first line; sn's last (for sn, the answer's only verdict)."""
        if self.status != 'ok':
            return None
        lines = self.out.strip().split('\n')
        first, last = lines[0].strip(), lines[-1].strip()
        return first if first in ('YES', 'NO', 'MAYBE') else last

    @property
    def outcome(self):
        """The verdict, or how the run ended without one."""
        return self.verdict if self.status == 'ok' else self.status


class Program:
    def __init__(self, path, workdir):
        self.path = path
        self.workdir = workdir
        self.cache = {}
        self.runs = 0

    def run(self, command, text):
        key = (command, text)
        if key in self.cache:
            return self.cache[key]
        f = os.path.join(self.workdir, 'sys.trs')
        with open(f, 'w') as h:
            h.write(text)
        self.runs += 1
        try:
            p = subprocess.run([self.path, command, f, '--drim'], capture_output=True,
                               text=True, timeout=TIMEOUT, errors='replace')
        except subprocess.TimeoutExpired:
            r = Run('timeout', '', '', None)
        else:
            if p.returncode == 0:
                r = Run('ok', p.stdout, p.stderr, 0)
            elif p.returncode == 1:
                r = Run('refused', p.stdout, p.stderr, 1)
            else:
                r = Run('crash', p.stdout, p.stderr, p.returncode)
        self.cache[key] = r
        return r

# ---------------------------------------------------------------- answers


PICTURE = re.compile(r'^\d+: (Parallel o|O)verlap ')
REDUCTS = re.compile(r'^\s*(\S+) <-\((.*?)\)-/\\-\((.*?)\)-> (\S+)\s*$')
JOIN = re.compile(r'^\s*---> (\S+) (=#=|=OK=|=E=) (\S+) <---\s*$')


def pictures(out):
    """(peak, outer reduct, inner reduct, join) texts of each critical-pair
    picture; join is None for *NO HOPE*, else (nf1, mark, nf2)."""
    lines = out.split('\n')
    found = []
    i = 0
    while i < len(lines):
        if PICTURE.match(lines[i]) and i + 5 < len(lines):
            peak = lines[i + 3].strip()
            m = REDUCTS.match(lines[i + 4])
            j = JOIN.match(lines[i + 5])
            if m:
                join = (j.group(1), j.group(2), j.group(3)) if j else None
                found.append((peak, m.group(1), m.group(4), join))
            i += 6
        else:
            i += 1
    return found


def by_normal_forms(x, y):
    """Whether a change of cr's answer under rule order comes from the
    order that normalisation fixes: the termination check agrees, the two
    answers do not contradict each other (YES against NO), and one of them
    rests on normal forms (redundant rules deleted, a pair judged by its
    normal forms or given up after the bounded number of steps)."""
    if x.status != 'ok' or y.status != 'ok' or {x.verdict, y.verdict} == {'YES', 'NO'}:
        return False
    if sn_in_cr(x.out) and sn_in_cr(y.out) and sn_in_cr(x.out) != sn_in_cr(y.out):
        return False
    marks = ('deleting redundant rules', '=OK=', '=#=', '*NO HOPE*')
    return any(m in r.out for r in (x, y) for m in marks)


def sn_in_cr(out):
    m = re.search(r'Is this system SN\? \.\.\.(YES|MAYBE)', out)
    return m and m.group(1)

# ---------------------------------------------------------------- checks


class Finding:
    def __init__(self, kind, family, text, reason, other=None):
        self.kind, self.family, self.text, self.reason, self.other = \
            kind, family, text, reason, other

    def show(self):
        s = '--- FINDING %s (%s): %s\n%s' % (self.kind, self.family, self.reason, self.text)
        if self.other:
            s += '--- variant:\n' + self.other
        return s


def usable(sysm):
    """The reference can judge systems without free object variables."""
    return not sysm.has_free_objvars()


def reference_verdict(sysm, rng):
    if not usable(sysm):
        return R.Verdict('MAYBE', 'free object variables')
    try:
        if sysm.is_first_order():
            extra = []
            if not R.left_linear(sysm.rules):
                consts = [n for n, ks in sysm.fun if not ks]
                extra = R.probe_terms(sysm.rules, consts, dict(sysm.var), rng,
                                      rounds=1, per_rule=6, cap=20)
            return R.fo_verdict(sysm.rules, extra)
        consts = [n for n, ks in sysm.fun if not ks]
        # The probes know one sort only: a system of several sorts has its peaks alone.
        probes = [] if sysm.style.get('sorts') or not consts else \
            R.probe_terms(sysm.rules, consts, dict(sysm.var), rng)
        return H.verdict(canon_rules(sysm), [H.from_named(t) for t in probes], max_terms=200)
    except (R.NotPattern, H.NotPattern):
        return R.Verdict('MAYBE', 'not a pattern')


def canon_rules(sysm):
    return [(H.from_named(l), H.from_named(r)) for l, r in sysm.rules]


def show_witness(sysm, w):
    show = R.show if sysm.is_first_order() else H.show
    return '%s reaches %s' % (show(w[0]), ' and '.join(show(x) for x in w[1:]))


def reference_loop(sysm, rng):
    if not usable(sysm):
        return None
    try:
        if sysm.is_first_order():
            return R.fo_loop(sysm.rules)
        if sysm.style.get('sorts'):
            return instance_loop(sysm)  # the probes below know one sort only
        consts = [n for n, ks in sysm.fun if not ks]
        probes = R.probe_terms(sysm.rules, consts, dict(sysm.var), rng, cap=30) if consts else []
        found = R.ho_loop(sysm.rules, probes)
        if found is None:
            found = instance_loop(sysm)
        return found
    except R.NotPattern:
        return None


def reference_termination(sysm, rng):
    """('loop', term) when the reference finds a term that reaches an
    instance of itself; ('terminating', None) when a path order (first
    order) or a weight that every step lowers (second order) proves
    termination; ('unknown', None) otherwise."""
    loop = reference_loop(sysm, rng)
    if loop is not None:
        return 'loop', loop
    if not usable(sysm):
        return 'unknown', None
    try:
        if sysm.is_first_order():
            proved = R.lpo_terminating(sysm.rules) is not None
        else:
            proved = H.decreasing_by_count(canon_rules(sysm))
    except (R.NotPattern, H.NotPattern):
        proved = False
    return ('terminating' if proved else 'unknown'), None


def instance_loop(sysm):
    """A loop from an instance of a left side whose meta-variables are
    filled so that a right side meets the term again, or from a critical
    peak; None when the bounded search finds none."""
    fs, vs = sig_sorts(sysm)
    found = R.ho_loop(sysm.rules, R.loop_probes(sysm.rules, fs, vs))
    if found is not None:
        return found
    try:
        rules = canon_rules(sysm)
        hs = H.System(rules)
        for p in H.critical_peaks(rules)[:20]:
            if hs.loop_from(p.peak) is not None:
                return ('f', 'peak ' + H.show(p.peak), ())
    except H.NotPattern:
        pass
    return None


def _printed(sysm, text):
    """A printed term in eta-long form; renamed meta-variables (X') keep the
    arity of their original."""
    funs = {n for n, _ in sysm.fun}
    t = read_printed(text, funs)
    arity = dict(sysm.var)

    def fix(u):
        if u[0] == 'm':
            base = u[1].rstrip("'")
            if base in arity and base != u[1]:
                arity[u[1]] = arity[base]
            arity.setdefault(u[1], len(u[2]))
        if u[0] in ('f', 'm'):
            for a in u[2]:
                fix(a)
        elif u[0] == 'l':
            fix(u[2])
    fix(t)
    return _eta(Sys(sysm.fun, list(arity.items()), []), t)


def check_join_lines(sysm, out):
    """The reason of the first wrong =#= line, or None."""
    rsys = R.System(sysm.rules)
    for peak_t, _, _, join in pictures(out):
        if join is None or join[1] != '=#=':
            continue
        try:
            peak = _printed(sysm, peak_t)
            nf1, nf2 = _printed(sysm, join[0]), _printed(sysm, join[2])
            cn1, cn2 = R.canon(nf1), R.canon(nf2)
            if cn1 == cn2:
                return '%s =#= %s: the two sides are equal' % (join[0], join[2])
            for nf, txt in ((nf1, join[0]), (nf2, join[2])):
                if not rsys.is_normal(R.canon(nf)):
                    return '%s =#= %s: %s is not a normal form' % (join[0], join[2], txt)
            seen, complete = rsys.reach(peak, max_terms=400)
            for nf, txt in ((cn1, join[0]), (cn2, join[2])):
                if complete and nf not in seen:
                    return 'peak %s does not reach %s' % (peak_t, txt)
        except (ValueError, KeyError, IndexError, R.NotPattern):
            continue
    return None


class Canon:
    """A system's rules, rewriting and critical peaks in the canonical form."""

    def __init__(self, sysm):
        self.rules = canon_rules(sysm)
        self.sys = H.System(self.rules)
        self.peaks = [p.peak for p in H.critical_peaks(self.rules)]
        # a rule against itself at the root: any instance of its left side
        self.peaks += [l for l, _ in self.rules]

    def term(self, sysm, text):
        return H.from_named(_printed(sysm, text))

    def is_peak(self, t):
        for p in self.peaks:
            try:
                if H.match(p, t) is not None:
                    return True
            except H.NotPattern:
                return True
        return False

    def reaches(self, s, t):
        """False only when the full reduct set of s is known and lacks t."""
        seen, complete = self.sys.reach(s, max_terms=300)
        return t in seen or not complete


def check_pictures(sysm, out, verdict):
    """(kind, reason) for the first printed critical pair that is not one:
    a peak with an escaped bound variable or no instance of a critical peak,
    reducts that are not one-step reducts of it, join sides not reached from
    them (pair-line); a =#= of a NO whose sides are not two distinct normal
    forms (join-line). None when all are right."""
    found = pictures(out)
    if not found:
        return None
    try:
        c = Canon(sysm)
    except (H.NotPattern, R.NotPattern):
        return None
    for peak_t, outer_t, inner_t, join in found:
        try:
            peak, outer, inner = (c.term(sysm, x) for x in (peak_t, outer_t, inner_t))
            sides = [c.term(sysm, x) for x in (join[0], join[2])] if join else None
        except (ValueError, KeyError, IndexError, AssertionError):
            continue
        try:
            if H.has_consts(peak):
                return ('pair-line', 'peak %s has a bound variable outside its binder' % peak_t)
            if not c.is_peak(peak):
                return ('pair-line', 'peak %s is no instance of a critical peak' % peak_t)
            steps = c.sys.steps(peak)
            for t, txt in ((outer, outer_t), (inner, inner_t)):
                if t not in steps:
                    return ('pair-line', '%s is not a one-step reduct of the peak %s' % (txt, peak_t))
            if sides is None:
                continue
            if join[1] == '=#=' and verdict == 'NO':
                if sides[0] == sides[1]:
                    return ('join-line', '%s =#= %s: the two sides are equal' % (join[0], join[2]))
                for t, txt in zip(sides, (join[0], join[2])):
                    if not c.sys.is_normal(t):
                        return ('join-line', '%s =#= %s: %s is not a normal form' % (join[0], join[2], txt))
            if join[1] == '=#=' or sides[0] == sides[1]:
                for s, t, txt in ((outer, sides[0], join[0]), (inner, sides[1], join[2])):
                    if not c.reaches(s, t):
                        kind = 'join-line' if join[1] == '=#=' and verdict == 'NO' else 'pair-line'
                        return (kind, 'peak %s: %s is not reached from its reduct' % (peak_t, txt))
        except (H.NotPattern, R.NotPattern):
            continue
    return None


def restrict(sysm, kept):
    """The system of the rules at the indices kept, in that order."""
    index = {old: new for new, old in enumerate(kept)}
    bare = frozenset(((index[side[0]], side[1]), path)
                     for side, path in sysm.style.get('bare', frozenset())
                     if side[0] in index)
    style = dict(sysm.style)
    style['bare'] = bare
    return sysm.copy(rules=[sysm.rules[i] for i in kept], style=style)


FRESH_FUNS = ['k%s' % c for c in 'abcdefghijmnpqrstvw']
FRESH_MVS = ['A', 'B', 'C', 'D', 'P', 'Q', 'T', 'U', 'W', 'H1', 'H2', 'X1']
FRESH_BOUND = ['x', 'y', 'z', 'u', 'v', 'w', 'x1', 'x2', 'z1', 'z2', 'y1', 'b1']
# names like those the program draws for fresh binders and renamed ones
LOOKALIKE_BOUND = ['x', 'y', 'z', 'x0', 'x1', 'x2', 'x3', 'x4', 'z1', 'z2', 'y1', 'y2',
                   "x'", "y'", "z'", 'zd2', 'x10']


def variants(sysm, rng):
    """(kind, transformation) pairs; a transformation maps a restriction of
    the system (rule indices kept) to the transformed system."""
    out = []
    n = len(sysm.rules)
    if n > 1:
        perm = list(range(n))
        while perm == sorted(perm):
            rng.shuffle(perm)
        out.append(('flip-order', lambda kept, perm=perm:
                    restrict(sysm, [i for i in perm if i in kept])))
    used_b = set()
    for l, r in sysm.rules:
        used_b |= bound_names(l) | bound_names(r)
    funs = [f for f, _ in sysm.fun]
    fmap = dict(zip(funs, rng.sample(FRESH_FUNS, len(funs))))
    mvs = [m for m, _ in sysm.var]
    mmap = dict(zip(mvs, rng.sample(FRESH_MVS, len(mvs)))) if len(mvs) <= len(FRESH_MVS) else {}
    bl = sorted(used_b)
    taken = set(funs) | set(mvs) | set(fmap.values())
    pool = [x for x in FRESH_BOUND if x not in taken]
    bmap = dict(zip(bl, rng.sample(pool, len(bl)))) if len(bl) <= len(pool) else {}
    out.append(('flip-rename', lambda kept: rename(restrict(sysm, kept), fmap, mmap, bmap)))
    funs_mvs = set(funs) | set(mvs)
    pool_b = [x for x in LOOKALIKE_BOUND if x not in funs_mvs]

    def choose(avoid):
        return rng.choice([x for x in pool_b if x not in avoid])
    if used_b:
        renamed = sysm.copy(rules=[(rename_binders(l, choose), rename_binders(r, choose))
                                   for l, r in sysm.rules])
        out.append(('flip-binder', lambda kept: restrict(renamed, kept)))
    if len(sysm.fun) > 1 or len(sysm.var) > 1:
        fo, vo = list(sysm.fun), list(sysm.var)
        rng.shuffle(fo)
        rng.shuffle(vo)
        out.append(('flip-declorder', lambda kept: restrict(sysm, kept).copy(fun=fo, var=vo)))
    if n > 1 or len(sysm.var) > 1:
        cut_r = rng.randrange(1, n) if n > 1 else None
        cut_v = rng.randrange(1, len(sysm.var)) if len(sysm.var) > 1 else None

        def split(kept):
            sub = restrict(sysm, kept)
            style = dict(sub.style)
            style['split_rules'] = cut_r
            style['split_var'] = cut_v
            return sub.copy(style=style)
        out.append(('flip-split', split))
    if eta_sites(sysm):
        def eta(kept):
            sub = restrict(sysm, kept)
            style = dict(sub.style)
            style['bare'] = frozenset(eta_sites(sub)) - sub.style.get('bare', frozenset())
            return sub.copy(style=style)
        out.append(('flip-eta', eta))
    return out


class Checker:
    def __init__(self, program, rng_seed=0):
        self.prog = program
        self.rng_seed = rng_seed
        self.refs = {}
        self.terms = {}

    def rng(self, text):
        return random.Random('%s/%s' % (self.rng_seed, text))

    def _cached(self, table, sysm, compute):
        text = sysm.text()
        if text not in table:
            if len(table) > 5000:
                table.clear()
            table[text] = compute(sysm, self.rng(text))
        return table[text]

    def reference(self, sysm):
        return self._cached(self.refs, sysm, reference_verdict)

    def termination(self, sysm):
        return self._cached(self.terms, sysm, reference_termination)

    def verdict(self, sysm, command='cr'):
        return self.prog.run(command, sysm.text())

    def run_faults(self, sysm, r, what):
        if r.status == 'crash':
            return [('crash', '%s exits with %s; %s' % (what, r.code, r.err.strip()[-300:]))]
        if r.status == 'timeout':
            return [('timeout', '%s gives no answer within %d s' % (what, TIMEOUT))]
        return []

    def cr_findings(self, sysm):
        """(kind, reason) of every fault of the cr answer itself."""
        r = self.verdict(sysm)
        out = self.run_faults(sysm, r, 'cr')
        if r.status != 'ok':
            return out
        v = r.verdict
        if v in ('YES', 'NO'):
            ref = self.reference(sysm)
            if v == 'YES' and ref.word == 'NO':
                out.append(('cr-yes-unsound', 'cr says YES; ' + show_witness(sysm, ref.witness)))
            if v == 'NO' and ref.word == 'YES':
                out.append(('cr-no-unsound', 'cr says NO; reference: ' + ref.reason))
        if v == 'NO' and usable(sysm) and sysm.is_first_order():
            why = check_join_lines(sysm, r.out)
            if why:
                out.append(('join-line', why))
        if usable(sysm):
            found = check_pictures(sysm, r.out, v)
            if found and not any(k == found[0] for k, _ in out):
                out.append(found)
        if sn_in_cr(r.out) == 'YES':
            kind, loop = self.termination(sysm)
            if kind == 'loop':
                out.append(('sn-yes-looping', 'cr finds the system SN; %s loops' % R.show(loop)))
        return out

    def sn_findings(self, sysm, stats=None):
        r = self.verdict(sysm, 'sn')
        out = self.run_faults(sysm, r, 'sn')
        yes = r.status == 'ok' and r.out.rstrip().endswith('YES')
        if stats is not None:
            word = ('YES' if yes else 'MAYBE') if r.status == 'ok' else r.status
            stats['sn-table'][(word, self.termination(sysm)[0])] += 1
        if yes:
            kind, loop = self.termination(sysm)
            if kind == 'loop':
                out.append(('sn-yes-looping', 'sn says YES; %s loops' % R.show(loop)))
        return out

    def flip(self, sysm, transform, kept, kind):
        """The finding kind when cr's or sn's outcome differs on the variant
        (None when neither does; a time-out on either side decides nothing),
        with the two outcomes."""
        runs = {}
        for command in ('cr', 'sn'):
            x = self.verdict(restrict(sysm, kept), command)
            y = self.verdict(transform(kept), command)
            runs[command] = (x, y)
        for command in ('sn', 'cr'):
            x, y = runs[command]
            if x.outcome != y.outcome and 'timeout' not in (x.outcome, y.outcome):
                a, b = '%s %s' % (command, x.outcome), '%s %s' % (command, y.outcome)
                if kind == 'flip-order' and command == 'cr' and by_normal_forms(x, y):
                    return 'flip-order-normalise', a, b
                return kind, a, b
        return None, '', ''

    def check(self, sysm, stats=None):
        """All findings of one system, each minimised by dropping rules."""
        findings = []
        everything = list(range(len(sysm.rules)))
        r = self.verdict(sysm)
        if stats is not None:
            stats['verdict'][sysm.family][r.verdict or r.status] += 1
            if r.status == 'ok':
                ref = self.reference(sysm)
                stats['table'][(r.verdict, ref.word)] += 1
                stats['table-ho' if not sysm.is_first_order() else 'table-fo'][(r.verdict, ref.word)] += 1
        if r.status == 'refused':
            if stats is not None:
                stats['refused'].append((sysm.family, sysm.text(), r.err.strip()))
            return findings
        for kind, why in self.cr_findings(sysm) + self.sn_findings(sysm, stats):
            def still(kept, kind=kind):
                sub = restrict(sysm, kept)
                return any(k == kind for k, _ in self.cr_findings(sub) + self.sn_findings(sub))
            kept = minimise(everything, still)
            sub = restrict(sysm, kept)
            reason = next((w for k, w in self.cr_findings(sub) + self.sn_findings(sub)
                           if k == kind), why)
            findings.append(Finding(kind, sysm.family, sub.text(), reason))
        if r.status != 'ok':
            return findings
        for kind, transform in variants(sysm, self.rng('variants' + sysm.text())):
            t = transform(everything)
            for command in ('cr', 'sn'):
                rv = self.verdict(t, command)
                for k, why in self.run_faults(t, rv, command + ' on a variant'):
                    findings.append(Finding(k, sysm.family, t.text(), why))
            found, a, b = self.flip(sysm, transform, everything, kind)
            if stats is not None:
                for command in ('cr', 'sn'):
                    x, y = self.verdict(sysm, command).outcome, self.verdict(t, command).outcome
                    if 'timeout' not in (x, y):
                        stats['variants'][kind][command + ' compared'] += 1
                        stats['variants'][kind][command + ' changed'] += x != y
                if found:
                    stats['variants'][kind][found] += 1
            if not found:
                continue
            kept = minimise(everything, lambda kept: self.flip(sysm, transform, kept, kind)[0] == found)
            _, a, b = self.flip(sysm, transform, kept, kind)
            findings.append(Finding(found, sysm.family, restrict(sysm, kept).text(),
                                    '%s here, %s on the variant' % (a, b),
                                    transform(kept).text()))
        return findings


def minimise(indices, still):
    """Drop rules one at a time while the finding stays."""
    kept = list(indices)
    changed = True
    while changed and len(kept) > 1:
        changed = False
        for i in list(kept):
            trial = [k for k in kept if k != i]
            if trial and still(trial):
                kept = trial
                changed = True
    return kept

# ---------------------------------------------------------------- modes


def new_stats():
    return {'systems': Counter(), 'verdict': defaultdict(Counter), 'table': Counter(),
            'table-fo': Counter(), 'table-ho': Counter(), 'sn-table': Counter(),
            'findings': defaultdict(list), 'refused': [], 'errors': [],
            'variants': defaultdict(Counter)}


def seed_findings(checker, stats):
    """The hand-checked systems: the reference must give its recorded
    answer (else a tester error), the program none of the forbidden ones."""
    found = []
    for name, text, forbid, want in SEEDS:
        sysm = read_file(text)
        sysm.family = 'seeds'
        sysm.style['curried_binders'] = True
        stats['systems']['seeds'] += 1
        ref = checker.reference(sysm)
        if ref.word != want:
            stats['errors'].append(('seeds', text, 'reference says %s on %s' % (ref.word, name)))
            print('--- TESTER ERROR: reference says %s on seed %s, recorded %s' % (ref.word, name, want),
                  flush=True)
        fs = checker.check(sysm, stats)
        v = checker.verdict(sysm).verdict
        if v in forbid:
            kind = 'cr-yes-unsound' if v == 'YES' else 'cr-no-unsound'
            if not any(f.kind == kind for f in fs):
                fs.append(Finding(kind, 'seeds', sysm.text(),
                                  'cr says %s on the hand-checked system %s' % (v, name)))
        for f in fs:
            f.reason = '[seed %s] %s' % (name, f.reason)
        found += fs
    return found


def record(stats, found, quiet, out_dir):
    for f in found:
        stats['findings'][f.kind].append(f)
        if not quiet:
            print(f.show(), flush=True)
        if out_dir:
            k = len(stats['findings'][f.kind])
            with open(os.path.join(out_dir, '%s-%03d.trs' % (f.kind, k)), 'w') as h:
                h.write(f.text)
                h.write('(COMMENT %s (%s): %s)\n' % (f.kind, f.family,
                                                     f.reason.replace('(', '[').replace(')', ']')))
                if f.other:
                    h.write('(COMMENT variant:\n%s)\n' % f.other.replace('(', '[').replace(')', ']'))


def run_loop(program, seed, stop, out_dir=None, quiet=False):
    stats = new_stats()
    checker = Checker(program, seed)
    record(stats, seed_findings(checker, stats), quiet, out_dir)
    rng = random.Random(seed)
    families = list(FAMILIES)
    n = 0
    start = time.time()
    while not stop(n, time.time() - start):
        fam = families[n % len(families)]
        sysm = generate(rng, fam)
        n += 1
        stats['systems'][fam] += 1
        try:
            found = checker.check(sysm, stats)
        except Exception:  # a fault of the tester: keep going, fail at the end
            stats['errors'].append((fam, sysm.text(), traceback.format_exc()))
            print('--- TESTER ERROR (%s)\n%s%s' % (fam, sysm.text(), traceback.format_exc()),
                  flush=True)
            continue
        record(stats, found, quiet, out_dir)
    stats['elapsed'] = time.time() - start
    stats['runs'] = program.runs
    return stats


def report(stats, expect_open):
    print('\n==== %d systems in %.0f s, %d program runs' % (
        sum(stats['systems'].values()), stats['elapsed'], stats['runs']))
    print('%-14s %7s %6s %6s %6s %8s' % ('family', 'systems', 'YES', 'NO', 'MAYBE', 'refused'))
    for fam in ['seeds'] + list(FAMILIES):
        v = stats['verdict'][fam]
        print('%-14s %7d %6d %6d %6d %8d' % (fam, stats['systems'][fam], v['YES'], v['NO'],
                                              v['MAYBE'], v['refused'] + v['crash'] + v['timeout']))
    for key, title in (('table', 'all'), ('table-fo', 'first-order'), ('table-ho', 'second-order')):
        t = stats[key]
        print('\nprogram answer against reference answer (%s systems):' % title)
        print('%-10s %8s %8s %8s' % ('program', 'ref NO', 'ref YES', 'ref MAYBE'))
        for pv in ('YES', 'NO', 'MAYBE'):
            print('%-10s %8d %8d %8d' % (pv, t[(pv, 'NO')], t[(pv, 'YES')], t[(pv, 'MAYBE')]))
    t = stats['sn-table']
    print('\nprogram sn answer against reference:')
    print('%-10s %11s %12s %8s' % ('program', 'loop found', 'terminating', 'unknown'))
    for pv in sorted({pv for pv, _ in t}, key=lambda w: ['YES', 'MAYBE'].index(w) if w in ('YES', 'MAYBE') else 2):
        print('%-10s %11d %12d %8d' % (pv, t[(pv, 'loop')], t[(pv, 'terminating')], t[(pv, 'unknown')]))
    print('\nverdicts of cr and sn on each system against its variant (changed: another'
          ' outcome; the last two columns: the systems whose change is a finding of that kind):')
    print('%-16s %11s %10s %11s %10s %12s %14s' % ('variant', 'cr compared', 'cr changed', 'sn compared',
                                                    'sn changed', 'strict kind', 'open kind'))
    for kind in ('flip-order', 'flip-declorder', 'flip-rename', 'flip-eta', 'flip-binder', 'flip-split'):
        v = stats['variants'][kind]
        print('%-16s %11d %10d %11d %10d %12d %14d' % (
            kind, v['cr compared'], v['cr changed'], v['sn compared'], v['sn changed'],
            sum(n for k, n in v.items() if k in KINDS and k not in expect_open),
            sum(n for k, n in v.items() if k in KINDS and k in expect_open)))
    print('\nfindings by kind:')
    for kind in KINDS:
        fs = stats['findings'].get(kind, [])
        mark = ' (expected open)' if kind in expect_open else ''
        print('  %-16s %5d%s' % (kind, len(fs), mark))
    for kind in KINDS:
        fs = stats['findings'].get(kind, [])
        if fs:
            fam = Counter(f.family for f in fs)
            best = min(fs, key=lambda f: (len(f.text), f.text))
            print('\n== smallest %s (families: %s)' % (
                kind, ', '.join('%s %d' % kv for kv in sorted(fam.items()))))
            print(best.show())
    if stats['refused']:
        print('\nrefused files: %d, e.g. (%s) %s\n%s' % ((len(stats['refused']),) + stats['refused'][0]))
    if stats['errors']:
        print('\ntester errors: %d' % len(stats['errors']))
    bad = [k for k in stats['findings'] if stats['findings'][k] and k not in expect_open]
    return 1 if bad or stats['errors'] else 0


def judge_fault(prog, kind, faulty, twin):
    """How the program took a faulty file, for cr and sn: refused, not valid
    form (cr), as written (the twin's outcome), or another (a finding)."""
    out = []
    for command in ('cr', 'sn'):
        r = prog.run(command, faulty.text())
        if r.status in ('crash', 'timeout'):
            out.append((command, r.status, ''))
            continue
        if r.status == 'refused':
            message = [x for x in r.err.split('\n') if x.startswith('Main: ')]
            out.append((command, 'refused' if message else 'another',
                        message[0] if message else 'status 1 without a message'))
            continue
        if command == 'cr' and r.verdict == 'MAYBE' and 'not valid form' in r.out:
            out.append((command, 'not-valid-form', ''))
            continue
        if twin is not None:
            t = prog.run(command, twin.text())
            warned = kind != 'renamed-symbol' or 'read as a constant' in r.err
            if t.outcome == r.outcome and warned:
                out.append((command, 'as-written', r.verdict))
                continue
            out.append((command, 'another', '%s here, %s on the file as written' % (r.outcome, t.outcome)))
            continue
        out.append((command, 'another', '%s on a file that states no system' % r.verdict))
    return out


def run_faulty(program, seed, stop, out_dir=None):
    rng = random.Random(seed)
    families = list(FAMILIES)
    table = defaultdict(Counter)
    findings = []
    n = 0
    start = time.time()
    while not stop(n, time.time() - start):
        sysm = generate(rng, families[n % len(families)])
        kind = FAULTS[n % len(FAULTS)]
        n += 1
        made = make_fault(sysm, kind, rng)
        if made is None:
            table[kind]['no place'] += 1
            continue
        faulty, twin = made
        table[kind]['files'] += 1
        for command, how, why in judge_fault(program, kind, faulty, twin):
            table[kind]['%s %s' % (command, how)] += 1
            if how == 'another':
                findings.append((kind, command, why, faulty.text()))
                if out_dir:
                    with open(os.path.join(out_dir, '%s-%03d.trs' % (kind, len(findings))), 'w') as h:
                        h.write(faulty.text())
                        h.write('(COMMENT %s, %s: %s)\n' % (kind, command, why.replace('(', '[').replace(')', ']')))
    elapsed = time.time() - start
    print('==== %d systems in %.0f s, %d program runs' % (n, elapsed, program.runs))
    cols = ['files', 'cr refused', 'cr not-valid-form', 'cr as-written', 'cr another',
            'sn refused', 'sn as-written', 'sn another', 'timeout']
    print('%-18s' % 'fault' + ''.join('%19s' % c for c in cols))
    for kind in FAULTS:
        t = table[kind]
        t['timeout'] = t['cr timeout'] + t['sn timeout'] + t['cr crash'] + t['sn crash']
        print('%-18s' % kind + ''.join('%19d' % t[c] for c in cols))
    for kind, command, why, text in findings[:5]:
        print('\n== %s (%s): %s\n%s' % (kind, command, why, text))
    return 1 if findings else 0


def parse_duration(s):
    m = re.fullmatch(r'(\d+(?:\.\d+)?)([smh])', s)
    if not m:
        return None
    return float(m.group(1)) * {'s': 1, 'm': 60, 'h': 3600}[m.group(2)]


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    sub = ap.add_subparsers(dest='mode', required=True)
    q = sub.add_parser('quick', help='fixed seed, a time budget (CI)')
    q.add_argument('program')
    q.add_argument('--seed', type=int, default=13)
    q.add_argument('--seconds', type=float, default=60)
    q.add_argument('--expect-open', default='')
    lg = sub.add_parser('long', help='seed and count or duration')
    lg.add_argument('program')
    lg.add_argument('seed', type=int)
    lg.add_argument('amount', help='number of systems, or a duration such as 30m')
    lg.add_argument('--out', help='directory for every finding file')
    lg.add_argument('--expect-open', default='')
    lg.add_argument('--verbose', action='store_true', help='print every finding as found')
    c = sub.add_parser('check', help='all checks on given rule files')
    c.add_argument('program')
    c.add_argument('files', nargs='+')
    fa = sub.add_parser('faulty', help='systems with one slip each')
    fa.add_argument('program')
    fa.add_argument('seed', type=int)
    fa.add_argument('amount', help='number of systems, or a duration such as 30m')
    fa.add_argument('--out', help='directory for every finding file')
    e = sub.add_parser('emit', help='write generated systems, run nothing')
    e.add_argument('dir')
    e.add_argument('n', type=int)
    e.add_argument('seed', type=int)
    a = ap.parse_args(argv)

    if a.mode == 'emit':
        os.makedirs(a.dir, exist_ok=True)
        rng = random.Random(a.seed)
        fams = list(FAMILIES)
        for i in range(a.n):
            s = generate(rng, fams[i % len(fams)])
            with open(os.path.join(a.dir, '%s-%05d.trs' % (s.family, i)), 'w') as h:
                h.write(s.text())
        return 0

    expect = set(k for k in getattr(a, 'expect_open', '').split(',') if k)
    unknown = expect - set(KINDS)
    if unknown:
        ap.error('unknown finding kinds: ' + ', '.join(sorted(unknown)))
    with tempfile.TemporaryDirectory(prefix='difftest') as work:
        prog = Program(os.path.abspath(a.program), work)
        if a.mode == 'check':
            checker = Checker(prog)
            bad = 0
            for f in a.files:
                with open(f) as h:
                    sysm = read_file(h.read())
                sysm.family = os.path.basename(f)
                fs = checker.check(sysm)
                for x in fs:
                    print(x.show())
                print('%s: %s, %d findings' % (f, checker.verdict(sysm).verdict, len(fs)))
                bad += len(fs)
            return 1 if bad else 0
        if a.mode == 'faulty':
            d = parse_duration(a.amount)
            stop = (lambda n, t: t >= d) if d is not None else (lambda n, t: n >= int(a.amount))
            if a.out:
                os.makedirs(a.out, exist_ok=True)
            return run_faulty(prog, a.seed, stop, a.out)
        if a.mode == 'quick':
            stats = run_loop(prog, a.seed, lambda n, t: t >= a.seconds)
        else:
            d = parse_duration(a.amount)
            if d is not None:
                stop = (lambda n, t: t >= d)
            else:
                count = int(a.amount)
                stop = (lambda n, t: n >= count)
            if a.out:
                os.makedirs(a.out, exist_ok=True)
            stats = run_loop(prog, a.seed, stop, a.out, quiet=not a.verbose)
        return report(stats, expect)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
