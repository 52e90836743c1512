#!/usr/bin/env bash
# A hook is the way an earlier subsystem reaches a later one (the layer order
# of scripts/check-layers.sh): a table of std::function members, declared in
# a *_hooks.h or *_services.h with its global, that the later subsystems fill
# when the view registers its commands. Fails (exit 1), naming the place:
# - on a use of a member in a layer at or above every layer that fills it
#   (that caller includes the filler's header and calls it directly);
# - on a table whose global is not defined in the .cpp beside its header.
#   scripts/check-hooks.sh
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - <<'PY'
import pathlib, re, sys

order = ('platform core app links formats display processing picking surfacewave filelist batch acquisition '
         'downhole modelling assembly gui').split()
rank = {name: i for i, name in enumerate(order)}
src = pathlib.Path('src')
files = {p: p.read_text(encoding='utf-8', errors='replace')
         for p in sorted(src.rglob('*')) if p.suffix in ('.cpp', '.h', '.inc')}

def layer(path):
    parts = path.parts
    return rank.get(parts[1], rank['gui']) if len(parts) > 2 else rank['gui']

def struct_body(text, name):
    m = re.search(r'\bstruct\s+' + name + r'\s*\{', text)
    if not m:
        return ''
    depth, i = 1, m.end()
    while depth and i < len(text):
        depth += {'{': 1, '}': -1}.get(text[i], 0)
        i += 1
    return text[m.end():i]

def function_members(body):
    names = []
    for m in re.finditer(r'std::function<', body):
        depth, i = 1, m.end()
        while depth and i < len(body):
            depth += {'<': 1, '>': -1}.get(body[i], 0)
            i += 1
        tail = body[i:]
        # A member spread over lines: its name follows the closing bracket.
        n = re.match(r'\s*(\w+)\s*[;={]', tail)
        if n:
            names.append(n.group(1))
    return names

bad = []
for header, text in files.items():
    if not re.search(r'_(hooks|services)\.h$', header.name):
        continue
    for m in re.finditer(r'^extern\s+(\w+)\s+(g_\w+)\s*;', text, re.M):
        kind, table = m.groups()
        members = function_members(struct_body(text, kind))
        if not members:
            continue
        beside = header.with_suffix('.cpp')
        definition = re.compile(r'^' + kind + r'\s+' + table + r'\s*;', re.M)
        if beside not in files or not definition.search(files[beside]):
            bad.append(f'{header}: {table} is not defined in {beside}')
        for member in members:
            use = re.compile(re.escape(table) + r'\s*\.\s*' + member + r'\b(\s*=(?!=))?')
            fills, calls = set(), []
            for path, body in files.items():
                for u in use.finditer(body):
                    if u.group(1):
                        fills.add(layer(path))
                    else:
                        calls.append((path, body.count('\n', 0, u.start()) + 1))
            if not fills:
                continue
            for path, line in sorted(set(calls)):
                if layer(path) >= max(fills):
                    bad.append(f'{path}:{line}: {table}.{member} is filled by {order[max(fills)]}, at or below this '
                               f'caller: call it directly and remove the member')
for b in bad:
    print(b)
sys.exit(1 if bad else 0)
PY
