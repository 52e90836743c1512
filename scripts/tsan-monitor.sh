#!/usr/bin/env bash
# Builds the networked recorder's noise-worker tests (and only the code they
# use) with ThreadSanitizer and runs them; any data race fails the run.
#   scripts/tsan-monitor.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-tsan
mkdir -p "$out"
cxx="${CXX:-clang++}"
"$cxx" -std=c++20 -g -O1 -fsanitize=thread -fno-omit-frame-pointer -Isrc \
  tests/acquisition/test_noise_worker.cpp \
  src/acquisition/networked/noise_worker.cpp src/acquisition/networked/pellow_blocks.cpp \
  src/platform/shared_memory.cpp src/platform/text.cpp \
  -lgtest -lgtest_main -lpthread -o "$out/test_noise_worker_tsan"
runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR="$runtime" TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$out/test_noise_worker_tsan"
