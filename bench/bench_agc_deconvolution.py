#!/usr/bin/env python3
"""Runs bench_agc_deconvolution beside scipy and numpy on the same record (96
traces x 16,384 float samples at 0.5 ms) and prints both with the ratios.

    /usr/bin/python3 bench/bench_agc_deconvolution.py build/bench/bench_agc_deconvolution

The spiking deconvolution in numpy/scipy: the autocorrelation by rfft/irfft,
scipy.linalg.solve_toeplitz for the 100-coefficient operator (1 % pre-
whitening) and numpy's convolution of the trace with it, trace by trace.
Everything runs on one core.
"""
import sys

import numpy as np
import scipy
import scipy.linalg

from bench_peer import benchmark_medians, best_of

TRACES, SAMPLES, OPERATOR = 96, 16384, 100


def record():
    i = np.arange(TRACES)[:, None]
    j = np.arange(SAMPLES)[None, :]
    t = j * 0.0005
    x = (np.exp(-2.0 * t) * np.sin(2 * np.pi * (20 + i % 7) * t) * np.sin(0.013 * j + i)
         + 0.01 * (((j * 7919 + i * 104729) % 1000) - 500) / 500.0)
    return x.astype(np.float32)


def deconvolve(x):
    out = np.empty_like(x)
    for k in range(x.shape[0]):
        t = x[k].astype(np.float64)
        lags = np.fft.irfft(np.abs(np.fft.rfft(t)) ** 2, SAMPLES)[:OPERATOR] / SAMPLES ** 2
        lags[0] += 0.01 * np.max(np.abs(lags))
        e0 = np.zeros(OPERATOR)
        e0[0] = 1.0
        op = scipy.linalg.solve_toeplitz(lags, e0)
        out[k] = np.convolve(t, op)[:SAMPLES] / SAMPLES
    return out


def main():
    x = record()
    scipy_decon = best_of(lambda: deconvolve(x), repeats=7)
    runs = benchmark_medians(sys.argv[1], full_names=True)
    copy = runs["BM_Memcpy"]
    print(f"numpy {np.__version__}, scipy {scipy.__version__}, one core, {TRACES} x {SAMPLES} float samples (ms)")
    print(f"memcpy of the samples:              {copy:8.2f}")
    for name, label in (("BM_InstantaneousAgc/20", "instantaneous AGC, 20-sample window"),
                        ("BM_InstantaneousAgc/201", "instantaneous AGC, 201-sample window"),
                        ("BM_QelAgc", "QEL AGC")):
        print(f"{label:36s}{runs[name]:8.2f}  -> {runs[name] / copy:.1f}x memcpy")
    d = runs["BM_DeconvolutionLevinson"]
    print(f"deconvolution (Levinson):           {d:8.2f}  scipy+numpy {scipy_decon:8.2f}  -> {d / scipy_decon:.2f}x")


if __name__ == "__main__":
    main()
