#!/usr/bin/env python3
"""Writes src/modelling/synthetics/wavelets/wavelet_table.inc, the stored source
wavelet (wavelet type 7): 729 non-zero samples of a recorded-looking pulse,
zero after them, 1024 samples in all. Run from the repository's top folder:
    /usr/bin/python3 tools/make_wavelet_table.py > src/modelling/synthetics/wavelets/wavelet_table.inc

The pulse starts with a small precursor (the first ten samples below), falls
to its trough of -53.660866 at sample 43, rises to its peak of 44.32127 at
sample 76 and rings down with alternating, decaying swings. Between the
given extremes the samples follow cubic Hermite pieces with zero slope at
each extreme, so every extreme lies exactly on its sample.
"""
import numpy as np

HEAD = [-0.0677, -0.0518, -0.0279, 0.0040, 0.0478, 0.1234, 0.2428, 0.4339, 0.7246, 1.1505]
NONZERO = 729
LENGTH = 1024


def knots():
    pts = [(9, HEAD[9], HEAD[9] - HEAD[8]), (18, 3.2, 0.0), (43, -53.660866, 0.0), (76, 44.32127, 0.0),
           (106, -24.5, 0.0), (135, 13.8, 0.0)]
    k, value, sign = 135, 13.8, -1.0
    period = 29
    while True:
        k += period
        value *= 0.72
        if k >= NONZERO - 1:
            break
        pts.append((k, sign * value, 0.0))
        sign = -sign
        period += 1
    pts.append((NONZERO - 1, sign * 0.0012, 0.0))
    return pts


def hermite(p0, p1, k):
    (k0, v0, s0), (k1, v1, s1) = p0, p1
    h = k1 - k0
    t = (k - k0) / h
    h00 = 2 * t**3 - 3 * t**2 + 1
    h10 = t**3 - 2 * t**2 + t
    h01 = -2 * t**3 + 3 * t**2
    h11 = t**3 - t**2
    return h00 * v0 + h10 * h * s0 + h01 * v1 + h11 * h * s1


def table():
    out = np.zeros(LENGTH)
    out[:10] = HEAD
    pts = knots()
    for a, b in zip(pts[:-1], pts[1:]):
        for k in range(a[0] + 1, b[0] + 1):
            out[k] = hermite(a, b, k)
    for k in range(NONZERO):
        if abs(out[k]) < 1e-4:
            out[k] = 1e-4 if out[k] >= 0 else -1e-4
    assert np.argmin(out) == 43 and np.argmax(out) == 76
    assert np.all(out[:NONZERO] != 0) and np.all(out[NONZERO:] == 0)
    return out


def main():
    t = table()
    print("// The stored source wavelet (wavelet type 7), made by tools/make_wavelet_table.py.")
    print("// Do not edit. 729 non-zero samples; the rest of the 1024 are zero.")
    print("inline constexpr double kStoredWaveletSamples[%d] = {" % NONZERO)
    for i in range(0, NONZERO, 6):
        print("  " + ", ".join("%.9g" % v for v in t[i:min(i + 6, NONZERO)]) + ",")
    print("};")


if __name__ == "__main__":
    main()
