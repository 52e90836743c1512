// The core of the 2-D spatial autocorrelation: receiver spectra, the
// normalised cross spectra of all receiver pairs grouped by spacing, and
// the log of the run.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/arrays.h"
#include "core/header.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "processing/spectral/spectral_toolbox.h"
#include "surfacewave/array/mam_array.h"
#include "surfacewave/spac/pair_coherence.h"

int CountSpacPairs(int n) { return n * (n + 1) / 2 - 1; }

int CMamArray::CalculateSpac2D(int nReceivers, int nSamples, float** traces, float** imaginary, CHeader* headers,
                               int fftFactor, int perPair, float** pairReal, float** pairImaginary,
                               const std::string& folder, int nRows, int threads) {
  const int R = std::clamp(nReceivers, 0, static_cast<int>(m_receivers.size()));
  const int n = std::max(nSamples, 0);
  const int N = NextPowerOfTwo(n, fftFactor);
  const int rowsHeld = nRows < 0 ? Slots() : std::min(nRows, Slots());
  // The log goes among the program's logs, never into the data folder.
  platform::SafeStream log(platform::LogPath("Spac2D.txt"));
  std::FILE* fp = log.get();
  if (fp) std::fprintf(fp, "NTrace=%d NSpacing=%d\n", R, nSpacing);

  // Receiver j takes the j-th channel in use from the start channel on; it
  // is live when its trace holds a sample other than 0.
  const std::vector<int> channels = ReceiverChannels(R);
  std::vector<const float*> rows(static_cast<std::size_t>(R), nullptr);
  for (int j = 0; j < R; ++j) {
    const int c = channels[static_cast<std::size_t>(j)];
    if (fp) std::fprintf(fp, "i=%d ii=%d bUse[ii]=%d \n", j, c, c < Slots() ? m_use[static_cast<std::size_t>(c)] : 0);
    if (c >= rowsHeld) continue;
    if (PeakAbsolute(traces[c], n) > 0.0f) rows[static_cast<std::size_t>(j)] = traces[c];
  }
  const CUnitSpectra spectra(rows, n, N, threads);
  if (fp)
    for (int s = 0; s < nSpacing; ++s) std::fprintf(fp, "i=%d SpacingArray=%f \n", s, static_cast<double>(m_spacings[s]));

  CPairCoherenceJob job;
  const bool pairs = perPair == 1 && pairReal && pairImaginary;
  if (pairs) m_pairDistances.assign(static_cast<std::size_t>(std::max(CountSpacPairs(R), 0)), 0.0f);
  int p = 0;
  for (int j = 0; j + 1 < R; ++j)
    for (int k = j; k < R; ++k, ++p) {
      const float d = m_receivers[static_cast<std::size_t>(j)].DistanceTo(m_receivers[static_cast<std::size_t>(k)]);
      if (rows[static_cast<std::size_t>(j)] && rows[static_cast<std::size_t>(k)]) {
        int cls = -1;
        for (int s = 0; s < nSpacing && cls < 0; ++s)
          if (std::fabs(d - m_spacings[static_cast<std::size_t>(s)]) < 0.1f) cls = s;
        job.pairs.push_back({j, k, cls, pairs ? p : -1});
        if (pairs) m_pairDistances[static_cast<std::size_t>(p)] = d;
      }
      if (fp) std::fprintf(fp, "%d %d %d %f \n", p, j, k, static_cast<double>(d));
    }
  job.nClasses = nSpacing;
  job.nBins = n;
  job.smooth = true;
  job.threads = threads;
  job.classRe = traces;
  job.classIm = imaginary;
  if (pairs) {
    job.pairRe = pairReal;
    job.pairIm = pairImaginary;
  }
  const std::vector<int> counts = SumPairCoherences(spectra, job);
  for (int s = 0; s < nSpacing; ++s) {
    if (fp) std::fprintf(fp, "i=%d nStack[i]=%d \n", s, counts[static_cast<std::size_t>(s)]);
    headers[s].i_receiver = static_cast<int>(MetresToCm(m_spacings[static_cast<std::size_t>(s)]));
  }
  return N;
}
