#!/usr/bin/env bash
# Builds the whole test suite with ThreadSanitizer (build-tsan) and runs
# every test offscreen, each with its own home; any data race outside Qt's
# own threads fails the run (Qt's libraries are not instrumented: what
# they do is left to their own tests, scripts/tsan.supp).
#   scripts/tsan-monitor.sh [ctest arguments, e.g. -R 'test_core\.']
set -euo pipefail
cd "$(dirname "$0")/.."
MARLOCK_JOBS="${MARLOCK_JOBS:-3}" bash scripts/build.sh tsan
export QT_QPA_PLATFORM=offscreen
reports="$(mktemp -d)"
scratch="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)"
trap 'rm -rf "$scratch" "$reports"' EXIT
# The program catches the bus fault of a shared block another program
# shrinks (platform/ipc/shared_memory.cpp): the sanitizer leaves that signal to it.
export TSAN_OPTIONS="suppressions=$(pwd)/scripts/tsan.supp second_deadlock_stack=1 halt_on_error=0 exitcode=66 handle_sigbus=0 log_path=$reports/tsan"
source scripts/test-home.sh
use_test_home "$scratch"
status=0
# The suites (the programs whole are the test command's).
ctest --test-dir build-tsan --output-on-failure -j "${MARLOCK_JOBS:-3}" --timeout 3600 -LE whole "$@" || status=$?
if compgen -G "$reports/tsan*" >/dev/null; then
  cat "$reports"/tsan* >&2
  echo "tsan-monitor: ThreadSanitizer reported the races above" >&2
  exit 1
fi
exit "$status"
