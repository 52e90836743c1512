#!/usr/bin/env bash
# Runs the whole test suite several times on two cores while stress-ng keeps
# those cores (and the disk) busy, to find tests that pass only sometimes.
#   scripts/test-under-load.sh [rounds]   (default 3; builds build-asan first)
# A test that fails in any round is listed at the end; the exit code is 1
# when one did.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-3}"
bash scripts/install-deps.sh >/dev/null
bash scripts/build.sh asan
export QT_QPA_PLATFORM=offscreen
# The sanitizers' options.
source scripts/sanitizer-options.sh
scratch="$(mktemp -d)"
load=""
cleanup() {
  if [ -n "$load" ]; then kill "$load" 2>/dev/null || true; wait "$load" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
source scripts/test-home.sh
use_test_home "$scratch"
# Two busy processor workers and one disk worker on the two cores the tests use.
taskset -c 0,1 stress-ng --cpu 2 --hdd 1 --hdd-bytes 64M --temp-path "$scratch" --timeout 4h --quiet &
load=$!
failed=0
for round in $(seq 1 "$rounds"); do
  echo "== round $round of $rounds"
  # The suites (the programs whole are the test command's).
  if ! taskset -c 0,1 ctest --test-dir build-asan -j 2 --timeout 600 --output-on-failure -LE whole \
      >"$scratch/round-$round.log" 2>&1; then
    failed=1
    grep -E "^\s+[0-9]+ - .* \((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception)" "$scratch/round-$round.log" || true
  fi
  tail -n 3 "$scratch/round-$round.log"
done
exit "$failed"
