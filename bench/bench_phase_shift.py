#!/usr/bin/env python3
"""Runs bench_phase_shift beside numpy on the same record (48 traces of
4,096 samples at 1 ms) and prints both with the ratios.

    /usr/bin/python3 bench/bench_phase_shift.py build/bench/bench_phase_shift

numpy computes the same image the same way: FFTs of the traces, the bins
nearest 5-100 Hz in 0.5 Hz steps reduced to unit magnitude, the sum over
the traces of exp(i 2 pi f x / c) for 100-1,000 m/s in 1 m/s steps, the
magnitude over the trace count. numpy runs vectorised on one core (its
complex exponential has no threads); Marlock on every core and on one
(the benchmark program stops when the two differ in any value).
"""
import os
import sys

import numpy as np

from bench_peer import benchmark_medians, best_of

TRACES, SAMPLES, DT = 48, 4096, 0.001
FREQS = 5.0 + 0.5 * np.arange(191)
VELS = 100.0 + np.arange(901)


def record():
    j = np.arange(SAMPLES)[None, :]
    m = np.arange(TRACES)[:, None]
    x = np.zeros((TRACES, SAMPLES))
    for b in range(20, 410, 13):
        f = b / (SAMPLES * DT)
        c = 150.0 + 250.0 * np.exp(-f / 10.0)
        x += np.cos(2 * np.pi * f * (j * DT - (2.0 + m) / c))
    x += 0.1 * (((j.astype(np.int64) * 7919 + m * 104729) % 2001) - 1000) / 1000.0
    return x.astype(np.float32)


def image(x):
    spectra = np.fft.fft(x.astype(np.float64), axis=1) / SAMPLES
    bins = np.rint(FREQS * SAMPLES * DT).astype(int)
    u = spectra[:, bins]
    u = u / np.abs(u)
    d = np.arange(TRACES, dtype=np.float64)
    phase = (2 * np.pi * FREQS)[None, :, None] * d[:, None, None] / VELS[None, None, :]
    return (np.abs(np.einsum("mf,mfv->fv", u, np.exp(1j * phase))) / TRACES).astype(np.float32)


def main():
    x = record()
    img = image(x)
    numpy_time = best_of(lambda: image(x), repeats=3)
    runs = benchmark_medians(sys.argv[1], full_names=True)
    every, one, threads = runs["BM_PhaseShiftImage/0"], runs["BM_PhaseShiftImage/1"], os.cpu_count()
    print(f"numpy {np.__version__}: {TRACES} traces x {SAMPLES} samples onto {len(FREQS)} frequencies x {len(VELS)} "
          f"velocities (ms); numpy image sum {img.astype(np.float64).sum():.6f}")
    print(f"phase-shift image: Marlock {every:8.1f} on {threads:.0f} cores, {one:8.1f} on one; numpy {numpy_time:8.1f}"
          f"  -> {every / numpy_time:.3f}x numpy on every core, {one / numpy_time:.3f}x on one")


if __name__ == "__main__":
    main()
