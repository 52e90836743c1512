#!/usr/bin/env python3
"""Reference cases of the horizontal rotation and the polarization tests.

Rotation: a wavelet on a horizontal pair turned by a known angle, noise
added; numpy's least-squares line through the origin (y against x) gives the
expected angle. Polarization: a linearly polarized three-component arrival
(azimuth and incidence known), noise added; numpy's principal eigenvector of
the 3x3 covariance gives the expected direction and its azimuth.

    python3 make_polarization_refs.py > ../polarization_refs.inc
"""
import numpy as np

N = 128
rng = np.random.default_rng(20261215)
t = np.arange(N) * 0.5e-3
wavelet = (1 - 2 * (np.pi * 60 * (t - 0.02)) ** 2) * np.exp(-(np.pi * 60 * (t - 0.02)) ** 2)


def arr(name, v):
    body = ", ".join("%.8ef" % x for x in v)
    return "    {%s}" % body


print("// Made by oracle/make_polarization_refs.py (numpy); do not edit.")
print("namespace polarization_refs {")
print("constexpr int kSamples = %d;" % N)

rot = [(0.35, 0.01), (1.2, 0.03), (2.4, 0.02), (2.95, 0.05)]
print("struct RotationCase { float angle; float expected; float x[kSamples]; float y[kSamples]; };")
print("inline const RotationCase kRotation[] = {")
for theta, noise in rot:
    x = wavelet * np.cos(theta) + noise * rng.standard_normal(N)
    y = wavelet * np.sin(theta) + noise * rng.standard_normal(N)
    slope = np.linalg.lstsq(x[:, None].astype(np.float64), y.astype(np.float64), rcond=None)[0][0]
    expected = np.mod(np.arctan(slope), np.pi)
    print("  {%.8ef, %.8ef,\n%s,\n%s}," % (theta, expected, arr("x", x), arr("y", y)))
print("};")

pol = [(30.0, 60.0, 0.01), (110.0, 45.0, 0.02), (160.0, 80.0, 0.02)]
print("struct ThreeComponentCase { float azimuth; float eigen[3]; float x[kSamples]; float y[kSamples]; float z[kSamples]; };")
print("inline const ThreeComponentCase kThreeComponent[] = {")
for az, inc, noise in pol:
    a, i = np.radians(az), np.radians(inc)
    d = np.array([np.sin(i) * np.cos(a), np.sin(i) * np.sin(a), np.cos(i)])
    xyz = np.outer(d, wavelet) + noise * rng.standard_normal((3, N))
    w, v = np.linalg.eigh(np.cov(xyz, bias=True))
    e = v[:, np.argmax(w)]
    if e[0] < 0:
        e = -e
    print("  {%.8ef, {%.8ef, %.8ef, %.8ef},\n%s,\n%s,\n%s}," % (az, e[0], e[1], e[2], arr("x", xyz[0]),
                                                                 arr("y", xyz[1]), arr("z", xyz[2])))
print("};")
print("}  // namespace polarization_refs")
