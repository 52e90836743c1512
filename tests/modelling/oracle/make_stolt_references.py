#!/usr/bin/python3
"""Makes stolt_references.inc: the Stolt mapping of a small spectrum and the
Stolt migration of a small section, computed by numpy the plain way (full
complex transforms, the mapping bin by bin in single precision, the real
part of every second output sample). Run from this folder:
    /usr/bin/python3 oracle/make_stolt_references.py > stolt_references.inc
"""
import numpy as np

PI = np.float32(3.1415927)


def mapping(re, im, dk, df, d):
    """The Stolt mapping of re + i im (rows wavenumbers, columns
    frequencies) with the index rules of the migration."""
    nk, nf = re.shape
    out_re = np.zeros_like(re)
    out_im = np.zeros_like(im)
    b = np.float32(PI * np.float32(dk))
    c = np.float32(PI * np.float32(df))
    d = np.float32(d)
    for i in range(nk):
        k = i if i < nk // 2 else i - nk
        for t in range(nf):
            upper = t > nf // 2
            mag = nf - t if upper else t
            kx = np.float32(b * np.float32(k))
            kz = np.float32(c * np.float32(mag))
            m = float(kx) * float(kx) + float(kz) * float(kz)
            o = np.float32(np.sqrt(m))
            q = np.float32(np.float32(o * d) / c)
            if not (q >= 0 and q < nf // 2):
                continue
            p = int(q)
            scale = np.float32(np.float32(kz * d) / o) if m > 1e-7 else np.float32(1.0)
            col = (nf - p) % nf if upper else p
            out_re[i, t] = np.float32(re[i, col] * scale)
            out_im[i, t] = np.float32(im[i, col] * scale)
    return out_re, out_im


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
    spectrum = np.fft.fft(a, axis=1) / L
    spectrum = np.fft.fft(spectrum, axis=0) / M
    dk = 1000.0 / (dx * M)
    df = 1000.0 / (dt_ms * L)
    re, im = mapping(spectrum.real.astype(np.float64), spectrum.imag.astype(np.float64), dk, df, v / 2.0)
    spectrum = re + 1j * im
    spectrum = np.fft.ifft(spectrum, axis=0) * M
    spectrum = np.fft.ifft(spectrum, axis=1) * L
    return spectrum.real[:traces, 0:2 * n:2]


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
    # The mapping of an 8 x 16 spectrum.
    rng = np.random.default_rng(7)
    re = rng.standard_normal((8, 16)).astype(np.float32).astype(np.float64)
    im = rng.standard_normal((8, 16)).astype(np.float32).astype(np.float64)
    emit("kMappingInRe", re)
    emit("kMappingInIm", im)
    out_re, out_im = mapping(re, im, 12.5, 31.25, 0.9)
    emit("kMappingOutRe", out_re)
    emit("kMappingOutIm", out_im)
    # The migration of 12 traces x 40 samples, 2 m apart, 1 ms, at 2.4 km/s.
    section = np.array([[section_sample(k, j) for j in range(40)] for k in range(12)], dtype=np.float32)
    emit("kMigrated", migrate(section.astype(np.float64), 2.0, 1.0, 2.4))
    # Below 2 km/s the Nyquist frequency column of the mapping is not empty.
    emit("kMigratedSlow", migrate(section.astype(np.float64), 2.0, 1.0, 1.5))
    print("}  // namespace stolt_references")


main()
