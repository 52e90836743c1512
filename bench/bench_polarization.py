#!/usr/bin/env python3
"""Runs bench_polarization beside numpy on the same gather (100 depths x 3
components x 4,096 samples) and prints both with the ratio.

    /usr/bin/python3 bench/bench_polarization.py build/bench/bench_polarization

numpy's part: per depth the sums x y and x x over the window around the
pick, the angle atan2, and the rotated first component of the pair over the
whole trace (one array operation over all depths). Everything runs on one core.
"""
import os
import sys

os.environ.setdefault("OMP_NUM_THREADS", "1")
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
import numpy as np  # noqa: E402

from bench_peer import benchmark_medians, best_of  # noqa: E402

DEPTHS, SAMPLES = 100, 4096


def gather():
    k = np.arange(SAMPLES)
    x = np.empty((DEPTHS, SAMPLES), np.float32)
    y = np.empty((DEPTHS, SAMPLES), np.float32)
    picks = np.empty(DEPTHS)
    for d in range(DEPTHS):
        az = np.radians(7.0 * d)
        arrival = 20.0 + d * 0.5
        t = k * 0.25 - arrival
        w = (1 - 2 * (np.pi * 0.05 * t) ** 2) * np.exp(-(np.pi * 0.05 * t) ** 2)
        x[d] = np.cos(az) * w + 0.01 * np.sin(0.37 * k * (3 * d + 1))
        y[d] = np.sin(az) * w + 0.01 * np.sin(0.37 * k * (3 * d + 2))
        picks[d] = arrival
    return x, y, picks


def polarize(x, y, picks):
    first = np.maximum(((picks - 10.0) / 0.25).astype(int), 0)
    end = np.minimum(((picks + 40.0) / 0.25).astype(int), SAMPLES)
    sxy = np.empty(DEPTHS)
    sxx = np.empty(DEPTHS)
    for d in range(DEPTHS):
        xs, ys = x[d, first[d]:end[d]].astype(np.float64), y[d, first[d]:end[d]].astype(np.float64)
        sxy[d] = np.dot(xs, ys)
        sxx[d] = np.dot(xs, xs)
    theta = np.arctan2(sxy, sxx)
    theta[theta < 0] += np.pi
    return (np.cos(theta)[:, None] * x + np.sin(theta)[:, None] * y).astype(np.float32)


def main():
    x, y, picks = gather()
    peer = best_of(lambda: polarize(x, y, picks), repeats=15)
    runs = benchmark_medians(sys.argv[1])
    ours = runs["BM_PolarizeGather"]
    print("polarization, 100 depths x 3 components x 4,096 samples")
    print("  Marlock (sort and rotate)  %8.2f ms" % ours)
    print("  Marlock with the restore   %8.2f ms (restore alone %.2f ms)" % (runs["BM_RestoreAndPolarize"],
                                                                          runs["BM_RestoreOnly"]))
    print("  numpy                      %8.2f ms" % peer)
    print("  ratio Marlock / numpy      %8.2f" % (ours / peer))


if __name__ == "__main__":
    main()
