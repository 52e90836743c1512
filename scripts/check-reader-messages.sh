#!/usr/bin/env bash
# Checks that the file readers and writers of src/formats never talk to the
# user: they say what went wrong into a CReadReport (src/core/read_report.h)
# and the command that ran them shows it. Only command files
# (*_commands*.cpp), dialogs (*dialog*.cpp) and the dialog choices listed
# below show message boxes. A command file of src/formats reads no file's
# bytes itself (no LoadU16/LoadU32..., CFile::Read, fread, fgets, fscanf):
# reading belongs in a reader, which can then say why it refused the file.
#
#   scripts/check-reader-messages.sh   fails (exit 1) on each message box
#                                      of a reader and each byte read of a
#                                      command file, with file:line
set -euo pipefail
cd "$(dirname "$0")/.."

# Readers that still show their own messages: each leaves this list when its
# messages go through a CReadReport.
waiting="
"

# The readers outside src/formats held by the same rule: the file list's
# imports and the array files; those still showing their own messages wait.
outside="src/filelist/imports src/surfacewave/array/mam_array_files.cpp"

# Dialog choices: a file that asks the user in a dialog and says why the
# answer cannot be used (no file is read there).
dialogs="
src/filelist/imports/block_length_choice.cpp
"

bad=0
while IFS= read -r file; do
  case "$file" in
  *_commands*.cpp | *dialog*.cpp) continue ;;
  esac
  if grep -qxF "$file" <<<"$waiting$dialogs"; then continue; fi
  if grep -nE '(^|[^_[:alnum:]])(AfxMessageBox|MessageBox)[[:space:]]*\(' "$file" | sed "s|^|$file:|"; then bad=1; fi
done < <(find src/formats $outside \( -name '*.cpp' -o -name '*.h' \) | sort)
# A command opens the file and runs a reader on it: the reads themselves
# (byte loads, CFile::Read, stdio reads) stand in the reader.
reads='(^|[^_[:alnum:]])(Load(U|I|F)?(8|16|32|64)|fread|fgetc|getc|fgets|fscanf)[[:space:]]*\(|(\.|->)Read[[:space:]]*\(|CFile::Read([^_[:alnum:]]|$)'
while IFS= read -r file; do
  if grep -nE "$reads" "$file" | sed "s|^|$file:|"; then
    echo "check-reader-messages: $file reads a file itself: move the reading into a reader of src/formats" >&2
    bad=1
  fi
done < <(find src/formats -name '*_commands*.cpp' | sort)
for file in $waiting $dialogs; do
  [ -f "$file" ] || { echo "check-reader-messages: $file is listed but not there" >&2; bad=1; }
done
[ "$bad" = 0 ] && exit 0
echo "check-reader-messages: a reader says what went wrong into a CReadReport (src/core/read_report.h); the command shows it" >&2
exit 1
