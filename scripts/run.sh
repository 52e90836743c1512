#!/usr/bin/env bash
# Sets up the machine, builds the program and starts it on the bundled sample.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Only what running takes: the program, the simulated recorder libraries and
# the stand-in controllers (the tests and benchmarks are built by their own
# commands).
bash scripts/build.sh release marlock_run
sample="$(pwd)/samples/sample.sg2"
if [ -f "$sample" ]; then exec ./build/src/marlock "$sample" "$@"; fi
exec ./build/src/marlock "$@"
