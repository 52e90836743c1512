#!/usr/bin/env bash
# Prints the functions defined in src/ that the linked marlock program never
# reaches: code that only tests, fuzz targets or nothing call. Each such job
# should have one function that the program calls and the tests test.
#   scripts/unreached-functions.sh [build-folder]   (default build-reach)
#   scripts/unreached-functions.sh --check [build-folder]
# With --check it refuses every unreached function that
# scripts/unreached-allowed.txt does not list (and every line there whose
# function is now reached or gone): the list holds the tests' windows onto
# the program's state ("window") and template instances for types the
# program does not use ("instance"); a line of any other kind is refused.
# Not in the test command: it needs a build of the whole program of its own
# (about ten minutes the first time, two after a change).
# Builds the program with one section per function (clang, -O0, so nothing
# is inlined away) and lets the linker drop every section no path from the
# program's entry reaches; a function whose symbol the libraries define but
# the program does not hold is unreached. Inline functions and template
# instances (weak symbols) are left out, as are lambdas and static
# initialisers (they go with the function that holds them).
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = --check ]; then check=1; shift; fi
dir="${1:-build-reach}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g0" \
  -DCMAKE_CXX_FLAGS=-ffunction-sections -DCMAKE_EXE_LINKER_FLAGS=-Wl,--gc-sections -DMARLOCK_UNITY=ON \
  -DMARLOCK_BUILD_TESTS=OFF -DMARLOCK_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "${MARLOCK_JOBS:-$(nproc)}" --target marlock >/dev/null
strong() { nm --defined-only "$@" 2>/dev/null | awk '$2 == "T" || $2 == "t" { print $3 }' | sort -u; }
unreached() {
  comm -23 <(strong "$dir"/src/libmk_*.a) <(strong "$dir/src/marlock") | c++filt |
    grep -vE 'lambda|\$_|__cxx_global_var_init|_GLOBAL__sub_I' | sort -u
}
if [ "$check" = 0 ]; then
  unreached
  exit 0
fi
allowed=scripts/unreached-allowed.txt
found="$(unreached)"
listed="$(grep -vE '^(#|$)' "$allowed" | cut -f2- | sort -u)"
status=0
while IFS= read -r line; do
  echo "not a window or an instance in $allowed: $line" >&2
  status=1
done < <(grep -vE '^(#|$)' "$allowed" | grep -vE $'^(window|instance)\t' || true)
while IFS= read -r f; do
  [ -n "$f" ] || continue
  echo "unreached and not listed in $allowed: $f" >&2
  status=1
done < <(comm -23 <(printf '%s\n' "$found") <(printf '%s\n' "$listed"))
while IFS= read -r f; do
  [ -n "$f" ] || continue
  echo "listed in $allowed but reached or gone: $f" >&2
  status=1
done < <(comm -13 <(printf '%s\n' "$found") <(printf '%s\n' "$listed"))
[ "$status" = 0 ] && echo "unreached functions: all $(printf '%s\n' "$found" | grep -c .) listed"
exit "$status"
