#!/usr/bin/env python3
"""Every library includes only itself and the libraries below it, and no two
headers include each other (directly or through others).

Usage: check.py SOURCE_DIR. The order is the README's table of folders."""
import os
import re
import sys

ORDER = [("model",), ("reader", "unify"), ("core",), ("termination",), ("render",), ("io",),
         ("driver",), ("api",)]
RANK = {name: i for i, names in enumerate(ORDER) for name in names}
INCLUDE = re.compile(r'^#include "([a-z]+)/([^"]+)"', re.M)


def main(top):
    faults = []
    headers = {}
    for lib in RANK:
        for root, dirs, files in os.walk(os.path.join(top, lib)):
            dirs[:] = [d for d in dirs if d not in ("tests", "bench", "fuzz")]
            for f in files:
                if not f.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(root, f)
                rel = os.path.relpath(path, top)
                text = open(path, encoding="utf-8").read()
                included = INCLUDE.findall(text)
                for other, rest in included:
                    if other in RANK and (RANK[other] > RANK[lib] or (RANK[other] == RANK[lib] and other != lib)):
                        faults.append(f"{rel} includes {other}/{rest}, a library above or beside it")
                if f.endswith(".h"):
                    headers[rel] = [f"{o}/{r}" for o, r in included if f"{o}/{r}".endswith(".h")]
    # A cycle among headers: depth-first search with colours.
    state = {}

    def visit(h, stack):
        state[h] = 1
        for n in headers.get(h, []):
            if state.get(n) == 1:
                faults.append("include cycle: " + " -> ".join(stack[stack.index(n):] + [n]))
            elif n in headers and not state.get(n):
                visit(n, stack + [n])
        state[h] = 2

    for h in sorted(headers):
        if not state.get(h):
            visit(h, [h])
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
