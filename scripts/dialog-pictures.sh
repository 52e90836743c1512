#!/usr/bin/env bash
# Writes a PNG of every dialog of the program (in English and in Japanese, as
# it opens and after each of its expanding controls) and of the main window in
# every kind of view into a folder, so that a person can look at them all in
# one place. The pictures come from the tests that check them, on the
# offscreen 1366 x 768 screen. Not run by CI.
#   scripts/dialog-pictures.sh [FOLDER]   (default: dialog-pictures)
# With --screenshot, docs/screenshot.png is refreshed too: the program is
# started on the bundled sample on a private X server (scripts/desktop.sh)
# and its main window is taken as it shows the record.
set -euo pipefail
cd "$(dirname "$0")/.."
screenshot=0
folder=""
for arg in "$@"; do
  case "$arg" in
    --screenshot) screenshot=1 ;;
    *) folder="$arg" ;;
  esac
done
folder="$(realpath -m "${folder:-dialog-pictures}")"
bash scripts/build.sh asan >/dev/null
mkdir -p "$folder"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source scripts/test-home.sh
use_test_home "$scratch"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="detect_leaks=0" LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp"
export MARLOCK_DIALOG_PICTURES="$folder" MARLOCK_SAMPLES_DIR="$(pwd)/samples"
./build-asan/tests/test_gui --gtest_filter='EveryDialog.*:ViewKindsOnQt.*' >"$scratch/log" 2>&1 || {
  tail -40 "$scratch/log" >&2
  echo "dialog-pictures: the tests failed; the pictures written so far are in $folder" >&2
  exit 1
}
if [ "$screenshot" = 1 ]; then
  export ASAN_OPTIONS="detect_leaks=0"
  unset QT_QPA_PLATFORM
  bash scripts/desktop.sh bash -c '
    ./build-asan/src/marlock samples/sample.sg2 >/dev/null 2>&1 &
    program=$!
    # The record'\''s message box first, then the main window.
    for _ in $(seq 120); do box=$(xdotool search --name "^Marlock$" 2>/dev/null | head -1); [ -n "$box" ] && break; sleep 0.5; done
    [ -n "$box" ] && xdotool windowactivate --sync "$box" key Return
    main=$(xdotool search --sync --name "sample.sg2 - Marlock" | head -1)
    xdotool windowmap "$main" windowactivate --sync "$main"
    sleep 3
    import -window "$main" docs/screenshot.png
    kill "$program"'
fi
echo "$(ls "$folder" | wc -l) pictures in $folder"
