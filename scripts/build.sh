#!/usr/bin/env bash
# Configures and builds one build folder.
#   scripts/build.sh [release|asan|tsan] [target...]   (default: release, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-release}"
shift || true
targets=()
for t in "$@"; do targets+=(--target "$t"); done
jobs="${MARLOCK_JOBS:-$(nproc)}"
# The compiler cache is shared by every clone of the program on this machine:
# paths are hashed relative to the clone, and the build folder is not hashed.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}" CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"
case "$kind" in
  # The program's build compiles the sources in the same unity batches as
  # the tests' build, so what the tests' build compiles, this one does.
  release) dir=build; cxx=c++; cc=cc; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARLOCK_UNITY=ON) ;;
  # The tests and the fuzz targets share one clang build with AddressSanitizer
  # and UndefinedBehaviorSanitizer; clang compiles these builds about twice as
  # fast as g++, and unity builds parse the shared headers once per batch.
  asan)    dir=build-asan; cxx=clang++; cc=clang
           # A warning fails this build, so a new one never lands.
           # Its thirty-odd programs link one shared library of the subsystems.
           # Line tables name the file and line of each frame of a sanitizer
           # report; MARLOCK_ASAN_DEBUG=-g0 leaves them out (CI: 8 % less
           # compiling; the reports still name the functions, and UBSan and
           # GoogleTest their lines).
           # One section per function, so that the program linked once more
           # with unreached sections dropped (marlock_reach) tells the
           # functions it never reaches (scripts/unreached-functions.sh).
           flags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 ${MARLOCK_ASAN_DEBUG:--gline-tables-only}" -DMARLOCK_SANITIZE=ON
                  -DMARLOCK_FUZZ=ON -DMARLOCK_UNITY=ON -DMARLOCK_BUILD_BENCH=OFF -DMARLOCK_WERROR=ON
                  -DMARLOCK_SHARED_SYSTEM=ON -DMARLOCK_REACH=ON) ;;
  # ThreadSanitizer: the whole suite in a build folder of its own
  # (scripts/tsan-monitor.sh runs it).
  tsan)    dir=build-tsan; cxx=clang++; cc=clang
           flags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" -DMARLOCK_TSAN=ON
                  -DMARLOCK_UNITY=ON -DMARLOCK_BUILD_BENCH=OFF -DMARLOCK_WERROR=ON) ;;
  *) echo "unknown build kind $kind" >&2; exit 2 ;;
esac
# A build folder configured with another compiler is made again.
if [ -f "$dir/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*$cxx\$" "$dir/CMakeCache.txt"; then
  rm -rf "$dir"
fi
CC="$cc" CXX="$cxx" cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "${targets[@]}"
