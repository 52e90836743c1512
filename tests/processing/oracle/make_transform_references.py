#!/usr/bin/env python3
"""Writes transform_references.inc: 2-D spectra computed with numpy.fft for
the tests of the F-K commands. Run from this folder:
    /usr/bin/python3 make_transform_references.py > ../transform_references.inc
The inputs are defined by formulas that the tests evaluate the same way.
"""
import numpy as np

from make_time_references import emit

f32 = np.float32


def fk_input(i, j):
    """A small record: trace i, sample j (float)."""
    return f32(np.sin(0.7 * j + 1.3 * i) + 0.05 * i * j - 0.3 * ((i * 7 + j * 3) % 5))


def main():
    print("// Made by tests/processing/oracle/make_transform_references.py (numpy). Do not edit.")
    print("#pragma once")
    print("namespace transform_references {")

    # Transform to the F-K domain: 5 traces of 16 samples, every sample
    # (nh = 16), padded with zero traces to nk = 256; the spectrum is scaled
    # by 1 / (nh nk). Rows of the wavenumbers listed.
    ntr, n, nh, nk = 5, 16, 16, 256
    a = np.zeros((nk, nh))
    for i in range(ntr):
        for j in range(nh):
            a[i, j] = fk_input(i, j)
    s = np.fft.fft2(a) / (nh * nk)
    wavenumbers = [-128, -2, -1, 0, 1, 2, 3, 127]
    emit("kFkWavenumbers", wavenumbers, "%d")
    rows = np.array([s[m % nk] for m in wavenumbers])
    emit("kFkDomainRe", rows.real)
    emit("kFkDomainIm", rows.imag)

    # F-K power spectrum: 10 traces of 64 samples, a store of 16 traces
    # (nk = 64), nt = 64: 1e6 |S|^2 of the unscaled 2-D transform over the
    # lowest nt / 16 = 4 frequencies, rows sorted from wavenumber -32 to 31.
    ntr, n, nk = 10, 64, 64
    a = np.zeros((nk, n))
    for i in range(ntr):
        for j in range(n):
            a[i, j] = fk_input(i, j)
    s = np.fft.fft2(a)
    power = 1e6 * np.abs(s) ** 2
    emit("kFkPower", np.array([power[m % nk, :4] for m in range(-nk // 2, nk // 2)]))
    print("}  // namespace transform_references")


if __name__ == "__main__":
    main()
