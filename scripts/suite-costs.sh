#!/usr/bin/env bash
# Writes tests/suite_costs.txt, the seconds each test suite takes, from the
# times CTest kept of the runs of the suites in build-asan (run
# `ctest --test-dir build-asan -LE whole` first, in a test home as
# scripts/test.sh makes one). A fresh clone has no times of its own: CTest
# then starts the tests in the order of these costs, the long ones first (a
# program run whole costs the sum of its suites'), and runs the short
# suites several to a process (cmake/ListTestSuites.cmake). A suite that ran
# alone gets its new time; the suites that shared a process (a test named
# "First..Last") keep theirs.
set -euo pipefail
cd "$(dirname "$0")/.."
data=build-asan/Testing/Temporary/CTestCostData.txt
[ -f "$data" ] || { echo "no test times yet: run scripts/test.sh first" >&2; exit 1; }
{
  awk 'NF == 3 && $1 ~ /^test_[a-z_]+\./ && $1 !~ /\.\./ {printf "%s %.1f\n", $1, $3}' "$data"
  cat tests/suite_costs.txt
} | awk '!seen[$1]++' | LC_ALL=C sort > tests/suite_costs.txt.new
mv tests/suite_costs.txt.new tests/suite_costs.txt
