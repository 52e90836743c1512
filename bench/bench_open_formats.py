#!/usr/bin/env python3
"""Runs bench_open_formats beside segyio's read of the same SEG-Y file
(1,000 traces x 16,384 big-endian IEEE samples) and prints each open
against the SEG-2 open of the same traces and against segyio. Pin both to
one core:

    taskset -c 3 /usr/bin/python3 bench/bench_open_formats.py build/bench/bench_open_formats
"""
import os
import shutil
import subprocess
import sys

import numpy as np
import segyio

from bench_peer import benchmark_medians, best_of


def segy_path(program):
    """The program writes the SEG-Y file and names it on its error output."""
    env = dict(os.environ, MARLOCK_BENCH_KEEP="1")
    out = subprocess.run([program, "--benchmark_filter=BM_OpenSeg2", "--benchmark_min_time=0.01"], env=env,
                         check=True, capture_output=True, text=True).stderr
    return next(line.split(" ", 1)[1] for line in out.splitlines() if line.startswith("segy "))


def main():
    program = sys.argv[1]
    path = segy_path(program)

    def read_segyio():
        with segyio.open(path, ignore_geometry=True) as f:
            return np.asarray(f.trace.raw[:])
    segyio_time = best_of(read_segyio, repeats=15)
    runs = benchmark_medians(program)
    faults = benchmark_medians(program, field="page_faults")
    seg2 = runs["BM_OpenSeg2"]
    print(f"segyio {segyio.__version__}, 1,000 x 16,384 samples (median of runs / best of 15, ms; page faults of one open)")
    for name, label in [("BM_OpenSeg2", "SEG-2 open (document)"), ("BM_OpenSegyDocument", "SEG-Y open (document)"),
                        ("BM_OpenSegyCommand", "SEG-Y open (33066)")]:
        print(f"{label:28s} {runs[name]:8.2f}  faults {faults[name]:6.0f}  -> {runs[name] / seg2:.2f}x the SEG-2 open,"
              f" {runs[name] / segyio_time:.2f}x segyio")
    print(f"segyio read                  {segyio_time:8.2f}")
    shutil.rmtree(os.path.dirname(path), ignore_errors=True)


if __name__ == "__main__":
    main()
