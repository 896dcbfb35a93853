#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed program
# (by its link drim) on a shipped rule file and on the shipped XML problem with
# the installed stylesheet linked into the working folder; each output must be
# that of the program in the build folder.
# Usage: run.sh CMAKE BUILD_DIR BUILT_MAIN SOURCE_DIR
set -euo pipefail
cmake=$1 build=$2 built=$3 src=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "FAIL: $*"; exit 1; }
[[ -x $prefix/bin/Main && ! -L $prefix/bin/Main ]] || fail "no program $prefix/bin/Main"
[[ -L $prefix/bin/drim && $(readlink "$prefix/bin/drim") == Main ]] || fail "bin/drim is not a link to Main"
cmp -s "$prefix/share/drim/xtc2tpdb-hor.xsl" "$src/share/xtc2tpdb-hor.xsl" || fail "stylesheet not installed"

# same CMD...: the installed and the built program print the same and end alike
same() {
  local got want rc_got=0 rc_want=0
  got=$("$prefix/bin/drim" "$@" 2>&1) || rc_got=$?
  want=$("$built" "$@" 2>&1) || rc_want=$?
  [[ $rc_got == 0 && $rc_want == 0 ]] || fail "$* ended with $rc_got (built: $rc_want)"
  [[ $got == "$want" ]] || fail "$* differs:"$'\n'"$got"
  echo "ok: drim $*"
}

mkdir "$work/rules" "$work/xml"
cp "$src/examples/map.trs" "$work/rules/"
(cd "$work/rules" && same cr map.trs --drim)

cp "$src/examples/map.xml" "$work/xml/"
ln -s "$prefix/share/drim/xtc2tpdb-hor.xsl" "$work/xml/"
(cd "$work/xml" && same sn map.xml --drim && same print map.xml --format trs)
[[ $(cd "$work/xml" && "$prefix/bin/drim" sn map.xml --drim | tail -n 1) == YES ]] || fail "sn map.xml is not YES"

# Without the stylesheet, the advice names the installed one.
rm "$work/xml/xtc2tpdb-hor.xsl"
err=$(cd "$work/xml" && "$prefix/bin/drim" sn map.xml --drim 2>&1 >/dev/null) && fail "sn without the stylesheet succeeded"
[[ $err == *"drim: xsltproc needs the stylesheet xtc2tpdb-hor.xsl in the working folder: copy or link the shipped one there (ln -s $prefix/share/drim/xtc2tpdb-hor.xsl .)"* ]] ||
  fail "advice without the installed path:"$'\n'"$err"
echo "ok: advice names $prefix/share/drim/xtc2tpdb-hor.xsl"
