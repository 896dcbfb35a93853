#!/bin/bash
# Deep rule files through cr, sn and print on the smallest stacks a shell
# gives (ulimit -s 1024 and 256): no crash, and the same output and status as
# with the default stack.
# Usage: small-stack.sh MAIN
set -u
main=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# nest N OPEN LEAF CLOSE: OPEN repeated N times around LEAF, then CLOSE N times.
nest() {
  local n=$1 open=$2 leaf=$3 close=$4 out=
  out=$(printf "%${n}s" "" | sed "s/ /$open/g")$leaf$(printf "%${n}s" "" | sed "s/ /$close/g")
  printf '%s' "$out"
}

# As deep as the reader takes: arguments, parentheses, binders and types.
printf '(FUN\n  f : o -> o\n  a : o\n)\n(RULES\n  f(a) -> %s\n)\n' "$(nest 998 'f(' a ')')" >args.trs
printf '(FUN\n  a : o\n)\n(RULES\n  a -> %s\n)\n' "$(nest 998 '(' a ')')" >parens.trs
printf '(FUN\n  l : (o -> o) -> o\n  a : o\n)\n(VAR\n  F : o -> o\n)\n(RULES\n  l(F) -> l(\\y. %s)\n)\n' \
  "$(nest 997 'l(\\x. ' 'a' ')')" >binders.trs
printf '(FUN\n  c : %s\n  a : o\n)\n(RULES\n  a -> a\n)\n' "$(nest 498 '(o -> ' o ')')" >types.trs
# Rewriting grows a term a hundred levels a step.
printf '(FUN\n  f : o -> o\n  s : o -> o\n  a : o\n)\n(VAR\n  X : o\n)\n(RULES\n  f(X) -> %s,\n  f(a) -> a\n)\n' \
  "$(nest 100 's(' 'f(X)' ')')" >growing.trs

status=0
for file in args parens binders types growing; do
  for command in "cr --drim" "sn --drim" "print --format afsm"; do
    (ulimit -s 8192 && exec "$main" $command "$file.trs") >want.out 2>want.err
    want=$?
    for stack in 1024 256; do
      (ulimit -s "$stack" && exec "$main" $command "$file.trs") >got.out 2>got.err
      got=$?
      if [ "$got" -ne "$want" ] || ! cmp -s want.out got.out || ! cmp -s want.err got.err; then
        echo "FAIL: $command $file.trs with ulimit -s $stack: status $got (want $want)"
        head -c 300 got.err
        status=1
      fi
    done
    if [ "$want" -gt 1 ]; then
      echo "FAIL: $command $file.trs: status $want"
      status=1
    fi
  done
done
[ "$status" -eq 0 ] && echo "all deep files answered alike on small stacks"
exit "$status"
