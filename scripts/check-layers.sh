#!/usr/bin/env bash
# Checks that every include in src/ points down the layer order:
#   platform < core < app < links < formats < display < processing < picking
#   < surfacewave < filelist < batch < acquisition < downhole < modelling
#   < assembly < gui (and main.cpp)
# A folder may include its own files and those of lower folders. It may
# include a higher folder's declared interface only: headers named
# *_services.h, *_hooks.h, *command_ids.h / *_ids.h, view_*_types.h, and the
# member fragments view_*_members.inc and marlock95_functions_*.inc (the view
# and the command-body class are assembled from them). The display includes
# no header of a later subsystem at all: what it draws of them comes through
# its hooks (display/display_hooks.h), which they fill. The file group's model
# (core/group/) lies below every subsystem that reads it. Nothing but main.cpp
# and src/gui includes src/assembly. A declared header never passes its
# folder's implementation through: it includes no header of its own folder
# but declared ones (a *_types.h holds forward declarations and small value
# types; the view holds a subsystem's objects by pointer).
#
#   scripts/check-layers.sh          fails (exit 1) on each include against the
#                                    order that scripts/layer-exceptions.txt
#                                    does not list, with file:line and the rule
#   scripts/check-layers.sh --list   prints every include against these rules as
#                                    "from_file -> included_file" (the form of
#                                    scripts/layer-exceptions.txt) and exits 0
set -euo pipefail
cd "$(dirname "$0")/.."

order=(platform core app links formats display processing picking surfacewave filelist batch acquisition downhole
       modelling assembly gui)
exceptions_file=scripts/layer-exceptions.txt
mode="${1:-check}"
case "$mode" in
  check|--list) ;;
  *) echo "usage: scripts/check-layers.sh [--list]" >&2; exit 2 ;;
esac

# Every include of a system folder: file, line, included path.
found=$(grep -rnE --include='*.h' --include='*.cpp' --include='*.inc' \
          '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/[^"]+"' src || true)

exceptions=""
if [ "$mode" = check ] && [ -f "$exceptions_file" ]; then
  exceptions=$(grep -vE '^[[:space:]]*(#|$)' "$exceptions_file" | sed -E 's/[[:space:]]+->[[:space:]]+/ -> /; s/[[:space:]]+$//' || true)
fi

status=0
printf '%s\n' "$found" | awk -v mode="$mode" -v order="${order[*]}" -v exceptions="$exceptions" '
  BEGIN {
    n = split(order, names, " ")
    for (i = 1; i <= n; i++) rank[names[i]] = i
    m = split(exceptions, lines, "\n")
    for (i = 1; i <= m; i++) if (lines[i] != "") allowed[lines[i]] = 1
    bad = 0
  }
  function declared(path,    base) {
    base = path; sub(/.*\//, "", base)
    return base ~ /_services\.h$/ || base ~ /_hooks\.h$/ || base ~ /_ids\.h$/ ||
           base ~ /^view_.*_members\.inc$/ || base ~ /^view_.*_types\.h$/ || base ~ /^marlock95_functions_.*\.inc$/
  }
  $0 != "" {
    # file:line:text
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    inc = rest; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
    to = inc; sub(/\/.*/, "", to)
    if (!(to in rank)) next
    if (file == "src/main.cpp") next
    from = file; sub(/^src\//, "", from); sub(/\/.*/, "", from)
    if (!(from in rank)) next
    if (to == from && declared(file) && !declared(inc)) {
      key = file " -> " inc
      if (mode == "--list") { print key; next }
      if (key in allowed) { used[key] = 1; next }
      printf "%s:%s: includes %s: a declared header of %s passes an implementation header of its folder through (declare the class, or hold the object by pointer)\n", file, line, inc, from
      bad++
      next
    }
    if (rank[to] <= rank[from]) next
    if (to == "assembly" && from == "gui") next
    if (from == "display") {
      key = file " -> " inc
      if (mode == "--list") { print key; next }
      if (key in allowed) { used[key] = 1; next }
      printf "%s:%s: includes %s: the display reaches the later subsystems only through its hooks (display/display_hooks.h), which they fill\n", file, line, inc
      bad++
      next
    }
    if (to != "assembly" && declared(inc)) next
    key = file " -> " inc
    if (mode == "--list") { print key; next }
    if (key in allowed) { used[key] = 1; next }
    if (to == "assembly")
      printf "%s:%s: includes %s: nothing under src/ but main.cpp and src/gui includes src/assembly\n", file, line, inc
    else
      printf "%s:%s: includes %s: %s is below %s and may include only its declared interface (*_services.h, *_hooks.h, *_ids.h, view_*_types.h, view_*_members.inc, marlock95_functions_*.inc)\n", file, line, inc, from, to
    bad++
  }
  END {
    if (mode == "--list") exit 0
    for (k in allowed) if (!(k in used)) printf "note: no longer needed in scripts/layer-exceptions.txt: %s\n", k > "/dev/stderr"
    if (bad) { printf "check-layers: %d include(s) against the layer order or passed through\n", bad > "/dev/stderr"; exit 1 }
  }
' | { if [ "$mode" = --list ]; then LC_ALL=C sort -u; else cat; fi; } || status=$?
exit "$status"
