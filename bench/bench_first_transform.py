#!/usr/bin/env python3
"""Runs bench_first_transform in fresh processes: the first phase
velocity-frequency transformation (Ctrl+D) of a run against later ones, on
48 traces x 2,048 samples, with an empty cache folder (a machine's first
run: estimated plans) and with the wisdom an earlier run stored there
(measured plans), and prints the ratios: with a pause of 300 ms before
each transformation (as a user leaves between two), and back to back.

    /usr/bin/python3 bench/bench_first_transform.py build/bench/bench_first_transform [runs]
"""
import os
import statistics
import subprocess
import sys
import tempfile


def run(program, cache, *args):
    env = dict(os.environ, XDG_CACHE_HOME=cache)
    out = subprocess.run([program, *args], check=True, capture_output=True, text=True, env=env).stdout.split()
    return float(out[1]), float(out[3])


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    for mode, extra in (("later ones after the same pause", []), ("later ones back to back", ["--back-to-back"])):
        with tempfile.TemporaryDirectory() as cache:
            empty = []
            for _ in range(runs):
                with tempfile.TemporaryDirectory() as fresh:
                    empty.append(run(program, fresh, *extra))
            run(program, cache, "--store-wisdom", *extra)
            stored = [run(program, cache, *extra) for _ in range(runs)]
        print(mode)
        for name, results in (("empty cache folder", empty), ("stored wisdom", stored)):
            first = statistics.median(r[0] for r in results)
            later = statistics.median(r[1] for r in results)
            ratios = [r[0] / r[1] for r in results]
            print(f"  {name:18s}: first Ctrl+D {first:7.2f} ms, later {later:7.2f} ms -> first/later median "
                  f"{statistics.median(ratios):.2f} (runs {min(ratios):.2f} .. {max(ratios):.2f})")


if __name__ == "__main__":
    main()
