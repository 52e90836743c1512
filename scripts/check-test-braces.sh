#!/usr/bin/env bash
# GoogleTest's assertions expand to an if with an else, so one written as the
# whole body of an if without braces is an ambiguous else to g++
# (-Wdangling-else) unless the if has an else of its own, while clang, which CI builds with, says nothing. Lists
# each such assertion in tests/ and fails (exit 1) when there is one.
#   scripts/check-test-braces.sh
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - <<'PY'
import pathlib, re, sys

assertion = re.compile(r'^\s*(EXPECT|ASSERT)_[A-Z_]+\s*\(')
def if_head_end(text):
    """Index just past the condition of an if that starts text, or -1."""
    m = re.match(r'\s*(?:\}\s*)?(?:else\s+)?if\s*(?:constexpr\s*)?\(', text)
    if not m:
        return -1
    depth = 0
    for k in range(m.end() - 1, len(text)):
        if text[k] == '(':
            depth += 1
        elif text[k] == ')':
            depth -= 1
            if depth == 0:
                return k + 1
    return -1

found = []
for path in sorted(pathlib.Path('tests').rglob('*.cpp')):
    lines = path.read_text(encoding='utf-8', errors='replace').split('\n')
    for n, line in enumerate(lines):
        # An if may follow a for on the same line: look at each if on it.
        for start in [m.start() for m in re.finditer(r'\bif\s*\(', line)]:
            end = if_head_end(line[start:])
            if end < 0:
                continue
            rest = line[start + end:]
            b = n if rest.strip() else n + 1
            body = rest if b == n else (lines[b] if b < len(lines) else '')
            if not assertion.match(body):
                continue
            # An if with an else of its own is not ambiguous.
            e = b
            while e + 1 < len(lines) and not lines[e].rstrip().endswith(';'):
                e += 1
            if e + 1 < len(lines) and re.match(r'\s*else\b', lines[e + 1]):
                continue
            found.append(f'{path}:{n + 1}: {line.strip()}')
for f in found:
    print(f)
if found:
    print(f'check-test-braces: {len(found)} assertion(s) as the body of an if without braces: '
          'put the assertion in braces', file=sys.stderr)
    sys.exit(1)
PY
