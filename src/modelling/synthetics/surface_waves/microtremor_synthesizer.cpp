/*
 * Builds array records one plane wave at a time. The source, a unit spike or the next block of the
 * waveform file, is transformed once; for every receiver its spectrum is delayed by a common
 * random start plus the travel time of the projected distance, optionally given noise, and
 * transformed back into the trace row. The reading position in the waveform file lasts as long as
 * the object, so the order of the SynthesizeDirection calls decides which block each direction
 * gets.
 */
#include "modelling/synthetics/surface_waves/microtremor_synthesizer.h"

#include <algorithm>
#include <cmath>

#include "core/header.h"
#include "core/reader_text.h"
#include "modelling/synthetics/synthetic_random.h"
#include "platform/files/file.h"
#include "platform/number_scanner.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "processing/spectral/complex.h"
#include "processing/spectral/real_spectrum.h"
#include "processing/spectral/spectral_toolbox.h"

// nSamples is declared before pPhaseVelocity, so its default is already set here: 8192 samples
// give 4097 bins. Raising nSamples later without resizing this vector would make the bin loop read
// past its end.
CMicrotremorSynthesizer::CMicrotremorSynthesizer(const std::string& folder)
    : pPhaseVelocity(static_cast<std::size_t>(nSamples / 2 + 1), 200.0f) {
  const std::string path = platform::JoinPath(folder, kMicrotremorWaveformFile);
  bHasWaveformFile = platform::FileExists(path) && platform::ReadWholeFile(path, m_waveformText);
  if (bHasWaveformFile) m_waveform = std::make_unique<platform::CNumberScanner>(m_waveformText, path);
}

// Defined here because unique_ptr needs the complete CNumberScanner, which the header only
// declares.
CMicrotremorSynthesizer::~CMicrotremorSynthesizer() = default;

std::string CMicrotremorSynthesizer::WaveformRefusal() const {
  return m_waveform && m_waveform->Refused() ? RefusalMessage(m_waveform->Refusal()) : std::string();
}

float CMicrotremorSynthesizer::FrequencyStep() const { return FrequencyStepMs(nSamples, fSamplingTime); }

// Each call goes on where the last one stopped: 2 files of 3 directions take 6 blocks, 49152
// values at 8192 samples. The caller compares nLastRead with the record length to notice a file
// that is too short.
int CMicrotremorSynthesizer::ReadWaveform(float* out) {
  nLastRead = 0;
  if (!m_waveform) {
    nSamples = 0;
    return 0;
  }
  int read = 0;
  for (; read < nSamples; ++read)
    if (!m_waveform->Float(out[read])) break;
  std::fill(out + read, out + nSamples, 0.0f);
  nLastRead = read;
  return read;
}

int CMicrotremorSynthesizer::SynthesizeDirection(const CHeaderXY* receivers, CHeader* headers, float** traces,
                                                 int count, float angleDeg, int waveformMode, int accumulate,
                                                 unsigned seed, float noisePercent,
                                                 const std::string& diagnosticFolder) {
  const double pi = static_cast<double>(3.1415927f);
  // At least one element, so that source[0] exists even when nSamples is 0.
  std::vector<float> source(static_cast<std::size_t>(std::max(nSamples, 1)), 0.0f);
  if (waveformMode == 0)
    source[0] = 1.0f;
  else
    ReadWaveform(source.data());
  // Taken only after ReadWaveform, which sets nSamples to 0 when there is no file.
  const int n = nSamples;
  const float dtMs = fSamplingTime;
  for (int j = 0; j < count; ++j) {
    CHeader h;
    h.i_channel = j + 1;
    h.i_receiver = 100 * j;
    h.f_receiver = static_cast<float>(100 * j);
    h.i_source = 0;
    h.i_gain = 10;
    h.i_component = 1;
    h.f_delay = 0.0f;
    h.f_sampling = dtMs * 1000.0f;
    h.i_samples = n;
    headers[j] = h;
  }
  // The headers are filled by now, but the trace rows stay untouched.
  if (n < 2) return count;

  // The projected distance of every receiver along the direction of travel.
  const double theta = (angleDeg + 90.0) * pi / 180.0;
  // Unit vector for the projection: an angle of 45 gives theta 135 degrees, tangent -1 and (0.707,
  // 0.707). The fallback (1, 0) avoids the tangent where the cosine is exactly 0.
  double ex = 1.0, ey = 0.0;
  if (std::cos(theta) != 0.0) {
    ex = -std::tan(theta);
    ey = 1.0;
    const double norm = std::sqrt(ex * ex + ey * ey);
    ex /= norm;
    ey /= norm;
  }
  std::vector<double> distance(static_cast<std::size_t>(count));
  for (int j = 0; j < count; ++j) distance[j] = ex * receivers[j].f_x + ey * receivers[j].f_y;
  const double nearest = count > 0 ? *std::min_element(distance.begin(), distance.end()) : 0.0;
  for (double& r : distance) r += nearest;

  CSyntheticRandom random({seed});
  // One draw serves all receivers, so the time differences between traces come from distance
  // alone. A draw of 16384 in a 32.768 s record starts the wave at 16.384 s. It precedes the noise
  // draws, so the same seed gives the same start with or without noise.
  const double start = random.Draw15() / 32768.0 * RecordSeconds();
  const double df = FrequencyStep();

  std::vector<float> spectrumRe(source), spectrumIm(static_cast<std::size_t>(n), 0.0f);
  FftFloat(spectrumRe.data(), spectrumIm.data(), n, 0, 0);

  platform::SafeStream logStream(platform::LogPath("mam.txt"));  // among the program's logs
  std::FILE* log = logStream.get();
  std::vector<float> re(static_cast<std::size_t>(n)), im(static_cast<std::size_t>(n));
  const CComplex complex;
  for (int j = 0; j < count; ++j) {
    if (log)
      std::fprintf(log, "%d %f %f %f \n", j, distance[j], df, distance[j] / static_cast<double>(pPhaseVelocity[0]));
    re = spectrumRe;
    im = spectrumIm;
    for (int k = 0; k <= n / 2; ++k) {
      // 100 m at 200 m/s adds 0.5 s, or 125 samples of 4 ms. Being a phase shift of a discrete
      // spectrum, the delay is circular: what runs past the end of the record comes in again at
      // its start.
      const double tau = start + distance[j] / static_cast<double>(pPhaseVelocity[k]);
      const double phi = -2.0 * pi * k * df * tau;
      float shiftRe = 0.0f, shiftIm = 0.0f, a = 0.0f, b = 0.0f;
      complex.ExpParts(0.0f, static_cast<float>(phi), &shiftRe, &shiftIm);
      complex.MultiplyParts(re[k], im[k], shiftRe, shiftIm, &a, &b);
      re[k] = a;
      im[k] = b;
      if (noisePercent != 0.0f) {
        // Draws 0..32767 become -1 to just below 1. The generator runs on from trace to trace, so
        // receivers get different noise.
        const double u1 = (random.Draw15() - 16384) / 16384.0;
        const double u2 = (random.Draw15() - 16384) / 16384.0;
        re[k] += static_cast<float>(noisePercent * u1 / 100.0 / n);
        im[k] += static_cast<float>(noisePercent * u2 / 100.0 / n);
        if (log && j == 0) std::fprintf(log, "%d %f %f \n", k, u1, u2);
      }
    }
    // Only bins 0..n/2 were changed; the upper half must be their conjugates for the inverse
    // transform to give a real trace.
    MirrorConjugates(re.data(), im.data(), n);
    FftFloat(re.data(), im.data(), n, 0, 1);
    float* row = traces[j];
    // The caller passes the direction index here, so direction 0 overwrites the sum of the
    // previous file and the later ones add to it.
    if (accumulate)
      for (int i = 0; i < n; ++i) row[i] += re[i];
    else
      std::copy(re.begin(), re.end(), row);
  }
  logStream.Commit();
  return count;
}
