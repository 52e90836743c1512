// "Deconvolution Model" (the source wavelet on the first trace and random
// reflectivity series, one more reflector per trace) and "Noise model(Hum)"
// (a source pulse plus power-line hum with random harmonics). Both records
// have 24 traces of 1024 samples with receivers every metre from 1 m.
#include <cmath>
#include <vector>

#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/synthetics/layered/hum_dialog.h"
#include "modelling/synthetics/synthetic_random.h"
#include "modelling/synthetics/synthetic_record.h"
#include "core/commands/marlock95_functions.h"
#include "modelling/synthetics/wavelets/wavelet_dialog.h"
#include "processing/wavelets/wavelet.h"
#include "processing/wavelets/wavelet.h"

namespace deconvolution_models_detail {

constexpr int kModelTraces = 24;
constexpr int kModelSamples = 1024;
// Positions and amplitudes come from separate streams, so changing how many values one of them
// takes leaves the other's sequence alone.
constexpr std::uint32_t kReflectorPositionStream = 121;
constexpr std::uint32_t kReflectorAmplitudeStream = 122;
constexpr std::uint32_t kHumStream = 123;

// Writes headers numbered from 1 with receivers in centimetres (100 for the first trace, 2400 for
// the last) and finishes the record. Both models call it after the rows are filled, so a failed or
// cancelled run does not reach it.
void FinishModelRecord(CMarlock95View* view, float dt) {
  for (int i = 0; i < kModelTraces; ++i)
    g_TraceStore.pHeaders[i] = SyntheticHeader(i + 1, 100 * (i + 1), 0, dt, kModelSamples);
  FinishSyntheticRecord(view, kModelTraces, kModelSamples, dt, 0.0f, static_cast<float>(kModelTraces - 1));
}

}  // namespace deconvolution_models_detail

// Returns 1 when the record was made, 0 when the dialog, the check or the trace loop stopped it.
// The dialog works on copies of the wavelet globals, which are written back only at the end, so an
// abandoned run keeps the previous choice.
int CMarlock95Functions::MakeDeconvolutionModel() {
  using namespace deconvolution_models_detail;
  int type = g_iWavelet;
  float frequency = g_fWaveletFrequency;
  if (!AskWavelet(&type, &frequency)) return 0;
  constexpr int n = kModelTraces, m = kModelSamples;
  constexpr float dt = 0.1f;
  if (!CheckSyntheticRecord(n, m, dt)) return 0;
  const CSyntheticWavelet w(type, m + 1, frequency, dt);
  CSyntheticRandom positions = CSyntheticRandom::Stream(m_pView, kReflectorPositionStream);
  CSyntheticRandom amplitudes = CSyntheticRandom::Stream(m_pView, kReflectorAmplitudeStream);
  // One position and one amplitude per reflector, drawn once and shared by the traces: reflector r
  // sits at the same sample in each trace that has it, and trace i shows reflectors 0 to i - 1.
  std::vector<float> p(n), a(n);
  for (float& value : p) value = static_cast<float>(positions.Uniform());
  for (float& value : a) value = static_cast<float>(amplitudes.Uniform());
  if (!MakeSyntheticTraces(m_pView, n, [&](int i) {
        float* row = g_TraceStore.ppData[i];
        if (i == 0) {
          PutFirstEvent(row, m, w, 10, 1.0f);  // the wavelet from sample 10
          return;
        }
        ClearRow(row, m);
        // Reflectors between 10 % and 90 % of the record, amplitudes 0.5 to 1.5.
        for (int r = 0; r < i; ++r) {
          // The integer m / 10 is 102, so p = 0 gives sample 102, p = 0.5 gives 409.6 + 102 =
          // sample 511, and p near 1 gives 921.
          const int j = static_cast<int>(p[r] * 0.8f * static_cast<float>(m) + static_cast<float>(m / 10));
          if (j >= 0 && j < m) row[j] = a[r] + 0.5f;
        }
      }))
    return 0;
  FinishModelRecord(m_pView, dt);
  parameter.pi_selected[0] = 1;
  g_iWavelet = type;
  g_fWaveletFrequency = frequency;
  return 1;
}

int CMarlock95Functions::MakeHumNoiseModel() {
  using namespace deconvolution_models_detail;
  CDlgCreateHum dlg;
  // Offers the last amplitude used in this view; without a view the dialog keeps its default of
  // 10.
  if (m_pView) dlg.m_fAmplitude = m_pView->m_fHumAmplitude;
  if (dlg.DoModal() != platform::IDOK) return 0;
  constexpr int n = kModelTraces, m = kModelSamples;
  constexpr float dt = 0.2f;
  if (!CheckSyntheticRecord(n, m, dt)) return 0;
  const double base = dlg.m_iFrequency == 1 ? 60.0 : 50.0;
  // 50 Hz gives 20 ms, which is 100 samples of 0.2 ms per cycle of the first harmonic.
  const double period = 1000.0 / base;  // ms
  const int harmonics = dlg.m_nHarmonics;
  const CSyntheticWavelet w(kWaveletRicker, m + 1, 60.0f, dt);
  // Amplitude and phase of every harmonic of every trace, drawn in that order.
  CSyntheticRandom random = CSyntheticRandom::Stream(m_pView, kHumStream);
  std::vector<double> r(static_cast<std::size_t>(2) * harmonics * n);
  for (double& value : r) value = random.Uniform();
  if (!MakeSyntheticTraces(m_pView, n, [&](int i) {
        float* row = g_TraceStore.ppData[i];
        PutFirstEvent(row, m, w, 400, 1.0f, -10.0f);
        for (int h = 1; h <= harmonics; ++h) {
          // Each trace owns 2 * harmonics consecutive values, amplitude before phase. With 3
          // harmonics, i = 2 and h = 2 read r[14] and r[15].
          const std::size_t pair = 2 * (static_cast<std::size_t>(i) * harmonics + (h - 1));
          const double amplitude = r[pair] * dlg.m_fAmplitude;
          const double phase = 2.0 * static_cast<double>(3.1415927f) * r[pair + 1];
          for (int k = 0; k < m; ++k)
            row[k] += static_cast<float>(amplitude * std::sin(2.0 * 3.1415926535 * h * k * dt / period + phase));
        }
      }))
    return 0;
  FinishModelRecord(m_pView, dt);
  if (m_pView) m_pView->m_fHumAmplitude = dlg.m_fAmplitude;
  return 1;
}
