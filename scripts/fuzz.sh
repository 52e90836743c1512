#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time, as many at once as there are
# cores. The targets are built in the sanitizer build of the tests
# (scripts/build.sh asan), sharing its libraries.
#   scripts/fuzz.sh [seconds per target]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-30}"
# Only the fuzz targets (and the library they link): after the test command
# this finds nothing to do.
names=()
for src in fuzz/fuzz_*.cpp; do names+=("$(basename "$src" .cpp)"); done
bash scripts/build.sh asan "${names[@]}"
# The sanitizers' options.
source scripts/sanitizer-options.sh
# Readers may write their fixed-name logs into the working folder: each
# target runs in a scratch folder of its own. The folder lies in memory
# where the system has one: the logs are written through a temporary file,
# flushed to disk and renamed, and on a disk those flushes alone held
# fuzz_sgm (a dozen logs an input) to 8 inputs a second.
scratch="$(mktemp -d -p "$( [ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")"
trap 'rm -rf "$scratch"' EXIT
source scripts/test-home.sh
use_test_home "$scratch"
root="$(pwd)"
export root secs scratch

run_one() {
  local f="$1" name corpus work status=0
  name="$(basename "$f")"
  corpus="$root/fuzz/corpus/${name#fuzz_}"
  work="$scratch/$name"; mkdir -p "$work/corpus"
  local args=("$work/corpus")
  [ -d "$corpus" ] && args+=("$corpus")
  mkdir -p "$root/build-asan/fuzz-findings"
  (cd "$work" && "$root/$f" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
     -artifact_prefix="$root/build-asan/fuzz-findings/$name-" \
     "${args[@]}" > "$work/log" 2>&1) || status=$?
  # One write per target, so the reports of targets run side by side stay whole.
  printf 'fuzz: %s for %ss\n%s\n' "$name" "$secs" "$(tail -n 12 "$work/log")"
  return "$status"
}
export -f run_one

shopt -s nullglob
targets=()
for name in "${names[@]}"; do targets+=("build-asan/fuzz/$name"); done
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$1"' _ {}
