#!/usr/bin/env python3
"""Writes wavelet_references.inc: the source wavelets and source spectra of
the synthetic records computed with numpy from their formulas, for the
modelling tests. Run from this folder:
    /usr/bin/python3 make_references.py > ../wavelet_references.inc
Every wavelet is written as the generator lays it out: types 0 to 6 in
out[1..n] (out[0] = 0), types 9 and 10 in out[0..n-1].
"""
import numpy as np

N = 64          # samples of the wavelets of types 0 to 6 and 10
DT = 0.0005     # s
F = 100.0       # Hz
PHASE = 0.3     # rad (Gabor types)
GAMMA = 1.5     # Gabor width factor
WINDOWED_N = 300
WINDOWED_F = 200.0
SPECTRUM_N = 64
SPECTRUM_DF = 10.0
SPECTRUM_F0 = 80.0


def next_pow2(n):
    p = 8
    while p < n:
        p *= 2
    return p


def lobe(kind, t, f, phase, gamma, shift):
    w0 = 2 * np.pi * f
    if kind == 0:
        u = w0 * w0 * t * t / (gamma * gamma)
        return float(np.float32(np.exp(-u))) * float(np.float32(np.cos(w0 * t + phase))) if u < 15 else 0.0
    if kind == 1:
        u = w0 * w0 * t * t / (gamma * gamma)
        a = w0 * t + phase
        return np.exp(-u) * (w0 * np.sin(a) + (2 * w0 * w0 * t / (gamma * gamma)) * np.cos(a)) if u < 15 else 0.0
    if kind == 2:
        c = 6.57462 * f * f
        v = c * t * t
        return 1e-6 * 2 * c * (1 - 2 * c * v) * np.exp(-v) if v < 15 else 0.0
    if kind == 3:
        u = 1.58 * f * t
        return 1e4 * t * np.sin(w0 * t) * np.exp(-u) if u <= 13 else 0.0
    if kind == 4:
        u = w0 / np.sqrt(3.0) * t
        return 1e6 * t * t * np.sin(w0 * t) * np.exp(-u) if u <= 13 else 0.0
    if kind == 5:
        if t > 2 * shift:
            return 0.0
        w = t * t / (1.0 / (np.pi ** 2 * f * f))
        return (1 - 2 * w) * np.exp(-w) if w <= 15 else 0.0
    if kind == 6:
        def r(x):
            q = (w0 * x / 2) ** 2
            return (1 - 2 * q) * np.exp(-q) if q < 15 else 0.0
        half = np.pi / w0
        return r(t) - 0.5 * r(t + half) - 0.5 * r(t - half)
    raise ValueError(kind)


def default_shift(kind, f, gamma):
    return {0: 0.375 * gamma / f, 1: 0.375 * gamma / f, 2: 1 / f, 5: 1 / f, 6: 1.5 / f}.get(kind, 0.0)


def lobe_wavelet(kind):
    shift = default_shift(kind, F, GAMMA)
    out = np.zeros(N + 1, dtype=np.float32)
    for k in range(1, N + 1):
        t = (k - 1) * DT if kind in (3, 4) else -shift + (k - 1) * DT
        out[k] = np.float32(lobe(kind, t, F, PHASE, GAMMA, shift))
    return out


def smooth3(x):
    y = x.astype(np.float64).copy()
    out = x.copy()
    out[1:-1] = (0.25 * y[:-2] + 0.5 * y[1:-1] + 0.25 * y[2:]).astype(np.float32)
    return out


def windowed_wavelet(n, f, dt):
    nfft = next_pow2(n)
    df = 1.0 / (nfft * dt)
    amp = np.zeros(nfft + 1)
    ph = np.zeros(nfft + 1)
    for i in range(nfft // 2 + 1):
        fr = i * df
        amp[i] = 1.0 if 5.0 < fr < f else 0.0
        ph[i] = np.pi / 2
        if 0 < i < nfft // 2:
            amp[nfft - i] = amp[i]
            ph[nfft - i] = -ph[i]
    spec = amp[:nfft] * np.cos(ph[:nfft]) + 1j * amp[:nfft] * np.sin(ph[:nfft])
    spec[0] = 0.0 + 1j * (np.pi / 2)  # element 0 keeps amplitude 0 and phase pi/2
    series = np.fft.ifft(spec) * nfft
    out = np.zeros(n, dtype=np.float32)
    m, taper = n // 4, n // 8
    for j in range(10, m):
        if j + 10 < n:
            g = (m - j) / taper if j > taper else 1.0
            out[j + 10] = np.float32(series[j - 10].real * g)
    out[m:] = 0.0
    for _ in range(4):
        out = smooth3(out)
    return out


def ricker_spectrum(n, f0, df):
    out = np.zeros(n, dtype=np.float32)
    for i in range(n // 2):
        fr = i * df
        out[i] = np.float32((2 / np.sqrt(np.pi)) * (fr * fr / f0 ** 3) * np.exp(-fr * fr / (f0 * f0)))
    return out


def lit(v):
    """A float literal of C++."""
    s = "%.9g" % v
    if "." not in s and "e" not in s:
        s += ".0"
    return s + "f"


def emit(name, values):
    values = list(values)
    print("inline const float %s[%d] = {" % (name, len(values)))
    for i in range(0, len(values), 6):
        print("  " + ", ".join(lit(v) for v in values[i:i + 6]) + ",")
    print("};")


def main():
    print("// Reference wavelets and source spectra for the modelling tests, made by")
    print("// oracle/make_references.py with numpy %s. Do not edit." % np.__version__)
    print("#pragma once")
    print("namespace wavelet_references {")
    print("inline constexpr int kSamples = %d;" % N)
    print("inline constexpr float kDt = %s;" % lit(DT))
    print("inline constexpr float kFrequency = %s;" % lit(F))
    print("inline constexpr float kPhase = %s;" % lit(PHASE))
    print("inline constexpr float kGamma = %s;" % lit(GAMMA))
    for kind in range(7):
        emit("kType%d" % kind, lobe_wavelet(kind))
    print("inline constexpr int kWindowedSamples = %d;" % WINDOWED_N)
    print("inline constexpr float kWindowedFrequency = %s;" % lit(WINDOWED_F))
    emit("kType9", windowed_wavelet(WINDOWED_N, WINDOWED_F, DT))
    emit("kType10", [np.float32(np.sin(2 * np.pi * F * k * DT)) for k in range(N)])
    print("inline constexpr int kSpectrumSamples = %d;" % SPECTRUM_N)
    print("inline constexpr float kSpectrumStep = %s;" % lit(SPECTRUM_DF))
    print("inline constexpr float kSpectrumPeak = %s;" % lit(SPECTRUM_F0))
    emit("kRickerSpectrum", ricker_spectrum(SPECTRUM_N, SPECTRUM_F0, SPECTRUM_DF))
    print("}  // namespace wavelet_references")


if __name__ == "__main__":
    main()
