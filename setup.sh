#!/usr/bin/env bash
# Installs what the build needs (only what is missing; Debian, as root or
# through sudo), then configures and builds the Release build in build/;
# arguments are passed on to the configure step (e.g. -DDRIM_WERROR=ON).
# With --program first, only the program is built, and the packages of the
# benchmarks and of fuzzing are left out.
set -euo pipefail
cd "$(dirname "$0")"

program_only=0
if [[ ${1:-} == --program ]]; then
  program_only=1
  shift
fi

packages=(
  g++ cmake make               # compiler and build
  libgtest-dev                 # unit tests (the configure step looks for it)
  libz3-dev                    # the polynomial termination prover's solver
  bison flex                   # reader tooling
  xsltproc                     # XML problems
  python3                      # differential test (the configure step looks for it)
)
if ((!program_only)); then
  packages+=(
    libbenchmark-dev           # benchmarks
    clang libclang-rt-14-dev   # fuzzing
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if ((EUID == 0)); then
    sudo=()
  elif command -v sudo >/dev/null; then
    sudo=(sudo)
  else
    echo "setup: missing packages ${missing[*]}; run as root to install them" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "$@"
if ((program_only)); then
  cmake --build build -j "$(nproc)" --target Main
else
  cmake --build build -j "$(nproc)"
fi
