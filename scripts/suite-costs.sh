#!/usr/bin/env bash
# Writes tests/suite_costs.txt, the seconds each test suite takes, from the
# times CTest kept of the runs in build-asan (run scripts/test.sh first). A
# fresh clone has no times of its own: CTest then starts the suites in the
# order of these costs, the long ones first (cmake/ListTestSuites.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
data=build-asan/Testing/Temporary/CTestCostData.txt
[ -f "$data" ] || { echo "no test times yet: run scripts/test.sh first" >&2; exit 1; }
awk 'NF == 3 && $1 ~ /^test_/ {printf "%s %.1f\n", $1, $3}' "$data" | LC_ALL=C sort > tests/suite_costs.txt
