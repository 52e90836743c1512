#!/usr/bin/env bash
# Every value kept per trace is a column of the trace store
# (src/core/store/trace_columns.h), so that it moves with its trace and travels
# with the undo levels. Lists, and fails (exit 1) for, what looks like a
# per-trace value kept outside one in src/:
#  - a member array named as the per-trace arrays are (pf..., pi...,
#    m_pf..., m_pi..., m_pp...) that is not a CTraceValues column;
#  - a list sized by the trace capacity (nMaxTraces) through assign, resize
#    or Ensure that is not a column, and an array allocated by it.
# What is sized so but is no per-trace value of the set in memory (work
# space, a writer's arrays, lists per event or per frequency) is named
# below with the reason.
#   scripts/check-trace-columns.sh
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - <<'PY'
import pathlib, re, sys

# name -> why it is not a per-trace value of the set in memory
known = {
    'piOrder': 'work arrays of the index sorter',
    'pfWork': 'work arrays of the index sorter',
    'pfKeys': 'work arrays of the index sorter',
    'pi_channel_number': "the SEG-2 writer's descriptors of the traces of one write",
    'pf_descaling_factor': "the SEG-2 writer's descriptors of the traces of one write",
    'pi_fixed_gain': "the SEG-2 writer's descriptors of the traces of one write",
    'pf_receiver_location': "the SEG-2 writer's descriptors of the traces of one write",
    'pf_skew': "the SEG-2 writer's descriptors of the traces of one write",
    'pf_source_location': "the SEG-2 writer's descriptors of the traces of one write",
    'pi_stack': "the SEG-2 writer's descriptors of the traces of one write",
    'pi_trace_type_flags': "the SEG-2 writer's descriptors of the traces of one write",
    'pi_display_scale': "the SEG-2 writer's descriptors of the traces of one write",
    'pfNodeValues': "the velocity model's nodes",
    'pfMatrix': "the velocity model's nodes",
    'pfNodeX': "the velocity model's nodes",
    'pfNodeDepth': "the velocity model's nodes",
    'pfCell': "the velocity model's cells",
    'm_pfEventTime': 'one entry per detected event',
    'm_piEventChannels': 'one entry per detected event',
    'm_piSelected': "the event detector's chosen channel numbers",
    'm_ppRows': "the coherence view's rows of frequencies",
    'm_pfVelocities': "the coherence view's velocity per frequency",
    'm_AmplitudeReadings': 'Ensure sizes its lists, which are columns',
    'headers': "a batch block's own headers (first.headers), not the set in memory",
}

decl = re.compile(r'^\s*(?:static\s+)?(?:std::vector<.+>|(?:const\s+)?[\w:]+\s*\*+)\s+'
                  r'((?:m_)?p[fi][A-Z_]\w*|m_pp[A-Z]\w*)\s*(?:;|=|\{|\[)')
size = re.compile(r'([A-Za-z_]\w*(?:(?:\.|->)[A-Za-z_]\w*|\[[^\]]*\])*)\s*(?:\.|->)\s*(?:assign|resize|Ensure)\s*'
                  r'\([^;]*\bnMaxTraces\b')
alloc = re.compile(r'(?:\bnew\s*(?:\(std::nothrow\)\s*)?[\w:<>]+\s*\[|NewArrayOrExit<[^>]+>\s*\()[^;]*\bnMaxTraces\b')

def sources():
    for p in sorted(pathlib.Path('src').rglob('*')):
        if p.suffix in ('.h', '.inc', '.cpp'):
            yield p, p.read_text(encoding='utf-8', errors='replace')

columns = set()
for _, text in sources():
    columns.update(m.group(1) for m in re.finditer(r'CTraceValues<[^;{]*>\s+(\w+)', text))

found = []
for path, text in sources():
    name = str(path)
    # The trace store's own arrays are its columns.
    if name.startswith(('src/core/trace_', 'src/core/store/', 'src/gui/', 'src/platform/')):
        continue
    for n, line in enumerate(text.split('\n'), 1):
        m = decl.match(line)
        if m and path.suffix in ('.h', '.inc') and m.group(1) not in known:
            found.append(f'{name}:{n}: {m.group(1)} looks kept per trace: make it a CTraceValues column')
        m = size.search(line)
        if m:
            target = re.split(r'\.|->', re.sub(r'\[[^\]]*\]', '', m.group(1)))[-1]
            if target not in columns and target not in known:
                found.append(f'{name}:{n}: {target} is sized by the trace capacity: make it a CTraceValues column')
        if alloc.search(line):
            found.append(f'{name}:{n}: an array sized by the trace capacity: make it a CTraceValues column')

for f in found:
    print(f)
if found:
    print(f'{len(found)} per-trace value(s) outside the columns of the trace store (core/store/trace_columns.h)')
    sys.exit(1)
PY
