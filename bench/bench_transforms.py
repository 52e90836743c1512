#!/usr/bin/env python3
"""Runs bench_transforms beside numpy on the same records and prints both
with the ratios.

    /usr/bin/python3 bench/bench_transforms.py build/bench/bench_transforms

F-K: numpy.fft.rfft2 of 1,024 traces x 4,096 float samples, the fan gains
of Fan-pass 1.6, 1.5, 0.3, 0.2 km/s (raised-cosine edges, both directions of
propagation) over every bin and numpy.fft.irfft2, on one core. F-K velocity
filter of a shot record of 96 traces x 4,096 samples: scipy.fft in float32
on one core, the record padded with zero traces to 512 wavenumbers as the
command pads it. Tau-p: the forward slant stack of 96 traces x 16,384
samples onto 200 p values by slices, one core.
"""
import sys

import numpy as np
import scipy
import scipy.fft

from bench_peer import benchmark_medians, best_of

FK_TRACES, FK_SAMPLES = 1024, 4096
SHOT_TRACES, SHOT_WAVENUMBERS = 96, 512
TAUP_TRACES, TAUP_SAMPLES, TAUP_ROWS = 96, 16384, 200


def record(traces, samples):
    i = np.arange(traces)[:, None]
    j = np.arange(samples)[None, :]
    x = (np.sin(0.002 * j * (1 + i % 5) + 0.3 * i) * np.exp(-0.0003 * j)
         + 0.01 * (((j * 7919 + i * 104729) % 1000) - 500) / 500.0)
    return x.astype(np.float32)


def fan_gain(v, vf1=1600.0, vf2=1500.0, vf3=300.0, vf4=200.0, pi=3.1416):
    g = np.zeros_like(v)
    g[(v >= vf3) & (v <= vf2)] = 1.0
    hi = (v > vf2) & (v < vf1)
    g[hi] = 0.5 * (1 + np.cos(pi * (v[hi] - vf2) / (vf1 - vf2)))
    lo = (v > vf4) & (v < vf3)
    g[lo] = 0.5 * (1 + np.cos(pi * (v[lo] - vf3) / (vf3 - vf4)))
    return g


def fan_of(nk, nf, dk, dtype=np.float64):
    df = 1000.0 / 0.5 / FK_SAMPLES
    m = np.fft.fftfreq(nk, 1.0 / nk)[:, None]
    f = np.arange(nf)[None, :] * df
    with np.errstate(divide="ignore", invalid="ignore"):
        v = np.where(m == 0, 1e9, f / (np.abs(m) * dk))
    return fan_gain(v).astype(dtype)


def fk_filter(x):
    s = np.fft.rfft2(x)
    nk, nf = s.shape
    s *= fan_of(nk, nf, (1.0 / FK_TRACES) / 2.0)
    return np.fft.irfft2(s, x.shape)


def shot_filter_scipy(x, fan):
    padded = np.zeros((SHOT_WAVENUMBERS, FK_SAMPLES), dtype=np.float32)
    padded[:SHOT_TRACES] = x
    s = scipy.fft.rfft2(padded)
    s *= fan
    return scipy.fft.irfft2(s, padded.shape)[:SHOT_TRACES]


def taup_forward(x, dt=0.5):
    out = np.zeros((TAUP_ROWS, TAUP_SAMPLES), dtype=np.float32)
    n = TAUP_SAMPLES
    for r in range(TAUP_ROWS):
        p = np.float32(0.01 + 0.01 * r)
        for j in range(TAUP_TRACES):
            s = int(np.trunc(np.float32(p * j / dt)))
            if abs(s) >= n:
                continue
            lo, hi = max(0, -s), min(n, n - s)
            out[r, lo:hi] += x[j, lo + s:hi + s]
    return out


def main():
    fk_record = record(FK_TRACES, FK_SAMPLES)
    shot_record = record(SHOT_TRACES, FK_SAMPLES)
    taup_record = record(TAUP_TRACES, TAUP_SAMPLES)
    fan = fan_of(SHOT_WAVENUMBERS, FK_SAMPLES // 2 + 1, (1.0 / SHOT_WAVENUMBERS) / 2.0, np.float32)
    scipy_shot = best_of(lambda: shot_filter_scipy(shot_record, fan), repeats=15)
    numpy_fk = best_of(lambda: fk_filter(fk_record), repeats=5)
    numpy_fft = best_of(lambda: np.fft.irfft2(np.fft.rfft2(fk_record), fk_record.shape), repeats=5)
    numpy_taup = best_of(lambda: taup_forward(taup_record), repeats=3)
    runs = benchmark_medians(sys.argv[1], full_names=True)
    cpu = benchmark_medians(sys.argv[1], full_names=True, field="all_threads_cpu_ms")
    fk, ffts = runs["BM_FkVelocityFilter"], runs["BM_FkTransformsOnly"]
    shot = runs["BM_FkVelocityFilterCommand"]
    one, every = runs["BM_TaupForward/1"], runs["BM_TaupForward/0"]
    print(f"numpy {np.__version__}, median of 5 runs of the program, best of numpy's runs (ms)")
    print(f"F-K filter, {FK_TRACES} x {FK_SAMPLES}, one core:  {fk:8.1f}  numpy {numpy_fk:8.1f}  -> {fk / numpy_fk:.2f}x")
    print(f"  its 2-D transforms alone:          {ffts:8.1f}  numpy {numpy_fft:8.1f}  -> {ffts / numpy_fft:.2f}x")
    print(f"F-K velocity filter command, {SHOT_TRACES} x {FK_SAMPLES}, one core: {shot:8.2f}  scipy {scipy.__version__}"
          f" float32 {scipy_shot:8.2f}  -> {shot / scipy_shot:.2f}x")
    print(f"tau-p forward, {TAUP_TRACES} x {TAUP_SAMPLES} onto {TAUP_ROWS} p: one core {one:8.1f}, every core {every:8.1f}"
          f"  -> {one / every:.1f}x faster; numpy by slices {numpy_taup:8.1f} -> {every / numpy_taup:.3f}x")
    print(f"  processor time of all threads: one core {cpu['BM_TaupForward/1']:8.1f}, every core "
          f"{cpu['BM_TaupForward/0']:8.1f}")


if __name__ == "__main__":
    main()
