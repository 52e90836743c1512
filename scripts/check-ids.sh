#!/usr/bin/env bash
# Every command id and every dialog template id is given once: two commands
# with one id would leave one of them unreachable, two dialogs with one
# template id would share the scripted answers, the window names and the
# pictures of one dialog. Looks at the named command ids of src/
# (`constexpr int ID_... = N`) and the dialog classes' `IDD = N`; fails
# (exit 1) on a value given twice, naming where. The command table refuses
# a second handler for an id when the program starts; this check also sees
# the ids nothing registers yet.
#   scripts/check-ids.sh
set -euo pipefail
cd "$(dirname "$0")/.."

python3 - <<'PY'
import collections, pathlib, re, sys

kinds = {
    'command id': re.compile(r'\bconstexpr\s+int\s+(ID_\w+)\s*=\s*(\d+)\s*;'),
    'dialog id': re.compile(r'\b(IDD)\s*=\s*(\d+)\b'),
}
seen = {kind: collections.defaultdict(list) for kind in kinds}
for path in sorted(pathlib.Path('src').rglob('*')):
    if path.suffix not in ('.cpp', '.h', '.inc'):
        continue
    text = re.sub(r'//[^\n]*', '', path.read_text(encoding='utf-8', errors='replace'))
    for kind, pattern in kinds.items():
        for m in pattern.finditer(text):
            line = text.count('\n', 0, m.start()) + 1
            seen[kind][int(m.group(2))].append(f'{path}:{line} {m.group(1)}')
failed = False
for kind, values in seen.items():
    for value, places in sorted(values.items()):
        if len(places) > 1:
            failed = True
            print(f'{kind} {value} is given {len(places)} times:', file=sys.stderr)
            for place in places:
                print(f'  {place}', file=sys.stderr)
if failed:
    sys.exit(1)
print(f"check-ids: {len(seen['command id'])} command ids and {len(seen['dialog id'])} dialog ids, each given once")
PY
