// Picks in and out of the view: merging the shown picks into the pick data
// set, registering them, pick files and first-arrival files.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "downhole/downhole_services.h"
#include "picking/amplitude/amp_read.h"
#include "picking/commands/picking_view_state.h"
#include "picking/common/trace_set.h"
#include "picking/geometry/geometry_key_file.h"
#include "picking/pick_data_set.h"
#include "picking/picks/first_arrival_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::AfxMessageBox;

namespace pick_file_commands_detail {

bool ContainsText(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

float SamplingMs(const CHeader& h) { return h.f_sampling / 1000.0f; }

int SampleCount(const CHeader& h) {
  return std::max(0, std::min(static_cast<int>(h.i_samples), g_TraceStore.nMaxSamples));
}

// The pick times a file read into the shown record may hold: the record's
// time range (from the first trace's delay in the time domain, over the
// longest trace) widened by its length on either side, in the unit of the
// pick files.
CPickDataSet::CPickTimeRange PickTimeRange(int n) {
  const CHeader* h = g_TraceStore.pHeaders;
  double length = 0.0;
  for (int i = 0; i < n; ++i) length = std::max(length, static_cast<double>(SampleCount(h[i])) * SamplingMs(h[i]));
  const double start = parameter.i_data_domain == kDomainTime && n > 0 ? h[0].f_delay / 1000.0 : 0.0;
  const double unit = g_TraceStore.bPickTimesInSeconds == 1 ? 0.001 : 1.0;
  CPickDataSet::CPickTimeRange range;
  range.low = static_cast<float>((start - length) * unit);
  range.high = static_cast<float>((start + 2.0 * length) * unit);
  return range;
}

}  // namespace pick_file_commands_detail

void CMarlock95View::MergeCurrentPicks() {
  const int n = picking_traces::Count();
  if (!g_TraceStore.pHeaders || !parameter.pf_pick) return;
  g_PickDataSet.MergePicks(g_TraceStore.pHeaders, n, parameter.pf_pick, parameter.pi_pick_flag, parameter.i_data_kind,
                           parameter.i_positions_exchanged, &m_bShowPicks);
}

void CMarlock95View::OnRegisterFirstBreakPicks() {
  // A downhole group (the Downhole processing mode) keeps its picks in the
  // downhole table: by file while the components of one depth are browsed.
  if (!StoreRegisteredPicksInDownholeTable(*this)) MergeCurrentPicks();
  if (g_PickDataSet.IsSharedBlockMapped()) g_PickDataSet.RefreshSharedBlock();
  m_iPickDomain = parameter.i_data_kind == kDataPhaseVelocity ? kDomainFrequency : kDomainTime;
  // The logging program started by Downhole seismic analysis gets the
  // picks at once.
  SendRegisteredPicksToLoggingProgram(*this);
  Invalidate();
}

int CMarlock95View::SavePickFile(const std::string& path) {
  // Every save, the first one after start too, writes the picks shown.
  MergeCurrentPicks();
  if (g_bAmplitudePicks == 1 && g_PickDataSet.iKind < 10) g_PickDataSet.iKind = 10;
  if (parameter.i_data_kind == kDataPhaseVelocity || m_iPickDomain == kDomainFrequency) g_PickDataSet.iKind = 20;
  std::string error;
  if (!g_PickDataSet.WritePickFile(path, g_TraceStore.bPickTimesInSeconds, m_iPickDomain == kDomainFrequency ? 1 : 0, &error)) {
    AfxMessageBox("Cannot open a file !");
    return 1;
  }
  return 0;
}

void CMarlock95View::OnSavePickFile() {
  using pick_file_commands_detail::ContainsText;
  const bool velocities = m_iPickDomain != kDomainTime;
  platform::FileDialogSpec spec;
  spec.filter = velocities ? "Phase velocity data file for Sulvat (*.pvs)|*.pvs||"
                           : "Traveltime data file for Dremlin (*.vs)|*.vs||";
  const auto chosen = platform::GetUi().GetSaveFileName(spec);
  if (!chosen) return;
  std::string path = *chosen;
  if (velocities) {
    if (!ContainsText(path, ".pvs") && !ContainsText(path, ".PVS")) path += ".pvs";
  } else if (!ContainsText(path, ".vs") && !ContainsText(path, ".VS")) {
    path += ".vs";
  }
  if (SavePickFile(path) != 0) return;
  AfxMessageBox(velocities ? "Phase velocity data file for Sulvat has been saved"
                           : "Traveltime data file for Dremlin has been saved");
  Invalidate();
}

void CMarlock95View::OnOpenPickFile() {
  if (picking_traces::Count() <= 0) {
    AfxMessageBox("Open a waveform data file before the Dremlin file !");
    return;
  }
  platform::FileDialogSpec spec;
  spec.filter = "Traveltime data(*.vs)|*.vs|Phase-velocity data(*.pvs)|*.pvs|All data(*.*)|*.*||";
  const auto path = platform::GetUi().GetOpenFileName(spec);
  if (path) ReadPickFileIntoView(*path);
}

int CMarlock95View::ReadPickFileIntoView(const std::string& path) {
  using pick_file_commands_detail::SampleCount;
  using pick_file_commands_detail::SamplingMs;
  const int n = picking_traces::Count();
  if (n <= 0) {
    AfxMessageBox("Open a waveform data file before the Dremlin file !");
    return 0;
  }
  // The file is read whole first: a bad file changes nothing. Its times
  // must lie within the record's time range widened by the record's length
  // on either side (in the file's unit), or they could not be drawn.
  CPickDataSet read;
  std::string error;
  const CPickDataSet::CPickTimeRange range = pick_file_commands_detail::PickTimeRange(n);
  if (read.ReadPickFile(path, &error, 1, &range) == 0 && !error.empty()) {
    AfxMessageBox(error);
    return 0;
  }
  // A file of no shots holds no picks: it would only empty the set.
  if (read.ShotCount() == 0) {
    AfxMessageBox(platform::Format(Tr("%s holds no shots: the picks were kept as they are.",
                                      "%s には起振点がありません。ピックはそのままです。"),
                                   platform::FileNameOf(path).c_str()));
    return 0;
  }
  if (g_TraceStore.bPickTimesInSeconds == 1)
    for (CShotPicks& shot : read.shots)
      for (float& t : shot.fTime) t *= 1000.0f;
  const int kind = read.iKind;
  if (kind < 10) {
    g_bAmplitudePicks = 0;
  } else if (kind == 20) {
    g_bAmplitudePicks = 0;
    m_iPickDomain = kDomainFrequency;
  } else {
    g_bAmplitudePicks = 1;
  }
  g_PickDataSet.shots = std::move(read.shots);
  g_PickDataSet.blocks = std::move(read.blocks);
  g_PickDataSet.iKind = read.iKind;
  g_PickDataSet.iFormatLevel = read.iFormatLevel;
  g_PickDataSet.fSpacing = read.fSpacing;
  g_PickDataSet.bHasData = 1;

  // Each trace shows the pick of its own shot at its receiver.
  const CHeader* headers = g_TraceStore.pHeaders;
  m_AmplitudeReadings->Ensure(g_TraceStore.nMaxTraces);
  LoadShotPicks(g_PickDataSet, headers, n, kDataWaveform, parameter.i_positions_exchanged, parameter.pf_pick,
                parameter.pi_pick_flag, true, [&](int i, float time) {
    if (g_bAmplitudePicks == 1)
      m_AmplitudeReadings->time[i] =
          AmplitudeSampleTime(g_TraceStore.ppData[i], SampleCount(headers[i]), SamplingMs(headers[i]), time, 1);
  });
  m_bShowPicks = 1;
  g_nMouseMode = g_bAmplitudePicks == 1 ? kMouseAmplitudeReading : kMouseFirstArrivalPicking;
  AfxMessageBox("File has been read !");
  Invalidate();
  return 1;
}

void CMarlock95View::OnOpenFirstArrivalFile() {
  platform::FileDialogSpec spec;
  spec.filter = "First arrival file(*.*)|*.*||";
  const auto path = platform::GetUi().GetOpenFileName(spec);
  if (path) ReadFirstArrivalFileIntoView(*path);
}

int CMarlock95View::ReadFirstArrivalFileIntoView(const std::string& path) {
  using pick_file_commands_detail::SampleCount;
  using pick_file_commands_detail::SamplingMs;
  std::vector<CFirstArrivalLine> lines;
  std::string error;
  if (!ReadFirstArrivalFile(path, lines, &error)) {
    AfxMessageBox(error.empty() ? "error in opening file" : error);
    return 0;
  }
  const int n = picking_traces::Count();
  const CHeader* headers = g_TraceStore.pHeaders;
  g_nMouseMode = g_bAmplitudePicks == 1 ? kMouseAmplitudeReading : kMouseFirstArrivalPicking;
  m_AmplitudeReadings->Ensure(g_TraceStore.nMaxTraces);
  if (n > 0 && headers && parameter.pf_pick) {
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const CFirstArrivalLine& line = lines[l];
      const int i = static_cast<int>(l);
      if (g_bAmplitudePicks != 1) {
        for (int t = 0; t < n; ++t)
          if (std::fabs(CmToMetres(headers[t].i_receiver) - line.receiver) <= 0.01f) {
            parameter.pf_pick[t] = line.pick;
            parameter.pi_pick_flag[t] = m_iTraveltimeQuality;
          }
        if (i < n) m_AmplitudeReadings->third[i] = line.third;
      } else if (i < n) {
        parameter.pf_pick[i] = line.pick;
        parameter.pi_pick_flag[i] = m_iTraveltimeQuality;
        m_AmplitudeReadings->third[i] = line.third;
        m_AmplitudeReadings->time[i] = AmplitudeSampleTime(g_TraceStore.ppData[i], SampleCount(headers[i]),
                                                          SamplingMs(headers[i]), line.pick, 0);
      }
    }
  }
  AfxMessageBox("First arrival file has beem read !");
  Invalidate();
  return 1;
}

void CMarlock95View::OnSaveFirstArrivalFile() {
  platform::FileDialogSpec spec;
  spec.filter = "First arrival file(*.*)|*.*||";
  const auto path = platform::GetUi().GetSaveFileName(spec);
  if (!path || !ConfirmOverwrite(*path)) return;
  const int n = picking_traces::Count();
  m_AmplitudeReadings->Ensure(g_TraceStore.nMaxTraces);
  const std::string text = FormatFirstArrivalFile(g_TraceStore.pHeaders, n, parameter.pf_pick,
                                                  m_AmplitudeReadings->third.data(), parameter.i_data_kind);
  std::string error;
  if (!WriteTextFileSafely(*path, text, &error)) {
    AfxMessageBox("error in opening file");
    return;
  }
  AfxMessageBox("First arrival file has been saved");
}
