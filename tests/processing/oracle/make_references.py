#!/usr/bin/env python3
"""Writes spectral_references.inc: reference arrays computed with numpy and
scipy for the processing tests. Run from this folder:
    /usr/bin/python3 make_references.py > ../spectral_references.inc
The test inputs are defined by formulas that the tests evaluate the same way.
"""
import numpy as np
import scipy.fft


def test_signal(n, dt_ms):
    """Three sines (5, 50 and 300 Hz) and a ramp, as float32."""
    t = np.arange(n) * dt_ms / 1000.0
    x = np.sin(2 * np.pi * 5 * t) + 0.5 * np.sin(2 * np.pi * 50 * t) + 0.3 * np.sin(2 * np.pi * 300 * t) + 0.001 * np.arange(n)
    return x.astype(np.float32)


def next_pow2(n, k=1):
    p = 8
    while p < n and p < 2 ** 28:
        p *= 2
    return p * k


def db_octave_response(bins, dt_ms, low, high, low_db, high_db):
    """The dB-per-octave band-pass response over DC..Nyquist (float32 steps)."""
    f32 = np.float32
    last = bins - 1
    df = f32(f32(500.0) / f32(dt_ms)) / f32(last)
    iL = int(f32(low) / df + f32(0.5))
    iH = int(f32(high) / df + f32(0.5))
    out = np.zeros(bins)
    out[0] = 1.0 if iL == 0 else 0.0
    log2 = np.log10(f32(2.0), dtype=np.float32)
    if iL > 0:
        aL = np.power(f32(10.0), f32(-0.05) * f32(low_db), dtype=np.float32)
        for j in range(1, iL + 1):
            e = np.log10(f32(low) / (f32(j) * df), dtype=np.float32) / log2
            out[j] = f32(np.power(float(aL), float(e)))
    iH = min(iH, last)
    out[iL + 1:iH + 1] = 1.0
    if iH <= bins - 2:
        aH = np.power(f32(10.0), f32(-0.05) * f32(high_db), dtype=np.float32)
        for j in range(iH + 1, last + 1):
            e = np.log10((f32(j) * df) / f32(high), dtype=np.float32) / log2
            out[j] = f32(np.power(float(aH), float(e)))
    return out


def cosine_taper_response(bins, dt_ms, low, high):
    f = np.arange(bins) * ((500.0 / dt_ms) / (bins - 1))
    out = np.zeros(bins)
    l0, l1, h0, h1 = 0.6 * low, 1.4 * low, 0.6 * high, 1.4 * high
    for i, fi in enumerate(f):
        if l0 <= fi <= l1:
            out[i] = 0.5 - 0.5 * np.cos((fi - l0) * np.pi / (0.8 * low))
        elif l1 <= fi <= h0:
            out[i] = 1.0
        elif h0 <= fi <= h1:
            out[i] = 0.5 + 0.5 * np.cos((fi - h0) * np.pi / (0.8 * high))
    return out


def band_pass_literal(x, n_out, response, nfft):
    """Forward FFT / nfft, bin k and its negative frequency nfft-k times
    response[k] (k = 0..nfft/2), inverse, real part."""
    X = np.fft.fft(np.concatenate([x.astype(np.float64), np.zeros(nfft - len(x))])) / nfft
    g = response.astype(np.float32).astype(np.float64)
    for k in range(nfft // 2 + 1):
        X[k] *= g[k]
        if 0 < k < nfft - k:
            X[nfft - k] *= g[k]
    return (np.fft.ifft(X) * nfft).real[:n_out]


def parzen(values, df, band):
    f = np.float32(1.854305 / band) * np.float32(df)
    n = 1 + int(2.0 / f)
    w = np.zeros(n)
    w[0] = 0.75 * f
    for i in range(1, n):
        x = f * i * 1.570796
        w[i] = w[0] * (np.sin(x) / x) ** 4
    out = np.empty_like(values, dtype=np.float64)
    count = len(values)
    for k in range(count):
        num, den = w[0] * values[k], w[0]
        for i in range(1, n):
            if k - i < 0 or k + i >= count:
                break
            num += w[i] * (values[k + i] + values[k - i])
            den += 2 * w[i]
        out[k] = num / den
    return out


def konno_ohmachi(values, df, b):
    count = len(values)
    out = values.astype(np.float64).copy()
    f = np.arange(count) * df
    for k in range(1, count):
        fc = f[k]
        sel = (f >= fc / 2 - 1e-9) & (f <= 2 * fc + 1e-9)
        r = f[sel] / fc
        x = b * np.log10(r)
        with np.errstate(invalid="ignore", divide="ignore"):
            w = np.where(x == 0, 1.0, (np.sin(x) / x) ** 4)
        out[k] = np.sum(values[sel] * w) / np.sum(w)
    return out


def emit(name, values, ctype="double"):
    values = np.asarray(values).ravel()
    body = ",\n  ".join(", ".join(repr(float(v)) for v in values[i:i + 6]) for i in range(0, len(values), 6))
    print(f"inline const {ctype} {name}[{len(values)}] = {{\n  {body}}};")


print("// Reference arrays for the processing tests, made by oracle/make_references.py")
print("// with numpy " + np.__version__ + " and scipy " + scipy.__version__ + ". Do not edit.")
print("#pragma once")
print("namespace spectral_references {")

# 1. Forward FFT (scaled by 1/n) of a 16-point complex sequence re = cos(j*j/7), im = sin(j/3).
j = np.arange(16)
z = np.cos(j * j / 7.0) + 1j * np.sin(j / 3.0)
Z = np.fft.fft(z) / 16
emit("kFft16Re", Z.real)
emit("kFft16Im", Z.imag)

# 2. DFT (scaled by 1/n) of the 12-point real sequence x = j*j/10 - 3 sin(j).
j = np.arange(12)
x = j * j / 10.0 - 3 * np.sin(j)
X = scipy.fft.fft(x) / 12
emit("kDft12Re", X.real)
emit("kDft12Im", X.imag)

# 3. Amplitude spectrum (|FFT| / nfft) of 20 samples of the test signal at 1 ms.
s20 = test_signal(20, 1.0)
A = np.abs(np.fft.fft(np.concatenate([s20.astype(np.float64), np.zeros(12)]))) / 32
emit("kAmplitude20", A)

# 4. Band-pass of 200 samples at 1 ms, 10-100 Hz, 20 and 30 dB/octave (nfft 256).
s200 = test_signal(200, 1.0)
resp = db_octave_response(129, 1.0, 10.0, 100.0, 20.0, 30.0)
emit("kResponse129", resp)
emit("kBandPass200", band_pass_literal(s200, 200, resp, 256))

# 5. Cosine-taper band-pass of the same trace, 20-150 Hz.
ct = cosine_taper_response(129, 1.0, 20.0, 150.0)
emit("kCosineTaper129", ct)
emit("kCosineBandPass200", band_pass_literal(s200, 200, ct, 256))

# 6. Parzen smoothing (df 1 Hz, band 10 Hz) and Konno-Ohmachi (df 0.5 Hz, b 20) of a 64-point spectrum.
k = np.arange(64)
spectrum = (1.0 + np.cos(k / 3.0) ** 2 + 0.1 * k).astype(np.float32)
emit("kParzen64", parzen(spectrum.astype(np.float64), 1.0, 10.0))
emit("kKonnoOhmachi64", konno_ohmachi(spectrum.astype(np.float64), 0.5, 20.0))

# 7. Amplitude (power-spectrum command) of 200 samples at 2 ms: |rfft| / 256, bins 0..127.
s200b = test_signal(200, 2.0)
P = np.abs(scipy.fft.rfft(s200b.astype(np.float64), 256))[:128] / 256
emit("kPowerSpectrum200", P)

# 8. Phases (atan2) of the first 32 bins of the same transform.
F = np.fft.fft(np.concatenate([s200b.astype(np.float64), np.zeros(56)])) / 256
emit("kPhase200", np.angle(F[:32]))

# 9. The band-pass response over the 513 bins of 1,024 samples at 1 ms, 10-100 Hz,
# 20 dB/octave on both sides: the gain every band-pass command must give each bin.
emit("kResponse513", db_octave_response(513, 1.0, 10.0, 100.0, 20.0, 20.0))

# 10. The first Ctrl+L of the stepped band-pass on the 200-sample trace at 1 ms:
# low cut 5 Hz at 20 dB/octave, no high cut, through a transform of twice the
# next power of two (512 points).
emit("kSteppedUp200", band_pass_literal(s200, 200, db_octave_response(257, 1.0, 5.0, 1000.0, 20.0, 0.0), 512))

# 11. QEL AGC of 1,024 samples at 1 ms of x = 1 + 0.5 sin(0.05 j): the
# envelope |x| and then the gain a / envelope (a its largest value) smoothed
# by the response 1 Hz - 50 Hz, 20 dB/octave, with the mean kept (response[0]
# = 1); the critical gain (60 dB) is never reached.
j = np.arange(1024)
xq = (1.0 + 0.5 * np.sin(0.05 * j)).astype(np.float32).astype(np.float64)
rq = db_octave_response(513, 1.0, 1.0, 50.0, 20.0, 20.0)
rq[0] = 1.0
envelope = band_pass_literal(np.abs(xq), 1024, rq, 1024)
gain = band_pass_literal(envelope.max() / envelope, 1024, rq, 1024)
emit("kQelAgc1024", gain * xq)

print("}  // namespace spectral_references")
