#pragma once
// One cell of the file group's trace table: the trace one receiver recorded
// for one source. A cell holds a primary trace and, for downhole groups with
// two source components, a secondary one (the opposite shot or the second
// component), each with its own header; it can hold the spectrum of its
// primary trace and carries the marks the gathers set. Before the traces
// are loaded, the origin indices say which trace of which file of the group
// belongs here.
#include <memory>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/record_values.h"

namespace platform {
class CFile;
}

class CGroupTrace {
 public:
  CGroupTrace();
  ~CGroupTrace();
  CGroupTrace(CGroupTrace&&) noexcept;
  CGroupTrace& operator=(CGroupTrace&&) noexcept;
  CGroupTrace(const CGroupTrace&) = delete;
  CGroupTrace& operator=(const CGroupTrace&) = delete;

  // Stores a copy of the trace as the primary (secondary) trace; returns
  // the header's sample count. A negative count stores no sample.
  int SetPrimary(const float* samples, CHeader header);
  int SetSecondary(const float* samples, CHeader header);
  // Copies at most `capacity` samples and returns how many were copied.
  int CopySamples(float* out, int capacity) const;
  int CopySecondarySamples(float* out, int capacity) const;
  // Sets the header's sample count to n and copies n samples into the
  // primary buffer; n is limited to what the buffer holds. Returns n.
  int SetSamples(const float* samples, int n);
  CHeader GetHeader() const { return *pHeader; }
  CHeader GetSecondaryHeader() const { return *pSecondaryHeader; }
  CHeader SetHeader(CHeader header);
  // Spectrum of the primary trace into pSpectrumRe / pSpectrumIm, FFT size
  // NextPowerOfTwo(length, factor) with factor held to 1..4, scaled by 1/n.
  // Returns nSpectrum, 0 when there is no primary trace.
  int ComputeSpectrum(int factor, int length);
  // Sets bAlive to 0 and every primary sample to 0.
  void Kill();
  // The primary buffer becomes n samples long (zeros added, or cut).
  void Resize(int n);
  // The stored form: the primary header (32 bytes), bHasData, bPrimary and,
  // only when bPrimary is 1, the samples as 32-bit floats. Write returns 1
  // when it wrote samples. Read returns 1 when it read samples, 0 when the
  // stored cell holds none, -1 (the cell left as it was, *problem naming
  // the field and its value) when the cell is damaged: the file ends inside
  // it, its samples flag is neither 0 nor 1, its header holds what no trace
  // has (a sampling interval that is no finite number of microseconds up to
  // kLargestSamplingUs, or below kSmallestSamplingUs with samples; a delay
  // that is not finite or beyond kLargestDelayUs; a position beyond
  // kLargestPositionCm; a negative sample count), the stored sample count
  // is above maxSamples or what is left of the file, or a sample is not a
  // finite number.
  // The range of sampling intervals every record entering the trace store
  // is held to.
  static constexpr double kSmallestSamplingUs = kMinSamplingMicroseconds;
  static constexpr double kLargestSamplingUs = kMaxSamplingMicroseconds;
  static constexpr double kLargestDelayUs = kMaxDelayMicroseconds;
  static constexpr long long kLargestPositionCm = 1000000000;
  int Write(platform::CFile& file) const;
  int Read(platform::CFile& file, int maxSamples, std::string* problem = nullptr);

  int bHasData = 0;             // 1 once a primary trace was assigned or stored
  int iPrimaryFile = -1;        // origin of the primary trace: file index in the group
  int iPrimaryTrace = -1;       // and trace index in the file
  int bPrimary = 0;             // 1 when the primary trace is present
  int bHasSecondaryData = 0;
  int iSecondaryFile = -1;
  int iSecondaryTrace = -1;
  int bSecondary = 0;
  int nStored = 0;              // traces stored in this cell
  std::unique_ptr<CHeader> pHeader;
  std::unique_ptr<CHeader> pSecondaryHeader;
  int bHoldsSamples = 0;
  std::vector<float> pSamples;
  int bHoldsSecondarySamples = 0;
  std::vector<float> pSecondarySamples;
  int bHoldsSpectrum = 0;
  std::vector<float> pSpectrumRe;
  std::vector<float> pSpectrumIm;
  int nSpectrum = 0;
  int bAlive = 1;
  int bUsed = 0;                // taken into the output of the last gather
  float fSampleInterval = 0.0f;           // microseconds
  float fSecondarySampleInterval = 0.0f;  // microseconds
  float fPeak = 0.0f;
  float fSecondaryPeak = 0.0f;
};
