#!/usr/bin/env bash
# Checks that a command takes its undo step through CCommandTransaction
# (src/core/commands/command_transaction.h): Begin() takes the snapshot, and
# Rollback() or an exception leaving the command gives back everything,
# both undo levels and Redo included. A bare SaveUndoSnapshot() call cannot
# be given back; it stands only in the files listed below, each with its
# reason (docs/adding-a-command.md, "Undo", says the same).
#
#   scripts/check-undo-snapshots.sh   fails (exit 1) on each SaveUndoSnapshot
#                                     call outside the list, with file:line
set -euo pipefail
cd "$(dirname "$0")/.."

# file<TAB>reason
allowed="
src/core/store/trace_store.h	declares it
src/core/store/trace_store.cpp	defines it; a read with no room to put the set in memory aside takes it, and the read's Abandon gives it back
src/core/commands/command_transaction.cpp	the transaction's Begin() takes it
src/formats/text/text_imports_support.cpp	SnapshotBeforeReplacing: a reader that has read and checked every row takes it just before it stores them, and nothing after it can fail
"

bad=0
while IFS= read -r hit; do
  file=${hit%%:*}
  if grep -q "^$file	" <<<"$allowed"; then continue; fi
  echo "$hit"
  bad=1
done < <(grep -rnE '(^|[^_[:alnum:]])SaveUndoSnapshot[[:space:]]*\(' src --include='*.cpp' --include='*.h' |
  grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' | sort)
while IFS=$'\t' read -r file _; do
  [ -n "$file" ] || continue
  [ -f "$file" ] || { echo "check-undo-snapshots: $file is listed but not there" >&2; bad=1; }
done <<<"$allowed"
[ "$bad" = 0 ] && exit 0
echo "check-undo-snapshots: a command takes its undo step with CCommandTransaction (core/commands/command_transaction.h): Begin() before the first change, Rollback() on Cancel or failure" >&2
exit 1
