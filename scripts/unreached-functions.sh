#!/usr/bin/env bash
# Prints the functions defined in src/ that the linked marlock program never
# reaches: code that only tests, fuzz targets or nothing call. Each such job
# should have one function that the program calls and the tests test.
#   scripts/unreached-functions.sh [build-folder]   (default build-asan)
#   scripts/unreached-functions.sh --check [build-folder]
# With --check it refuses every unreached function that
# scripts/unreached-allowed.txt does not list (and every line there whose
# function is now reached or gone): the list holds the tests' windows onto
# the program's state ("window"), template instances for types the program
# does not use ("instance") and helpers the sanitizer build inlines at every
# call ("inlined"); a line of any other kind is refused.
# Run by the test command after the sanitizer build, whose objects it reads:
# that build compiles one section per function (MARLOCK_REACH, at -O0, so
# nothing is inlined away but in the few sources src/CMakeLists.txt
# optimises there), and the program is linked once more from the subsystem libraries
# (marlock_reach) with every section no path from the program's entry
# reaches dropped; a function whose symbol the libraries define but that
# program does not hold is unreached. The extra cost is that one link.
# Inline functions and template instances (weak symbols) are left out, as
# are lambdas and static initialisers (they go with the function that holds
# them).
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = --check ]; then check=1; shift; fi
dir="${1:-build-asan}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ "$dir" = build-asan ]; then
  bash scripts/build.sh asan marlock_reach >/dev/null
else
  cmake --build "$dir" -j "${MARLOCK_JOBS:-$(nproc)}" --target marlock_reach >/dev/null
fi
strong() { nm --defined-only "$@" 2>/dev/null | awk '$2 == "T" || $2 == "t" { print $3 }' | sort -u; }
unreached() {
  comm -23 <(strong "$dir"/src/libmk_*.a) <(strong "$dir/src/marlock_reach") | c++filt |
    grep -vE 'lambda|\$_|__cxx_global_var_init|_GLOBAL__sub_I' |
    # The compiler's and Qt's header functions (intrinsics, string helpers)
    # that the fuzz targets' coverage keeps as local copies.
    grep -vE '^(_mm|QtPrivate::|QArrayDataPointer<char16_t> QtPrivate::)' | sort -u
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
  echo "not a window, an instance or inlined in $allowed: $line" >&2
  status=1
done < <(grep -vE '^(#|$)' "$allowed" | grep -vE $'^(window|instance|inlined)\t' || true)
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
