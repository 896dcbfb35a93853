#!/bin/bash
# Outside provers and XML conversions through the real program, with
# stand-in wrappers, stylesheet and converter. Prints a transcript that is
# compared with expected.txt (ACCEPT=1 rewrites it).
set -u
prog="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/../.." && pwd -P)"  # written <top> in the transcript
work="$(mktemp -d)"; trap 'rm -rf "$work" "$work.o" "$work.e"' EXIT
if [ -z "${TRANSCRIPT:-}" ]; then
  TRANSCRIPT=1 "$0" "$@" > "$work.out" 2>&1
  if [ "${ACCEPT:-}" = 1 ]; then cp "$work.out" "$here/expected.txt"; fi
  diff -u "$here/expected.txt" "$work.out"; rc=$?
  rm -f "$work.out"; exit $rc
fi
cp "$here"/*.trs "$here"/*.xml "$here"/*.xsl "$work"
export PATH="$here/bin:$PATH" TMPDIR="$work/tmp"
mkdir -p "$work/tmp"
cd "$work"

run() {  # run ARGS...: the command line, stdout, stderr and status
  echo "\$ Main $*"
  "$prog" "$@" >"$work.o" 2>"$work.e"
  local rc=$?
  cat "$work.o"; TOP=$top WORK=$work perl -pe 's/\Q$ENV{TOP}\E/<top>/g; s/\Q$ENV{WORK}\E/<work>/g; s/^/stderr: /' "$work.e"; echo "status: $rc"
}

mkdir -p 'odd dir'; cp nat.trs "odd dir/it's \$x*;.trs"
run cr nat.trs --acph
run cr nat.trs --csiho --timeout 5
run cr "odd dir/it's \$x*;.trs" --acph --timeout 7
run cr nat.trs --acph --outdir out
echo "out/nat.acph:"; cat out/nat.acph
run cr nat.trs --acph --outdir nat.trs/x
PATH="/usr/bin:/bin" run cr nat.trs --acph --csiho
PATH="/usr/bin:/bin" run sn nat.trs --wanda x
mkdir broken; printf '#!/nonexistent/interpreter\n' > broken/mycsiho; chmod +x broken/mycsiho
PATH="$work/broken:/usr/bin:/bin" run cr nat.trs --csiho
run sn nat.trs --wanda '-t 10' --wanda 'a,b c'
run sn nat.trs --wanda x --outdir out2
echo "out2:"; ls out2
echo "a user file named like the working file stays:"
echo keep > nat.afsm; cp plus.xml plus.copy
run sn nat.trs --wanda -q
run sn plus.xml --wanda -q
cat nat.afsm; cmp plus.xml plus.copy && echo "plus.xml unchanged"
echo "temporary directories left: $(ls tmp | wc -l)"
run print plus.xml --format trs
run print plus.xml --format xml
run print nat.trs --format xml
run print nat.trs --format xml --outdir out3
echo "out3:"; ls out3; cat out3/nat.xml; echo
mv xtc2tpdb-hor.xsl away.xsl
run print plus.xml --format trs
mv away.xsl xtc2tpdb-hor.xsl
cat > badsheet.xsl <<'XSL'
<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="/">(VAR&#10;&#10;F : o&#10;)&#10;(COMMENT&#10;</xsl:template>
</xsl:stylesheet>
XSL
cp badsheet.xsl xtc2tpdb-hor.xsl
run print plus.xml --format trs
PATH="/usr/bin:/bin" run print nat.trs --format xml
cp "$here/xtc2tpdb-hor.xsl" .
run print add.xml --format trs
run sn add.xml --drim
run sn add.xml --drim --outdir out4
echo "out4:"; ls out4; tail -c 20 out4/add.sn; echo
