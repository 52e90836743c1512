#!/usr/bin/env bash
# Every source compiles on its own, as an editor or a build without unity
# batches compiles it: an include that only a source earlier in the same
# batch supplies is refused here (syntax only, clang, in parallel).
#
#   scripts/check-standalone.sh            the sources this branch's change can reach
#   scripts/check-standalone.sh --all      every source
#   scripts/check-standalone.sh FILE...    the sources named
#
# A full pass parses some eight hundred translation units, each with its
# whole closure of headers: about twenty minutes of CPU, too much for the
# test command. It is needed only once: a source that compiles on its own
# keeps doing so until its own text or a header it reaches changes. So the
# default checks, against the merge base with main, every source that
# changed and every source whose quoted includes reach (transitively) a
# header that changed, and everything when a build file that says how a
# source compiles, or how this check compiles one, changed. Main passes
# the whole check; each landing checks what it touched, so main keeps
# passing it. The closure is found by a scan of the
# quoted include lines (conditional includes count too: more sources, never
# fewer).
#
# Each source is compiled with the include folders and precompiled headers
# of its own target (tests/CMakeLists.txt: the tests' shared headers).
set -uo pipefail
cd "$(dirname "$0")/.."
qt=/usr/include/x86_64-linux-gnu/qt6
common=(-std=c++20 -DQT_CORE_LIB -DGTEST_HAS_PTHREAD=1 -isystem "$qt" -isystem "$qt/QtCore"
        -isystem "$qt/QtGui" -isystem "$qt/QtWidgets" -isystem "$qt/QtSvg" -isystem "$qt/QtPrintSupport"
        -isystem "$qt/QtSerialPort" -isystem /usr/include/eigen3 -fsyntax-only -ferror-limit=5 -Wno-everything)
test_pch=(-include gtest/gtest.h -include gmock/gmock.h -include algorithm -include cmath -include cstring
          -include filesystem -include fstream -include functional -include memory -include string
          -include vector -include app/view.h)

all_sources() {
  find src tests -name '*.cpp' -not -path 'tests/fixtures/*' -not -path 'tests/fuzz_seeds/*' | sort
}

sources=()
if [ "${1:-}" = --all ]; then
  mapfile -t sources < <(all_sources)
elif [ $# -gt 0 ]; then
  sources=("$@")
else
  base="${MARLOCK_STANDALONE_BASE:-}"
  if [ -z "$base" ]; then
    for ref in main origin/main; do
      if git rev-parse -q --verify "$ref" >/dev/null; then base="$(git merge-base HEAD "$ref")"; break; fi
    done
  fi
  if [ -z "$base" ]; then
    mapfile -t sources < <(all_sources)
  else
    # What changed since the base, committed or not.
    mapfile -t changed < <( { git diff --name-only "$base"; git ls-files --others --exclude-standard; } | sort -u)
    # Everything when a build file that says how a source compiles changed
    # (not the CTest scripts that list the test suites,
    # cmake/*TestSuites.cmake), or how this check compiles a source.
    compile_lines() { sed -n '/^common=(/,/^all_sources()/p; /^check_one()/,/^}/p'; }
    if printf '%s\n' "${changed[@]}" | grep -vE '^cmake/[A-Za-z]*TestSuites\.cmake$' |
        grep -qE '(^|/)CMakeLists\.txt$|^cmake/' ||
       ! cmp -s <(git show "$base:scripts/check-standalone.sh" 2>/dev/null | compile_lines) \
                 <(compile_lines < scripts/check-standalone.sh); then
      mapfile -t sources < <(all_sources)
    else
      # The sources whose quoted includes reach (transitively) a changed
      # file, from the include lines alone.
      mapfile -t sources < <(printf '%s\n' "${changed[@]}" | python3 -c '
import os, re, sys
changed = set(sys.stdin.read().split())
include = re.compile(r"^\s*#\s*include\s*\"([^\"]+)\"", re.M)
files = [os.path.join(d, f) for top in ("src", "tests") for d, _, names in os.walk(top) for f in names
         if f.endswith((".cpp", ".h", ".inc", ".hpp"))]
edges = {}
for f in files:
    with open(f, encoding="utf-8", errors="replace") as text:
        found = include.findall(text.read())
    targets = []
    for inc in found:
        for cand in (os.path.join(os.path.dirname(f), inc), os.path.join("src", inc), os.path.join("tests", inc), inc):
            if os.path.isfile(cand):
                targets.append(os.path.normpath(cand))
                break
    edges[f] = targets
# The tests are compiled with the view among their precompiled headers.
for f in files:
    if f.startswith("tests/"):
        edges[f].append("src/app/view.h")
included_by = {}
for f, targets in edges.items():
    for t in targets:
        included_by.setdefault(t, []).append(f)
dirty, todo = set(changed), list(changed)
while todo:
    for f in included_by.get(todo.pop(), ()):
        if f not in dirty:
            dirty.add(f)
            todo.append(f)
for f in sorted(dirty):
    if f.endswith(".cpp") and f.startswith(("src/", "tests/")) and not f.startswith(("tests/fixtures/", "tests/fuzz_seeds/")) and os.path.isfile(f):
        print(f)
')
    fi
  fi
fi

if [ "${#sources[@]}" -eq 0 ]; then
  echo "check-standalone: no source reaches a change (--all checks every source)"
  exit 0
fi

scratch="$(mktemp -d)"; trap 'rm -rf "$scratch"' EXIT
check_one() {
  local f="$1" flags=()
  case "$f" in
    tests/*) flags=(-Isrc -Itests -I. "${test_pch[@]}") ;;
    *)       flags=(-Isrc) ;;
  esac
  clang++ "${common[@]}" "${flags[@]}" "$f" > "$scratch/$(echo "$f" | tr / _).log" 2>&1 ||
    echo "$f" >> "$scratch/$(echo "$f" | tr / _).failed"
}
for f in "${sources[@]}"; do
  check_one "$f" &
  while [ "$(jobs -rp | wc -l)" -ge "${MARLOCK_JOBS:-$(nproc)}" ]; do wait -n; done
done
wait
status=0
for failed in "$scratch"/*.failed; do
  [ -e "$failed" ] || continue
  status=1
  grep -E "error:" "${failed%.failed}.log" | head -n 3
done
if [ "$status" -ne 0 ]; then
  echo "check-standalone: the sources above do not compile on their own: include what each uses" >&2
else
  echo "check-standalone: ${#sources[@]} sources compile on their own"
fi
exit "$status"
