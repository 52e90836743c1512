#!/usr/bin/env bash
# The user's folders (home, cache, logs) are read from the environment once
# and kept (platform::TakeFoldersFromEnvironment): threads ask for the kept
# folders and never read the environment while another thread changes it.
# Code that sets or unsets $HOME, $XDG_CACHE_HOME or $XDG_STATE_HOME must
# therefore take the folders again in the same file, or the program goes on
# with the folders of before.
#
#   scripts/check-folder-environment.sh   fails (exit 1) naming each file
#                                          that changes one of them and never
#                                          takes the folders again
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
while IFS= read -r file; do
  if ! grep -q "TakeFoldersFromEnvironment" "$file"; then
    grep -nE "(set|unset)env\(\"(HOME|XDG_CACHE_HOME|XDG_STATE_HOME)\"" "$file" | sed "s|^|$file:|;s|$|   changes a user folder's variable and never calls platform::TakeFoldersFromEnvironment|" >&2
    status=1
  fi
done < <(grep -rlE "(set|unset)env\(\"(HOME|XDG_CACHE_HOME|XDG_STATE_HOME)\"" src tests bench fuzz tools 2>/dev/null || true)
[ "$status" -eq 0 ] && echo "check-folder-environment: every change of a user folder's variable takes the folders again"
exit "$status"
