#!/usr/bin/env bash
# Runs each test program whole, every suite of it in one process, to find
# tests that pass only after what earlier suites left (or fail after it).
# CTest runs the long suites alone and the short ones a few together, grouped
# by tests/suite_costs.txt: a new grouping must not change a result.
#   scripts/test-whole-programs.sh [seed]   (builds build-asan first)
# With a seed the suites and cases run in an order shuffled by it. A program
# that fails is named with its failing cases; the exit code is 1 when one did.
set -euo pipefail
cd "$(dirname "$0")/.."
seed="${1:-}"
bash scripts/install-deps.sh >/dev/null
bash scripts/build.sh asan
export QT_QPA_PLATFORM=offscreen
# The sanitizers' options, and what CTest gives the tests besides.
source scripts/sanitizer-options.sh
export MARLOCK_TOOLS_DIR="$(pwd)/build-asan/tools" MARLOCK_SAMPLES_DIR="$(pwd)/samples"
source scripts/test-home.sh
scratch="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
order=()
if [ -n "$seed" ]; then order=(--gtest_shuffle "--gtest_random_seed=$seed"); fi
run() {
  local program="$1" name
  name="$(basename "$program")"
  # Each program its own home, configuration, runtime and shared-block names
  # (run runs in a process of its own).
  use_test_home "$scratch/$name"
  if MARLOCK_BLOCK_PREFIX="whole_${name}_" "$program" --gtest_brief=1 "${order[@]}" >"$scratch/$name.log" 2>&1; then
    echo "passed  $name"
  else
    echo "FAILED  $name"
    # The failing cases, or where the program stopped.
    grep -E "^\[  FAILED  \]|Failure$|ERROR: (Address|Leak)Sanitizer" "$scratch/$name.log" | sort -u ||
      tail -n 15 "$scratch/$name.log"
    return 1
  fi
}
failed=0
pids=()
for program in build-asan/tests/test_*; do
  [ -x "$program" ] && [ -f "$program" ] || continue
  run "$program" &
  pids+=("$!")
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit "$failed"
