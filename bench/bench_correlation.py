#!/usr/bin/env python3
"""Runs bench_correlation beside scipy on the same record (96 traces x 16,384
float samples at 0.5 ms, correlated with trace 40) and prints both with the
ratios.

    /usr/bin/python3 bench/bench_correlation.py build/bench/bench_correlation

scipy.signal.fftconvolve correlates every trace with the reversed pilot in
one call (axes=1); scipy's FFT runs on one core, and so does the benchmark.
Marlock's correlation is circular over 16,384 points (the record length is a
power of two); scipy's is the full linear correlation of 32,767 values.
"""
import json
import subprocess
import sys

import numpy as np
import scipy
import scipy.signal

from bench_bandpass import SAMPLES, TRACES, best_of, record

PILOT = 40


def main():
    x = record()
    pilot = x[PILOT][::-1][None, :].copy()
    scipy_ms = best_of(lambda: scipy.signal.fftconvolve(x, pilot, mode="full", axes=1))
    out = subprocess.run([sys.argv[1], "--benchmark_format=json", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true"], check=True, capture_output=True, text=True)
    runs = {b["run_name"].split("/")[0]: b["real_time"] for b in json.loads(out.stdout)["benchmarks"]
            if b.get("aggregate_name") == "median"}
    command, transforms = runs["BM_PilotCorrelationCommand"], runs["BM_PilotCorrelationTransforms"]
    print(f"scipy {scipy.__version__}, numpy {np.__version__}, one core, {TRACES} x {SAMPLES} float samples "
          f"(median of runs, best of 15 for scipy, ms)")
    print(f"pilot correlation: Marlock {command:7.2f}  transforms {transforms:7.2f}  scipy fftconvolve {scipy_ms:7.2f}"
          f"  -> {command / scipy_ms:.2f}x scipy, {command / transforms:.2f}x its transforms")


if __name__ == "__main__":
    main()
