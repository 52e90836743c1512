#!/usr/bin/env python3
"""Runs bench_stolt beside numpy's Stolt migration of the same sections
(201 and 1,024 traces x 2,048 samples, 2 m, 0.5 ms, 2 km/s) and prints the
ratios.
Pin both to one core:

    taskset -c 3 /usr/bin/python3 bench/bench_stolt.py build/bench/bench_stolt

numpy takes the plain road: scipy.fft in float32 with one worker,
real-to-complex in time and complex across the traces, the mapping onto the
depth step v dt / 2 as array arithmetic over the half spectrum (the six
windowed-sinc taps of every bin gathered from the row, the negative
frequencies as the opposite wavenumbers' conjugates), the inverse
transforms and the first N samples. The plain peer (stolt_plain) is a
straightforward vectorised numpy Stolt written apart from the program's:
numpy's own FFTs, linear interpolation between two bins.
"""
import sys

import numpy as np
import scipy.fft

from bench_peer import benchmark_medians, best_of

SIZES, SAMPLES, DX, DT_MS, V = (201, 1024), 2048, 2.0, 0.5, 2.0


def section(traces):
    k = np.arange(traces)[:, None].astype(np.float64)
    j = np.arange(SAMPLES)[None, :].astype(np.float64)
    x = (np.sin(0.05 * j + 0.013 * k) * np.exp(-((j - 600 - 0.4 * k) / 30.0) ** 2)
         + np.exp(-((j - np.hypot(1000.0, 2.0 * (k - traces // 2))) / 8.0) ** 2))
    return x.astype(np.float32)


def wavenumbers(traces):
    m = 256
    while m < traces:
        m *= 2
    return m


def stolt(x):
    traces, n = x.shape
    L, M = 2 * n, wavenumbers(traces)
    spectrum = scipy.fft.rfft(x, n=L, axis=1, workers=1)
    spectrum = scipy.fft.fft(spectrum, n=M, axis=0, workers=1)
    dk = 1000.0 / (DX * M)
    df = 1000.0 / (DT_MS * L)
    a = np.float32(V / 2.0 * dk / df)
    k = np.fft.fftfreq(M, 1.0 / M).astype(np.float32)[:, None]
    t = np.arange(n + 1, dtype=np.float32)[None, :]
    q = np.hypot(a * k, t)
    inside = q <= n
    with np.errstate(invalid="ignore", divide="ignore"):
        scale = np.where(q > 0, t / q, 1.0).astype(np.float32)
    whole = np.floor(q).astype(np.int64)
    f = (q - whole).astype(np.float32)
    # Each row with three bins on either side: the negative frequencies and
    # those beyond the Nyquist frequency from the opposite wavenumber.
    opposite = (-np.arange(M)) % M
    ext = np.empty((M, n + 7), dtype=np.complex64)
    ext[:, 3:n + 4] = spectrum
    ext[:, 0:3] = np.conj(spectrum[opposite][:, 3:0:-1])
    ext[:, n + 4:] = np.conj(spectrum[opposite][:, n - 1:n - 4:-1])
    mapped = np.zeros((M, n + 1), dtype=np.complex64)
    weights = []
    for i in range(6):
        u = f - (i - 2)
        weights.append(np.sinc(u) * np.sinc(u / 3.0))
    total = sum(weights)
    back = np.exp(-0.5j * np.pi * f) * scale / total
    for i in range(6):
        column = np.clip(whole + i - 2 + 3, 0, n + 6)
        mapped += (weights[i] * (1j ** (i - 2)) * back).astype(np.complex64) * np.take_along_axis(ext, column, axis=1)
    mapped[~inside] = 0
    mapped = scipy.fft.ifft(mapped, axis=0, workers=1)
    return scipy.fft.irfft(mapped, n=L, axis=1, workers=1)[:traces, :n]


def stolt_plain(x):
    """A plain vectorised Stolt migration in numpy, written apart from the
    program's: numpy's own FFTs (double precision) of the section padded to
    2N samples and to the wavenumbers, each output bin taken from the input
    frequency sqrt(f^2 + (v kx / 2)^2) by linear interpolation between its
    two neighbouring bins, times the obliquity f / f_in, and the inverse
    transforms."""
    traces, n = x.shape
    L, M = 2 * n, wavenumbers(traces)
    spectrum = np.fft.fft(np.fft.rfft(x, n=L, axis=1), n=M, axis=0)
    df = 1000.0 / (DT_MS * L)
    kx = np.fft.fftfreq(M, DX / 1000.0)[:, None]  # cycles per km
    f = np.arange(L // 2 + 1)[None, :] * df      # Hz
    f_in = np.sqrt(f ** 2 + (V / 2.0 * kx) ** 2)
    position = f_in / df
    below = np.floor(position).astype(np.int64)
    w = position - below
    inside = below + 1 < L // 2 + 1
    below = np.where(inside, below, 0)
    rows = np.arange(M)[:, None]
    with np.errstate(invalid="ignore", divide="ignore"):
        obliquity = np.where(f_in > 0, f / f_in, 1.0)
    mapped = ((1 - w) * spectrum[rows, below] + w * spectrum[rows, below + 1]) * obliquity
    mapped[~inside] = 0
    return np.fft.irfft(np.fft.ifft(mapped, axis=0), n=L, axis=1)[:traces, :n].astype(np.float32)


def main():
    runs = benchmark_medians(sys.argv[1], full_names=True)
    print(f"numpy {np.__version__}, traces x {SAMPLES} samples (median / best of runs, ms)")
    for traces in SIZES:
        x = section(traces)
        numpy_time = best_of(lambda: stolt(x), repeats=5)
        plain_time = best_of(lambda: stolt_plain(x), repeats=5)
        one = runs[f"BM_StoltMigration/{traces}/1"]
        everyone = runs[f"BM_StoltMigration/{traces}/0"]
        print(f"Stolt migration, {traces} traces: Marlock one thread {one:8.1f}  all threads {everyone:8.1f}  numpy "
              f"{numpy_time:8.1f}  -> {one / numpy_time:.2f}x numpy on one thread, {everyone / numpy_time:.2f}x on all;"
              f" plain numpy {plain_time:8.1f} -> {one / plain_time:.2f}x")


if __name__ == "__main__":
    main()
