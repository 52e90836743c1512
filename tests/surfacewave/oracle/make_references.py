#!/usr/bin/env python3
"""Writes spac_references.inc: reference values computed with scipy for the
surface-wave tests. Run from this folder:
    /usr/bin/python3 make_references.py > ../spac_references.inc
The synthetic wavefield of the tests is defined by the constants below,
which the tests use the same way: a 37-receiver double-circle array of size
100 m recording, in every frequency bin, one plane wave of 4000 m/s from
its own direction (N = 8192 samples every 10 ms).
"""
import numpy as np
from scipy.optimize import brentq
from scipy.special import j0, j1

N = 8192
DT = 0.01
VELOCITY = 4000.0
SIZE = 100.0
DF = 1.0 / (N * DT)
BINS = list(range(50, N // 2, 125))
# CCA runs on the outer ring alone, in a shorter record of the same field.
CCA_N = 512
CCA_BINS = list(range(3, CCA_N // 2, 9))
J0_FIRST_MINIMUM = 3.8317059702075125
NONE = 9.0  # no reference value (kr at or above 5, or an undefined ratio)


def f32(x):
    return np.float32(x)


def double_circle(size):
    """Receiver coordinates as the array geometry places them (float32)."""
    pi = f32(3.1415927)

    def radians(deg):
        return f32(f32(deg) * pi) / f32(180.0)

    xy = [(f32(0), f32(0))]
    for radius, count in ((f32(size) / f32(4), 18), (f32(size) / f32(2), 18)):
        for i in range(count):
            phi = radians(f32(i) * f32(20.0))
            xy.append((f32(radius * np.cos(phi)), f32(radius * np.sin(phi))))
    return xy


def spacing_table(xy):
    """Distinct distances (0.1 m apart), first value kept, ascending."""
    table = []
    for xi, yi in xy:
        for xj, yj in xy:
            dx, dy = f32(xi - xj), f32(yi - yj)
            d = f32(np.sqrt(f32(dx * dx + dy * dy)))
            if all(abs(float(t) - float(d)) >= 0.1 for t in table):
                table.append(d)
                table.sort()
    return table


def float_literal(v):
    text = "%.9g" % v
    return text + ("f" if "." in text or "e" in text else ".0f")


def wavenumber(b):
    return 2.0 * np.pi * b * DF / VELOCITY


def main():
    roots = [(v, brentq(lambda x: j0(x) - v, 0.0, J0_FIRST_MINIMUM, xtol=1e-14)) for v in
             (-0.4, -0.2, 0.0, 0.2, 0.5, 0.8, 0.95, 0.999)]
    spacings = spacing_table(double_circle(SIZE))
    print("#pragma once")
    print("// Made by oracle/make_references.py (scipy.special j0, j1 and scipy.optimize.brentq).")
    print("namespace spac_references {")
    print("inline constexpr int kSamples = %d;" % N)
    print("inline constexpr float kSamplingUs = %.1ff;" % (DT * 1e6))
    print("inline constexpr double kVelocity = %.1f;" % VELOCITY)
    print("inline constexpr float kArraySize = %.1ff;" % SIZE)
    print("inline constexpr double kNone = %.1f;" % NONE)
    print("// J0(x) = value on the first descending branch.")
    print("inline constexpr double kJ0Roots[][2] = {")
    for v, x in roots:
        print("    {%.17g, %.17g}," % (v, x))
    print("};")
    print("inline constexpr float kSpacings[] = {%s};" % ", ".join(float_literal(s) for s in spacings))
    print("inline constexpr int kBins[] = {%s};" % ", ".join(str(b) for b in BINS))
    print("// J0(k r) of every spacing r at every bin (kNone where k r >= 5).")
    print("inline constexpr double kSpacJ0[%d][%d] = {" % (len(spacings), len(BINS)))
    for r in spacings:
        row = []
        for b in BINS:
            x = wavenumber(b) * float(r)
            row.append("%.17g" % j0(x) if x < 5.0 else "kNone")
        print("    {%s}," % ", ".join(row))
    print("};")
    print("// log10(J0(k r)^2 / J1(k r)^2) on the outer ring (r = size / 2) in a record")
    print("// of kCcaSamples samples, kNone where k r >= 5 or J0 or J1 is near 0.")
    print("inline constexpr int kCcaSamples = %d;" % CCA_N)
    print("inline constexpr int kCcaBins[] = {%s};" % ", ".join(str(b) for b in CCA_BINS))
    cca = []
    for b in CCA_BINS:
        x = wavenumber(b) * N / CCA_N * SIZE / 2
        a, c = j0(x), j1(x)
        cca.append("%.17g" % np.log10(a * a / (c * c)) if x < 5.0 and abs(a) > 0.05 and abs(c) > 0.05 else "kNone")
    print("inline constexpr double kCcaLogRatio[] = {%s};" % ", ".join(cca))
    print("}  // namespace spac_references")


main()
