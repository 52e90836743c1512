#!/usr/bin/env bash
# Every piece of state has an owner whose end clears it: each global of the
# program and each data member of the view is declared once in the
# registry of lifetimes (core/state_lifetimes.h), by its subsystem's
# <subsystem>_lifetimes.cpp. Lists, and fails (exit 1) for:
#  - a global (an extern in a header, or a variable defined at namespace
#    scope in a source) declared nowhere;
#  - a data member of the view (app/view.h and the members fragments it
#    includes) declared nowhere;
#  - a data member of an object that outlives a command and is declared
#    member by member ("object.member": the document, the file group, the
#    downhole table) declared nowhere;
#  - a name declared twice, or a declared name that names nothing.
# Constants (const, constexpr) are no state and are not listed.
#   scripts/check-state-lifetimes.sh
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - <<'PY'
import pathlib, re, sys

src = pathlib.Path('src')

def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)

def without_templates(line):
    # Drops what stands between angle brackets (std::function<void(int)>).
    out, depth = [], 0
    for ch in line:
        if ch == '<':
            depth += 1
        elif ch == '>' and depth:
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return ''.join(out)

def declared_name(line):
    # The variable a declaration line names, or None for a function, a type,
    # a constant or anything that is no variable.
    body = without_templates(line.strip())
    if not body.endswith(';') or '(' in body.split('=')[0].split('{')[0]:
        return None
    if re.match(r'(using|typedef|friend|enum|struct|class|union|namespace|template|return|public|private|protected)\b', body):
        return None
    if re.match(r'(static\s+)?(inline\s+)?(constexpr|const)\b', body):
        return None
    head = re.split(r'\s*(?:=|\{|\[|;)', body, maxsplit=1)[0]
    m = re.search(r'([A-Za-z_]\w*)\s*$', head)
    if not m or len(head.split()) < 2:
        return None
    return m.group(1)

# What the registry declares: every name given to a Declare call.
lifetimes = sorted(src.rglob('*_lifetimes.cpp'))
declared = {}
for path in lifetimes:
    text = strip_comments(path.read_text(encoding='utf-8'))
    for call in re.finditer(r'\bDeclare\s*\((.*?)\)\s*;', text, flags=re.S):
        args = call.group(1)
        # The names are the string literals before the first lambda.
        names_part = args.split('[', 1)[0]
        for name in re.findall(r'"([^"\\]+)"', names_part):
            declared.setdefault(name, []).append(str(path))

found = []
for name, where in sorted(declared.items()):
    if len(where) > 1:
        found.append(f'{name} is declared {len(where)} times ({", ".join(sorted(set(where)))})')

# The globals.
globals_ = {}
for path in sorted(src.rglob('*')):
    if path.suffix not in ('.h', '.cpp', '.inc') or str(path).startswith('src/gui/'):
        continue
    text = strip_comments(path.read_text(encoding='utf-8', errors='replace'))
    for n, line in enumerate(text.split('\n'), 1):
        if path.suffix == '.h' and line.startswith('extern ') and not line.startswith('extern "C"'):
            name = declared_name(line[len('extern '):])
            if name:
                globals_.setdefault(name, f'{path}:{n}')
        elif path.suffix == '.cpp' and not line.startswith('extern') and re.match(r'(static\s+|thread_local\s+)*[A-Za-z_][\w:<>, *&]*\s+[*&]?\w+\s*(=|\{|;|\[)', line):
            # A variable defined at namespace scope (sources do not indent
            # inside a namespace).
            name = declared_name(line)
            if name and '::' not in line.split('=')[0].split()[-1]:
                globals_.setdefault(name, f'{path}:{n}')

# The view's data members.
members = {}
fragments = [src / 'app' / 'view.h']
for path in fragments:  # grows with the fragments each one includes
    fragments += [src / inc for inc in re.findall(r'#include "([^"]+_members\.inc)"', path.read_text(encoding='utf-8'))
                  if src / inc not in fragments]
for path in fragments:
    text = strip_comments(path.read_text(encoding='utf-8'))
    inside = path.suffix == '.inc'
    for n, line in enumerate(text.split('\n'), 1):
        if path.suffix == '.h':
            if line.startswith('class CMarlock95View '):
                inside = True
                continue
            if inside and line.startswith('};'):
                inside = False
        if not inside:
            continue
        closing = re.match(r'  \}\s*([A-Za-z_]\w*)\s*;', line)  # a struct defined in place
        if closing:
            members.setdefault(closing.group(1), f'{path}:{n}')
            continue
        if not re.match(r'  [A-Za-z_]', line) or line.startswith('   ') or 'operator' in line:
            continue
        name = declared_name(line)
        if name:
            members.setdefault(name, f'{path}:{n}')

# Objects whose members belong to different owners are declared member by
# member ("object.member"): every data member of their class is.
by_member = {
    'm_pDocument': ('src/app/document.h', 'CMarlock95Doc'),
    'g_FileGroup': ('src/core/group/file_group.h', 'CFileGroup'),
    'g_pDownholeTable': ('src/downhole/downhole_table.h', 'CDownholeTable'),
}
for obj, (header, cls) in by_member.items():
    text = strip_comments(pathlib.Path(header).read_text(encoding='utf-8'))
    inside = False
    for n, line in enumerate(text.split('\n'), 1):
        if re.match(r'(class|struct)\s+' + cls + r'\b[^;]*$', line):
            inside = True
            continue
        if inside and line.startswith('};'):
            break
        if not inside or not re.match(r'  [A-Za-z_]', line) or line.startswith('   ') or 'operator' in line:
            continue
        name = declared_name(line)
        if name and not line.lstrip().startswith('static ') and f"{obj}.{name}" not in declared:
            found.append(f'{header}:{n}: {cls}::{name} of {obj} has no declared lifetime: declare {obj}.{name}')
    if (obj in globals_ or obj in members) and obj not in declared:
        declared[obj] = ['(member by member)']

for name, where in sorted(globals_.items()):
    if name not in declared:
        found.append(f'{where}: the global {name} has no declared lifetime: declare it in its subsystem\'s *_lifetimes.cpp')
for name, where in sorted(members.items()):
    if name not in declared:
        found.append(f'{where}: the view member {name} has no declared lifetime: declare it in its subsystem\'s *_lifetimes.cpp')

# A declared name names something: a global or view member found above, or
# "object.member" whose member is declared in the sources.
all_text = None
for name, where in sorted(declared.items()):
    base = name.split('.')[0]
    if base in globals_ or base in members:
        if '.' in name:
            if all_text is None:
                all_text = '\n'.join(strip_comments(p.read_text(encoding='utf-8', errors='replace'))
                                     for p in src.rglob('*') if p.suffix in ('.h', '.inc', '.cpp'))
            member = name.split('.')[-1]
            if not re.search(r'\b' + re.escape(member) + r'\b\s*(=|\{|;|\[)', all_text):
                found.append(f'{where[0]}: {name} is declared but {member} is defined nowhere')
        continue
    found.append(f'{where[0]}: {name} is declared but is no global or view member')

for f in found:
    print(f)
if found:
    print(f'{len(found)} piece(s) of state without one declared lifetime (core/state_lifetimes.h)')
    sys.exit(1)
print(f'check-state-lifetimes: {len(globals_)} globals and {len(members)} view members, each declared once')
PY
