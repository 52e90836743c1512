#!/usr/bin/env python3
"""Writes time_references.inc: reference arrays computed with numpy and scipy
for the tests of the time-domain processing commands. Run from this folder:
    /usr/bin/python3 make_time_references.py > ../time_references.inc
The inputs are defined by formulas that the tests evaluate the same way.
"""
import numpy as np
import scipy.interpolate
import scipy.linalg
import scipy.signal

f32 = np.float32


def emit(name, values, fmt="%.9g"):
    values = np.asarray(values, dtype=np.float64).ravel()
    print("inline constexpr double %s[%d] = {" % (name, len(values)))
    for i in range(0, len(values), 6):
        print("    " + ", ".join(fmt % v for v in values[i:i + 6]) + ",")
    print("};")


def median_input(i, j):
    """5 traces x 64 samples: a flat event, noise-like values."""
    return f32(np.sin(0.3 * j + 1.7 * i) + (1.0 if j == 20 else 0.0) + 0.1 * ((i * 37 + j * 11) % 7))


def notch_input(n, dt_ms):
    t = np.arange(n) * dt_ms / 1000.0
    return (np.sin(2 * np.pi * 5 * t) + 0.8 * np.sin(2 * np.pi * 50 * t)).astype(f32)


def spline_input(n, dt_ms):
    t = np.arange(n) * dt_ms / 1000.0
    return (np.sin(2 * np.pi * 7 * t) + 0.3 * np.cos(2 * np.pi * 19 * t)).astype(f32)


def reflectivity_trace(n):
    """Spikes convolved with a short minimum-phase wavelet (lfilter)."""
    r = np.zeros(n)
    for k, a in ((10, 1.0), (47, -0.6), (90, 0.8), (150, 0.5), (200, -0.9)):
        r[k] = a
    return scipy.signal.lfilter([1.0, -0.9, 0.3], [1.0], r).astype(f32)


def main():
    print("// Made by tests/processing/oracle/make_time_references.py (numpy, scipy). Do not edit.")
    print("#pragma once")
    print("namespace time_references {")

    # Median across 5 traces with M = 3: scipy's medfilt on the middle traces.
    x = np.array([[median_input(i, j) for j in range(64)] for i in range(5)])
    emit("kMedian3Interior", scipy.signal.medfilt(x.astype(np.float64), kernel_size=[3, 1])[1:4])

    # Notch: 5 Hz + 50 Hz at 1024 Hz sampling; scipy's zero-phase IIR notch.
    n, dt = 1024, 1000.0 / 1024.0
    b, a = scipy.signal.iirnotch(50.0, 5.0, fs=1024.0)
    emit("kNotch50", scipy.signal.filtfilt(b, a, notch_input(n, dt).astype(np.float64)))

    # Spline re-sampling of 200 samples at 1 ms to 0.3 ms (666 outputs).
    n, dt, dt2 = 200, 1.0, 0.3
    y = spline_input(n, dt).astype(np.float64)
    knots = np.append(np.arange(n) * dt, (n - 1) * dt + dt)
    values = np.append(y, y[-1])
    m = int(np.floor(f32(f32(dt) / f32(dt2)) * f32(n)))
    times = np.array([f32(f32(0.0) + f32(i) * f32(dt2)) for i in range(m)], dtype=np.float64)
    emit("kSpline03", scipy.interpolate.CubicSpline(knots, values)(times))

    # Rate doubling by zero bins: scipy's Fourier re-sampling of a 100-sample
    # trace, zero-padded to 128, into 256 samples, of which the first 200
    # cover the trace.
    y = spline_input(100, 1.0).astype(np.float64)
    emit("kDoubled200", scipy.signal.resample(np.concatenate([y, np.zeros(28)]), 256)[:200])

    # Re-sampling 1,000 samples of a 200 Hz and of a 50 Hz sine from 1 ms to
    # 4 ms: the rms scipy's polyphase re-sampling (anti-alias low-pass
    # included) leaves of each.
    t = np.arange(1000) / 1000.0
    emit("kResamplePolyRms", [np.sqrt(np.mean(scipy.signal.resample_poly(
        np.sin(2 * np.pi * f * t).astype(f32).astype(np.float64), 1, 4) ** 2)) for f in (200.0, 50.0)])

    # Wiener design: lags r[k] = 0.9^k cos(0.3 k), 20 coefficients, 1 % pre-whitening.
    k = np.arange(20)
    r = 0.9 ** k * np.cos(0.3 * k)
    r_white = r.copy()
    r_white[0] += 0.01 * np.max(np.abs(r))
    e0 = np.zeros(20)
    e0[0] = 1.0
    emit("kWiener20", scipy.linalg.solve_toeplitz(r_white, e0))

    # Unknown-wavelet deconvolution of one 256-sample trace (N = 256), operator
    # of 30 samples, 1 % pre-whitening: numpy FFT correlations, scipy's
    # Toeplitz solve, circular convolution divided by N.
    n, L = 256, 30
    t = reflectivity_trace(n).astype(np.float64)
    X = np.fft.rfft(t)
    lags = np.fft.irfft(np.abs(X) ** 2, n)[:L] / n
    lw = lags.copy()
    lw[0] += 0.01 * np.max(np.abs(lags))
    e0 = np.zeros(L)
    e0[0] = 1.0
    op = scipy.linalg.solve_toeplitz(lw, e0).astype(f32).astype(np.float64)
    f = np.zeros(n)
    f[:L] = op
    emit("kDeconvolved256", np.fft.irfft(np.fft.rfft(t) * np.fft.rfft(f), n) / n)

    print("}  // namespace time_references")


if __name__ == "__main__":
    main()
