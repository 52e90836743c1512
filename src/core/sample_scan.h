#pragma once
// The one pass every reader makes over a trace's samples as they go into
// its row: the samples are decoded (or copied), checked and measured
// together, while they are in the cache, so that an open reads each sample
// once. What the pass finds, the largest magnitude and the first sample
// that is not a finite number, serves the record check (core/record_values)
// and the display's peaks; a reader that gives no scan has its rows
// scanned once by the same routine.
#include <cstddef>
#include <cstdint>
#include <vector>

class CHeader;

struct CSampleScan {
  float peak = 0.0f;        // the largest magnitude of the finite samples
  int firstNonFinite = -1;  // the index of the first infinity or NaN, or -1
  void Join(const CSampleScan& part, int offset) {
    if (part.peak > peak) peak = part.peak;
    if (firstNonFinite < 0 && part.firstNonFinite >= 0) firstNonFinite = part.firstNonFinite + offset;
  }
};

// Samples a decoder writes at once before they are scanned: they are still
// in the first-level cache when the scan reads them.
inline constexpr int kScanBlock = 2048;

// Copies n floats into row (no overlap) and scans them.
CSampleScan CopySamples(float* row, const void* from, int n);
// Copies n 4-byte floats stored in the other byte order into row and scans
// them.
CSampleScan CopySwappedSamples(float* row, const void* from, int n);
// Scans the samples a decoder has written.
CSampleScan ScanSamples(const float* row, int n);

// Decodes n samples into row a block at a time (decode(row + k, k, m)
// writes samples k .. k + m - 1) and scans each block right after it.
template <typename Decode>
CSampleScan DecodeAndScan(float* row, int n, Decode&& decode) {
  CSampleScan scan;
  for (int k = 0; k < n; k += kScanBlock) {
    const int m = n - k < kScanBlock ? n - k : kScanBlock;
    decode(row + k, k, m);
    scan.Join(ScanSamples(row + k, m), k);
  }
  return scan;
}

// The scan of rows[0 .. n - 1], each over its header's samples (at most the
// store's row length): for readers that give none.
std::vector<CSampleScan> ScanRows(float* const* rows, const CHeader* headers, int n);
