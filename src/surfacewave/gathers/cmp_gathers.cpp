/*
 * Stacks the functions of receiver pairs that share a source and a midpoint bin into one trace per
 * separation class, and derives a phase-velocity curve from the phases of those stacks.
 * CollectCmpSources copies the trace table into plain structures, which a CCmpCorrelator then
 * refers to, so they must outlive it. Build walks classes, sources and pairs; PairTrace filters
 * each pair and fills a shared work buffer, which is summed and divided by the pair count. With
 * phase lists on, each stacked row also passes through PhaseList, and CmpPhaseVelocityEstimate
 * combines the lists. Spectra are cached in the correlator, so one object should serve a whole
 * line.
 */
#include "surfacewave/gathers/cmp_gathers.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "core/header.h"
#include "core/group/file_group.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "processing/correlation/correlation_routines.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/spectral_toolbox.h"
#include "surfacewave/active/phase_shift_image.h"

namespace cmp_gathers_detail {

// An empty or all-zero trace is not live. PairTrace drops such a pair, because it would raise the
// pair count without adding signal, or count as full coherence under method 2.
bool Live(const CCmpTrace& t) {
  for (float v : t.samples)
    if (v != 0.0f) return true;
  return false;
}

}  // namespace cmp_gathers_detail

std::vector<CCmpSource> CollectCmpSources() {
  // The vector is sized from the table first, so a row without traces stays as an empty entry and
  // the index remains the table's row number.
  std::vector<CCmpSource> sources(static_cast<std::size_t>(g_FileGroup.TableSourceRows()));
  for (std::size_t s = 0; s < sources.size(); ++s)
    g_FileGroup.VisitPrimaryTraces(static_cast<int>(s), [&](const CPrimaryTraceView& cell) {
      CCmpTrace t;
      // The table keeps positions in centimetres; everything in the correlator works in metres.
      t.receiver = CmToMetres(cell.header.i_receiver);
      t.source = CmToMetres(cell.header.i_source);
      t.samplingUs = cell.header.f_sampling;
      t.samples.assign(cell.samples, cell.samples + cell.count);
      // A spectrum length of 0 leaves both vectors empty, which the correlator reads as "no
      // spectrum carried".
      t.spectrumRe.assign(cell.spectrumRe, cell.spectrumRe + cell.spectrumLength);
      t.spectrumIm.assign(cell.spectrumIm, cell.spectrumIm + cell.spectrumLength);
      sources[s].traces.push_back(std::move(t));
    });
  return sources;
}

std::string CmpGatherFileName(float cmp, int method) {
  // The position is cut to whole centimetres, not rounded, and padded to six digits: 12.5 m gives
  // cmp_001250.sg2. Positions that fall in the same centimetre share a name.
  return platform::Format(method == 2 ? "cmp_%06d.coh" : "cmp_%06d.sg2", static_cast<int>(MetresToCm(cmp)));
}

// Each phase is scaled to the reference separation before averaging. With separations 2 and 4 m
// and phases 0.5 and 1.0 at 10 Hz, both terms become 0.5, so the velocity is 2 pi x 10 x 2 / 0.5,
// about 251 m/s.
int CmpPhaseVelocityEstimate(const std::vector<CCmpPhaseList>& classes, std::vector<float>& frequency,
                             std::vector<float>& velocity) {
  constexpr double kPi = 3.1415927;
  constexpr std::size_t kMostPoints = 1024;
  frequency.clear();
  velocity.clear();
  if (classes.empty()) return 0;
  std::size_t n = classes[0].frequency.size();
  // The shortest list bounds the loop, so index i is valid in every class.
  for (const CCmpPhaseList& c : classes) n = std::min({n, c.frequency.size(), c.phase.size()});
  const double s0 = classes[0].separation;
  // The flags live outside the frequency loop: a class once rejected stays out for all higher
  // frequencies, even if its phase becomes small again after wrapping.
  std::vector<char> rejected(classes.size(), 0);
  for (std::size_t i = 0; i < n && frequency.size() < kMostPoints; ++i) {
    const double f = classes[0].frequency[i];
    double sum = 0.0;
    int count = 0;
    for (std::size_t c = 0; c < classes.size(); ++c) {
      if (rejected[c]) continue;
      const double phase = classes[c].phase[i];
      // Phases are known only within +-pi, so one close to that limit may already have wrapped. At
      // 5 Hz and below, a large phase is still averaged and rejects nothing.
      if (f > 5.0 && std::fabs(phase) > 0.9 * kPi) {
        rejected[c] = 1;
        continue;
      }
      // Guards the division below; the negated test also skips a separation that is not a number.
      if (!(classes[c].separation > 0.0f)) continue;
      sum += phase * s0 / classes[c].separation;
      ++count;
    }
    if (count == 0) continue;
    const double mean = sum / count;
    if (mean == 0.0) continue;  // no phase: no velocity can be measured
    frequency.push_back(static_cast<float>(f));
    // The absolute value makes the result independent of the sign of the phase, that is, of the
    // order in which the pair was correlated.
    velocity.push_back(static_cast<float>(std::fabs(2.0 * kPi * f * s0 / mean)));
  }
  return static_cast<int>(frequency.size());
}

// The sources are held by reference but the settings are copied. The sources must keep their shape
// while the correlator lives, because m_spectra is indexed by the same source and trace numbers.
CCmpCorrelator::CCmpCorrelator(const std::vector<CCmpSource>& sources, const CCmpSettings& settings)
    : m_sources(sources), m_settings(settings) {
  int longest = 0;
  int carried = -1;  // the common length of the carried spectra, 0 when they differ or one is missing
  for (const CCmpSource& s : sources)
    for (const CCmpTrace& t : s.traces) {
      longest = std::max(longest, static_cast<int>(t.samples.size()));
      const int n = t.spectrumRe.size() == t.spectrumIm.size() ? static_cast<int>(t.spectrumRe.size()) : 0;
      // The first trace sets the length and any mismatch turns it into 0, which no later positive
      // length can undo: 1024, 1024, 512, 1024 gives 1024, 1024, 0, 0.
      carried = carried < 0 || carried == n ? n : 0;
    }
  // A missing or unusable common length (-1, 0 or 1) falls back to a length derived from the
  // longest trace.
  m_nLength = carried > 1 ? carried : NextPowerOfTwo(longest, std::clamp(settings.resolution, 1, 10));
  m_spectra.resize(sources.size());
  // The innermost vectors stay empty, which marks a spectrum as not yet prepared.
  for (std::size_t s = 0; s < sources.size(); ++s) m_spectra[s].resize(sources[s].traces.size());
}

// Fills the cache slot on first use and returns a reference to it. The outer vectors are not
// resized after construction, so PairTrace can hold one reference while it fetches the second
// spectrum.
const std::vector<std::complex<float>>& CCmpCorrelator::Spectrum(int source, int trace) {
  auto& spectrum = m_spectra[static_cast<std::size_t>(source)][static_cast<std::size_t>(trace)];
  if (!spectrum.empty()) return spectrum;
  const CCmpTrace& t = m_sources[static_cast<std::size_t>(source)].traces[static_cast<std::size_t>(trace)];
  // Checked per trace, since a carried spectrum can be used only if it has exactly the
  // correlator's length; otherwise the samples are transformed to that length.
  const bool carried = static_cast<int>(t.spectrumRe.size()) == m_nLength && t.spectrumIm.size() == t.spectrumRe.size();
  std::vector<float> re, im;
  if (!carried) {
    re.resize(static_cast<std::size_t>(m_nLength));
    im.resize(re.size());
    SamplesSpectrum(t.samples.data(), static_cast<int>(t.samples.size()), m_nLength, re.data(), im.data());
  }
  const std::vector<float>& fromRe = carried ? t.spectrumRe : re;
  const std::vector<float>& fromIm = carried ? t.spectrumIm : im;
  // A real trace has a conjugate-symmetric spectrum, so the bins up to half the length are enough:
  // 513 of 1024.
  spectrum.resize(static_cast<std::size_t>(m_nLength / 2 + 1));
  for (std::size_t b = 0; b < spectrum.size(); ++b) spectrum[b] = {fromRe[b], fromIm[b]};
  return spectrum;
}

// The size of work decides how many values are produced, so the caller must size it first. On
// false, work is left as it was.
bool CCmpCorrelator::PairTrace(int source, int j, int k, float centre, std::vector<double>& work) {
  const CCmpSource& s = m_sources[static_cast<std::size_t>(source)];
  const CCmpTrace& a = s.traces[static_cast<std::size_t>(j)];
  const CCmpTrace& b = s.traces[static_cast<std::size_t>(k)];
  const float midpoint = 0.5f * (a.receiver + b.receiver);
  const float oa = a.receiver - a.source, ob = b.receiver - b.source;
  const CCmpSettings& c = m_settings;
  // The 0.01 m margin absorbs rounding in the positions. A midpoint on a bin edge qualifies for
  // both neighbours: 14 m with bins of 4 m centred at 12 and 16 m.
  if (std::fabs(midpoint - centre) > c.binSize / 2.0f + 0.01f) return false;
  if (!(std::fabs(oa) > c.minOffset && std::fabs(ob) > c.minOffset)) return false;
  if (std::fabs(oa) > c.maxOffset || std::fabs(ob) > c.maxOffset) return false;
  if (!(oa * ob > 0.0f)) return false;  // both on the same side of the source
  if (a.samples.empty() || b.samples.empty() || !cmp_gathers_detail::Live(a) || !cmp_gathers_detail::Live(b))
    return false;
  // The trace nearer to the source first (equal offsets: the later one).
  const bool aFirst = std::fabs(oa) < std::fabs(ob);
  // Ordering by distance keeps the delay's sign the same on both sides of a source, so the pairs
  // add up in the stack. Receivers at 10 and 12 m start with 10 for a source at 0 and with 12 for
  // a source at 30 m. The spectra are fetched after all tests, so rejected pairs cost no
  // transform.
  const auto& first = Spectrum(source, aFirst ? j : k);
  const auto& second = Spectrum(source, aFirst ? k : j);
  const int n = static_cast<int>(work.size());
  const int half = m_nLength / 2;
  auto at = [](const std::vector<std::complex<float>>& spectrum, int bin) {
    return std::complex<double>(spectrum[static_cast<std::size_t>(bin)]);
  };
  if (c.method == 0) {
    // The phase of the cross spectrum, in radians: a phase divided by its
    // largest value would no longer be a phase, so it is kept as it is.
    for (int i = 0; i < n; ++i) {
      // The stored spectrum ends at bin half, so a longer work would repeat that bin instead of
      // reading past the end.
      const int bin = std::min(i, half);
      work[static_cast<std::size_t>(i)] = std::arg(CrossSpectrumBin(at(first, bin), at(second, bin)));
    }
    return true;
  }
  if (c.method == 2) {
    // The cosine of the phase difference per bin (1 where a spectrum is 0);
    // the bins above half the length mirror those below.
    for (int i = 0; i < n; ++i) {
      if (i > half) {
        // The mirrored bin lies at or below half and is therefore already filled: with length
        // 1024, bin 600 copies bin 424.
        work[static_cast<std::size_t>(i)] = work[static_cast<std::size_t>(m_nLength - i)];
        continue;
      }
      work[static_cast<std::size_t>(i)] = NormalizedCrossSpectrumBin(at(first, i), at(second, i)).real();
    }
  } else {
    fft_engine::RealBuffer<double> buffer(m_nLength);
    CorrelateHalfSpectra(first.data(), second.data(), buffer);
    for (int i = 0; i < n; ++i) work[static_cast<std::size_t>(i)] = buffer.in()[i];
  }
  // The peak is the largest positive value, not the largest in size: 4 and -8 become 1 and -2. A
  // trace with no positive value becomes all zeros but still counts as a pair.
  double peak = 0.0;
  for (double v : work) peak = std::max(peak, v);
  for (double& v : work) v = peak > 0.0 ? v / peak : 0.0;
  return true;
}

CCmpPhaseList CCmpCorrelator::PhaseList(const std::vector<float>& row, float samplingUs, float separation) const {
  CCmpPhaseList list;
  list.separation = separation;
  // Without a sampling interval no frequency can be assigned, so the list comes back with its
  // separation and no points.
  if (!(samplingUs > 0.0f) || row.empty()) return list;
  const double dtMs = samplingUs / 1000.0;
  if (m_settings.method == 0) {
    // The stacked trace is the phase itself, bin by bin.
    const double df = 1000.0 / (m_nLength * dtMs);
    // Bin 0 is left out because zero frequency gives no velocity. At 1000 us and length 1024, bin
    // k stands for k x 0.977 Hz.
    for (std::size_t k = 1; k < row.size(); ++k) {
      list.frequency.push_back(static_cast<float>(k * df));
      list.phase.push_back(row[k]);
    }
    return list;
  }
  const int N = PhaseShiftFftLength(static_cast<int>(row.size()), 1);
  fft_engine::RealBuffer<double> buffer(N);
  // The row may be shorter than the transform, so the remainder has to be zero before the row is
  // copied in.
  std::fill(buffer.in(), buffer.in() + N, 0.0);
  std::copy(row.begin(), row.begin() + std::min<std::size_t>(row.size(), N), buffer.in());
  buffer.Forward();
  // Only the low part of the spectrum is listed: N = 1024 gives bins 1 to 127, and from N = 2048
  // on the limit stays at 256.
  const int K = std::min(N / 8, 256);
  const double df = 1000.0 / (N * dtMs);
  for (int k = 1; k < K; ++k) {
    list.frequency.push_back(static_cast<float>(k * df));
    // The phase is wrapped to +-pi and not unwrapped; CmpPhaseVelocityEstimate relies on its
    // rejection rule instead.
    list.phase.push_back(static_cast<float>(std::atan2(buffer.im()[k], buffer.re()[k])));
  }
  return list;
}

void CCmpCorrelator::WritePairFile(float cmp, int cls, const std::vector<std::vector<float>>& pairRows,
                                   float separation, float samplingUs) const {
  if (pairRows.empty()) return;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
  for (const auto& r : pairRows) {
    // The pointers refer to the storage of pairRows, which must stay unchanged until the write is
    // done.
    rows.push_back(const_cast<float*>(r.data()));
    CHeader h;
    h.i_channel = static_cast<int>(headers.size()) + 1;
    h.i_receiver = static_cast<int>(MetresToCm(separation) + 0.5f);
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_source = static_cast<int>(MetresToCm(cmp));
    h.i_gain = 10;
    h.i_component = 1;
    h.i_samples = static_cast<int>(r.size());
    h.f_sampling = samplingUs;
    headers.push_back(h);
  }
  // The file name carries the class number, not its distance: CMP 12 and class 1 give
  // cmp12.000000_separation1.8hd.
  const char* form = m_settings.method == 2 ? "cmp%f_separation%d.coh" : "cmp%f_separation%d.8hd";
  if (!m_settings.pairFiles) return;
  m_settings.pairFiles->WriteNew(m_settings.pairFolder, platform::Format(form, cmp, cls), [&](const std::string& temporary) {
    CReadReport report;
    const bool written =
        CSeg2File().Write8hdFile(temporary, rows.data(), headers.data(), static_cast<int>(rows.size()), report) == 1;
    report.Show();
    return written;
  });
}

// Returns the number of rows, 0 when no class received a pair. The output is reset first, so one
// gather object can be reused from CMP to CMP.
int CCmpCorrelator::Build(float cmp, CCmpGather& out) {
  out = CCmpGather();
  const CCmpSettings& c = m_settings;
  out.method = c.method;
  const float centre = cmp + c.binSize / 2.0f;
  // Phases are kept for the low bins only (128 for a length of 1024); the other methods use the
  // full length, then cut to the capacity.
  const int traceLength = c.method == 0 ? std::min(m_nLength / 8, 256) : m_nLength;
  const int length = std::max(1, std::min(traceLength, std::max(c.capacity, 1)));
  const bool variable = !c.classes.empty();
  const int classes = variable ? static_cast<int>(c.classes.size()) : std::max(c.maxPairStep, 0);
  const int firstClass = std::max(c.firstClass, 1);
  const int lastClass = c.lastClass > 0 ? std::min(c.lastClass, classes) : classes;
  std::vector<double> sum(static_cast<std::size_t>(length)), work(sum.size());
  std::vector<std::vector<float>> pairRows;
  // The logs of a variable spacing, appended once the gather is built.
  const bool logging = variable && !c.logFolder.empty();
  std::string pairLog, classLog;
  for (int cls = firstClass; cls <= lastClass; ++cls) {
    std::fill(sum.begin(), sum.end(), 0.0);
    pairRows.clear();
    int pairs = 0;
    float separation = 0.0f, sampling = 0.0f;
    // Classes count from 1, the table from 0. A table of 1, 2, 4 gives [1, 2), [2, 4) and, for the
    // last class, 4 up to the 1e8 limit.
    const float low = variable ? c.classes[static_cast<std::size_t>(cls - 1)] : 0.0f;
    const float high = variable && cls < classes ? c.classes[static_cast<std::size_t>(cls)] : 1e8f;
    if (logging) pairLog += platform::Format("%f - %f %f - %f \n", centre, centre + c.binSize, low, high);
    for (int s = 0; s < static_cast<int>(m_sources.size()); ++s) {
      const auto& traces = m_sources[static_cast<std::size_t>(s)].traces;
      const int n = static_cast<int>(traces.size());
      for (int j = 0; j < n; ++j) {
        // With a table, all later traces are tried as partners. With fixed steps the inner loop
        // runs at most once: for 24 traces and class 3, j = 0 to 20 have a partner.
        const int kFirst = variable ? j + 1 : j + cls;
        const int kLast = variable ? n - 1 : std::min(j + cls, n - 1);
        for (int k = kFirst; k <= kLast; ++k) {
          const float d = std::fabs(traces[static_cast<std::size_t>(k)].receiver - traces[static_cast<std::size_t>(j)].receiver);
          if (variable && !(d >= low && d < high)) continue;
          // Stricter than PairTrace: this test has no 0.01 m margin, so a midpoint just outside
          // the bin is dropped here.
          if (variable && !(0.5f * (traces[j].receiver + traces[k].receiver) >= cmp &&
                            0.5f * (traces[j].receiver + traces[k].receiver) <= cmp + c.binSize))
            continue;
          if (!PairTrace(s, j, k, centre, work)) continue;
          if (logging)
            pairLog += platform::Format("CMP=%f Separation=%d distance=%f offset=%f \n", centre, cls, d,
                                        std::fabs(traces[static_cast<std::size_t>(j)].receiver -
                                                  traces[static_cast<std::size_t>(j)].source));
          for (int i = 0; i < length; ++i) sum[static_cast<std::size_t>(i)] += work[static_cast<std::size_t>(i)];
          // A copy is needed because work is overwritten by the next pair.
          if (!c.pairFolder.empty()) pairRows.emplace_back(work.begin(), work.end());
          ++pairs;
          // With fixed steps the label is the distance of the last pair taken, so it describes the
          // whole class only for evenly spaced receivers.
          separation = variable ? low : d;
          if (sampling == 0.0f) sampling = traces[static_cast<std::size_t>(j)].samplingUs;
        }
      }
    }
    if (logging) classLog += platform::Format("%f %d\n", centre, cls);
    // A class without pairs leaves no row, so row numbers and class numbers can differ; the
    // separation in the header identifies the row.
    if (pairs == 0) continue;
    std::vector<float> row(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) row[static_cast<std::size_t>(i)] = static_cast<float>(sum[static_cast<std::size_t>(i)] / pairs);
    // Coherences are spectra: their step is the frequency step (x 1000).
    const float step = c.method == 2 && sampling > 0.0f
                           ? static_cast<float>(1000.0 * 1000.0 / (m_nLength * (sampling / 1000.0)))
                           : sampling;
    CHeader h;
    h.i_channel = static_cast<int>(out.rows.size()) + 1;
    h.i_receiver = static_cast<int>(MetresToCm(separation) + 0.5f);
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_source = static_cast<int>(MetresToCm(cmp));
    h.i_gain = 10;
    h.i_component = 1;
    h.f_delay = 0.0f;
    h.i_samples = length;
    // For coherences this holds the frequency step times 1000: 1000 us and length 1024 give 976.6,
    // for 0.977 Hz.
    h.f_sampling = step;
    if (!c.pairFolder.empty()) WritePairFile(cmp, cls, pairRows, separation, step);
    // Has to come before the row is moved away below, and takes the time sampling rather than the
    // step stored in the header.
    if (c.phaseLists && c.method != 2) out.phases.push_back(PhaseList(row, sampling, separation));
    out.rows.push_back(std::move(row));
    out.headers.push_back(h);
    out.pairs += pairs;
  }
  // The lists are in class order, so the lowest class that received pairs is the reference
  // separation.
  if (c.phaseLists) CmpPhaseVelocityEstimate(out.phases, out.frequency, out.velocity);
  if (logging) {
    platform::AppendToFile(platform::LogPath("PhaseVelocityCMPCalVariableSpacing.txt"), pairLog);
    platform::AppendToFile(platform::LogPath("PhaseVelocityCMPCalMultiSeparationVariableSpacing"), classLog);
  }
  return static_cast<int>(out.rows.size());
}
