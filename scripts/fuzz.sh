#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [seconds per target]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-30}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DMARLOCK_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)"
shopt -s nullglob
for f in build-fuzz/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name="$(basename "$f")"
  corpus="fuzz/corpus/${name#fuzz_}"
  work="build-fuzz/corpus-$name"; mkdir -p "$work"
  echo "fuzz: $name for ${secs}s"
  args=("$work")
  [ -d "$corpus" ] && args+=("$corpus")
  "$f" -max_total_time="$secs" -rss_limit_mb=2048 -print_final_stats=1 "${args[@]}" 2>&1 | tail -n 12
done
