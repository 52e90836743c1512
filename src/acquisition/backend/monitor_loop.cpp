// The monitor loop of the measurement-library recorders (see the header).
#include "acquisition/backend/monitor_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "acquisition/acquisition.h"
#include "acquisition/library/measurement_library.h"
#include "core/globals.h"
#include "app/view.h"
#include "platform/drawing/canvas.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/window.h"

using platform::Canvas;
using platform::Point;

namespace monitor_loop_detail {

constexpr platform::Color kBlack = platform::Rgb(0, 0, 0);
constexpr platform::Color kBlue = platform::Rgb(0, 0, 255);
constexpr platform::Color kGreen = platform::Rgb(0, 160, 0);

// The statuses the library gives (and the commands the program writes).
bool KnownStatus(int status) {
  for (int known : {kFlagStartMonitor, kFlagStartArmed, kFlagStop, kFlagMonitoring, kFlagArmed, kFlagRecordDone,
                    kFlagRecordDoneAlt})
    if (status == known) return true;
  return false;
}

}  // namespace monitor_loop_detail

CMonitorLoop::~CMonitorLoop() { End(); }

void CMonitorLoop::ResetPens() {
  const float top = static_cast<float>(m_owner.nMonitorTop);
  for (int i = 0; i < kMonitorValueCount; ++i)
    m_pens[i] = Point{m_owner.m_nMonitorLeft,
                      -static_cast<int>(top + (m_owner.fTraceOffset + static_cast<float>(i)) * m_owner.fTraceSpacing)};
}

void CMonitorLoop::RedrawScreen() {
  if (m_pView) m_owner.Redraw(m_pView, 0);
  // The screen lays the traces out anew (the frame places them at their
  // receivers): pens that have not moved yet start at their traces.
  if (m_nPasses == 0) ResetPens();
}

void CMonitorLoop::Prepare() {
  CAcquisition& a = m_owner;
  a.SetTraceSpacing(std::min(a.ScreenRows(), 48));
  a.LayoutScreen();
  ResetPens();
  std::fill(std::begin(a.monitor_data), std::end(a.monitor_data), 0);
  std::fill(std::begin(m_values), std::end(m_values), 0);
  if (a.bArmed == 1) {
    a.setFLG.status = kFlagStartArmed;
    m_iExpectedStatus = kFlagArmed;
  } else {
    a.setFLG.status = kFlagStartMonitor;
    m_iExpectedStatus = kFlagMonitoring;
  }
  a.setFLG.newValues = 0;
  a.setFLG.trigger = 0;
  a.bStopRequest = 0;
  a.BuildGainMap();
  m_nPasses = 0;
  m_nPassNumber = 0;
  m_bPromptReady = 0;
  m_bTriggerShown = 0;
  m_dwStartTick = platform::GetUi().TickCount();
}

void CMonitorLoop::Start(CMarlock95View* view, int passes) {
  m_pView = view;
  m_nPassLimit = std::max(0, passes);
  Prepare();
  m_owner.nRedrawCount = 0;
  m_bRunning = true;
  platform::GetUi().SetTimer(this, kPollTimerId, kPollIntervalMs, [this] { RunPass(); });
}

void CMonitorLoop::End() {
  if (!m_bRunning) return;
  m_bRunning = false;
  platform::GetUi().KillTimer(this, kPollTimerId);
}

bool CMonitorLoop::RunPass() {
  if (!m_bRunning) return false;
  if (m_owner.bMonitoring != 1) {
    // Stopped from outside (Noise monitor > Stop, Esc, exit): tell the recorder.
    End();
    m_owner.StopMeasurement();
    return false;
  }
  if (m_nPassLimit > 0 && ++m_nPassNumber > m_nPassLimit) {
    End();
    return false;
  }
  if (PollStep() == 0) {
    End();
    return false;
  }
  return m_bRunning;
}

double CMonitorLoop::SignalTriggerThreshold(int fullScaleCounts, float levelPercent) {
  const double full = static_cast<double>(fullScaleCounts);
  return std::min(full, full * static_cast<double>(levelPercent) / 100.0);
}

void CMonitorLoop::ShowPrompt(MonitorPrompt prompt) {
  if (m_pView) m_owner.ShowPromptLine(m_pView, MonitorPromptText(prompt));
}

void CMonitorLoop::TakeValues() {
  CAcquisition& a = m_owner;
  // The layout the record is converted by: each recorded input on the row
  // of its receiver, the auxiliary input below the last row; rows no input
  // records hold nothing.
  std::fill(std::begin(m_values), std::end(m_values), 0);
  std::fill(std::begin(m_fGainFactor), std::end(m_fGainFactor), 1.0f);
  m_layout = a.Layout();
  m_nRows = std::min(a.ScreenRows(), 48);
  for (const CChannelLayout::Channel& c : m_layout.Channels()) {
    if (c.receiver >= m_nRows) continue;
    m_values[c.receiver] = a.MonitorCount(c.input);
    m_fGainFactor[c.receiver] = a.GainOfCode(a.gain_map[c.input]);
  }
  const int aux = std::clamp(a.iAuxChannel, 0, kMonitorValueCount - 1);
  m_values[m_nRows] = a.MonitorCount(aux);
  m_fGainFactor[m_nRows] = a.GainOfCode(a.gain_map[aux]);
}

int CMonitorLoop::PollStep() {
  CAcquisition& a = m_owner;
  MeasurementLibrary().chk_meas_flg(&a.setFLG, &a.setPRM, a.gain_map, nullptr, a.monitor_data);
  a.SubtractOffsetTable();
  const bool armed = a.bArmed == 1;

  if (m_nPasses == 0 && a.nRedrawCount == 0) {
    ShowPrompt(armed ? MonitorPrompt::kSettingForTrigger : MonitorPrompt::kSettingForNoise);
    RedrawScreen();
    ++a.nRedrawCount;
  }

  if (a.setFLG.status == m_iExpectedStatus) {
    if (a.nRedrawCount == 1) {
      RedrawScreen();
      ++a.nRedrawCount;
      m_bPromptReady = 0;
    }
    if (!m_bPromptReady) {
      ShowPrompt(armed ? MonitorPrompt::kReadyForTrigger : MonitorPrompt::kPressF3);
      m_bPromptReady = 1;
    }
    if (a.setFLG.newValues > 0) {
      TakeValues();
      // The software signal trigger: a channel that takes part and reaches
      // the level triggers the recorder (once per set of values).
      if (a.TriggerMode == kSignalTriggerMode) {
        const double threshold = SignalTriggerThreshold(a.nFullScaleCounts, a.SignalTriggerLevel);
        // Each recorded channel that takes part, then the auxiliary one.
        const int traces = m_layout.Count();
        for (int t = 0; t <= traces; ++t) {
          const int row = t == traces ? m_nRows : m_layout.Channels()[static_cast<std::size_t>(t)].receiver;
          if (row > m_nRows || a.bSignalTriggerActive[std::min(t, 49)] != 1) continue;
          if (std::fabs(static_cast<double>(m_values[row])) >= threshold) {
            a.Trigger();
            break;
          }
        }
      }
      if (a.bMonitorLog) a.WriteMonitorLogLineNow();
      if (m_pView && m_pView->Host()) {
        std::unique_ptr<Canvas> dc = m_pView->Host()->GetClientCanvas();
        if (dc) DrawNewValues(*dc);
      } else {
        ++m_nPasses;
      }
      if (m_nPasses > kPassesPerSweep) {
        m_nPasses = 0;
        m_dwStartTick = platform::GetUi().TickCount();
        RedrawScreen();
        m_bPromptReady = 0;
      }
      a.setFLG.newValues = 0;
    }
  }

  if (armed && (a.setFLG.status == kFlagRecordDone || a.setFLG.status == kFlagRecordDoneAlt) &&
      a.setFLG.trigger == 1) {
    if (!m_bTriggerShown) {
      ShowPrompt(MonitorPrompt::kTriggerReceived);
      m_bTriggerShown = 1;
    }
    a.bTriggerReceived = 1;
    if (a.setPRM.stk_flg != kStackAuto) {
      a.bMonitoring = 0;
      a.StopMeasurement();
      a.bDeviceActive = 0;
      return 0;
    }
    return 1;
  }
  if (armed && !monitor_loop_detail::KnownStatus(a.setFLG.status)) {
    // A status this program does not know: the recorder is stopped (its
    // timer first, so that the box is not asked again) and the user told,
    // instead of waiting for a record that will not come.
    const int status = a.setFLG.status;
    a.Disarm();
    a.bMonitoring = 0;
    a.StopMeasurement();
    platform::AfxMessageBox(platform::Format(
        Tr("The recorder answered with status %d, which this program does not know.\nThe recorder was stopped; no "
           "record was taken. Arm again with F3.",
           "収録装置が不明な状態 %d を返しました。\n収録装置を停止しました。記録は取り込まれていません。F3 で再度トリガー待ちにしてください。"),
        status));
    return 0;
  }
  m_bTriggerShown = 0;
  if (a.bStopRequest == 1) {
    a.bMonitoring = 0;
    a.StopMeasurement();
    return 0;
  }
  return 1;
}

void CMonitorLoop::DrawNewValues(Canvas& dc) {
  using namespace monitor_loop_detail;
  CAcquisition& a = m_owner;
  const bool armed = a.bArmed == 1;
  ++m_nPasses;
  const float step = 24.0f * a.ScreenTimeScale();
  const int left = a.m_nMonitorLeft;
  // A white band one step wide ahead of the pens.
  const int x0 = left + 2 + static_cast<int>(static_cast<float>(m_nPasses - 1) * step);
  const int x1 = left + 2 + static_cast<int>(static_cast<float>(m_nPasses) * step);
  a.ClearMonitorBand(dc, x0, x1);

  const float display = static_cast<float>(a.nDisplayFullScale) / static_cast<float>(a.nFullScaleCounts);
  const int x = left + static_cast<int>(static_cast<float>(m_nPasses) * step);
  const platform::Pen oldPen = dc.GetPen();
  // The recorded channels on their receivers' rows, then the auxiliary one.
  const int traces = m_layout.Count();
  for (int t = 0; t <= traces; ++t) {
    const int g = t == traces ? m_nRows : m_layout.Channels()[static_cast<std::size_t>(t)].receiver;
    if (g > m_nRows) continue;
    const float factor = m_fGainFactor[g] > 0.0f ? m_fGainFactor[g] : 1.0f;
    const float value = (t < traces && a.hold_bf[t] == 1) ? 0.0f : static_cast<float>(m_values[g]) / factor * display;
    const double y = a.MonitorTraceHeight(g, a.MonitorDeflection(value));
    const platform::Color colour = g % 5 == 4 ? kBlue : (armed ? kGreen : kBlack);
    dc.SelectPen(platform::Pen{platform::PS_SOLID, armed ? 4 : 2, colour});
    dc.MoveTo(m_pens[g].x, m_pens[g].y);
    const Point to{x, -static_cast<int>(y)};
    dc.LineTo(to.x, to.y);
    m_pens[g] = to;
  }
  dc.SelectPen(oldPen);
}

// ---------------------------------------------------------------------------

void CAcquisition::RunMonitorLoop(platform::Canvas*, CMarlock95View* view, int passes) {
  if (!m_pMonitorLoop) m_pMonitorLoop = std::make_unique<CMonitorLoop>(*this);
  m_pMonitorLoop->Start(view, passes);
}
