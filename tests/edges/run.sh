#!/bin/bash
# The program's edges in hostile but ordinary environments, through the real
# program and stand-in provers (bin/): standard output that fails, inputs
# from pipes, answers beside the inputs, a full file system (a small tmpfs
# when running as root), provers that hang, die, read standard input or
# share a folder. One line per check; the test fails when a line says FAIL.
set -u
prog="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
mnt="$work/full"
cleanup() { mountpoint -q "$mnt" 2>/dev/null && umount "$mnt"; rm -rf "$work"; }
trap cleanup EXIT
trap 'exit 2' INT TERM
limit=$(command -v timeout)
export PATH="$here/bin:$PATH" TMPDIR="$work/tmp"
mkdir -p "$work/tmp"
cd "$work"
cp "$here/../golden/xml/map.xml" "$here/../../share/xtc2tpdb-hor.xsl" .

fails=0
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then
    echo "ok   $1"
  else
    echo "FAIL $1"
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | sed 's/^/     /'
    fails=$((fails + 1))
  fi
}
# main ARGS...: runs the program (a hang fails after 60 s); $out, $err and
# $rc hold what it did.
main() {
  "$limit" 60 "$prog" "$@" > "$work/o" 2> "$work/e"
  rc=$?
  out=$(cat "$work/o"); err=$(cat "$work/e")
}
leftovers() { find "$@" -name '.drim-*' | wc -l; }

cat > no.trs <<'TRS'
(FUN
  f : o -> o
  a : o
  b : o
  c : o
)
(RULES
  f(a) -> b,
  a -> c
)
TRS
main cr no.trs --drim
ref=$out
check "a NO system from its file" "NO" "$(head -n 1 <<< "$ref")"

# Standard output that cannot be written: status 1 and the reason.
"$prog" cr no.trs --drim > /dev/full 2> e; rc=$?
check "cr > /dev/full" "1 Main: <stdout>: commitBuffer: resource exhausted (No space left on device)" "$rc $(cat e)"
"$prog" print no.trs --format afsm >&- 2> e; rc=$?
check "print >&-" "1 Main: <stdout>: commitBuffer: invalid argument (Bad file descriptor)" "$rc $(cat e)"
"$prog" cr no.trs --acph > /dev/full 2> e; rc=$?
check "a prover's answer > /dev/full" "1 Main: <stdout>: commitBuffer: resource exhausted (No space left on device)" "$rc $(cat e)"
"$prog" cr no.trs --drim --outdir closed >&- 2> e; rc=$?
check "nothing to print, stdout closed: the answer file whole" "0 $ref" "$rc $(cat closed/no.cr)"

# Each input read once: pipes, /dev/stdin, process substitution, a FIFO.
main cr /dev/stdin --drim < <(cat no.trs)
check "cr /dev/stdin from a pipe" "0 $ref" "$rc $out"
main cr - --drim < <(cat no.trs)
check "cr - from a pipe" "0 $ref" "$rc $out"
main sn - --drim < <(cat no.trs)
check "sn - of a rule file from a pipe: read as a rule file" "0 YES" "$rc $(tail -n 1 <<< "$out")"
main cr <(cat no.trs) --drim
check "cr <(...)" "0 $ref" "$rc $out"
mkfifo fifo; (cat no.trs > fifo &)
main cr fifo --drim
check "cr FIFO" "0 $ref" "$rc $out"
cat no.trs | "$prog" cr /dev/stdin --drim --outdir piped > /dev/null 2>&1
check "the copy of a pipe is its text" "$(cat no.trs)" "$(cat piped/stdin)"
check "the answer of a pipe" "$ref" "$(cat piped/stdin.cr)"
main sn map.xml --drim; xmlref=$out
check "an XML problem from its file" "0 YES" "$rc $(tail -n 1 <<< "$xmlref")"
cat map.xml | "$prog" sn /dev/stdin --drim > o 2> e
check "sn of an XML problem from a pipe" "$xmlref" "$(cat o; cat e)"
cat no.trs | "$prog" cr /dev/stdin --acph > o 2> e
check "a prover gets a copy of a pipe" "$(cat no.trs)" "$(tail -n +3 o; cat e)"
check "under the input's file name" "  [stdin]" "$(sed -n 2p o | sed 's,\[.*/,[,')"
truncate -s 300M huge.trs
main cr huge.trs --drim
check "an input over the bound" "1 Main: huge.trs: hGetContents: resource exhausted (longer than 256 MB, the most one input may hold)" "$rc $err"
rm huge.trs

# An input is never overwritten, also through links; a copy onto itself stays.
mkdir linked; ln -s ../no.trs linked/no.trs
main cr no.trs --drim --outdir linked
check "a copy onto the input itself (a link to it)" "0 yes $ref" "$rc $([ -L linked/no.trs ] && echo yes) $(cat linked/no.cr)"
mkdir lk; ln -s ../no.trs lk/no.cr
main cr no.trs --drim --outdir lk
check "an answer onto a link to the input" \
  "1 Main: lk/no.cr: would replace the input file no.trs; nothing is written for no.trs|no.cr" \
  "$rc $err|$(ls lk)"
mkdir hl; ln no.trs hl/no.cr
main cr no.trs --drim --outdir hl
check "an answer onto a hard link of the input" "1 no.cr" "$rc $(ls hl)"
check "the input is unchanged" "$(head -n 1 <<< "$ref")" "$("$prog" cr no.trs --drim | head -n 1)"

# A full file system: the failed copy or answer is an error, the earlier copy stays.
if [ "$(id -u)" = 0 ] && mkdir -p "$mnt" && mount -t tmpfs -o size=64k tmpfs "$mnt" 2>/dev/null; then
  { echo "(FUN"; for i in $(seq 3000); do echo "  f$i : o"; done; echo ")"; } > big.trs
  echo old > "$mnt/big.trs"
  dd if=/dev/zero of="$mnt/filler" bs=1k count=1000 2>/dev/null
  main cr big.trs --outdir "$mnt"
  check "a copy that does not fit" "1 Main: $mnt/big.trs: hPutStr: resource exhausted (No space left on device)" \
    "$rc $(grep -v 'no prover was chosen' <<< "$err")"
  check "the earlier copy stays, no temporary file" "old 0" "$(cat "$mnt/big.trs") $(leftovers "$mnt")"
  "$prog" cr no.trs --drim > "$mnt/answer" 2> e; rc=$?
  check "standard output on a full file system" "1 Main: <stdout>: commitBuffer: resource exhausted (No space left on device)" "$rc $(cat e)"
  umount "$mnt"
else
  echo "skip a full file system (needs root and tmpfs)"
fi

# Outside provers' answers: renamed into place, never through a link.
mkdir pa; echo victim > victim.txt; ln -s ../victim.txt pa/no.acph
main cr no.trs --acph --outdir pa
check "an answer replaces a link, not its file" "0 victim myacph called with:" \
  "$rc $(cat victim.txt) $([ -L pa/no.acph ] || head -n 1 pa/no.acph)"
echo old > pa/no.acph
start=$SECONDS
STANDIN=hang main cr no.trs --acph --outdir pa --timeout 1
check "a hanging prover keeps the earlier answer" "0 old" "$rc $(cat pa/no.acph)"
check "and says that it timed out" "Main: myacph timed out after 1 second" "$err"
check "and is stopped by the time-out" "yes" "$([ $((SECONDS - start)) -lt 15 ] && echo yes)"
STANDIN=killed main cr no.trs --acph --outdir pa
check "a killed prover keeps the earlier answer" "0 old" "$rc $(cat pa/no.acph)"
PATH=/usr/bin:/bin main cr no.trs --csiho --outdir pa
check "a missing prover ends the run and writes no answer" "1 no" "$rc $([ -e pa/no.csiho ] && echo yes || echo no)"
mkdir pc
STANDIN=slow RUN=A "$prog" cr no.trs --acph --outdir pc 2>&1 &
STANDIN=slow RUN=BBBBBB "$prog" cr no.trs --acph --outdir pc 2>&1 &
wait
answer=$(cat pc/no.acph)
check "two runs into one folder: one whole answer" "yes" \
  "$(for r in A BBBBBB; do [ "$answer" == "$(for i in 1 2 3 4 5; do echo "run $r line $i"; done)" ] && echo yes; done)"
check "no temporary files left" "0" "$(leftovers pa pc)"

# Outside programs: no caller's input, time-out and names not read as options.
printf 'a\nb\nc\n' | while read -r line; do STANDIN=stdin "$prog" cr no.trs --acph > /dev/null; echo "$line"; done > seen
check "a prover that reads standard input takes nothing of the caller's" "a b c" "$(echo $(cat seen))"
cp no.trs ./-x.trs
PATH="$here/fake-timeout:$PATH" main cr --acph --timeout 2.5 -- -x.trs
check "timeout gets -- and the file ./-x.trs" "<--><2.5><myacph><./-x.trs>|  [./-x.trs]" "$err|$(sed -n 2p <<< "$out")"
main sn no.trs --wanda "-o a/b" --outdir pw
check "a WANDA parameter with /: a safe answer name" "0 no.trs no.wanda-o_a_b" "$rc $(echo $(ls pw))"
check "its answer" "  [-o]|  [a/b]" "$(sed -n 3p pw/no.wanda-o_a_b)|$(sed -n 4p pw/no.wanda-o_a_b)"

# A stopped run: the answer beside a copy is about that copy or absent, no
# temporary file is left, the prover ends with the program, and the status
# is the signal's. The prover that sleeps has begun its answer, so the run is
# stopped while an answer is written.
cat > yes.trs <<'TRS'
(FUN
  f : o -> o
  a : o
  b : o
)
(RULES
  f(a) -> b
)
TRS
# stopped SIGNAL ARGS...: runs the program (signals at their defaults, as in
# a terminal) with a prover that sleeps, and sends SIGNAL once the prover
# runs; $rc is the status, $prover whether the prover still runs afterwards.
stopped() {
  local sig=$1 p i state
  shift
  rm -f pid
  STANDIN=asleep PROVER_PID="$work/pid" env --default-signal=INT,TERM,HUP "$prog" "$@" > o 2> e &
  p=$!
  for i in $(seq 400); do [ -s pid ] && break; sleep 0.05; done
  kill -"$sig" "$p"
  { wait "$p"; } 2> /dev/null
  rc=$?
  state=$( [ -s pid ] && awk '{ print $3 }' "/proc/$(cat pid)/stat" 2> /dev/null)
  prover=$( [ -n "$state" ] && [ "$state" != Z ] && echo running || echo ended)
}
for sig in INT:130 TERM:143 HUP:129; do
  rm -rf st; cp yes.trs p.trs
  "$prog" cr p.trs --drim --outdir st
  cp no.trs p.trs
  stopped "${sig%:*}" cr p.trs --acph --drim --outdir st
  check "SIG${sig%:*} while a prover writes: status, the new copy alone, prover ended" \
    "${sig#*:} p.trs|$(cat no.trs)|ended" "$rc $(echo $(ls -A st))|$(cat st/p.trs)|$prover"
done
rm -rf sw
stopped TERM sn no.trs --wanda=x --outdir sw
check "SIGTERM during a WANDA run: no working folder left" "143 no.trs|ended|" "$rc $(echo $(ls -A sw))|$prover|$(ls -A tmp)"

# Permissions: a copy has its input's, a replaced answer keeps its own, a new
# answer follows the umask.
rm -rf pm; cp no.trs private.trs; chmod 600 private.trs
(umask 022; "$prog" cr private.trs --drim --outdir pm)
modes=$(stat -c %a pm/private.trs pm/private.cr)
chmod 640 pm/private.cr
(umask 022; "$prog" cr private.trs --drim --outdir pm)
check "modes of a private input's copy, a new and a replaced answer" "600 644 640" "$(echo $modes $(stat -c %a pm/private.cr))"

# A file-size limit fails the write with its error, and leaves no part.
{ echo "(COMMENT"; head -c 3000000 /dev/zero | tr '\0' 'x'; echo ")"; } > large.trs
(ulimit -f 2048; exec "$limit" 60 "$prog" cr large.trs --drim --outdir uf) > o 2> e; rc=$?
check "a copy over ulimit -f" "1 Main: uf/large.trs: hPutStr: resource exhausted (File too large)|0" \
  "$rc $(cat e)|$(leftovers uf)"

echo "$fails failed"
[ "$fails" = 0 ]
