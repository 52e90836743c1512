#!/usr/bin/env python3
"""Runs bench_bandpass beside numpy and scipy on the same record (96 traces
x 16,384 float samples at 0.5 ms) and prints them with the ratios.

    /usr/bin/python3 bench/bench_bandpass.py build/bench/bench_bandpass

numpy's FFT (pocketfft, double precision) and scipy.fft in float32 and
float64 (one worker) run on one core; so does the benchmark. Pin it:

    taskset -c 3 /usr/bin/python3 bench/bench_bandpass.py build/bench/bench_bandpass
"""
import sys

import numpy as np
import scipy
import scipy.fft

from bench_peer import benchmark_medians, best_of

TRACES, SAMPLES, DT_MS = 96, 16384, 0.5


def record(samples=SAMPLES):
    i = np.arange(TRACES)[:, None]
    j = np.arange(samples)[None, :]
    t = j * DT_MS / 1000.0
    x = (np.sin(2 * np.pi * (5 + i) * t) + 0.3 * np.sin(0.37 * j + i)
         + 0.01 * (((j * 7919 + i * 104729) % 1000) - 500) / 500.0)
    return x.astype(np.float32)


def response(bins, low=10.0, high=100.0, slope=20.0):
    f = np.arange(bins) * (500.0 / DT_MS) / (bins - 1)
    r = np.ones(bins)
    with np.errstate(divide="ignore"):
        r[f < low] = 10 ** (-0.05 * slope * np.log2(low / np.maximum(f[f < low], 1e-9)))
        r[f > high] = 10 ** (-0.05 * slope * np.log2(f[f > high] / high))
    return r


def bandpass32(samples):
    """scipy.fft float32 rfft * response * irfft of the record's rows at a
    length, zero-padded to the next power of two as the command pads them."""
    nfft = 1 << (samples - 1).bit_length()
    x, r = record(samples), response(nfft // 2 + 1).astype(np.float32)
    return lambda: scipy.fft.irfft(scipy.fft.rfft(x, n=nfft, axis=1, workers=1) * r, n=nfft, axis=1,
                                   workers=1)[:, :samples]


def main():
    x = record()
    r = response(SAMPLES // 2 + 1)
    numpy_bandpass = best_of(lambda: np.fft.irfft(np.fft.rfft(x, axis=1) * r, n=SAMPLES, axis=1).astype(np.float32))
    numpy_spectra = best_of(lambda: (np.abs(np.fft.rfft(x, axis=1)) / SAMPLES).astype(np.float32))
    r32 = r.astype(np.float32)
    scipy_bandpass = best_of(lambda: scipy.fft.irfft(scipy.fft.rfft(x, axis=1, workers=1) * r32, n=SAMPLES, axis=1,
                                                     workers=1))
    x64 = x.astype(np.float64)
    scipy_bandpass64 = best_of(lambda: scipy.fft.irfft(scipy.fft.rfft(x64, axis=1, workers=1) * r, n=SAMPLES, axis=1,
                                                       workers=1).astype(np.float32))
    runs = benchmark_medians(sys.argv[1])
    runs_full = benchmark_medians(sys.argv[1], full_names=True)
    bp, bpt = runs["BM_BandPassCommand"], runs["BM_BandPassTransforms"]
    sp, spt = runs["BM_AmplitudeSpectraCommand"], runs["BM_AmplitudeSpectraTransforms"]
    tb = runs["BM_ToolboxBandPass"]
    print(f"numpy {np.__version__}, one core, {TRACES} x {SAMPLES} float samples (median / best of runs, ms)")
    print(f"band-pass:         Marlock {bp:7.2f}  transforms {bpt:7.2f}  numpy {numpy_bandpass:7.2f}"
          f"  -> {bp / numpy_bandpass:.2f}x numpy, {bp / bpt:.2f}x its transforms")
    print(f"                   scipy {scipy.__version__} float32 {scipy_bandpass:7.2f}"
          f"  -> {bp / scipy_bandpass:.2f}x scipy")
    print(f"toolbox band-pass: Marlock {tb:7.2f}  scipy float32 {scipy_bandpass:7.2f}  float64 {scipy_bandpass64:7.2f}"
          f"  -> {tb / scipy_bandpass:.2f}x scipy float32, {tb / scipy_bandpass64:.2f}x scipy float64")
    for samples in (6726, 58025):
        at, peer = runs_full[f"BM_BandPassCommandOfLength/{samples}"], best_of(bandpass32(samples))
        print(f"band-pass {TRACES} x {samples}: Marlock {at:7.2f}  scipy float32 {peer:7.2f}  -> {at / peer:.2f}x scipy")
    print(f"amplitude spectra: Marlock {sp:7.2f}  transforms {spt:7.2f}  numpy {numpy_spectra:7.2f}"
          f"  -> {sp / numpy_spectra:.2f}x numpy, {sp / spt:.2f}x its transforms")


if __name__ == "__main__":
    main()
