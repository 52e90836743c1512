#!/usr/bin/env python3
"""Runs bench_agc_deconvolution beside scipy and numpy on the same record (96
traces x 16,384 float samples at 0.5 ms) and prints both with the ratios.

    /usr/bin/python3 bench/bench_agc_deconvolution.py build/bench/bench_agc_deconvolution

The spiking deconvolution in numpy/scipy: the autocorrelation by rfft/irfft,
scipy.linalg.solve_toeplitz for the 100-coefficient operator (1 % pre-
whitening) and numpy's convolution of the trace with it, trace by trace.
The AGCs in scipy and numpy: the instantaneous AGC by scipy.ndimage's
running median of the same windows, the QEL AGC by scipy.fft's filtering of
the envelope and of the gain curve. Everything runs on one core.
"""
import sys

import numpy as np
import scipy
import scipy.linalg
import scipy.ndimage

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


def instantaneous_agc(x, window=20, critical_db=10.0):
    """The instantaneous AGC by scipy.ndimage's running median over the same
    windows (sample k: k - w/2 .. k - w/2 + w - 1; the window at the ends
    takes the nearest sample where the program cuts it to the trace): the
    peak over the median, 1 where it reaches the critical gain, smoothed by
    (1 2 1)/4, times the trace."""
    a = np.abs(x)
    median = scipy.ndimage.median_filter(a, size=(1, window), mode="nearest")
    with np.errstate(divide="ignore"):
        h = a.max(axis=1, keepdims=True) / median
    gain = np.where(h < np.float32(10.0 ** (critical_db / 20.0)), h, np.float32(1.0)).astype(np.float32)
    smooth = gain.copy()
    smooth[:, 1:-1] = (gain[:, :-2] + 2.0 * gain[:, 1:-1] + gain[:, 2:]) / 4.0
    return x * smooth


def qel_response(bins, dt_ms=0.5, low=1.0, high=50.0, slope=20.0):
    """A band-pass response of 1-50 Hz with 20 dB/octave slopes, as the QEL
    AGC's smoothing filter."""
    f = np.arange(bins) * (500.0 / dt_ms) / (bins - 1)
    r = np.ones(bins)
    with np.errstate(divide="ignore"):
        r[f < low] = 10 ** (-0.05 * slope * np.log2(low / np.maximum(f[f < low], 1e-9)))
        r[f > high] = 10 ** (-0.05 * slope * np.log2(f[f > high] / high))
    r[0] = 1.0
    return r


def qel_agc(x, response, critical_db=10.0):
    """The QEL AGC in scipy, double precision like the program's filter: the
    rectified traces filtered by the response (rfft, multiply, irfft), the
    gain curve (the peak over the envelope, 1 where that reaches the critical
    gain), filtered the same way, times the traces."""
    import scipy.fft
    n = x.shape[1]

    def smooth(v):
        return scipy.fft.irfft(scipy.fft.rfft(v, axis=1, workers=1) * response, n=n, axis=1, workers=1)

    envelope = smooth(np.abs(x).astype(np.float64))
    peak = envelope.max(axis=1, keepdims=True)
    with np.errstate(divide="ignore"):
        d = np.where(envelope > 0, peak / envelope, 1e6)
    gain = smooth(np.where(d < 10.0 ** (critical_db / 20.0), d, 1.0))
    return (gain * x).astype(np.float32)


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
