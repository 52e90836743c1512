// Amplitude reading commands: picking amplitudes by mouse, each trace's
// maximum, and the first peak after first-arrival times of a pick file.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "picking/amplitude/amp_read.h"
#include "picking/commands/picking_view_state.h"
#include "picking/common/text_number_lines.h"
#include "picking/common/trace_set.h"
#include "picking/pick_data_set.h"
#include "platform/ui.h"

namespace amplitude_commands_detail {

int RowSamples(const CHeader& h) { return std::max(0, std::min(static_cast<int>(h.i_samples), g_TraceStore.nMaxSamples)); }

// First-arrival times of a pick file for the traces in memory: a trace
// takes the time of the first pick whose receiver and shot positions match
// its own within 0.001 m. The pick lines may carry more columns than the
// three read (version 2000 and kind-3 files). False with the reason when
// the file cannot be read; nothing is changed then.
bool ReadArrivalsForAmplitudes(const std::string& path, int count, std::vector<float>& arrivals, std::string* error) {
  CPickDataSet file;
  if (file.ReadPickFile(path, error, 1) == 0 && error && !error->empty()) return false;
  const CHeader* headers = g_TraceStore.pHeaders;
  std::vector<int> taken(static_cast<std::size_t>(count), 0);
  for (const CShotPicks& shot : file.shots)
    for (std::size_t k = 0; k < shot.fTime.size(); ++k)
      for (int i = 0; i < count; ++i) {
        if (taken[i] || std::fabs(CmToMetres(headers[i].i_receiver) - shot.fReceiver[k]) > 0.001f ||
            std::fabs(CmToMetres(headers[i].i_source) - shot.fSource) > 0.001f)
          continue;
        arrivals[i] = shot.fTime[k] * (g_TraceStore.bPickTimesInSeconds == 1 ? 1000.0f : 1.0f);
        taken[i] = 1;
        break;
      }
  return true;
}

}  // namespace amplitude_commands_detail

void CMarlock95View::OnPickAmplitude() {
  g_nMouseMode = kMouseAmplitudeReading;
  g_bAmplitudePicks = 1;
  Invalidate();
}

void CMarlock95View::OnReadMaximumAmplitude() {
  using amplitude_commands_detail::RowSamples;
  const int n = picking_traces::Count();
  m_AmplitudeReadings->Ensure(g_TraceStore.nMaxTraces);
  for (int i = 0; i < n; ++i) {
    const CHeader& h = g_TraceStore.pHeaders[i];
    float amplitude = 0.0f, time = 0.0f;
    CAmpRead::ReadMaximumAmplitude(g_TraceStore.ppData[i], &amplitude, &time, RowSamples(h), h.f_sampling / 1000.0f);
    parameter.pf_pick[i] = amplitude;
    parameter.pi_pick_flag[i] = 1;
    m_AmplitudeReadings->time[i] = time;
  }
  g_nMouseMode = kMouseAmplitudeReading;
  g_bAmplitudePicks = 1;
  Invalidate();
}

void CMarlock95View::OnAmplitudeUseFile() {
  using amplitude_commands_detail::RowSamples;
  const int n = picking_traces::Count();
  m_AmplitudeReadings->Ensure(g_TraceStore.nMaxTraces);
  if (m_AmplitudeReadings->bArrivalsLoaded == 0) {
    platform::FileDialogSpec spec;
    spec.filter = "First arrival file for amplitude picking(*.*)|*.*||";
    const auto path = platform::GetUi().GetOpenFileName(spec);
    if (!path) return;
    std::vector<float> arrivals(m_AmplitudeReadings->arrival.begin(), m_AmplitudeReadings->arrival.end());
    std::string error;
    if (!amplitude_commands_detail::ReadArrivalsForAmplitudes(*path, n, arrivals, &error)) {
      platform::AfxMessageBox(error.empty() ? "error in opening file" : error);
      return;
    }
    m_AmplitudeReadings->arrival = std::move(arrivals);
    m_AmplitudeReadings->bArrivalsLoaded = 1;
  }
  for (int i = 0; i < n; ++i) {
    const CHeader& h = g_TraceStore.pHeaders[i];
    float amplitude = 0.0f, time = 0.0f;
    CAmpRead::ReadAmplitudeAfterTime(g_TraceStore.ppData[i], h.f_sampling / 1000.0f, &amplitude, &time, RowSamples(h),
                                     m_AmplitudeReadings->arrival[i], g_TraceStore.bPickTimesInSeconds);
    parameter.pf_pick[i] = amplitude;
    parameter.pi_pick_flag[i] = m_iTraveltimeQuality;
    m_AmplitudeReadings->time[i] = time;
  }
  g_nMouseMode = kMouseAmplitudeReading;
  g_bAmplitudePicks = 1;
  Invalidate();
}
