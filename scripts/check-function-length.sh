#!/usr/bin/env bash
# Lists the functions in src/ longer than a limit (default 150 lines, from
# the line of the name to the closing brace) and fails (exit 1) when there
# is one, so that a function stays one step a reader can follow.
#   scripts/check-function-length.sh [LIMIT]
#   scripts/check-function-length.sh --list [LIMIT]   every function over the
#                                    limit, longest first, and exits 0
set -euo pipefail
cd "$(dirname "$0")/.."
list=0
if [ "${1:-}" = "--list" ]; then list=1; shift; fi
limit="${1:-150}"
ctags=$(command -v ctags-universal || command -v ctags || true)
if [ -z "$ctags" ] || ! "$ctags" --version 2>/dev/null | grep -q Universal; then
  echo "check-function-length: universal-ctags is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
long=$("$ctags" -R --languages=C++ --kinds-C++=f --fields=+ne --extras=-F -o - src |
  awk -F'\t' -v limit="$limit" '{
    line = ""; end = ""; scope = ""
    for (i = 4; i <= NF; i++) {
      if ($i ~ /^line:/) line = substr($i, 6)
      if ($i ~ /^end:/) end = substr($i, 5)
      if ($i ~ /^(class|struct|namespace):/) { scope = $i; sub(/^[a-z]+:/, "", scope) }
    }
    if (line != "" && end != "" && end - line + 1 > limit)
      printf "%d\t%s:%s\t%s%s\n", end - line + 1, $2, line, scope == "" ? "" : scope "::", $1
  }' | sort -rn)
if [ -n "$long" ]; then printf '%s\n' "$long"; fi
if [ "$list" = 1 ] || [ -z "$long" ]; then exit 0; fi
echo "check-function-length: $(printf '%s\n' "$long" | wc -l) function(s) over $limit lines: cut them into named steps" >&2
exit 1
