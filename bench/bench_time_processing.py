#!/usr/bin/env python3
"""The numpy and scipy peers of bench_time_processing's rows in bench/table.py,
on the record of bench_agc_deconvolution (96 traces x 16,384 float samples
at 0.5 ms, receivers 1 m apart), one core:

- the median filter across 5 traces: scipy.ndimage.median_filter over 5
  traces and 1 sample (the traces at the edges take the nearest trace's
  samples, where the program takes the traces that exist);
- the median velocity filter (5 traces, 11 steers from 0.2 to 2 km/s, the
  median along the steer of the largest semblance, times that semblance):
  numpy over whole shifted records, one steer at a time (samples outside
  the record taken as zeros, where the program leaves them out);
- the event detection's RMS-ratio scan (windows of 100 samples before and
  after each sample, ratio 3, any channel): the window sums of the squares
  by scipy.ndimage.uniform_filter1d, the ratios and the events' times.

    /usr/bin/python3 bench/bench_time_processing.py build/bench/bench_time_processing
"""
import sys

import numpy as np
import scipy.ndimage

from bench_agc_deconvolution import record
from bench_peer import benchmark_medians, best_of

TRACES, SAMPLES, DT_MS = 96, 16384, 0.5
MEDIAN_TRACES, STEERS, V_MIN, V_MAX = 5, 11, 0.2, 2.0
WINDOW, RATIO = 100, 3.0


def median_across_traces(x):
    return scipy.ndimage.median_filter(x, size=(MEDIAN_TRACES, 1), mode="nearest")


def median_velocity_filter(x):
    traces, n = x.shape
    half = (MEDIAN_TRACES - 1) // 2
    p1, p2 = 1.0 / V_MIN, 1.0 / V_MAX
    slowness = p1 + np.arange(STEERS) * (p2 - p1) / (STEERS - 1)
    shifts = np.array([[int(d * p / DT_MS) for d in range(-half, half + 1)] for p in slowness])
    # Outside the record the samples are zeros (the program leaves them out).
    padded = np.zeros((traces + 2 * half, 3 * n), dtype=np.float32)
    padded[half:half + traces, n:2 * n] = x
    best = np.zeros((traces, n), dtype=np.float32)
    which = np.zeros((traces, n), dtype=np.int64)
    for v in range(STEERS):
        total = np.zeros((traces, n), dtype=np.float64)
        squares = np.zeros((traces, n), dtype=np.float64)
        for i, s in enumerate(shifts[v]):
            w = padded[i:i + traces, n + s:2 * n + s]
            total += w
            squares += w * w
        with np.errstate(invalid="ignore", divide="ignore"):
            semblance = np.where(squares > 0, total * total / MEDIAN_TRACES / squares, 0.0)
        better = semblance > best
        best = np.where(better, semblance, best)
        which[better] = v
    columns = np.arange(n)[None, :] + n
    window = np.stack([np.take_along_axis(padded[i:i + traces], columns + shifts[which, i], axis=1)
                       for i in range(MEDIAN_TRACES)])
    return (np.median(window, axis=0) * best).astype(np.float32)


def event_detection(x):
    squares = x.astype(np.float64) ** 2
    mean = scipy.ndimage.uniform_filter1d(squares, WINDOW, axis=1, mode="constant")
    # The window before sample i ends at i - 1, the one after starts at i.
    before = np.sqrt(np.roll(mean, WINDOW // 2, axis=1))
    after = np.sqrt(np.roll(mean, -(WINDOW // 2), axis=1))
    with np.errstate(invalid="ignore", divide="ignore"):
        triggered = (before > 0) & (after / before > RATIO)
    triggered[:, :WINDOW] = False
    triggered[:, -WINDOW:] = False
    counts = triggered.sum(axis=0)
    times = np.nonzero(counts)[0] * DT_MS / 1000.0
    return times, counts[counts > 0]


def main():
    x = record()
    runs = benchmark_medians(sys.argv[1], full_names=True)
    for name, peer in (("BM_MedianAcrossTraces", median_across_traces),
                       ("BM_MedianVelocityFilter", median_velocity_filter),
                       ("BM_EventDetection", event_detection)):
        theirs = best_of(lambda: peer(x), repeats=3)
        print(f"{name:26s} Marlock {runs[name]:8.2f}  peer {theirs:8.2f}  -> {runs[name] / theirs:.2f}x")


if __name__ == "__main__":
    main()
