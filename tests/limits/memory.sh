#!/bin/bash
# Under a memory limit (ulimit -v) the program ends with "Main: out of memory"
# and status 1, wherever memory runs out: never an abort; a small file is
# answered under a small limit.
# Usage: memory.sh MAIN
set -u
main=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# 150000 rules, 14 MB: about 500 MB once read. Equal subterms are kept
# once, so each rule has a constant of its own deep inside.
{
  printf '(FUN\n  f : o, o -> o\n  g : o, o -> o\n  a : o\n  b : o\n'
  awk 'BEGIN { for (i = 1; i < 150000; ++i) print "  c" i " : o" }'
  printf ')\n(VAR\n  X : o\n)\n(RULES\n'
  awk 'BEGIN { for (i = 1; i < 150000; ++i) print "  f(c" i ", g(X, f(a, g(c" i ", b)))) -> f(b, g(X, g(c" i ", f(c" i ", a)))),"; print "  a -> b\n)" }'
} >big.trs
# A bare meta-variable left side that matches everywhere, for the rule
# checks that normalise with every rule.
cat >bare.trs <<'TRS'
(FUN
  q : o, o, o -> o
  fold : o, o -> o
  g : o -> o
  a : o
)
(VAR
  M : o
  N : o
)
(RULES
  M -> q(M, fold(M, M), M),
  fold(M, N) -> fold(q(N, M, N), q(M, N, M)),
  q(M, N, M) -> g(fold(M, N))
)
TRS

status=0
fail() {
  echo "FAIL: $*"
  head -c 300 err
  status=1
}
# Limits that run out while reading, checking and freeing.
for limit in 131072 262144; do
  for command in "print --format afsm" "cr --drim"; do
    (ulimit -v "$limit" && exec "$main" $command big.trs) >out 2>err
    got=$?
    if [ "$got" -ne 1 ] || [ "$(cat err)" != "Main: out of memory" ]; then
      fail "$command big.trs with ulimit -v $limit: status $got"
    fi
  done
done
for command in "cr --drim"; do
  (ulimit -v 1048576 && exec "$main" $command bare.trs) >out 2>err
  got=$?
  if [ "$got" -gt 1 ] || { [ "$got" -eq 1 ] && ! grep -q '^Main: ' err; }; then
    fail "$command bare.trs with ulimit -v 1048576: status $got"
  fi
done
# A small file under a small limit: the analysis stack leaves room for the rest.
printf '(FUN\n  f : o -> o\n  a : o\n  b : o\n)\n(RULES\n  f(a) -> b\n)\n' >small.trs
"$main" cr small.trs --drim >want 2>&1
(ulimit -v 65536 && exec "$main" cr small.trs --drim) >out 2>err
if ! cmp -s want out || [ -s err ]; then
  fail "cr small.trs with ulimit -v 65536"
fi
[ "$status" -eq 0 ] && echo "every run out of memory ended with Main: out of memory"
exit "$status"
