#!/usr/bin/env bash
# The libraries and test programs are compiled as unity builds, batches of
# sources concatenated. Which sources share a batch shifts as files are
# added, so this check compiles every library and every test folder as ONE
# source (syntax only) and lists the clashes of file-local names that any
# batching could meet. Run it after adding files; it needs clang.
set -uo pipefail
cd "$(dirname "$0")/.."
qt=/usr/include/x86_64-linux-gnu/qt6
flags=(-std=c++20 -DQT_CORE_LIB -DGTEST_HAS_PTHREAD=1 -Isrc -Itests -I. -isystem "$qt" -isystem "$qt/QtCore"
       -isystem "$qt/QtGui" -isystem "$qt/QtWidgets" -isystem "$qt/QtSvg" -isystem "$qt/QtPrintSupport"
       -isystem "$qt/QtSerialPort"
       -isystem /usr/include/eigen3 -fsyntax-only -ferror-limit=200)
scratch="$(mktemp -d)"; trap 'rm -rf "$scratch"' EXIT
status=0
for dir in src/* tests/*; do
  [ -d "$dir" ] || continue
  case "$dir" in src/gui|tests/support|tests/fixtures) continue ;; esac
  if [[ "$dir" == tests/* ]]; then mapfile -t files < <(ls "$dir"/*.cpp 2>/dev/null)
  else mapfile -t files < <(find "$dir" -name '*.cpp' | sort); fi
  [ "${#files[@]}" -gt 1 ] || continue
  unit="$scratch/$(echo "$dir" | tr / _).cpp"
  for f in "${files[@]}"; do echo "#include \"$PWD/$f\""; done > "$unit"
  ( clang++ "${flags[@]}" "$unit" 2>&1 | grep -E "error:" | sed "s|^|$dir: |" ) > "$scratch/$(basename "$unit").log" &
done
wait
if cat "$scratch"/*.log 2>/dev/null | sort -u | grep .; then status=1; else echo "check-unity: no clashes"; fi
exit $status
