#!/usr/bin/env python3
"""Runs bench_first_command in fresh processes: the first F-K transform and
the first band-pass of a run against later ones (96 traces x 4,096 and x
10,000 samples), with an empty cache folder (estimated plans, measured in
the background), and prints the medians and the ratio first / later. Pin it
to one core:

    taskset -c 3 /usr/bin/python3 bench/bench_first_command.py build/bench/bench_first_command [runs]
"""
import os
import statistics
import subprocess
import sys
import tempfile


def run(program, command, cache):
    env = dict(os.environ, XDG_CACHE_HOME=cache)
    out = subprocess.run([program, command], check=True, capture_output=True, text=True, env=env).stdout.split()
    return float(out[1]), float(out[3]), int(out[5]), int(out[6])


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    for command, label in (("fk", "F-K transform, 96 x 4,096"), ("bandpass", "band-pass, 96 x 10,000")):
        results = []
        for _ in range(runs):
            with tempfile.TemporaryDirectory() as fresh:
                results.append(run(program, command, fresh))
        first = statistics.median(r[0] for r in results)
        later = statistics.median(r[1] for r in results)
        ratios = [r[0] / r[1] for r in results]
        faults = statistics.median(r[2] for r in results), statistics.median(r[3] for r in results)
        print(f"{label:28s}: first {first:7.2f} ms ({faults[0]:.0f} page faults), later {later:7.2f} ms "
              f"({faults[1]:.0f}) -> first/later median {statistics.median(ratios):.2f} "
              f"(runs {min(ratios):.2f} .. {max(ratios):.2f})")


if __name__ == "__main__":
    main()
