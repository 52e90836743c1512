#!/usr/bin/env bash
# Every settings key is named in one file: its owner reads and writes it
# through one exchange or gives it a named constant that the others use, so
# that a key cannot be read under one spelling and written under another.
# Looks at the literal keys of the settings calls of src/ (CSettingsSection's
# Get*/Put*, an exchange's x.Int/Float/String/Byte, Get/WriteProfile*,
# Read/RestoreProfileValue, the family's and the Vosk settings) and the
# values of the keys' named constants (k...Setting); keys are
# compared without case, as the settings store finds them. Fails (exit 1)
# on a key spelled in two or more files, naming them, and on a key spelled
# twice within one file (its read and its write name it once, in one
# exchange or one constant).
#   scripts/check-settings-keys.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# Keys still spelled in more than one file: each leaves this list when it
# has one owner (store:key, lower case).
waiting="
"

WAITING="$waiting" python3 - <<'PY'
import collections, os, pathlib, re, sys

calls = [
    ('profile', r'\b(?:Get|Put)(?:Int|Bool|String|Float)\(\s*"([^"]+)"'),
    ('profile', r'\bx\.(?:Int|Float|String|Byte)\(\s*"([^"]+)"'),
    ('profile', r'\b(?:Get|Write)Profile(?:Int|String)\(\s*"[^"]*",\s*"([^"]+)"'),
    ('profile', r'\b(?:Read|Restore)ProfileValue\(\s*"[^"]*",\s*"([^"]+)"'),
    ('family', r'\b(?:Get|Set|Read|Restore)Family(?:Int|IntOrZero|Float|String|Text|Value)?\(\s*"([^"]+)"'),
    ('vosk', r'\b(?:Get|Set)VoskSetting(?:Int|Float|String)?\(\s*"([^"]+)"'),
]
calls = [(store, re.compile(p)) for store, p in calls]
# A key's named constant (kSomethingSetting) spells it for every store.
constant = re.compile(r'\bconstexpr\s+const\s+char\s*\*\s*k\w*Setting\s*=\s*"([^"]+)"')
files = collections.defaultdict(set)
twice = []
for path in sorted(pathlib.Path('src').rglob('*')):
    if path.suffix not in ('.cpp', '.h', '.inc'):
        continue
    text = re.sub(r'//[^\n]*', '', path.read_text(encoding='utf-8', errors='replace'))
    spelled = collections.Counter()
    for store, pattern in calls:
        for m in pattern.finditer(text):
            files[f'{store}:{m.group(1).lower()}'].add(str(path))
            spelled[f'{store}:{m.group(1).lower()}'] += 1
    twice += [f'{key} is spelled {n} times in {path}' for key, n in sorted(spelled.items()) if n > 1]
    for m in constant.finditer(text):
        for store in ('profile', 'family', 'vosk'):
            files[f'{store}:{m.group(1).lower()}'].add(str(path))
waiting = set(os.environ['WAITING'].split())
bad = False
for key, where in sorted(files.items()):
    if len(where) > 1 and key not in waiting:
        print(f'check-settings-keys: {key} is spelled in {" ".join(sorted(where))}')
        bad = True
for key in sorted(waiting):
    if len(files.get(key, ())) < 2:
        print(f'check-settings-keys: {key} is listed as waiting but has one owner now: take it off the list')
        bad = True
for line in twice:
    print(f'check-settings-keys: {line}')
    bad = True
if bad:
    print('check-settings-keys: give each key one owner (an exchange or a named constant the others use)',
          file=sys.stderr)
    sys.exit(1)
PY
