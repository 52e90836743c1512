#!/usr/bin/env bash
# The member fragments (view_*_members.inc, seg2_file_*_members.inc,
# marlock95_functions_*.inc) are read by section: "// ---- Title (file.cpp,
# folder/)" names where the section's member functions are defined. Lists each
# member function whose section names files that do not define it (and each
# named file that does not exist) and fails (exit 1) when there is one, so a
# reader who follows a section comment finds the body there.
# The view's fragments also keep every member in a section: a member of
# CMarlock95View (function or data) outside a section that names its files
# is refused
# (scripts/unsectioned-members.txt lists the older members still outside
# one; a listed name that is no longer there is refused too, so the list
# only shrinks). New state of a command lives in its family's object, not
# in the view (docs/adding-a-command.md, "Lifetime").
#   scripts/check-member-sections.sh
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - <<'PY'
import pathlib, re, sys

src = pathlib.Path('src')
fragments = sorted(p for p in src.rglob('*.inc')
                   if re.match(r'(view_\w+_members|seg2_file_\w+_members|marlock95_functions_\w+)\.inc$', p.name))

def owner(path):
    if path.name.startswith('seg2_file_'):
        return 'CSeg2File'
    if path.name.startswith('marlock95_functions_'):
        return 'CMarlock95Functions'
    return 'CMarlock95View'

# Where each member Class::Name is defined in src/.
definitions = {}
for path in src.rglob('*'):
    if path.suffix not in ('.cpp', '.h', '.inc'):
        continue
    text = path.read_text(encoding='utf-8', errors='replace')
    # A definition starts at the left margin (a call is indented or follows = or return).
    for m in re.finditer(r'^(?![\s#/])([^=(;{}]*?)\b(CMarlock95View|CSeg2File|CMarlock95Functions)::(~?\w+)\s*\(',
                         text, re.M):
        if not re.search(r'\breturn\b', m.group(1)):
            definitions.setdefault((m.group(2), m.group(3)), set()).add(path)

section_start = re.compile(r'^\s*//\s*(?:-{3,}|={3,})\s*(\S.*)$')
path_token = re.compile(r'[\w.*/-]+(?:\.(?:cpp|h|inc)\b|/(?![\w/]))')

def resolve(token, fragment):
    """The files a named path stands for: relative to the fragment's folder,
    to its subsystem's folder or to src/; a folder stands for every file in
    it, a * for any text."""
    parts = fragment.relative_to(src).parts
    bases = [fragment.parent, src / parts[0], src]
    for base in bases:
        if token.endswith('/'):
            folder = base / token
            if folder.is_dir():
                return {p for p in folder.rglob('*') if p.is_file()}
        else:
            found = set(base.glob(token))
            if found:
                return found
    return set()

def members(code):
    """Names of the member functions declared (not defined) in code."""
    names = []
    depth = 0
    statement = ''
    for ch in code:
        if depth == 0 and ch == ';':
            names.append(statement)
            statement = ''
        elif ch == '{':
            if depth == 0:
                names.append(None)  # a body in the fragment: defined here
                statement = ''
            depth += 1
        elif ch == '}':
            depth -= 1
        elif depth == 0:
            statement += ch
    result = []
    for s in names:
        if s is None:
            continue
        s = re.sub(r'\b(public|private|protected)\s*:', ' ', s).strip()
        if not s or s.startswith(('using ', 'friend ', 'typedef ')) or re.search(r'=\s*(0|default|delete)\s*$', s):
            continue
        # The name before the first ( outside template arguments and before any =.
        angle = 0
        for k, ch in enumerate(s):
            if ch == '<':
                angle += 1
            elif ch == '>':
                angle -= 1
            elif ch == '=' and angle == 0:
                break
            elif ch == '(' and angle == 0:
                m = re.search(r'(~?\w+)\s*$', s[:k])
                if m and m.group(1) != 'operator' and not re.search(r'operator\s*\S*\s*$', s[:k]):
                    result.append(m.group(1))
                break
    return result

faults = []
view_sections = []  # (fragment, sections) of the view's fragments
for fragment in fragments:
    cls = owner(fragment)
    lines = fragment.read_text(encoding='utf-8').split('\n')
    sections = [[0, {}, '']]  # [line number, named files, code]; the first: before any section
    k = 0
    while k < len(lines):
        m = section_start.match(lines[k])
        if m and re.search(r'\w', m.group(1)):
            # The title runs on over further comment lines while a parenthesis
            # is open, and over a comment line that opens one.
            title = m.group(1)
            start = k
            while k + 1 < len(lines) and lines[k + 1].strip().startswith('//') and (
                    title.count('(') > title.count(')') or lines[k + 1].strip()[2:].lstrip().startswith('(')):
                k += 1
                title += ' ' + lines[k].strip()[2:]
            named = {}
            for token in path_token.findall(title):
                files = resolve(token, fragment)
                if not files:
                    faults.append(f'{fragment}:{start + 1}: names {token}, which is no file or folder')
                named[token] = files
            sections.append([start + 1, named, ''])
        elif m:
            sections.append([k + 1, {}, ''])  # a rule line ends the section
        elif not lines[k].lstrip().startswith(('//', '#')):
            sections[-1][2] += lines[k] + '\n'
        k += 1
    if cls == 'CMarlock95View':
        view_sections.append((fragment, sections))
    for line, named, code in sections:
        if not named:
            continue
        files = set().union(*named.values())
        for name in dict.fromkeys(members(code)):
            where = definitions.get((cls, name), set())
            if where and not (where & files):
                shown = ', '.join(sorted(str(p.relative_to(src)) for p in where))
                faults.append(f'{fragment}:{line}: {cls}::{name} is defined in {shown}, '
                              f'not in {", ".join(named)}')

def statements(code):
    """The declarations of code at the class's level: (text, has a body)."""
    out = []
    depth = 0
    statement = ''
    body = False
    for ch in code:
        if depth == 0 and ch == ';':
            out.append((statement, body))
            statement, body = '', False
        elif ch == '{':
            # A body after a parameter list; braces after a name or = are an
            # initializer.
            if depth == 0 and re.search(r'\)\s*(const\s*)?(override\s*)?(noexcept\s*)?$', statement) \
                    and '=' not in statement.split('(')[0]:
                out.append((statement, True))
                statement, body = '', True
            elif depth == 0:
                statement += ch
            depth += 1
        elif ch == '}':
            depth -= 1
            if depth == 0 and body:
                statement, body = '', False
            elif depth == 0:
                statement += ch
        elif depth == 0:
            statement += ch
        elif not body:
            statement += ch
    return out


def declared(code):
    """The name of each member (function or data) code declares."""
    result = []
    for s, _ in statements(code):
        s = re.sub(r'\b(public|private|protected)\s*:', ' ', s).strip()
        if not s or re.match(r'(using|friend|typedef|static_assert|enum|struct|class)\b', s):
            continue
        head = re.split(r'\s*(?:=|\{|\[)', s, maxsplit=1)[0]
        angle = 0
        function = None
        for k, ch in enumerate(head):
            if ch == '<':
                angle += 1
            elif ch == '>':
                angle -= 1
            elif ch == '(' and angle == 0:
                m = re.search(r'(~?\w+)\s*$', head[:k])
                function = m.group(1) if m else None
                break
        if function:
            result.append(function)
        elif not re.match(r'(static\s+)?(inline\s+)?(constexpr|const)\b', s):
            m = re.search(r'([A-Za-z_]\w*)\s*$', head)
            if m and len(head.split()) >= 2:
                result.append(m.group(1))
    return result


def data_members(code):
    """The names of the data members code declares (no functions)."""
    functions = set(members(code))
    for s, body in statements(code):
        if body:
            m = re.search(r'(~?\w+)\s*\(', s)
            if m:
                functions.add(m.group(1))
    return [n for n in declared(code) if n not in functions]


def listed(path):
    """The entries of a list file (comments after #, blank lines left out)."""
    return {e for e in (line.split('#')[0].strip() for line in path.read_text(encoding='utf-8').split('\n')) if e}


allowed_path = pathlib.Path('scripts/unsectioned-members.txt')
allowed = listed(allowed_path)
still_unsectioned = set()
for fragment, sections in view_sections:
    for line, named, code in sections:
        if named:
            continue
        for name in declared(code):
            key = f'{fragment.relative_to(src)}: {name}'
            if key in allowed:
                still_unsectioned.add(key)
            else:
                faults.append(f'{fragment}:{line or 1}: CMarlock95View::{name} stands in no section that names '
                              'its files: keep a command\'s state in its family\'s object '
                              '(docs/adding-a-command.md), or put the member in its section')
for key in sorted(allowed - still_unsectioned):
    faults.append(f'{allowed_path}: {key} is no longer a member outside a section: take it off the list')

# No new data member in the view's fragments: a command's state lives in its
# family's object. scripts/view-data-members.txt lists the data members the
# view still holds; a data member not on it is refused, and so is a line that
# names no data member any more (the list only shrinks).
held_path = pathlib.Path('scripts/view-data-members.txt')
held = listed(held_path)
present = set()
for fragment, sections in view_sections:
    for line, named, code in sections:
        for name in data_members(code):
            key = f'{fragment.relative_to(src)}: {name}'
            present.add(key)
            if key not in held:
                faults.append(f'{fragment}:{line or 1}: CMarlock95View::{name} is new state in the view: keep a '
                              'command\'s state in its family\'s object (docs/adding-a-command.md, "Lifetime")')
for key in sorted(held - present):
    faults.append(f'{held_path}: {key} is no longer a data member of the view: take it off the list')

for f in faults:
    print(f)
if faults:
    print(f'check-member-sections: {len(faults)} member(s) whose section does not name the file that '
          'defines them, or that stand in no section', file=sys.stderr)
    sys.exit(1)
PY
