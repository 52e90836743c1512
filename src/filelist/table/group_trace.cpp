/*
 * Fills, edits and serialises one cell of the trace table: a primary and a secondary trace, each
 * with its own header, interval, buffer and peak, plus a spectrum of the primary. Both setters go
 * through one helper and raise the flags that the gathers test before they use a trace. The
 * header's sample count and the buffer size are separate values, so the copying methods take the
 * smaller and Write pads the difference. Only the primary trace goes to and from a file, and Read
 * checks the whole cell before it changes any member.
 */
#include "core/group/group_trace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/arrays.h"
#include "platform/files/file.h"
#include "platform/text.h"
#include "processing/spectral/spectral_toolbox.h"

namespace group_trace_detail {

// A negative count becomes 0, since cast to size_t it would turn into a huge buffer size.
int StoredCount(const CHeader& header) { return std::max(header.i_samples, 0); }

int StoreTrace(const float* samples, const CHeader& header, CHeader& slotHeader, float& interval,
               std::vector<float>& buffer, float& peak);

}  // namespace group_trace_detail

// Both headers exist from construction on, so the methods dereference them without a test. A
// moved-from cell has lost them and may only be assigned to or destroyed.
CGroupTrace::CGroupTrace() : pHeader(std::make_unique<CHeader>()), pSecondaryHeader(std::make_unique<CHeader>()) {}
CGroupTrace::~CGroupTrace() = default;
CGroupTrace::CGroupTrace(CGroupTrace&&) noexcept = default;
CGroupTrace& CGroupTrace::operator=(CGroupTrace&&) noexcept = default;

// Copies a trace into one slot of the cell (its header, interval, buffer and
// peak); returns the header's sample count.
int group_trace_detail::StoreTrace(const float* samples, const CHeader& header, CHeader& slotHeader,
                                   float& interval, std::vector<float>& buffer, float& peak) {
  const int n = StoredCount(header);
  slotHeader = header;
  interval = header.f_sampling;
  // Null samples empty the buffer here, and the resize below then makes n zeros. Otherwise samples
  // must hold n floats and must not point into this buffer, which assign overwrites.
  buffer.assign(samples ? samples : nullptr, samples ? samples + n : nullptr);
  buffer.resize(static_cast<std::size_t>(n), 0.0f);
  peak = PeakAbsolute(buffer);
  return header.i_samples;
}

int CGroupTrace::SetPrimary(const float* samples, CHeader header) {
  const int n = group_trace_detail::StoreTrace(samples, header, *pHeader, fSampleInterval, pSamples, fPeak);
  // Counts calls, not distinct traces: storing a primary twice adds two.
  ++nStored;
  bHoldsSamples = bPrimary = bHasData = 1;
  return n;
}

int CGroupTrace::SetSecondary(const float* samples, CHeader header) {
  const int n = group_trace_detail::StoreTrace(samples, header, *pSecondaryHeader, fSecondarySampleInterval,
                                               pSecondarySamples, fSecondaryPeak);
  // The stored header becomes component 2 whatever the caller's header says.
  pSecondaryHeader->i_component = 2;
  ++nStored;
  bHoldsSecondarySamples = bSecondary = bHasSecondaryData = 1;
  return n;
}

// The smallest of header count, buffer size and capacity wins: 1000, 800 and 500 give 500, and a
// negative count gives 0. With a null out nothing is copied but the count is still returned.
int CGroupTrace::CopySamples(float* out, int capacity) const {
  const int n = std::clamp(std::min(pHeader->i_samples, static_cast<int>(pSamples.size())), 0, std::max(capacity, 0));
  if (out && n > 0) std::memcpy(out, pSamples.data(), sizeof(float) * static_cast<std::size_t>(n));
  return n;
}

int CGroupTrace::CopySecondarySamples(float* out, int capacity) const {
  const int n = std::clamp(std::min(pSecondaryHeader->i_samples, static_cast<int>(pSecondarySamples.size())), 0,
                           std::max(capacity, 0));
  if (out && n > 0) std::memcpy(out, pSecondarySamples.data(), sizeof(float) * static_cast<std::size_t>(n));
  return n;
}

// Never enlarges the buffer: n is cut to its present size, so a longer trace needs Resize first.
// With null samples only the header's count changes.
int CGroupTrace::SetSamples(const float* samples, int n) {
  n = std::clamp(n, 0, static_cast<int>(pSamples.size()));
  pHeader->i_samples = n;
  if (samples && n > 0) std::memcpy(pSamples.data(), samples, sizeof(float) * static_cast<std::size_t>(n));
  return n;
}

CHeader CGroupTrace::SetHeader(CHeader header) {
  *pHeader = header;
  return *pHeader;
}

int CGroupTrace::ComputeSpectrum(int factor, int length) {
  if (bPrimary != 1) return 0;
  factor = std::clamp(factor, 1, 4);
  const int n = NextPowerOfTwo(std::max(length, 1), factor);
  pSpectrumRe.assign(static_cast<std::size_t>(n), 0.0f);
  pSpectrumIm.assign(static_cast<std::size_t>(n), 0.0f);
  // Limits the input to samples that both the header counts and the buffer holds, so the transform
  // does not read past the buffer.
  const int m = std::min(static_cast<int>(pSamples.size()), std::max(pHeader->i_samples, 0));
  SamplesSpectrum(pSamples.data(), m, n, pSpectrumRe.data(), pSpectrumIm.data());
  nSpectrum = n;
  bHoldsSpectrum = 1;
  return nSpectrum;
}

// The header, the length and bPrimary stay, so gathers still take the trace, now as zeros.
void CGroupTrace::Kill() {
  bAlive = 0;
  std::fill(pSamples.begin(), pSamples.end(), 0.0f);
}

// Shrinking drops the tail and growing appends zeros. bPrimary is left alone, so a cell without a
// primary trace is still skipped by gathers.
void CGroupTrace::Resize(int n) {
  n = std::max(n, 0);
  pSamples.resize(static_cast<std::size_t>(n), 0.0f);
  bHoldsSamples = 1;
  pHeader->i_samples = n;
}

// The order is header, two flags, then samples only if bPrimary is 1; Read depends on it. Returns
// 1 if samples were written, otherwise 0.
int CGroupTrace::Write(platform::CFile& file) const {
  pHeader->Write(file);
  const std::int32_t flags[2] = {bHasData, bPrimary};
  file.Write(flags, sizeof flags);
  if (bPrimary != 1) return 0;
  // The stored count is the header's: missing samples are written as zeros.
  const int n = std::max(pHeader->i_samples, 0);
  const int have = std::min(n, static_cast<int>(pSamples.size()));
  if (have > 0) file.Write(pSamples.data(), sizeof(float) * static_cast<std::size_t>(have));
  static const float zeros[256] = {};
  // With 1000 samples in the header and 400 in the buffer, the missing 600 go out as blocks of
  // 256, 256 and 88.
  for (int left = n - have; left > 0; left -= 256) file.Write(zeros, sizeof(float) * std::min(left, 256));
  return 1;
}

// Returns 1 with samples, 0 for a header alone and -1 for a damaged cell. On -1 the cell is
// unchanged, but the file position has moved.
int CGroupTrace::Read(platform::CFile& file, int maxSamples, std::string* problem) {
  auto damaged = [&](std::string why) {
    if (problem) *problem = std::move(why);
    return -1;
  };
  CHeader header;
  if (header.Read(file) != 32) return damaged("the file ends inside the cell");
  std::int32_t flags[2] = {0, 0};
  if (file.Read(flags, sizeof flags) != sizeof flags) return damaged("the file ends inside the cell");
  // The samples flag says whether samples follow: any other value than 0
  // or 1 is a damaged cell, whose bytes cannot be told apart from the next.
  if (flags[1] != 0 && flags[1] != 1) return damaged(platform::Format("bPrimary = %d", flags[1]));
  const bool samplesFollow = flags[1] == 1;
  // The header as a waveform file's is checked: what the gathers, the
  // painter and the processing divide by or add up must be sound numbers.
  const double sampling = header.f_sampling, delay = header.f_delay;
  // The finite test is needed because comparisons with NaN are false and would let it pass. An
  // interval of 0 is accepted only when no samples follow.
  if (!std::isfinite(sampling) || sampling < 0.0 || sampling > kLargestSamplingUs ||
      (samplesFollow && sampling < kSmallestSamplingUs))
    return damaged(platform::Format("f_sampling = %g", sampling));
  if (!std::isfinite(delay) || std::fabs(delay) > kLargestDelayUs)
    return damaged(platform::Format("f_delay = %g", delay));
  // Widened first, because the absolute value of the smallest int does not fit an int.
  if (std::abs(static_cast<long long>(header.i_receiver)) > kLargestPositionCm)
    return damaged(platform::Format("i_receiver = %d", header.i_receiver));
  if (std::abs(static_cast<long long>(header.i_source)) > kLargestPositionCm)
    return damaged(platform::Format("i_source = %d", header.i_source));
  if (header.i_samples < 0 || (samplesFollow && header.i_samples > maxSamples))
    return damaged(platform::Format("i_samples = %d", header.i_samples));
  const std::size_t bytes = samplesFollow ? sizeof(float) * static_cast<std::size_t>(header.i_samples) : 0;
  const std::int64_t left = file.GetLength() - file.GetPosition();
  // Compared before the vector is allocated, so a damaged count cannot claim memory for data the
  // file does not have.
  if (static_cast<std::int64_t>(bytes) > left)
    return damaged(platform::Format("i_samples = %d (%lld bytes left in the file)", header.i_samples,
                                    static_cast<long long>(left)));
  std::vector<float> samples(bytes / sizeof(float));
  if (bytes > 0 && file.Read(samples.data(), bytes) != bytes) return damaged("the file ends inside the cell");
  for (std::size_t k = 0; k < samples.size(); ++k)
    if (!std::isfinite(samples[k])) return damaged(platform::Format("sample %zu is not a finite number", k));
  *pHeader = header;
  fSampleInterval = header.f_sampling;
  bHasData = flags[0] == 1 ? 1 : 0;
  // Cleared first, so a cell read without samples is skipped by the gathers even if it held a
  // trace before.
  bPrimary = 0;
  if (!samplesFollow) return 0;
  pSamples.swap(samples);
  fPeak = PeakAbsolute(pSamples);
  bHoldsSamples = 1;
  bPrimary = 1;
  return 1;
}
