#!/usr/bin/env bash
# Checks that no code in src/ writes, renames or removes a file by itself:
# every file written into a user's folders goes through the output gate
# (src/platform/output_gate.h: a run whose outputs never replace a file
# that is there and are put in place only when it commits) or through the
# platform's writers that the gate governs (platform::SafeFile, SafeStream,
# WriteFileAtomically, AppendToFile). Only src/platform may use the system's
# own calls; the few files of the allow list keep theirs for settings,
# caches and logs.
#
# A file of a fixed name ("energy.txt", "fk1d.txt") is written only through
# the owner of such files (src/processing/core/result_file.h: a result
# through the output gate, an exchange file a peer reads by its name, or a
# log) or among the program's logs (platform::LogPath): never by a writer
# of its own into the user's folder.
#
#   scripts/check-file-writes.sh   fails (exit 1) on each direct write,
#                                  rename or remove outside src/platform and
#                                  the allow list, with file:line and the rule
set -euo pipefail
cd "$(dirname "$0")/.."

# Files outside src/platform that may write by themselves, and why.
allowed="
src/acquisition/backend/monitor_log.cpp       the session's monitor log, kept open while recording
src/links/view_external_modules.cpp           removes the exchange folder it made for an external module (a cache)
"

find src \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -not -path 'src/platform/*' | sort |
  xargs awk -v allowed="$allowed" '
  BEGIN {
    n = split(allowed, lines, "\n")
    for (i = 1; i <= n; i++) if (split(lines[i], f, " ") > 0) skip[f[1]] = 1
    w = "(^|[^_.>[:alnum:]])"  # not part of a name, nor a member of an object
    rule[1] = "rename\\(|renameat|filesystem::rename|fs::rename";               what[1] = "renames a file"
    rule[2] = w "unlink(at)?\\(|std::remove\\([^,()]*(\\([^,()]*\\))?[^,()]*\\)|(filesystem|fs)::remove|remove_all|" w "rmdir\\("
    what[2] = "removes a file"
    rule[3] = "fopen\\([^;]*\"(w|a|r\\+|[wa]b|[rwa]b?\\+|[rwa]\\+b?)\"|fstream";   what[3] = "opens a file for writing"
    rule[4] = w "(::)?open\\([^;]*O_(WRONLY|RDWR|CREAT)|" w "creat\\(";          what[4] = "opens a file for writing"
    rule[5] = "modeCreate|modeWrite|modeReadWrite";                               what[5] = "opens a platform::CFile for writing"
    rule[6] = "(filesystem|fs)::copy|copy_file|create_director|" w "mkdir\\(|" w "(sym)?link\\(|" w "f?truncate\\("
    what[6] = "changes a folder or a file"
    rule[7] = "QSaveFile|QTemporaryFile|QFile[[:space:]]+[_[:alnum:]]+[({]|QFile[({]|QImageWriter[[:space:]]+[_[:alnum:]]+\\([^&]|save_file\\("
    what[7] = "opens a file for writing through a library"
    rule[8] = "(^|[^[:alnum:]_])(SafeStream|WriteFileAtomically|AppendToFile|WriteListFile|Write[A-Za-z0-9]*File[A-Za-z]*|WritePickList|WriteKmlTrack|emplace|Open)([[:space:]]+[[:alnum:]_]+)?[[:space:]]*\\([^)][^;]*\"[A-Za-z0-9_%.-]+\\.(txt|dat|rst|kml|coh|csv|pvs|sg2|8hd|asc)\""
    what[8] = "writes a fixed-name file by itself (use CResultFile, WriteResultFile or platform::LogPath)"
    # The helpers of the logs write among the logs of the program (LogPath) too.
    owner[8] = "LogPath|CResultFile|WriteResultFile|OpenLog|CLogFile|CStrongMotionLog|TextLog"
    rules = 8
    bad = 0
  }
  FILENAME in skip { next }
  {
    line = $0
    sub(/\/\/.*$/, "", line)
    for (r = 1; r <= rules; r++)
      if (line ~ rule[r] && !(r in owner && line ~ owner[r])) {
        printf "%s:%d: %s outside the output gate: %s\n", FILENAME, FNR, what[r], $0
        bad = 1
      }
  }
  END { exit bad }' && exit 0
echo "check-file-writes: write files through platform::OutputRun (src/platform/output_gate.h) or the platform's writers" >&2
exit 1
