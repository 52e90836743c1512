#!/usr/bin/env bash
# Prints the functions defined in src/ that the linked marlock program never
# reaches: code that only tests, fuzz targets or nothing call. Each such job
# should have one function that the program calls and the tests test.
#   scripts/unreached-functions.sh [build-folder]   (default build-reach)
# Builds the program with one section per function (clang, -O0, so nothing
# is inlined away) and lets the linker drop every section no path from the
# program's entry reaches; a function whose symbol the libraries define but
# the program does not hold is unreached. Inline functions and template
# instances (weak symbols) are left out, as are lambdas and static
# initialisers (they go with the function that holds them).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-reach}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g0" \
  -DCMAKE_CXX_FLAGS=-ffunction-sections -DCMAKE_EXE_LINKER_FLAGS=-Wl,--gc-sections -DMARLOCK_UNITY=ON \
  -DMARLOCK_BUILD_TESTS=OFF -DMARLOCK_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "${MARLOCK_JOBS:-$(nproc)}" --target marlock >/dev/null
strong() { nm --defined-only "$@" 2>/dev/null | awk '$2 == "T" || $2 == "t" { print $3 }' | sort -u; }
comm -23 <(strong "$dir"/src/libmk_*.a) <(strong "$dir/src/marlock") | c++filt |
  grep -vE 'lambda|\$_|__cxx_global_var_init|_GLOBAL__sub_I' | sort -u
