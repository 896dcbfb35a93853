#!/bin/bash
# The shipped stylesheet over the competition's higher-order problems: every
# XML problem prints as a rule file that reads as its rule-file version does,
# and sn --drim gives the XML problem, the printed file and the rule-file
# version one verdict (or one error).
# Usage: run.sh MAIN STYLESHEET PROBLEMS, where PROBLEMS holds tpdb-ho-xml/
# and tpdb-ho/ (NAME.xml beside NAME.trs). Without them the test is skipped.
set -u
main=$(realpath "$1")
sheet=$(realpath "$2")
xmls=$3/tpdb-ho-xml
trss=$3/tpdb-ho
if [[ ! -d $xmls || ! -d $trss ]]; then
  echo "skipped: no problem folders under $3"
  exit 77
fi
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
cp "$sheet" "$work/xtc2tpdb-hor.xsl"
cd "$work" || exit 2

# messages FILE: the standard error in err without the lines that point into FILE.
messages() { awk -v p="$1:" 'index($0, p) != 1' err; }
# verdict FILE: the last line of sn --drim, or the error that ended the run.
verdict() {
  if "$main" sn "$1" --drim >out 2>err; then tail -n 1 out; else echo "error: $(messages "$1" | tail -n 1)"; fi
}
# reading FILE: how the reader and translation take a rule file (status, errors).
reading() {
  "$main" print "$1" --format afsm >/dev/null 2>err
  echo "$? $(messages "$1")"
}

failed=0
count=0
for xml in "$xmls"/*.xml; do
  name=$(basename "$xml" .xml)
  trs=$trss/$name.trs
  count=$((count + 1))
  problem=()
  if [[ ! -f $trs ]]; then
    problem+=("no rule-file version $trs")
  elif ! "$main" print "$xml" --format trs >printed.trs 2>err; then
    problem+=("print failed: $(cat err)")
  else
    [[ $(reading printed.trs) == "$(reading "$trs")" ]] ||
      problem+=("read as '$(reading printed.trs)', the rule file as '$(reading "$trs")'")
    from_xml=$(verdict "$xml")
    from_trs=$(verdict "$trs")
    from_printed=$(verdict printed.trs)
    [[ $from_xml == "$from_trs" && $from_printed == "$from_trs" ]] ||
      problem+=("verdicts: XML '$from_xml', rule file '$from_trs', printed '$from_printed'")
  fi
  if ((${#problem[@]})); then
    failed=$((failed + 1))
    printf 'FAIL %s:' "$name"
    printf ' %s;' "${problem[@]}"
    echo
  else
    printf '%-40s %s\n' "$name" "$from_xml"
  fi
done
echo "$count problems, $failed failed"
((count > 0 && failed == 0))
