#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed program
# drim on a shipped rule file and on the shipped XML problem; each output must
# be that of the program in the build folder. The installed stylesheet serves
# where the working folder has none; one in the working folder comes first.
# Usage: run.sh CMAKE BUILD_DIR BUILT_MAIN SOURCE_DIR
set -euo pipefail
cmake=$1 build=$2 built=$3 src=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "FAIL: $*"; exit 1; }
[[ -x $prefix/bin/drim && ! -L $prefix/bin/drim ]] || fail "no program $prefix/bin/drim"
[[ ! -e $prefix/bin/Main ]] || fail "a program $prefix/bin/Main besides drim"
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
(cd "$work/xml" && same sn map.xml --drim && same print map.xml --format trs)
[[ $(cd "$work/xml" && "$prefix/bin/drim" sn map.xml --drim | tail -n 1) == YES ]] || fail "sn map.xml is not YES"

# sheet VAR: a stylesheet whose text is one VAR section declaring VAR.
sheet() {
  printf '%s\n' '<?xml version="1.0"?>' \
    '<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">' \
    '<xsl:output method="text"/>' "<xsl:template match=\"/\">(VAR&#10;$1 : o&#10;)&#10;</xsl:template>" \
    '</xsl:stylesheet>'
}
sheet INSTALLED > "$prefix/share/drim/xtc2tpdb-hor.xsl"
got=$(cd "$work/xml" && "$prefix/bin/drim" print map.xml --format trs | sed -n 2p)
[[ $got == "  INSTALLED : o" ]] || fail "the installed stylesheet is not used: $got"
echo "ok: the installed stylesheet where the working folder has none"
sheet HERE > "$work/xml/xtc2tpdb-hor.xsl"
got=$(cd "$work/xml" && "$prefix/bin/drim" print map.xml --format trs | sed -n 2p)
[[ $got == "  HERE : o" ]] || fail "the working folder's stylesheet is not used: $got"
echo "ok: the working folder's stylesheet first"
