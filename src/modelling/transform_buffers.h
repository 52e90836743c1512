#pragma once
// Transform work buffers of the calling thread, kept for the thread's life
// so that the loops spread over the cores allocate nothing per line.
#include "processing/spectral/fft_engine.h"

// A real buffer of n points with its half spectrum (one per size).
fft_engine::RealBuffer<double>& ThreadRealBuffer(int n);
// Complex buffer number `slot` (0, 1, ...) of n points.
fft_engine::ComplexBuffer<double>& ThreadComplexBuffer(int n, int slot);
