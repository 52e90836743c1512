#!/usr/bin/env python3
"""Runs bench_first_command in fresh processes: the first F-K transform, F-K
velocity filter and band-pass of a run against later ones, with an empty cache folder
(estimated plans, measured in the background), and prints, size by size,
the medians and the ratio first / later, and the open's own time. The F-K transform runs at sizes
from 96 x 4,096 to 1,000 x 65,536 (the largest holds several GB with its
undo levels: it runs alone, one process at a time like every size here),
the F-K velocity filter at 96 x 4,096 and 480 x 16,384 (512 wavenumbers),
the band-pass at 96 x 10,000. Pin it to one core:

    taskset -c 3 /usr/bin/python3 bench/bench_first_command.py build/bench/bench_first_command [runs] [--upto TRACES]
        [--only fk|fkfilter|bandpass]

--upto leaves out the sizes of more traces, --only the other commands.
"""
import os
import statistics
import subprocess
import sys
import tempfile

SIZES = (
    ("fk", 96, 4096),
    ("fk", 96, 6000),
    ("fk", 240, 8192),
    ("fk", 480, 16384),
    ("fk", 700, 30000),
    ("fk", 1000, 65536),
    ("fkfilter", 96, 4096),
    ("fkfilter", 480, 16384),
    ("bandpass", 96, 10000),
)
LABELS = {"fk": "F-K transform", "fkfilter": "F-K velocity filter", "bandpass": "band-pass"}


def run(program, command, traces, samples, cache):
    env = dict(os.environ, XDG_CACHE_HOME=cache)
    out = subprocess.run([program, command, str(traces), str(samples)], check=True, capture_output=True, text=True,
                         env=env).stdout.split()
    return float(out[1]), float(out[3]), int(out[5]), int(out[6]), float(out[8]), float(out[9])


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    upto = 10 ** 9
    if "--upto" in sys.argv:
        upto = int(sys.argv[sys.argv.index("--upto") + 1])
        args.remove(str(upto))
    only = None
    if "--only" in sys.argv:
        only = sys.argv[sys.argv.index("--only") + 1]
        args.remove(only)
    program = args[0]
    runs = int(args[1]) if len(args) > 1 else 5
    print(f"load average {' '.join(f'{x:.1f}' for x in os.getloadavg())}")
    for command, traces, samples in SIZES:
        if traces > upto or (only and command != only):
            continue
        results = []
        for _ in range(runs):
            with tempfile.TemporaryDirectory() as fresh:
                results.append(run(program, command, traces, samples, fresh))
        first = statistics.median(r[0] for r in results)
        later = statistics.median(r[1] for r in results)
        ratios = [r[0] / r[1] for r in results]
        faults = statistics.median(r[2] for r in results), statistics.median(r[3] for r in results)
        opens = statistics.median(r[4] for r in results), statistics.median(r[5] for r in results)
        label = f"{LABELS[command]}, {traces:,} x {samples:,}"
        print(f"{label:34s}: first {first:8.2f} ms ({faults[0]:.0f} page faults), later {later:8.2f} ms "
              f"({faults[1]:.0f}) -> first/later median {statistics.median(ratios):.2f} "
              f"(runs {min(ratios):.2f} .. {max(ratios):.2f}); open first {opens[0]:.2f} ms, later {opens[1]:.2f} ms",
              flush=True)
    print(f"load average {' '.join(f'{x:.1f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
