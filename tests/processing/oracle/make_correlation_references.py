#!/usr/bin/env python3
"""Writes correlation_references.inc: reference arrays computed with numpy
and scipy for the correlation, convolution, stacking and time-domain tests.
Run from this folder:
    /usr/bin/python3 make_correlation_references.py > ../correlation_references.inc
The record is exact in float32: trace i, sample j (i < 3, j < 100) is
((j * 7919 + i * 104729 + 3 * j * j) % 2001 - 1000) / 256, sampled every 1 ms.
"""
import numpy as np
import scipy.signal

TRACES, SAMPLES, DT_MS = 3, 100, 1.0


def record():
    i = np.arange(TRACES)[:, None]
    j = np.arange(SAMPLES)[None, :]
    return (((j * 7919 + i * 104729 + 3 * j * j) % 2001 - 1000) / 256.0).astype(np.float32)


def padded(x, n):
    out = np.zeros(n)
    out[: len(x)] = x
    return out


def circular_correlation(a, b):
    """c[m] = sum_j a[j] b[(j + m) mod n], through numpy.correlate of b wrapped once."""
    n = len(a)
    return np.correlate(np.concatenate([b, b]), a, mode="valid")[:n]


def circular_convolution(a, b):
    """c[m] = sum_j a[j] b[(m - j) mod n], through numpy.convolve of b wrapped once."""
    n = len(a)
    return np.convolve(np.concatenate([b, b]), a)[n : 2 * n]


def emit(name, array):
    array = np.asarray(array, dtype=np.float64)
    shape = "".join(f"[{d}]" for d in array.shape)
    print(f"inline const double {name}{shape} = {{")
    rows = array.reshape(-1, array.shape[-1])
    for r, row in enumerate(rows):
        lines = ["  " + ", ".join("%.10g" % v for v in row[k : k + 8]) for k in range(0, len(row), 8)]
        body = ",\n".join(lines)
        print(body + "," if array.ndim == 1 else "  {\n" + body + "},")
    print("};")


def stack(rows, method, window):
    k, n = rows.shape
    out = np.zeros(n)
    if method in (0, 1):
        out = rows.sum(axis=0)
        return out / k if method == 0 else out
    half = int(window * 0.5)
    for i in range(n):
        pos = [i] if window == 1 else [i + w - half for w in range(window)]
        pos = [g for g in pos if 0 <= g < n]
        p = sum(rows[:, g].sum() ** 2 for g in pos)
        q = sum((rows[:, g] ** 2).sum() for g in pos)
        c = rows[:, i].sum()
        if method == 2:
            out[i] = p / k / q if abs(q) >= 1e-9 else 0.0
        else:
            out[i] = p * c / k / q if abs(q) >= 1e-9 else c / k
    return out


def semblance_by_lag(a, b):
    n = len(a)
    out = np.zeros(n)
    for i in range(n):
        bb = np.roll(b, -i)
        e = a * a + bb * bb
        s = a + bb
        keep = e != 0
        out[i] = np.sum(np.abs(s[keep]) * s[keep] ** 2 / (2 * e[keep]))
    return out


def main():
    x = record().astype(np.float64)
    n = SAMPLES
    print("// Reference arrays for the correlation, convolution, stacking and time-domain")
    print(f"// tests, made by oracle/make_correlation_references.py with numpy {np.__version__}")
    print(f"// and scipy {scipy.__version__}. Do not edit.")
    print("#pragma once")
    print("namespace correlation_references {")
    # Correlation with the pilot (the last selected trace, 2) through N = 128 points.
    N = 128
    emit("kPilotCorrelation", [circular_correlation(padded(x[2], N), padded(x[t], N)) / N for t in range(TRACES)])
    # The same delayed by 10 ms (10 samples).
    emit("kPilotCorrelationLag10",
         [np.roll(circular_correlation(padded(x[2], N), padded(x[t], N)) / N, 10) for t in range(TRACES)])
    # Auto-correlation: the first n of N values; and the zero-phase form with |X|.
    emit("kAutoCorrelation", [(circular_correlation(padded(x[t], N), padded(x[t], N)) / N)[:n] for t in range(TRACES)])
    # (the amplitudes of the forward transform scaled by 1/N, back through the unscaled inverse)
    emit("kAutoCorrelationRoot",
         [N * np.fft.irfft(np.abs(np.fft.rfft(padded(x[t], N))) / N, N)[:n] for t in range(TRACES)])
    # Correlation(time domain) with trace 0 over L = 512 (zero-filled), negated.
    L = 512
    emit("kCorrelationTimeDomain", [-circular_correlation(padded(x[0], L), padded(x[t], L)) for t in range(TRACES)])
    # Convolution with the wavelet trace 0 through N points: (1/N) sum w(j) x(m - j).
    conv = [np.real(np.fft.ifft(np.fft.fft(padded(x[0], N)) * np.fft.fft(padded(x[t], N))))[:n] / N
            for t in range(TRACES)]
    emit("kConvolution", conv)
    emit("kConvolutionTimeDomain", [-circular_convolution(x[0], x[t]) for t in range(TRACES)])
    # Time-domain operations.
    emit("kRemoveDc", x - x.mean(axis=1, keepdims=True))
    emit("kRemoveTrend", scipy.signal.detrend(x, axis=1, type="linear"))
    d = np.diff(x, axis=1) / (DT_MS / 1000.0)
    emit("kDifferential", np.concatenate([d, d[:, -1:]], axis=1))
    emit("kIntegrationInTime", np.cumsum(np.abs(x), axis=1))
    # Stacking kernels of the three traces, window 5 samples.
    emit("kStack", [stack(x, m, 5) for m in range(4)])
    emit("kSemblanceByLag", semblance_by_lag(x[0], x[1]))
    print("}  // namespace correlation_references")


if __name__ == "__main__":
    main()
