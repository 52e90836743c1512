#!/usr/bin/env python3
"""Runs bench_spac2d beside numpy on the same record (10 channels of one
hour at 100 Hz on a ten-receiver triangle of 20 m) and prints both with the
ratios.

    /usr/bin/python3 bench/bench_spac2d.py build/bench/bench_spac2d

numpy computes the same coherences the same way: real FFTs of the zero-
padded channels, spectra of unit magnitude, the normalised cross spectrum
of every receiver pair summed by spacing over the non-negative bins (the
others are their conjugates), the mean per spacing and the three-point
running mean over frequency. numpy runs on one core; Marlock on every core
and on one (the benchmark program stops when the two differ in any value).
"""
import os
import sys

import numpy as np

from bench_peer import benchmark_medians, best_of

CHANNELS, SAMPLES = 10, 360000
FFT = 524288


def record():
    c = np.arange(CHANNELS)[:, None]
    j = np.arange(SAMPLES)[None, :]
    t = j * 0.01
    noise = (((j.astype(np.int64) * 7919 + c * 104729) % 2001) - 1000) / 1000.0
    x = (np.sin(2 * np.pi * (1.3 + 0.01 * c) * t + c) + 0.5 * np.sin(2 * np.pi * 4.7 * t + 0.3 * c) + 0.3 * noise)
    return x.astype(np.float32)


def triangle10(size=20.0):
    s = np.float32(size)
    c30, t30 = np.cos(np.float32(0.5235988)), np.tan(np.float32(0.5235988))
    return np.array([(0, 0), (s / 2, 0), (s, 0), (3 * s / 4, s / 2 * c30), (s / 2, s * c30), (s / 4, s / 2 * c30),
                     (3 * s / 8, s / 4 * c30), (5 * s / 8, s / 4 * c30), (s / 2, s / 2 * c30), (s / 2, s / 2 * t30)],
                    dtype=np.float32)


def pair_classes(xy):
    d = np.sqrt(((xy[:, None, :] - xy[None, :, :]) ** 2).sum(axis=2))
    table = []
    for v in d.ravel():
        if all(abs(v - t) >= 0.1 for t in table):
            table.append(v)
    table.sort()
    pairs = []
    for j in range(CHANNELS - 1):
        for k in range(j, CHANNELS):
            cls = next((s for s, t in enumerate(table) if abs(d[j, k] - t) < 0.1), -1)
            pairs.append((j, k, cls))
    return len(table), pairs


def spac2d(x, classes, pairs):
    n, half = SAMPLES, FFT // 2
    spectra = np.fft.rfft(x, n=FFT, axis=1)
    magnitude = np.abs(spectra)
    unit = np.divide(spectra, magnitude, out=np.zeros_like(spectra), where=magnitude > 0)
    sums = np.zeros((classes, half + 1), dtype=np.complex128)
    counts = np.zeros(classes)
    for j, k, cls in pairs:
        sums[cls] += unit[j] * np.conj(unit[k])
        counts[cls] += 1
    mean = sums / counts[:, None]
    full = np.empty((classes, n), dtype=np.complex128)
    full[:, :half + 1] = mean
    full[:, half + 1:] = np.conj(mean[:, FFT - np.arange(half + 1, n)])
    out = full.copy()
    out[:, 1:-1] = (full[:, :-2] + full[:, 1:-1] + full[:, 2:]) / 3.0
    return out.real.astype(np.float32), out.imag.astype(np.float32)


def main():
    x = record()
    classes, pairs = pair_classes(triangle10())
    numpy_time = best_of(lambda: spac2d(x, classes, pairs), repeats=5)
    runs = benchmark_medians(sys.argv[1], full_names=True)
    every, one, threads = runs["BM_Spac2D/0"], runs["BM_Spac2D/1"], os.cpu_count()
    print(f"numpy {np.__version__}, {CHANNELS} channels x {SAMPLES} samples, {classes} spacings, {len(pairs)} pairs (ms)")
    print(f"2D SPAC: Marlock {every:8.1f} on {threads:.0f} cores, {one:8.1f} on one; numpy {numpy_time:8.1f} on one"
          f"  -> {every / numpy_time:.3f}x numpy on every core, {one / numpy_time:.3f}x on one")


if __name__ == "__main__":
    main()
