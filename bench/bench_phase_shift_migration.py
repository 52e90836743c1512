#!/usr/bin/env python3
"""Runs bench_phase_shift_migration beside numpy's phase-shift (Gazdag)
migration of the same section (201 traces x 2,048 samples, 2 m, 0.5 ms,
2 km/s, 2,048 depths) and prints the ratios. Pin both to one core:

    taskset -c 3 /usr/bin/python3 bench/bench_phase_shift_migration.py build/bench/bench_phase_shift_migration

numpy's way: scipy.fft in float32 with one worker for the transforms, the
factors of one depth step as a complex64 table, and the depth loop over the
whole spectrum (sum over the frequencies, then one step down), as a user's
vectorised script writes it.
"""
import sys

import numpy as np
import scipy.fft

from bench_peer import benchmark_medians, best_of

TRACES, SAMPLES, DX_KM, DT_S, V = 201, 2048, 0.002, 0.0005, 2.0


def section():
    k = np.arange(TRACES)[:, None].astype(np.float64)
    j = np.arange(SAMPLES)[None, :].astype(np.float64)
    x = (np.sin(0.05 * j + 0.013 * k) * np.exp(-((j - 600 - 0.4 * k) / 30.0) ** 2)
         + np.exp(-((j - np.hypot(500.0, 2.0 * (k - 100))) / 8.0) ** 2))
    return x.astype(np.float32)


def factors(nx, n):
    """The continuation factor of one depth step for every wavenumber and
    non-negative frequency (the wavenumber counted for half the velocity)."""
    pi = np.float32(np.pi)
    m = np.fft.fftfreq(nx, 1.0 / nx)
    k = np.abs(m)[:, None] * pi / (DX_KM * nx)
    w = np.arange(n + 1)[None, :] * pi / (DT_S * n)
    with np.errstate(divide="ignore", invalid="ignore"):
        h = (k * V / w) ** 2 - 1.0
        f = np.where(h < 0, np.exp(-1j * w * DT_S * np.sqrt(np.maximum(-h, 0))),
                     np.exp(-w * DT_S * np.sqrt(np.maximum(h, 0))))
    f[:, 0] = 1.0
    return f.astype(np.complex64)


def migrate(x, nx=256):
    traces, n = x.shape
    table = factors(nx, n)
    spectrum = scipy.fft.rfft(x, n=2 * n, axis=1, workers=1)
    spectrum = scipy.fft.fft(spectrum, n=nx, axis=0, workers=1)
    weights = np.full(n + 1, 2.0, dtype=np.float32)
    weights[0] = weights[n] = 1.0
    y = (spectrum * (weights / (2.0 * n * nx))).astype(np.complex64)
    image = np.empty((n, nx), dtype=np.complex64)
    for d in range(n):
        image[d] = y.sum(axis=1)
        y *= table
    return scipy.fft.ifft(image, axis=1, workers=1).real[:, :traces].T * nx


def main():
    x = section()
    numpy_time = best_of(lambda: migrate(x), repeats=3)
    runs = benchmark_medians(sys.argv[1], full_names=True)
    one = runs["BM_PhaseShiftMigration/1"]
    everyone = runs["BM_PhaseShiftMigration/0"]
    print(f"numpy {np.__version__}, scipy {scipy.__version__}, {TRACES} x {SAMPLES} samples (median / best of runs, ms)")
    print(f"phase-shift migration: Marlock one thread {one:8.1f}  all threads {everyone:8.1f}  numpy {numpy_time:8.1f}"
          f"  -> {one / numpy_time:.2f}x numpy on one thread, {everyone / numpy_time:.2f}x on all")


if __name__ == "__main__":
    main()
