#!/usr/bin/python3
"""Makes stolt_references.inc: the Stolt mapping of the spectrum of a small
real array and the Stolt migration of a small section, computed by numpy
the plain way (full
complex transforms in double precision, the mapping bin by bin, the real
part of the first N output samples). Run from this folder:
    /usr/bin/python3 oracle/make_stolt_references.py > stolt_references.inc

The mapping, written from its definition: output bin (k, t) (signed
indices) takes the row's spectrum at the signed frequency position
x = sign(t) sqrt((a k)^2 + t^2), a = (v / 2) dk / df, scaled by |t| / |x|
(1 at x = 0), and 0 beyond the Nyquist frequency. Between bins the value is
interpolated with the weights sinc(x - j) sinc((x - j) / 3) of the six bins
j around x, normalised to sum 1, of the spectrum turned by e^{i pi j / 2}
(the record taken as centred on the middle of the first half of the time
window), turned back by e^{-i pi x / 2}.
"""
import numpy as np


def lanczos3(u):
    return np.where(np.abs(u) < 3, np.sinc(u) * np.sinc(u / 3.0), 0.0)


def mapped_value(row, x):
    """The centred windowed-sinc value of a full spectrum row at position x."""
    nf = len(row)
    whole = np.floor(x)
    if x - whole < 1e-6:
        return row[int(whole) % nf]
    j = np.arange(int(whole) - 2, int(whole) + 4)
    w = lanczos3(x - j)
    w = w / w.sum()
    turned = row[j % nf] * np.exp(1j * np.pi * j / 2.0)
    return np.exp(-1j * np.pi * x / 2.0) * np.sum(w * turned)


def mapping(spectrum, dk, df, d):
    """The Stolt mapping of a complex spectrum (rows wavenumbers, columns
    frequencies, both in transform order)."""
    nk, nf = spectrum.shape
    a = d * dk / df
    out = np.zeros_like(spectrum)
    for i in range(nk):
        k = i if i < nk // 2 else i - nk
        for c in range(nf):
            t = c if c <= nf // 2 else c - nf
            magnitude = np.hypot(a * k, t)
            if magnitude > nf // 2:
                continue
            scale = abs(t) / magnitude if magnitude > 0 else 1.0
            x = -magnitude if t < 0 else magnitude
            out[i, c] = scale * mapped_value(spectrum[i], x)
    return out


def migrate(section, dx, dt_ms, v):
    traces, samples = section.shape
    n = 8
    while n < samples:
        n *= 2
    L = 2 * n
    M = 256
    while M < traces:
        M *= 2
    a = np.zeros((M, L))
    a[:traces, :samples] = section
    spectrum = np.fft.fft2(a) / (L * M)
    dk = 1000.0 / (dx * M)
    df = 1000.0 / (dt_ms * L)
    spectrum = mapping(spectrum, dk, df, v / 2.0)
    return (np.fft.ifft2(spectrum) * (L * M)).real[:traces, :n]


def section_sample(k, j):
    return np.sin(0.37 * j + 0.11 * k * k) * np.exp(-((j - 18 - 0.9 * k) / 6.0) ** 2) + 0.05 * np.cos(0.5 * j * k)


def emit(name, values):
    print(f"inline constexpr double {name}[] = {{")
    flat = list(values.ravel())
    for i in range(0, len(flat), 6):
        print("    " + ", ".join(f"{v:.9g}" for v in flat[i:i + 6]) + ",")
    print("};")


def main():
    print("// Made by oracle/make_stolt_references.py; do not edit.")
    print("namespace stolt_references {")
    # The mapping of the 8 x 16 spectrum of a real array, its non-negative
    # frequencies (8 x 9) in and out.
    rng = np.random.default_rng(7)
    spectrum = np.fft.fft2(rng.standard_normal((8, 16)))
    spectrum = spectrum.real.astype(np.float32) + 1j * spectrum.imag.astype(np.float32)
    emit("kMappingInRe", spectrum.real[:, :9])
    emit("kMappingInIm", spectrum.imag[:, :9])
    out = mapping(spectrum, 12.5, 31.25, 0.9)
    emit("kMappingOutRe", out.real[:, :9])
    emit("kMappingOutIm", out.imag[:, :9])
    # The migration of 12 traces x 40 samples, 2 m apart, 1 ms, at 2.4 km/s.
    section = np.array([[section_sample(k, j) for j in range(40)] for k in range(12)], dtype=np.float32)
    emit("kMigrated", migrate(section.astype(np.float64), 2.0, 1.0, 2.4))
    # And at 1.5 km/s.
    emit("kMigratedSlow", migrate(section.astype(np.float64), 2.0, 1.0, 1.5))
    print("}  // namespace stolt_references")


main()
