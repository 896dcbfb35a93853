#!/usr/bin/env python3
"""Whole-pipeline fuzzer: random typed rule files, faulty files and mutants
of real problems through `cr --drim`, `sn --drim` and `print --format afsm`.

Every run has a time limit and a memory limit. A run is fine when it ends
with status 0, or with status 1 and a "Main: " message; anything else is kept
in the findings folder with its command line:
  crash   a signal or another status (SIGSEGV, SIGABRT, ...)
  report  a sanitizer report on standard error
  odd     status 1 without a "Main: " message
  hang    the time limit passed (slow analyses count here too: look at them)
See README.md for how to run it.
"""

import argparse
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'differential'))
from generate import generate  # noqa: E402

STYLESHEET = os.path.join(HERE, '..', '..', 'share', 'xtc2tpdb-hor.xsl')
COMMANDS = [['cr', '--drim'], ['sn', '--drim'], ['print', '--format', 'afsm']]
TOKENS = ['(', ')', ',', '->', ':', '\\', '.', '(FUN', '(VAR', '(RULES', ')', 'x', 'X', 'f', 'o',
          '\\x.', '(o -> o)', '-> o', 'F(x)', '  ', '\n', '"', '%', '\t', '\x00', '\xff', 'λ',
          'a', 'b', '(o -> o -> o)', '(COMMENT', '(THEORY', '(STRATEGY', ';', '*', '0', '999999999999']
XML_TOKENS = ['<', '>', '</', '/>', '<application>', '</application>', '<lambda>', '<var>x</var>',
              '<funapp>', '</funapp>', '<name>f</name>', '<arg>', '</arg>', '&amp;', '&', '<!--',
              '<type>', '<arrow>', '</arrow>', '<basic>o</basic>', '\x00', ']]>', '<![CDATA[']


# ------------------------------------------------------------------ inputs

def nest(n, open_, leaf, close):
    return open_ * n + leaf + close * n


def generated(rng):
    """A random typed system; sometimes several glued, or one grown deep or wide."""
    text = generate(rng).text()
    r = rng.random()
    if r < 0.15:
        # A deep right side for the first rule (within or past the reader's bound).
        return text, deep_system(rng, rng.choice([50, 500, 998, 999, 1001, 3000]))
    if r < 0.25:
        return text, wide_system(rng)
    return text, None


def deep_system(rng, depth):
    kind = rng.choice(['args', 'parens', 'binders', 'types', 'grow', 'meta'])
    if kind == 'args':
        return '(FUN\n  f : o -> o\n  a : o\n)\n(RULES\n  f(a) -> %s\n)\n' % nest(depth, 'f(', 'a', ')')
    if kind == 'parens':
        return '(FUN\n  a : o\n)\n(RULES\n  a -> %s\n)\n' % nest(depth, '(', 'a', ')')
    if kind == 'binders':
        return ('(FUN\n  l : (o -> o) -> o\n  a : o\n)\n(VAR\n  F : o -> o\n)\n(RULES\n  l(F) -> %s\n)\n'
                % nest(depth, 'l(\\x. ', 'F(x)', ')'))
    if kind == 'types':
        return '(FUN\n  c : %s\n  a : o\n)\n(RULES\n  a -> a\n)\n' % nest(depth // 2, '(o -> ', 'o', ')')
    if kind == 'meta':
        return ('(FUN\n  f : o -> o\n  a : o\n)\n(VAR\n  M : o -> o\n  X : o\n)\n(RULES\n'
                '  f(M(X)) -> %s\n)\n' % nest(depth, 'M(', 'X', ')'))
    return ('(FUN\n  f : o -> o\n  s : o -> o\n  a : o\n)\n(VAR\n  X : o\n)\n(RULES\n'
            '  f(X) -> %s,\n  f(a) -> a\n)\n' % nest(rng.choice([20, 100, 200]), 's(', 'f(X)', ')'))


def wide_system(rng):
    """Many arguments or many rules, some duplicating (bare meta-variable sides too)."""
    n = rng.choice([20, 200, 2000])
    if rng.random() < 0.5:
        args = ', '.join(['a'] * n)
        tys = ', '.join(['o'] * n)
        return ('(FUN\n  g : %s -> o\n  f : o -> o\n  a : o\n  b : o\n)\n(VAR\n  X : o\n)\n(RULES\n'
                '  f(X) -> g(%s),\n  a -> b,\n  g(%s) -> f(a)\n)\n' % (tys, args, args))
    rules = []
    for i in range(min(n, 300)):
        rules.append('  M -> q(M, fold(M, M), M)' if i % 7 == 0 else
                     '  fold(s%d(M), N) -> q(N, fold(M, N), s%d(M))' % (i, i))
    syms = ''.join('  s%d : o -> o\n' % i for i in range(min(n, 300)))
    return ('(FUN\n  q : o, o, o -> o\n  fold : o, o -> o\n%s)\n(VAR\n  M : o\n  N : o\n)\n(RULES\n%s\n)\n'
            % (syms, ',\n'.join(rules)))


def mutate(rng, text, tokens):
    """A few random edits: deletions, duplications, insertions, swaps, truncation."""
    s = text
    for _ in range(rng.randint(1, 6)):
        if not s:
            s = rng.choice(tokens)
            continue
        i = rng.randrange(len(s) + 1)
        j = min(len(s), i + rng.randint(1, 40))
        op = rng.random()
        if op < 0.25:
            s = s[:i] + s[j:]
        elif op < 0.45:
            s = s[:i] + s[i:j] * rng.randint(2, 5) + s[i:]
        elif op < 0.7:
            s = s[:i] + rng.choice(tokens) + s[i:]
        elif op < 0.8:
            k = rng.randrange(len(s) + 1)
            s = s[:i] + s[k:k + 20] + s[i:]
        elif op < 0.9:
            s = s[:i]
        else:
            # A token replaced by a similar one of the text.
            words = re.findall(r'[A-Za-z_][A-Za-z0-9_]*', s)
            if words:
                a, b = rng.choice(words), rng.choice(words)
                s = s.replace(a, b, 1)
    return s


def problem_files(folder):
    out = []
    if folder and os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            with open(path, encoding='utf-8', errors='replace') as f:
                out.append((name, f.read()))
    return out


def make_input(rng, trs_problems, xml_problems):
    """(kind, file text, suffix)."""
    r = rng.random()
    if r < 0.35:
        text, special = generated(rng)
        return ('generated', special or text, '.trs')
    if r < 0.55:
        text, special = generated(rng)
        return ('faulty', mutate(rng, special or text, TOKENS), '.trs')
    if r < 0.85 and trs_problems:
        _, text = rng.choice(trs_problems)
        return ('trs-mutant', mutate(rng, text, TOKENS) if rng.random() < 0.9 else text, '.trs')
    if xml_problems:
        _, text = rng.choice(xml_problems)
        return ('xml-mutant', mutate(rng, text, XML_TOKENS) if rng.random() < 0.9 else text, '.xml')
    text, _ = generated(rng)
    return ('generated', text, '.trs')


# ------------------------------------------------------------------ running

def limits(memory_mb):
    def apply():
        os.setsid()
        os.nice(10)
        if memory_mb:
            b = memory_mb << 20
            resource.setrlimit(resource.RLIMIT_AS, (b, b))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    return apply


def classify(rc, err):
    if 'ERROR: AddressSanitizer' in err or 'ERROR: LeakSanitizer' in err or 'runtime error:' in err:
        return 'report'
    if rc is None:
        return 'hang'
    if rc == 0:
        return 'ok'
    if rc == 1:
        # An outside program (xsltproc) may write lines of its own first.
        return 'ok' if re.search(r'^Main: ', err, re.M) else 'odd'
    return 'crash'


def run_one(main, args, workdir, timeout, memory_mb, env):
    p = subprocess.Popen([main] + args, cwd=workdir, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, preexec_fn=limits(memory_mb), env=env)
    try:
        _, err = p.communicate(timeout=timeout)
        rc = p.returncode
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        _, err = p.communicate()
        rc = None
    return rc, err.decode('utf-8', errors='replace')


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('main', help='the program to test (a Release or a sanitizer build of Main)')
    ap.add_argument('--minutes', type=float, default=30)
    ap.add_argument('--smoke', action='store_true', help='a 20-second run that fails on any finding')
    ap.add_argument('--seed', type=int, default=None)
    ap.add_argument('--jobs', type=int, default=2)
    ap.add_argument('--timeout', type=float, default=20, help='seconds per run')
    ap.add_argument('--memory', type=int, default=1024, help='MB of address space per run (0: none)')
    ap.add_argument('--problems', default=os.path.join(HERE, '..', '..', '..', 'shared', 'problems'),
                    help='folder with tpdb-ho/ and tpdb-ho-xml/')
    ap.add_argument('--findings', default='fuzz-findings', help='folder for the inputs of findings')
    a = ap.parse_args()

    seconds = 20 if a.smoke else a.minutes * 60
    seed = a.seed if a.seed is not None else int(time.time())
    trs_problems = problem_files(os.path.join(a.problems, 'tpdb-ho'))
    xml_problems = problem_files(os.path.join(a.problems, 'tpdb-ho-xml'))
    main_path = os.path.abspath(a.main)
    env = dict(os.environ)
    env.setdefault('ASAN_OPTIONS', 'detect_leaks=1:allocator_may_return_null=1:malloc_limit_mb=%d' % (a.memory or 4096))
    env.setdefault('UBSAN_OPTIONS', 'print_stacktrace=1')
    sanitized = b'__asan_init' in open(main_path, 'rb').read()
    memory_mb = 0 if sanitized else a.memory  # address sanitizer reserves terabytes of address space

    counts = {}
    by_kind = {}
    os.makedirs(a.findings, exist_ok=True)
    deadline = time.time() + seconds

    def worker(w):
        rng = random.Random(seed * 1000 + w)
        local = tempfile.mkdtemp(prefix='drim-fuzz-')
        shutil.copy(STYLESHEET, local)  # sn on an XML problem reads it from the working folder
        n = 0
        try:
            while time.time() < deadline:
                kind, text, suffix = make_input(rng, trs_problems, xml_problems)
                name = 'input' + suffix
                with open(os.path.join(local, name), 'w', encoding='utf-8', errors='surrogateescape') as f:
                    f.write(text)
                args = rng.choice(COMMANDS) + [name]
                rc, err = run_one(main_path, args, local, a.timeout, memory_mb, env)
                verdict = classify(rc, err)
                counts[verdict] = counts.get(verdict, 0) + 1
                by_kind[kind] = by_kind.get(kind, 0) + 1
                if verdict != 'ok':
                    n += 1
                    stem = os.path.join(a.findings, '%s-%d-%d-%d' % (verdict, seed, w, n))
                    with open(stem + suffix, 'w', encoding='utf-8', errors='surrogateescape') as f:
                        f.write(text)
                    with open(stem + '.txt', 'w') as f:
                        f.write('Main %s %s\nstatus %s\n%s' % (' '.join(args[:-1]), stem + suffix, rc, err[-4000:]))
                for leftover in os.listdir(local):
                    if leftover not in (name, os.path.basename(STYLESHEET)):
                        p = os.path.join(local, leftover)
                        shutil.rmtree(p, ignore_errors=True) if os.path.isdir(p) else os.remove(p)
        finally:
            shutil.rmtree(local, ignore_errors=True)

    with ThreadPoolExecutor(a.jobs) as ex:
        list(ex.map(worker, range(a.jobs)))

    total = sum(counts.values())
    bad = {k: v for k, v in counts.items() if k != 'ok'}
    print('seed %d, %d runs in %.0f s (%s): %s; inputs: %s' % (
        seed, total, seconds, 'sanitizer build' if sanitized else 'memory %d MB' % memory_mb,
        ', '.join('%s %d' % kv for kv in sorted(counts.items())),
        ', '.join('%s %d' % kv for kv in sorted(by_kind.items()))))
    if bad:
        print('findings in', os.path.abspath(a.findings))
    failing = {k: v for k, v in bad.items() if k != 'hang'}
    return 1 if failing else 0


if __name__ == '__main__':
    sys.exit(main())
