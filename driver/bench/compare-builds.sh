#!/usr/bin/env bash
# Old build against new build: byte-for-byte comparison of every answer.
#
# Usage: compare-builds.sh [--rev REV] [--new BUILD_DIR] [--timeout S] [--jobs N]
#                          [--count N] [--diff-count N] [--seed S] [--no-default] [DIR...]
#
# Builds REV (default: main) in Release, once per commit, under
# ${DRIM_COMPARE_CACHE:-/tmp/drim-compare}/SHA (the sources come from a
# temporary `git worktree`), and the working tree of this script into
# BUILD_DIR (default: build-compare at the top of the tree, Release). Then
# runs both programs on every .trs file of the corpus, with the commands
#   cr FILE --drim,  sn FILE --drim,  print FILE --format afsm
# and compares standard output, standard error and exit status with cmp.
#
# Corpus: tests/golden (all areas), examples/, the shared problems
# (${DRIM_PROBLEMS:-/work/shared/problems/tpdb-ho}, skipped when absent),
# N random systems and N/2 multi-step systems of gen_systems.py (default
# N = 300, seed 1; --count 0 skips them), N systems of the differential tester's families when it is present
# (tests/differential/difftest.py emit; default 300, same seed; --diff-count
# 0 skips them), and every DIR given (searched recursively). --no-default
# keeps only the DIRs.
#
# Each run has a time limit (default 30 s). A run that times out on both
# builds counts as equal; one that times out only on the old build cannot be
# compared and is listed; one that times out only on the new build is a
# difference. Exit status: 0 when every comparable run is identical, 1 when
# some run differs, 2 on a usage or build error.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(git -C "$here" rev-parse --show-toplevel) || exit 2
rev=main
newbuild=$top/build-compare
limit=30
jobs=2
count=300
diffcount=300
seed=1
defaults=1
dirs=()
while (($#)); do
  case $1 in
    --rev) rev=$2; shift 2 ;;
    --new) newbuild=$2; shift 2 ;;
    --timeout) limit=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --count) count=$2; shift 2 ;;
    --diff-count) diffcount=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --no-default) defaults=0; shift ;;
    -h|--help) sed -n '2,/^set -u/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) dirs+=("$(realpath "$1")"); shift ;;
  esac
done

sha=$(git -C "$top" rev-parse --verify "$rev^{commit}") || { echo "no revision $rev" >&2; exit 2; }
cache=${DRIM_COMPARE_CACHE:-/tmp/drim-compare}/$sha
oldmain=$cache/build/driver/Main
newmain=$newbuild/driver/Main

build() {  # src dir, build dir
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release >/dev/null &&
    cmake --build "$2" -j2 --target Main >/dev/null
}

if [[ ! -x $oldmain ]]; then
  echo "building $rev ($sha) ..."
  mkdir -p "$cache"
  src=$cache/src
  git -C "$top" worktree add --detach "$src" "$sha" >/dev/null 2>&1 || { echo "cannot check out $sha" >&2; exit 2; }
  build "$src" "$cache/build"
  ok=$?
  git -C "$top" worktree remove --force "$src"
  ((ok == 0)) || { rm -rf "$cache"; echo "build of $rev failed" >&2; exit 2; }
fi
echo "building the working tree into $newbuild ..."
build "$top" "$newbuild" || { echo "build of the working tree failed" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/compare.XXXXXX") || exit 2
trap 'rm -rf "$scratch"' EXIT

if ((defaults)); then
  dirs=("$top/tests/golden" "$top/examples" "${dirs[@]}")
  problems=${DRIM_PROBLEMS:-/work/shared/problems/tpdb-ho}
  if [[ -d $problems ]]; then dirs+=("$problems"); else echo "no shared problems at $problems: skipped"; fi
  if ((count > 0)); then
    python3 "$here/gen_systems.py" random "$scratch/generated" --count "$count" --seed "$seed" || exit 2
    python3 "$here/gen_systems.py" multistep "$scratch/generated" --count $((count / 2)) --seed "$seed" || exit 2
    dirs+=("$scratch/generated")
  fi
  difftest=$top/tests/differential/difftest.py
  if ((diffcount > 0)) && [[ -f $difftest ]]; then
    python3 "$difftest" emit "$scratch/differential" "$diffcount" "$seed" >/dev/null || exit 2
    dirs+=("$scratch/differential")
  fi
fi

files=$scratch/files
: >"$files"
for d in "${dirs[@]}"; do
  find "$d" -name '*.trs' -type f | LC_ALL=C sort >>"$files"
done
nfiles=$(wc -l <"$files")
echo "comparing $oldmain ($rev) with $newmain on $nfiles files, ${limit}s per run"

# One file: three commands on both builds, in a working folder of its own.
# Prints one line per command: equal, differs, oldtimeout or bothtimeout.
one() {
  local file=$1 n=$2 k cmd args work side prog
  work=$scratch/run$n
  mkdir -p "$work"
  k=0
  for cmd in "cr --drim" "sn --drim" "print --format afsm"; do
    k=$((k + 1))
    read -r -a args <<<"$cmd"
    for side in old new; do
      [[ $side == old ]] && prog=$oldmain || prog=$newmain
      (cd "$work" && timeout "$limit" "$prog" "${args[0]}" "$file" "${args[@]:1}" \
        >"$work/$side.$k.out" 2>"$work/$side.$k.err" </dev/null
       echo $? >"$work/$side.$k.ret")
    done
    local ro rn
    ro=$(cat "$work/old.$k.ret")
    rn=$(cat "$work/new.$k.ret")
    if [[ $ro == 124 && $rn == 124 ]]; then
      echo "bothtimeout $file :: $cmd"
    elif [[ $ro == 124 ]]; then
      echo "oldtimeout $file :: $cmd"
    elif cmp -s "$work/old.$k.out" "$work/new.$k.out" && cmp -s "$work/old.$k.err" "$work/new.$k.err" &&
      [[ $ro == "$rn" ]]; then
      echo "equal $file :: $cmd"
    else
      echo "differs $file :: $cmd"
      {
        echo "=== $file :: $cmd (status $ro -> $rn)"
        diff "$work/old.$k.out" "$work/new.$k.out" | head -20
        diff "$work/old.$k.err" "$work/new.$k.err" | head -5
      } >"$scratch/diff.$n.$k"
    fi
  done
  rm -f "$work"/*.out "$work"/*.err "$work"/*.ret
}
export -f one
export scratch oldmain newmain limit

nl -ba -w1 -s' ' "$files" | xargs -P "$jobs" -L1 bash -c 'one "$2" "$1"' _ >"$scratch/results"

for f in "$scratch"/diff.*; do [[ -e $f ]] && cat "$f"; done
grep '^oldtimeout' "$scratch/results" | sed 's/^oldtimeout /old build timed out, not compared: /'
equal=$(grep -c '^equal' "$scratch/results")
differs=$(grep -c '^differs' "$scratch/results")
oldto=$(grep -c '^oldtimeout' "$scratch/results")
bothto=$(grep -c '^bothtimeout' "$scratch/results")
echo "summary: $nfiles files, $((equal + differs + oldto + bothto)) runs against $rev ($sha):" \
  "$equal identical, $differs different, $bothto timed out on both, $oldto timed out on the old build only"
((differs == 0))
