#!/usr/bin/env python3
"""Runs the examples of the README and compares what they print.

Every fenced block marked `console` is a transcript: a line `$ COMMAND`
(continued by lines starting with `> `) is run by bash, and the lines up to
the next command or the block's end are what it must print, standard output
and standard error together. The commands run one after another in a scratch
folder laid out like the repository's top folder (examples/, share/ and the
program as build/driver/Main), each in the folder where the one before it
ended. `/path/to/drim` in a command stands for that folder, and the folder
(or the repository's own top folder) in the output is compared as
`/path/to/drim`.

Besides, the section "Set up and run" must give exactly two set-up commands:
the first builds the program and runs it (run here with the built program),
the second runs the test command that .ci/run runs; and each `--target` of
the build lines must be a program that the build defines.

Usage: check.py MAIN TOP
"""
import difflib
import os
import shutil
import subprocess
import sys
import tempfile

PLACEHOLDER = '/path/to/drim'


def transcripts(readme):
    """(line number, command, expected output) of every console block."""
    out, block, cmd = [], None, None
    for n, line in enumerate(readme.split('\n'), 1):
        if block is None:
            if line.strip() == '```console':
                block = True
            continue
        if line.strip() == '```':
            if cmd:
                out.append(tuple(cmd))
            block, cmd = None, None
        elif line.startswith('$ '):
            if cmd:
                out.append(tuple(cmd))
            cmd = [n, line[2:], []]
        elif line.startswith('> ') and cmd and not cmd[2]:
            cmd[1] += '\n' + line[2:]
        elif cmd:
            cmd[2].append(line)
        else:
            raise SystemExit('README line %d: output before any command' % n)
    if block is not None:
        raise SystemExit('README: a console block is not closed')
    return [(n, c, '\n'.join(e) + '\n' if e else '') for n, c, e in out]


def section(readme, title):
    """The indented command lines of the section with that heading."""
    lines, inside = [], False
    for line in readme.split('\n'):
        if line.startswith('## '):
            inside = line[3:] == title
        elif inside and line.startswith('    '):
            lines.append(line[4:].split('  #')[0].rstrip())
    return lines


def setup_problems(readme, top, main_prog):
    """What is wrong with the two set-up commands and the build lines."""
    problems = []
    setup = [l for l in section(readme, 'Set up and run') if l.startswith('bash setup.sh')]
    if len(setup) != 2:
        return ['"Set up and run" has %d set-up commands, not 2' % len(setup)]
    first, second = setup
    run_part = first.split(' && ', 1)[1] if ' && ' in first else ''
    if not first.startswith('bash setup.sh --program && ./build/driver/Main cr examples/'):
        problems.append('the first set-up command does not build the program and run cr: ' + first)
    else:
        work = tempfile.mkdtemp(prefix='readme-setup.')
        try:
            shutil.copytree(os.path.join(top, 'examples'), os.path.join(work, 'examples'))
            os.makedirs(os.path.join(work, 'build', 'driver'))
            os.symlink(main_prog, os.path.join(work, 'build', 'driver', 'Main'))
            r = subprocess.run(['bash', '-c', run_part], cwd=work, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            if r.returncode != 0 or r.stdout.decode().split('\n')[0] not in ('YES', 'NO', 'MAYBE'):
                problems.append('the first set-up command failed: ' + run_part)
        finally:
            shutil.rmtree(work)
    test_part = second.split(' && ', 1)[1] if second.startswith('bash setup.sh && ') else None
    with open(os.path.join(top, '.ci', 'run')) as f:
        ci = f.read().split('\n')
    if not test_part or not test_part.startswith('ctest --test-dir build'):
        problems.append('the second set-up command does not run ctest: ' + second)
    elif test_part not in ci or not any(l.startswith('bash setup.sh') for l in ci):
        problems.append('.ci/run does not run the README\'s test command: ' + test_part)
    targets = set()
    for d, _, files in os.walk(top):
        if 'CMakeLists.txt' in files and '/build' not in d[len(top):]:
            with open(os.path.join(d, 'CMakeLists.txt')) as f:
                targets.update(m.split()[0] for m in f.read().split('add_executable(')[1:])
    for line in section(readme, 'Building, testing and installing'):
        if line.startswith('cmake --build build --target '):
            target = line.split()[4]
            if target not in targets:
                problems.append('no target %s: %s' % (target, line))
    return problems


def main():
    main_prog, top = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    with open(os.path.join(top, 'README.md'), encoding='utf-8') as f:
        readme = f.read()
    cases = transcripts(readme)
    if not cases:
        raise SystemExit('README: no console block')
    work = tempfile.mkdtemp(prefix='readme.')
    try:
        for d in ('examples', 'share'):
            shutil.copytree(os.path.join(top, d), os.path.join(work, d))
        os.makedirs(os.path.join(work, 'build', 'driver'))
        os.symlink(main_prog, os.path.join(work, 'build', 'driver', 'Main'))
        pwd_file = os.path.join(tempfile.mkdtemp(prefix='readme-pwd.'), 'pwd')
        cwd, passed, failed = work, 0, 0
        for n, cmd, want in cases:
            script = cmd.replace(PLACEHOLDER, work) + '\n__rc=$?; pwd >"$README_PWD"; exit $__rc\n'
            env = dict(os.environ, README_PWD=pwd_file, LC_ALL='C')
            r = subprocess.run(['bash', '-c', script], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            got = r.stdout.decode('utf-8', 'replace').replace(work, PLACEHOLDER).replace(top, PLACEHOLDER)
            if os.path.exists(pwd_file):
                with open(pwd_file) as f:
                    cwd = f.read().rstrip('\n')
            if got == want:
                passed += 1
            else:
                failed += 1
                print('--- README line %d: $ %s' % (n, cmd))
                sys.stdout.writelines(difflib.unified_diff(
                    want.splitlines(True), got.splitlines(True), 'README', 'actual'))
                if not got.endswith('\n'):
                    print('\n(the output ends without a line break)')
        shutil.rmtree(os.path.dirname(pwd_file))
    finally:
        shutil.rmtree(work)
    problems = setup_problems(readme, top, main_prog)
    for p in problems:
        print('--- ' + p)
    failed += len(problems)
    passed += 0 if problems else 1
    print('README examples: %d passed, %d failed' % (passed, failed))
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
