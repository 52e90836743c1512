#!/usr/bin/env python3
"""The lengths and records of bench_fft_lengths, and scipy's transforms of
them (the peers of its rows in bench/table.py):

    /usr/bin/python3 bench/bench_fft_lengths.py build/bench/bench_fft_lengths

prints, length by length, Marlock's time, scipy's and their ratio.
"""
import sys

import numpy as np
import scipy.fft

from bench_peer import best_of

ROWS = 16


def is_prime(n):
    if n < 2:
        return False
    d = 2
    while d * d <= n:
        if n % d == 0:
            return False
        d += 1
    return True


def primes_near_powers_of_two():
    lengths = []
    for k in range(8, 17):
        below, above = (1 << k) - 1, (1 << k) + 1
        while not is_prime(below):
            below -= 1
        while not is_prime(above):
            above += 1
        lengths.append(below)
        if above <= 65536:
            lengths.append(above)
    return lengths


def drawn_lengths():
    lengths, x = [], 86
    for _ in range(20):
        x = (x * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        lengths.append(2 + (x >> 33) % 65535)
    return lengths


def smooth_lengths():
    return [256, 512, 1000, 1024, 1372, 2000, 2048, 3000, 4000, 4096, 6000, 8000, 8192, 10000, 16384, 20000, 30000,
            32768, 50000, 65536]


def largest_prime_factor(n):
    largest, p = 1, 2
    while p * p <= n:
        while n % p == 0:
            largest, n = p, n // p
        p += 1
    return max(largest, n)


def record(n):
    r = np.arange(ROWS + 1)[:, None]
    j = np.arange(n)[None, :]
    return (np.sin(0.013 * j * (r + 1) + r) + 0.25 * np.cos(0.29 * j)).astype(np.float32)


def real_rows(n):
    """scipy float32 rfft + irfft of the 16 rows."""
    x = record(n)[:ROWS]
    return lambda: scipy.fft.irfft(scipy.fft.rfft(x, axis=1, workers=1), n=n, axis=1, workers=1)


def complex_rows(n):
    """scipy complex128 fft + ifft of the 16 sequences."""
    x = record(n)
    z = x[:ROWS].astype(np.float64) + 1j * x[1:].astype(np.float64)
    return lambda: scipy.fft.ifft(scipy.fft.fft(z, axis=1, workers=1), axis=1, workers=1)


SETS = {"primes": primes_near_powers_of_two, "drawn": drawn_lengths, "smooth": smooth_lengths}


def main():
    import json
    import subprocess
    out = subprocess.run([sys.argv[1], "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    ours = {b["run_name"].replace("/real_time", "").replace("/min_time:0.100", ""): b["real_time"]
            for b in json.loads(out)["benchmarks"]}
    for name, lengths in SETS.items():
        for n in lengths():
            rows = best_of(real_rows(n), 5)
            cx = best_of(complex_rows(n), 5)
            print(f"{name:6} {n:6d}  rows {ours[f'BM_RealRows/{n}']:7.2f} / {rows:7.2f}"
                  f"  row {ours[f'BM_RealRow/{n}']:7.2f} / {rows:7.2f}  complex {ours[f'BM_Complex/{n}']:7.2f} / {cx:7.2f}")


if __name__ == "__main__":
    main()
