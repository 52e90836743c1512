#!/usr/bin/env python3
"""Writes phase_shift_references.inc: the phase-shift image of a synthetic
record of one dispersive mode, computed with numpy. Run from this folder:
    /usr/bin/python3 make_phase_shift_references.py > ../phase_shift_references.inc
The record (the tests build it the same way): 24 receivers at 2, 3, ... 25 m
from a source at 1 m, N = 1024 samples every 1 ms; every frequency bin b of
BAND carries a cosine of amplitude 1 / (1 + b / 20) delayed by the phase
2 pi f x / c(f), c(f) = 150 + 250 exp(-f / 10) m/s. The image: spectra
reduced to unit magnitude, summed over the traces with exp(+i 2 pi f d / v)
(d the distance from the first receiver), magnitude over the trace count.
"""
import numpy as np

N, DT = 1024, 0.001
TRACES, FIRST, SOURCE = 24, 2.0, 1.0
BAND = range(5, 62)
V_STEP, V_COUNT = 2.5, 200  # m/s, 0 .. 497.5 (0 taken as 0.1)
FREQ_BINS = [5, 8, 12, 16, 20, 25, 30, 40, 51]
VEL_INDICES = list(range(0, V_COUNT, 9))


def c_of(f):
    return 150.0 + 250.0 * np.exp(-f / 10.0)


def record():
    t = np.arange(N) * DT
    x = FIRST + np.arange(TRACES)
    rows = np.zeros((TRACES, N))
    for b in BAND:
        f = b / (N * DT)
        amp = 1.0 / (1.0 + b / 20.0)
        rows += amp * np.cos(2 * np.pi * f * (t[None, :] - x[:, None] / c_of(f)))
    return rows.astype(np.float32), x


def image(rows, x, bins):
    spec = np.fft.fft(rows.astype(np.float64), axis=1) / N
    u = spec[:, bins]
    mag = np.abs(u)
    u = np.where(mag > 0, u / np.where(mag > 0, mag, 1), 0)
    v = np.arange(V_COUNT) * V_STEP
    v[v == 0] = 0.1
    f = np.array(bins) / (N * DT)
    d = x - x[0]
    phase = 2 * np.pi * f[None, :, None] * d[:, None, None] / v[None, None, :]
    s = (u[:, :, None] * np.exp(1j * phase)).sum(axis=0)
    return np.abs(s) / len(x)


def main():
    rows, x = record()
    img = image(rows, x, FREQ_BINS)
    print("// Made by oracle/make_phase_shift_references.py (numpy); do not edit.")
    print("inline constexpr int kPsFreqBins[] = {%s};" % ", ".join(str(b) for b in FREQ_BINS))
    print("inline constexpr int kPsVelIndices[] = {%s};" % ", ".join(str(i) for i in VEL_INDICES))
    print("inline constexpr double kPsImage[%d][%d] = {" % (len(FREQ_BINS), len(VEL_INDICES)))
    for k in range(len(FREQ_BINS)):
        print("    {" + ", ".join("%.9g" % img[k, i] for i in VEL_INDICES) + "},")
    print("};")
    # A few samples of the record itself, to check that the tests build it alike.
    print("inline constexpr float kPsRecordSamples[][3] = {")
    for m, j in [(0, 0), (0, 17), (5, 300), (23, 1023), (11, 512)]:
        print("    {%d, %d, %.9gf}," % (m, j, rows[m, j]))
    print("};")


if __name__ == "__main__":
    main()
