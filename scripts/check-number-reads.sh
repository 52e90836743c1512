#!/usr/bin/env bash
# Checks that every number the program reads from text passes the one
# strict reader (src/platform/number_reader.h): the whole token, of the
# field's form, finite and in the field's range. No code in src/ but the
# reader converts text to a number by itself: no strtod, strtof, strtol,
# atof, atoi, sscanf, fscanf, std::stoi and their kin, no std::from_chars,
# no stream extraction (string streams, std::cin, ">>" from a file stream),
# no number conversion of the XML library (as_int, as_float, ...).
#
#   scripts/check-number-reads.sh   fails (exit 1) on each conversion
#                                   outside the reader, with file:line
set -euo pipefail
cd "$(dirname "$0")/.."

# The reader itself and its exact quick conversion.
allowed="
src/platform/number_reader.cpp
src/platform/fast_numbers.cpp
"

find src \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) | sort |
  xargs awk -v allowed="$allowed" '
  BEGIN {
    n = split(allowed, lines, "\n")
    for (i = 1; i <= n; i++) if (split(lines[i], f, " ") > 0) skip[f[1]] = 1
    w = "(^|[^_[:alnum:]])"  # not part of a longer name
    rule[1] = w "(std::)?(strto(f|d|ld|l|ll|ul|ull|imax|umax)|ato(f|i|l|ll)|v?[sf]?scanf|sto(i|l|ll|ul|ull|f|d|ld)|wcsto[a-z]+)[[:space:]]*\\("
    what[1] = "converts text to a number by itself"
    rule[2] = "from_chars";                                                     what[2] = "converts text to a number by itself"
    rule[3] = w "(std::)?(istringstream|stringstream|wistringstream|cin)([^_[:alnum:]]|$)|(i|f)stream[^;]*>>"
    what[3] = "reads numbers by stream extraction"
    rule[4] = "\\.as_(int|uint|float|double|llong|ullong|bool)[[:space:]]*\\("; what[4] = "reads a number through the XML library"
    rules = 4
    bad = 0
  }
  FILENAME in skip { next }
  {
    line = $0
    sub(/\/\/.*$/, "", line)
    gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
    for (r = 1; r <= rules; r++)
      if (line ~ rule[r]) {
        printf "%s:%d: %s: %s\n", FILENAME, FNR, what[r], $0
        bad = 1
      }
  }
  END { exit bad }' && exit 0
echo "check-number-reads: read numbers through platform::ReadNumber or platform::CNumberScanner (src/platform/number_reader.h)" >&2
exit 1
