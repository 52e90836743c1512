#!/usr/bin/env bash
# The benchmarks are built only for the performance table (scripts/bench.sh,
# a release build). This check parses every one of them, syntax only and in
# parallel, so that a change of an interface they call cannot leave them
# unbuildable until the next measurement. It needs clang.
set -uo pipefail
cd "$(dirname "$0")/.."
qt=/usr/include/x86_64-linux-gnu/qt6
flags=(-std=c++20 -DQT_CORE_LIB -DGTEST_HAS_PTHREAD=1 -Isrc -Itests -Ibench -I. -isystem "$qt" -isystem "$qt/QtCore"
       -isystem "$qt/QtGui" -isystem "$qt/QtWidgets" -isystem "$qt/QtSvg" -isystem "$qt/QtPrintSupport"
       -isystem "$qt/QtSerialPort" -isystem /usr/include/eigen3 -fsyntax-only -ferror-limit=20)
scratch="$(mktemp -d)"; trap 'rm -rf "$scratch"' EXIT
for f in bench/*.cpp; do
  ( clang++ "${flags[@]}" "$f" 2>&1 | grep -E "error:" ) > "$scratch/$(basename "$f").log" &
  # As many at once as there are cores.
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n; done
done
wait
if cat "$scratch"/*.log | grep .; then exit 1; fi
# Every benchmark runs on a trace store of the size the program allocates
# (bench/bench_store.h: AllocateProgramStore, ProgramTraces, ProgramSamples).
if grep -nE "AllocateTraceStore\(|nMax(Traces|Samples) *=[^=]|StandaloneView\([^P]|\"MAX(TRACES|_SAMPLE)\", *[^ P]" bench/*.cpp bench/*.h |
   grep -v "^bench/bench_store.h:"; then
  echo "check-bench-sources: the lines above size the trace store otherwise than the program does" >&2
  exit 1
fi
echo "check-bench-sources: every benchmark parses"
