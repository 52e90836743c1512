/*
 * Steps a band-pass filter over the traces in memory and can take it back. The caller runs
 * BeginStep, then StepUp or StepDown, then EndStep: the first copies the samples or puts them
 * back, the second moves one cut and filters through Apply, the last stamps the state of the store
 * and the record. IsActive compares that stamp with the present state; on a mismatch the copy is
 * stale, so BeginStep copies anew and GiveBackUnfiltered refuses. Restoring before each step keeps
 * the filters of successive steps from piling up.
 */
#include "processing/filters/interactive_bpf.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "processing/spectral/response_filter.h"
#include "processing/spectral/spectral_toolbox.h"

CInteractiveBpf g_interactiveBpf;

void CInteractiveBpf::Reset() {
  m_bActive = 0;
  m_fLowCut = -1.0f;
  m_fHighCut = -1.0f;
  // Swapping with an empty vector frees the memory, which clear() would keep.
  std::vector<std::vector<float>>().swap(m_unfiltered);
  m_setChanges = -1;
}

int CInteractiveBpf::IsActive() const {
  return m_bActive == 1 && g_TraceStore.nSetChanges == m_setChanges &&
                 parameter.i_record_serial == m_recordSerial &&
                 static_cast<int>(m_unfiltered.size()) == parameter.i_number_of_traces
             ? 1
             : 0;
}

bool CInteractiveBpf::BeginStep(int count, float** rows, const CHeader* headers) {
  if (IsActive()) {
    // Each copy is written back with the length it was taken with; count is not used here.
    for (std::size_t i = 0; i < m_unfiltered.size(); ++i) std::copy(m_unfiltered[i].begin(), m_unfiltered[i].end(), rows[i]);
    return true;
  }
  // A test that something else ended starts again from what is shown.
  Reset();
  try {
    m_unfiltered.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
      const int n = std::clamp(headers[i].i_samples, 0, g_TraceStore.nMaxSamples);
      m_unfiltered[static_cast<std::size_t>(i)].assign(rows[i], rows[i] + n);
    }
  } catch (const std::bad_alloc&) {
    // Some rows may be copied already; Reset drops them, and the traces themselves are untouched.
    Reset();
    platform::AfxMessageBox("There is no room for a copy of the traces: they were not filtered.");
    return false;
  }
  return true;
}

void CInteractiveBpf::EndStep() {
  // Read after the filtering, so that the step's own changes count as the test's.
  m_setChanges = g_TraceStore.nSetChanges;
  m_recordSerial = parameter.i_record_serial;
}

bool CInteractiveBpf::GiveBackUnfiltered(float** rows) {
  if (!IsActive()) {
    Reset();
    return false;
  }
  for (std::size_t i = 0; i < m_unfiltered.size(); ++i) std::copy(m_unfiltered[i].begin(), m_unfiltered[i].end(), rows[i]);
  Reset();
  return true;
}

void CInteractiveBpf::ResetForNewData() {
  Reset();
  m_fStepParams[0] = 1000.0f;
  m_fStepParams[1] = 5.0f;
  m_fStepParams[2] = 0.8f;
  m_fStepParams[3] = 1.5f;
}

std::string CInteractiveBpf::StatusText() const {
  std::string text = "Status :";
  if (m_fLowCut > 0.0f) text += platform::Format(" LCF=%fHz ", m_fLowCut);
  if (m_fHighCut > 0.0f) text += platform::Format(" HCF=%fHz ", m_fHighCut);
  return text;
}

float CInteractiveBpf::StepDown(int count, float** rows, CHeader* headers) {
  // With the starting parameters the high cut goes 1000, 800, 640 Hz; a low cut of -1 never wins
  // the max.
  m_fHighCut = m_fHighCut < 0.0f ? m_fStepParams[0] : std::max(m_fHighCut * m_fStepParams[2], m_fLowCut);
  m_bActive = 1;
  Apply(count, m_fHighCut, m_fLowCut, rows, headers);
  return m_fHighCut;
}

float CInteractiveBpf::StepUp(int count, float** rows, CHeader* headers) {
  if (m_fLowCut < 0.0f) {
    m_fLowCut = m_fStepParams[1];
  } else {
    m_fLowCut *= m_fStepParams[3];
    if (count > 0 && headers[0].f_sampling > 0.0f) {
      // The interval is in microseconds: 250 gives 2000 Hz.
      const float nyquist = 0.5f * 1.0e6f / headers[0].f_sampling;
      m_fLowCut = std::min(m_fLowCut, nyquist);
    }
    if (m_fHighCut > 0.0f) m_fLowCut = std::min(m_fLowCut, m_fHighCut);
  }
  m_bActive = 1;
  Apply(count, m_fHighCut, m_fLowCut, rows, headers);
  return m_fLowCut;
}

int CInteractiveBpf::Apply(int count, float highCut, float lowCut, float** rows, CHeader* headers) {
  if (count <= 0 || !rows || !headers) return 0;
  const int longest = std::min(CSeg2File::MaxSampleCount(count, headers), g_TraceStore.nMaxSamples);
  const int nfft = NextPowerOfTwo(longest, 2);
  const float dtMs = headers[0].f_sampling / 1000.0f;
  // Also catches NaN; the traces then stay as they are.
  if (!(dtMs > 0.0f)) return nfft;
  std::vector<double> response(static_cast<std::size_t>(nfft / 2 + 1));
  // A side without a cut gets slope 0, a side with one gets 20.
  if (highCut < 0.0f)
    MakeBandPassResponse(nfft / 2 + 1, dtMs, lowCut, 1000.0f, 20.0f, 0.0f, response.data());
  else if (lowCut < 0.0f)
    MakeBandPassResponse(nfft / 2 + 1, dtMs, 1.0f, highCut, 0.0f, 20.0f, response.data());
  else
    MakeBandPassResponse(nfft / 2 + 1, dtMs, lowCut, highCut, 20.0f, 20.0f, response.data());
  CResponseFilter filter;
  filter.SetResponse(response.data(), nfft);
  for (int i = 0; i < count; ++i) filter.Filter(rows[i], std::clamp(headers[i].i_samples, 0, g_TraceStore.nMaxSamples));
  return nfft;
}
