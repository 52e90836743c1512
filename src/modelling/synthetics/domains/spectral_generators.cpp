// "Generate in frequency domain" and "Generate in F-K domain": complex
// spectra made directly, one per trace (or one per wavenumber row), with
// the real parts in the current rows and the imaginary parts in the rows
// of the stacking accumulator, so that the inverse transforms turn them
// into waveforms.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/synthetics/domains/domain_dialogs.h"
#include "modelling/synthetics/synthetic_random.h"
#include "modelling/synthetics/synthetic_record.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "processing/spectral/real_spectrum.h"
#include "processing/spectral/spectral_bookkeeping.h"

namespace spectral_generators_detail {

constexpr std::uint32_t kEventVelocityStream = 111;
constexpr std::uint32_t kEventAmplitudeStream = 112;
constexpr std::uint32_t kEventInterceptStream = 113;
constexpr double kTwoPi = 6.283185307;

// Bins of the spectra for a data length.
int SpectrumLength(int dataLength) { return dataLength < 1024 ? 512 : dataLength < 2048 ? 1024 : 2048; }

// The Ricker amplitude spectrum of peak frequency f at fr.
double RickerSpectrum(double fr, double f) {
  return (2.0 / std::sqrt(3.1415926535)) * (fr * fr / (f * f * f)) * std::exp(-fr * fr / (f * f));
}

int TraceCapacity() { return std::min(g_TraceStore.nMaxTraces, parameter.i_capacity); }

// The checks both generators share; false after a message.
bool CheckSpectralRecord(int rows, int bins, float dt) {
  if (!CheckSyntheticRecord(rows, bins, dt)) return false;
  if (!g_TraceStore.ppDataStack) {
    SyntheticInputMessage(Tr("No memory for the imaginary parts !", "虚数部を置くメモリがありません！"));
    return false;
  }
  return true;
}

// Keeps the imaginary rows of the traces in memory, which the undo levels
// do not hold, so that a Cancel can put them back.
class CKeptImaginaryRows {
 public:
  CKeptImaginaryRows()
      : m_count(std::clamp(parameter.i_number_of_traces, 0, TraceCapacity())),
        m_rows(std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples)) {
    for (int i = 0; i < m_count; ++i) m_rows.Keep(g_TraceStore.ppDataStack[i]);
  }
  void Restore() const { m_rows.Restore(g_TraceStore.ppDataStack, m_count); }

 private:
  int m_count;
  CKeptRows m_rows;
};

// Rows and headers of a complex record, then its bookkeeping: spectra of
// `bins` values every df Hz, data domain 2.
void FinishComplexRecord(CMarlock95View* view, int rows, int bins, float df, float firstPosition, float lastPosition,
                         float plotScale) {
  for (int i = 0; i < rows; ++i) {
    g_TraceStore.pHeaders[i].f_sampling = df * 1000.0f;
    g_TraceStore.pHeaders[i].i_samples = bins;
  }
  FinishSyntheticRecord(view, rows, bins, df, firstPosition, lastPosition, CRecordKind{kDataWaveform, kDomainFk, 0},
                        CRecordScales{plotScale, 25.0f});
  RefreshSpectralMaxima(rows, bins, true);
  parameter.f_time_end = static_cast<float>(bins) * df;
}

void ClearComplexRows(int rows, int bins) {
  for (int i = 0; i < rows; ++i) {
    ClearRow(g_TraceStore.ppData[i], bins);
    ClearRow(g_TraceStore.ppDataStack[i], bins);
  }
}

void ShowSinFrequency(float frequency) {
  platform::AfxMessageBox(platform::Format(Tr(" Frequency of sin waves is %f Hz", " Frequency of sin waves is\u3000%f Hz"),
                                           static_cast<double>(frequency)));
}

}  // namespace spectral_generators_detail

int CMarlock95Functions::GenerateInFrequencyDomain() {
  using namespace spectral_generators_detail;
  CDlgFreqDomain dlg(TraceCapacity());
  if (m_pView) dlg.m_fVelocity = m_pView->MIGRATION_VELOCITY;
  if (m_pView) dlg.m_nEvents = m_pView->m_nRandomLinearEvents;
  if (dlg.DoModal() != platform::IDOK) return 0;
  const int n = dlg.m_nTraces, bins = SpectrumLength(dlg.m_nSamples), choice = dlg.m_iWaveform;
  const float dt = dlg.m_fSamplingTime, f = dlg.m_fFrequency, v = dlg.m_fVelocity;
  if (!CheckSpectralRecord(n, bins, dt) || !CheckFinite({f, v, dlg.m_fBandLow, dlg.m_fBandHigh})) return 0;
  const float df = (500.0f / dt) / static_cast<float>(bins / 2);
  const double sinIndex = std::trunc(f / df);
  if (choice == CDlgFreqDomain::kSinWaves && !(sinIndex >= 0.0 && sinIndex < bins)) {
    SyntheticInputMessage(Tr("The frequency lies outside the spectrum !", "周波数がスペクトルの範囲外です！"));
    return 0;
  }
  if ((choice == CDlgFreqDomain::kRicker || choice == CDlgFreqDomain::kLinearEvent) &&
      !CheckPositive(f, Tr("Frequency", "周波数")))
    return 0;
  if (choice == CDlgFreqDomain::kLinearEvent && v == 0.0f) {
    SyntheticInputMessage(Tr("The apparent velocity must not be 0 !", "見かけ速度を 0 にはできません！"));
    return 0;
  }

  // The random linear events: velocity (km/s), amplitude and intercept (ms).
  struct CEvent {
    double velocity, amplitude, intercept;
  };
  std::vector<CEvent> events;
  if (choice == CDlgFreqDomain::kRandomLinearEvents) {
    CSyntheticRandom velocities = CSyntheticRandom::Stream(m_pView, kEventVelocityStream);
    CSyntheticRandom amplitudes = CSyntheticRandom::Stream(m_pView, kEventAmplitudeStream);
    CSyntheticRandom intercepts = CSyntheticRandom::Stream(m_pView, kEventInterceptStream);
    for (int e = 0; e < dlg.m_nEvents; ++e)
      events.push_back({5.0 * velocities.Uniform() + 0.5, amplitudes.Uniform(), 100.0 * intercepts.Uniform()});
  }

  const CKeptImaginaryRows kept;
  CCommandTransaction transaction;
  transaction.Begin();
  for (int i = 0; i < n; ++i) g_TraceStore.pHeaders[i] = SyntheticHeader(i + 1, 100 * (i + 1), 0, df, bins);
  parameter.i_number_of_traces = n;
  ClearComplexRows(n, bins);
  if (choice == CDlgFreqDomain::kNoise) AddNoiseFrequencyDomain(1, 0.0f, dlg.m_fBandLow, dlg.m_fBandHigh, df);
  const auto cancel = [&](int) {
    transaction.Rollback();
    kept.Restore();
  };
  const bool done = RunTraceSteps(m_pView, n, [&](int i, CCommandProgress&) {
    float* re = g_TraceStore.ppData[i];
    float* im = g_TraceStore.ppDataStack[i];
    switch (choice) {
      case CDlgFreqDomain::kSinWaves: re[static_cast<int>(sinIndex)] = -1.0f; break;
      // Bin k and its negative frequency bins - k take conjugate values:
      // the spectrum of a real trace.
      case CDlgFreqDomain::kRicker:
        for (int k = 0; k < bins / 2; ++k) re[k] = static_cast<float>(RickerSpectrum(k * static_cast<double>(df), f));
        MirrorConjugates(re, im, bins);
        break;
      case CDlgFreqDomain::kLinearEvent: {
        const double delay = i / static_cast<double>(v);  // ms: trace i stands at i metres
        for (int k = 0; k < bins / 2; ++k) {
          const double a = RickerSpectrum(k * static_cast<double>(df), f);
          const double phi = -kTwoPi * k * delay / (static_cast<double>(dt) * bins);
          re[k] = static_cast<float>(a * std::cos(phi));
          im[k] = static_cast<float>(a * std::sin(phi));
        }
        MirrorConjugates(re, im, bins);
        break;
      }
      case CDlgFreqDomain::kRandomLinearEvents:
        for (const CEvent& e : events)
          for (int k = 0; k < bins / 2; ++k) {
            const double phi = kTwoPi * k * (e.intercept - i / e.velocity) / (static_cast<double>(dt) * bins);
            re[k] += static_cast<float>(e.amplitude * std::cos(phi));
            im[k] += static_cast<float>(e.amplitude * std::sin(phi));
          }
        MirrorConjugates(re, im, bins);
        break;
      default: break;  // kNoise: drawn above, its negative frequencies the conjugates
    }
  }, cancel);
  if (!done) return 0;
  FinishComplexRecord(m_pView, n, bins, df, 1.0f, static_cast<float>(n - 1), 50.0f);
  g_nTracesBeforeFk = 0;
  if (m_pView) m_pView->MIGRATION_VELOCITY = v;
  if (m_pView) m_pView->m_nRandomLinearEvents = dlg.m_nEvents;
  if (choice == CDlgFreqDomain::kSinWaves) ShowSinFrequency(static_cast<float>(sinIndex) * df);
  return 1;
}

int CMarlock95Functions::GenerateInFkDomain() {
  using namespace spectral_generators_detail;
  CDlgFreqDomain dlg(TraceCapacity());
  if (dlg.DoModal() != platform::IDOK) return 0;
  const int choice = dlg.m_iWaveform;
  if (choice != CDlgFreqDomain::kSinWaves && choice != CDlgFreqDomain::kRicker && choice != CDlgFreqDomain::kNoise)
    return 0;
  const int rows = g_TraceStore.nMaxTraces <= 128 ? 64 : g_TraceStore.nMaxTraces <= 256 ? 128 : 256;
  const int bins = SpectrumLength(dlg.m_nSamples);
  const float dt = dlg.m_fSamplingTime, f = dlg.m_fFrequency, v = dlg.m_fVelocity;
  if (!CheckSpectralRecord(rows, bins, dt) || !CheckFinite({f, v, dlg.m_fBandLow, dlg.m_fBandHigh})) return 0;
  const float df = (500.0f / dt) / static_cast<float>(bins / 2);
  const double dk = 1.0 / rows;
  if (choice != CDlgFreqDomain::kNoise) {
    if (!CheckPositive(f, Tr("Frequency", "周波数"))) return 0;
    if (v == 0.0f) {
      SyntheticInputMessage(Tr("The apparent velocity must not be 0 !", "見かけ速度を 0 にはできません！"));
      return 0;
    }
  }
  // The row of wavenumber 0 and the row of an event at frequency fr.
  const auto rowOf = [&](double fr) { return rows / 2 - std::trunc(fr / v / dk / 1000.0); };
  const double sinColumn = std::trunc(f / df);
  if (choice == CDlgFreqDomain::kSinWaves && !(sinColumn >= 0.0 && sinColumn < bins)) {
    SyntheticInputMessage(Tr("The frequency lies outside the spectrum !", "周波数がスペクトルの範囲外です！"));
    return 0;
  }

  CCommandTransaction transaction;
  transaction.Begin();
  const int spacingCm = 1000 / rows;
  for (int i = 0; i < rows; ++i) g_TraceStore.pHeaders[i] = SyntheticHeader(i + 1, (i - rows / 2) * spacingCm, 0, df, bins);
  parameter.i_number_of_traces = rows;
  ClearComplexRows(rows, bins);
  if (choice == CDlgFreqDomain::kNoise) AddNoiseFrequencyDomain(1, 0.0f, dlg.m_fBandLow, dlg.m_fBandHigh, df);
  if (choice == CDlgFreqDomain::kSinWaves) {
    const double row = rowOf(f);
    if (row >= 0.0 && row < rows) g_TraceStore.ppData[static_cast<int>(row)][static_cast<int>(sinColumn)] = -1.0f;
  } else if (choice == CDlgFreqDomain::kRicker) {
    for (int k = 0; k < bins / 2; ++k) {
      const double fr = k * static_cast<double>(df);
      const double row = rowOf(fr);
      if (row >= 0.0 && row < rows)
        g_TraceStore.ppData[static_cast<int>(row)][k] = static_cast<float>(-RickerSpectrum(fr, f));
    }
  }
  // Point (-k, -f) takes the conjugate of point (k, f): the plane of a real
  // record, which the inverse F-K transform turns into the whole wavelet (or
  // the whole noise) rather than the real half of a complex record.
  if (choice != CDlgFreqDomain::kSinWaves)
    MirrorConjugates2D(g_TraceStore.ppData, g_TraceStore.ppDataStack, rows, bins);
  const float first = CmToMetres((-rows / 2) * spacingCm);
  const float last = CmToMetres((rows - 1 - rows / 2) * spacingCm);
  FinishComplexRecord(m_pView, rows, bins, df, first, last, 100.0f);
  g_nTracesBeforeFk = dlg.m_nTraces;
  // The plane stands for traces 1 m apart from 0 m (wavenumber step 1 / rows
  // cycles per metre): the inverse places them there.
  if (m_pView) {
    m_pView->m_fFkReceiverInterval = 1.0f;
    m_pView->m_fFkFirstReceiver = 0.0f;
  }
  if (choice == CDlgFreqDomain::kSinWaves) ShowSinFrequency(static_cast<float>(sinColumn) * df);
  return 1;
}
