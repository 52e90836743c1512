#!/usr/bin/env python3
"""Runs bench_stolt beside numpy's Stolt migration of the same section
(1,024 traces x 2,048 samples, 2 m, 0.5 ms, 2 km/s) and prints the ratios.

    /usr/bin/python3 bench/bench_stolt.py build/bench/bench_stolt

numpy takes the plain road: real-to-complex transform in time and complex
across the traces, the mapping as index arithmetic over the half spectrum,
the inverse transforms and every second output sample; its FFT (pocketfft)
runs on one core.
"""
import sys

import numpy as np

from bench_peer import benchmark_medians, best_of

TRACES, SAMPLES, DX, DT_MS, V = 1024, 2048, 2.0, 0.5, 2.0


def section():
    k = np.arange(TRACES)[:, None].astype(np.float64)
    j = np.arange(SAMPLES)[None, :].astype(np.float64)
    x = (np.sin(0.05 * j + 0.013 * k) * np.exp(-((j - 600 - 0.4 * k) / 30.0) ** 2)
         + np.exp(-((j - np.hypot(1000.0, 2.0 * (k - 512))) / 8.0) ** 2))
    return x.astype(np.float32)


def stolt(x):
    traces, n = x.shape
    L, M = 2 * n, 1024
    spectrum = np.fft.rfft(x, n=L, axis=1)
    spectrum = np.fft.fft(spectrum, n=M, axis=0) / (L * M)
    dk = 1000.0 / (DX * M)
    df = 1000.0 / (DT_MS * L)
    b, c, d = np.float32(np.pi * dk), np.float32(np.pi * df), np.float32(V / 2.0)
    k = np.fft.fftfreq(M, 1.0 / M).astype(np.float32)[:, None]
    t = np.arange(n + 1, dtype=np.float32)[None, :]
    kx, kz = b * k, c * t
    o = np.sqrt(kx * kx + kz * kz)
    q = o * d / c
    inside = q < n
    p = np.where(inside, q, 0).astype(np.int64)
    with np.errstate(invalid="ignore", divide="ignore"):
        scale = np.where(o > 0, kz * d / o, 1.0)
    mapped = np.take_along_axis(spectrum, p, axis=1) * np.where(inside, scale, 0.0)
    mapped = np.fft.ifft(mapped, axis=0) * M
    return (np.fft.irfft(mapped, n=L, axis=1) * L)[:traces, ::2]


def main():
    x = section()
    numpy_time = best_of(lambda: stolt(x), repeats=5)
    runs = benchmark_medians(sys.argv[1], full_names=True)
    one = runs["BM_StoltMigration/1"]
    everyone = runs["BM_StoltMigration/0"]
    print(f"numpy {np.__version__}, {TRACES} x {SAMPLES} samples (median / best of runs, ms)")
    print(f"Stolt migration: Marlock one core {one:8.1f}  all cores {everyone:8.1f}  numpy {numpy_time:8.1f}"
          f"  -> {one / numpy_time:.2f}x numpy on one core, {everyone / numpy_time:.2f}x on all")


if __name__ == "__main__":
    main()
