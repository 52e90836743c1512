#!/usr/bin/env bash
# The README's performance table in one command: builds the release
# benchmarks, then runs every benchmark beside its peer (numpy, scipy,
# segyio, cs2cs, a later run, or a plain copy in the same program), round
# after round on one core, and prints the table with min / median of the
# rounds (bench/table.py). The rows marked "every core" use all cores.
#   scripts/bench.sh [--rounds N] [--core C] [--only WORD] [--skip WORD]
# The machine should be quiet: the table's first line gives the load.
set -euo pipefail
cd "$(dirname "$0")/.."
core="$(($(nproc --all) - 1))"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --core) core="$2"; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
bash scripts/install-deps.sh >&2
targets=()
for f in bench/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
bash scripts/build.sh release "${targets[@]}" >&2
# The transform plans the benchmarks measure are kept here between runs
# (as a user's cache folder keeps them), apart from the user's own.
export XDG_CACHE_HOME="$(pwd)/build/bench-cache"
mkdir -p "$XDG_CACHE_HOME"
exec taskset -c "$core" /usr/bin/python3 bench/table.py build/bench --core "$core" "${args[@]}"
