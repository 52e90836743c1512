/*
 * Creates transform buffers on first request and reuses them within the thread; a returned
 * reference must not outlive that thread.
 */
#include "modelling/transform_buffers.h"

#include <map>
#include <memory>
#include <utility>

fft_engine::RealBuffer<double>& ThreadRealBuffer(int n) {
  thread_local std::map<int, std::unique_ptr<fft_engine::RealBuffer<double>>> buffers;
  std::unique_ptr<fft_engine::RealBuffer<double>>& b = buffers[n];
  if (!b) b = std::make_unique<fft_engine::RealBuffer<double>>(n);
  return *b;
}

fft_engine::ComplexBuffer<double>& ThreadComplexBuffer(int n, int slot) {
  thread_local std::map<std::pair<int, int>, std::unique_ptr<fft_engine::ComplexBuffer<double>>> buffers;
  // The same size and slot give the same buffer, so work needing two at once must use different
  // slots.
  std::unique_ptr<fft_engine::ComplexBuffer<double>>& b = buffers[{n, slot}];
  if (!b) b = std::make_unique<fft_engine::ComplexBuffer<double>>(n);
  return *b;
}
