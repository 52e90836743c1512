// The mouse on the trace display: what a press, a drag, a release and the
// right button do in each mouse edit mode.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/main_frame.h"
#include "app/option_commands.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/status_text.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_hooks.h"
#include "display/axes/tick_labels.h"
#include "display/plots/plot_geometry.h"
#include "picking/amplitude/amp_read.h"
#include "picking/common/trace_set.h"
#include "picking/mouse/mouse_state.h"
#include "picking/mouse/plot_position.h"
#include "picking/traveltime/theoretical_traveltime.h"
#include "platform/drawing/canvas.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"

using platform::Point;

// The four vectors are parallel: entry k of each belongs to line k, and the display hook takes its
// count from lineT1 alone, so they must be emptied together. A line still being drawn is kept.
void CPickMouseState::ClearVelocityLines() {
  lineT1.clear();
  lineX1.clear();
  lineT2.clear();
  lineX2.clear();
}

// Assigning a fresh object restores the member defaults, including the -1 trace indices of the
// selection. It drops the committed velocity lines as well as any step in progress.
void CPickMouseState::Reset() { *this = CPickMouseState(); }

namespace mouse_modes_detail {

// Cursor shapes of the view host: 0 arrow, 1 cross.
int CursorForMode(int mode) {
  return (mode >= kMouseFirstArrivalPicking && mode <= kMouseTraceSelection) || mode == kMouseManualMute ? 1 : 0;
}

// Callers test this before they index headers or picks, because either array can be null.
bool TracesShown() { return picking_traces::Count() > 0 && g_TraceStore.pHeaders && parameter.pf_pick; }

// Phase-velocity data takes its axis value from f_receiver, other data from i_receiver in
// centimetres. Drawing and drag interpolation both use this, so a mark lands where its pick was
// computed.
float PickDistance(int i) {
  const CHeader& h = g_TraceStore.pHeaders[i];
  return parameter.i_data_kind == kDataPhaseVelocity ? h.f_receiver / 100.0f : CmToMetres(h.i_receiver);
}

// Slope (m per ms) of the line through two points; 100000 for equal times.
float MuteSlope(float t0, float x0, float t1, float x1) { return t0 == t1 ? 100000.0f : (x0 - x1) / (t0 - t1); }

}  // namespace mouse_modes_detail

void CMarlock95View::SetStatusPane(int pane, const std::string& text) {
  if (!m_pFrame || !m_pFrame->Host()) return;
  // The amplitude pane is as wide as its read-outs need, whatever the
  // velocity model's scale made it.
  if (pane == 4) m_pFrame->Host()->SetStatusPaneWidth(4, kAmplitudePaneWidth);
  m_pFrame->Host()->SetStatusText(pane, text);
}

// Paints straight onto the client canvas, outside the normal repaint, and stores nothing, so the
// text is not redrawn later. The opaque background lets a new read-out cover the previous one at
// the same place.
void CMarlock95View::DrawMouseText(int x, int y, const std::string& text) {
  if (!m_pViewHost) return;
  auto dc = m_pViewHost->GetClientCanvas();
  if (!dc) return;
  const platform::Font old = dc->SelectFont(CreateTextFont());
  dc->SetBkMode(platform::OPAQUE);
  dc->TextOut(x, y, text);
  dc->SelectFont(old);
}

void CMarlock95View::EraseRubberLine() {
  if (!m_PickMouse->rubberShown || !m_pViewHost) return;
  if (auto dc = m_pViewHost->GetClientCanvas()) {
    // XOR drawing is its own inverse: a second pass over the same points with the same pen
    // restores the pixels. The pen here must therefore match the one in DrawRubberLine.
    dc->SetROP2(platform::R2_XORPEN);
    dc->SelectPen(platform::Pen{platform::PS_SOLID, 1, platform::Rgb(255, 0, 255)});
    dc->MoveTo(m_PickMouse->rubberFrom);
    dc->LineTo(m_PickMouse->rubberTo);
  }
  m_PickMouse->rubberShown = 0;
}

void CMarlock95View::DrawRubberLine(Point from, Point to) {
  // The old line has to go first, while rubberFrom and rubberTo still hold its end points.
  EraseRubberLine();
  if (!m_pViewHost) return;
  if (auto dc = m_pViewHost->GetClientCanvas()) {
    dc->SetROP2(platform::R2_XORPEN);
    dc->SelectPen(platform::Pen{platform::PS_SOLID, 1, platform::Rgb(255, 0, 255)});
    dc->MoveTo(from);
    dc->LineTo(to);
    m_PickMouse->rubberFrom = from;
    m_PickMouse->rubberTo = to;
    m_PickMouse->rubberShown = 1;
  }
}

// Marks the given picks at once, without waiting for the repaint. Flag 2 is drawn dark yellow, 3
// blue and any other value red; without a flag array the picks count as flag 1.
void CMarlock95View::DrawPicksNow(const std::vector<int>& traces) {
  if (!m_pViewHost || traces.empty()) return;
  auto dc = m_pViewHost->GetClientCanvas();
  if (!dc) return;
  for (int i : traces) {
    const int flag = parameter.pi_pick_flag ? parameter.pi_pick_flag[i] : 1;
    const platform::Color colour = flag == 2   ? platform::Rgb(175, 175, 0)
                                   : flag == 3 ? platform::Rgb(0, 0, 255)
                                               : platform::Rgb(255, 0, 0);
    dc->SelectPen(platform::Pen{platform::PS_SOLID, 2, colour});
    const Point p = PlotPointOf(parameter.pf_pick[i], mouse_modes_detail::PickDistance(i));
    DrawPickMark(*dc, p.x, -p.y);
  }
}

// Starts the action of the current mouse mode. Some modes finish on the press, while others store
// an anchor in m_PickMouse that OnMouseMove and OnLButtonUp use. Which time is stored matters:
// picks and measurements use shiftedTime, whereas velocity and mute lines use the unshifted time.
void CMarlock95View::OnLButtonDown(unsigned flags, Point p) {
  (void)flags;
  using namespace mouse_modes_detail;
  CPickMouseState& m = *m_PickMouse;
  m.moved = 0;
  const CPlotPosition at = PlotPositionAt(p);
  switch (g_nMouseMode) {
    case kMouseFirstArrivalPicking:
      if (!TracesShown()) return;
      if (g_iContinuousPicking == 1) {
        // Continuous picking writes no pick yet: the press is one end of a line, and OnLButtonUp
        // sets the picks along it. The mouse is captured so that a release outside the window
        // still arrives here.
        m.dragging = 1;
        m.dragTime = at.shiftedTime;
        m.dragDistance = at.distance;
        m.dragPoint = p;
        m.rubberShown = 0;
        if (m_pViewHost) m_pViewHost->SetCapture(true);
      } else {
        // Component -1 accepts a trace of whatever component; a click 15 or more logical units
        // from all of them changes nothing.
        const int i = HitTrace(at.distanceCoordinate, -1);
        if (i < 0) return;
        parameter.pf_pick[i] = at.shiftedTime;
        parameter.pi_pick_flag[i] = m_iTraveltimeQuality;
        DrawPicksNow({i});
        Invalidate();
      }
      return;
    case kMouseShotMark:
      if (!TracesShown()) return;
      // The clicked time becomes the new origin of the traces. The header delays and the trigger
      // offset are then zeroed, so the display no longer adds a shift of its own to the samples
      // just moved.
      ShiftAllTraces(at.time, 1);
      for (int i = 0; i < picking_traces::Count(); ++i) g_TraceStore.pHeaders[i].f_delay = 0.0f;
      g_fTriggerOffset = 0.0f;
      g_TraceStore.bDataModified = 1;
      CMarlock95Functions(this).UpdateMaxAmplitudes();
      // Shot marking is a one-click mode; staying in it would shift the traces again on the next
      // click.
      g_nMouseMode = kMouseNone;
      Invalidate();
      return;
    case kMouseAmplitudeReading: {
      if (!TracesShown()) return;
      const int i = HitTrace(at.distanceCoordinate, -1);
      if (i < 0) return;
      const CHeader& h = g_TraceStore.pHeaders[i];
      // f_sampling is in microseconds and the times are in ms. With 500 the step is 0.5 ms, so a
      // click at 12.3 ms reads sample 24.
      const float dt = h.f_sampling / 1000.0f;
      const int j = dt > 0.0f ? static_cast<int>(at.shiftedTime / dt) : -1;
      // The index must fit both the header's sample count and the row length of the store,
      // whichever is smaller.
      if (j < 0 || j >= std::min(static_cast<int>(h.i_samples), g_TraceStore.nMaxSamples)) return;
      m_AmplitudeReadings->Ensure(g_TraceStore.nMaxTraces);
      // In this mode pf_pick holds an absolute amplitude, not a time. The time goes to the
      // separate readings array, which is why Ensure has to run before the write below.
      parameter.pf_pick[i] = std::fabs(g_TraceStore.ppData[i][j]);
      parameter.pi_pick_flag[i] = m_iTraveltimeQuality;
      m_AmplitudeReadings->time[i] = at.shiftedTime;
      Invalidate();
      return;
    }
    case kMouseVelocityLine:
      // A new press restarts the line even when the last one was finished but not committed, since
      // the end flag is cleared.
      m.velocityLineStarted = 1;
      m.velocityLineEnded = 0;
      m.lineStartTime = at.time;
      m.lineStartDistance = at.distance;
      m.rubberShown = 0;
      return;
    case kMouseTraceSelection:
      m.selectionStartDistance = at.distance;
      m.selectionActive = 1;
      // The index is -1 when the press misses the traces of the edited component; the release then
      // selects by distance alone.
      m.selectionStartTrace = HitTrace(at.distanceCoordinate, m_iEditedComponent);
      return;
    case kMouseOutlineRectangle:
      // A second press before the release is ignored, so the first corner stays fixed.
      if (m.outlineStarted) return;
      m.outlineStarted = 1;
      m.outlinePoint = p;
      if (m_pViewHost)
        if (auto dc = m_pViewHost->GetClientCanvas()) dc->Rectangle(p.x - 5, p.y + 5, p.x + 5, p.y - 5);
      return;
    case kMouseTwoLayerModel:
      PressTheoreticalCurve(p);
      return;
    case kMouseFilterTest: {
      // A marker is taken within 30 screen pixels of its line.
      const int dpi = m_pViewHost ? m_pViewHost->LogPixelsX() : 0;
      // The reach is fixed in device pixels and converted to logical units; 96 dpi stands in when
      // the host gives no resolution.
      FilterTestPickMarker(p, platform::DeviceToLogical(30, dpi > 0 ? dpi : 96));
      return;
    }
    case kMouseManualMute:
      // The mute runs through five states: 0 idle, 1 first line being drawn, 2 first line set, 3
      // second line being drawn, 4 both set. Presses go from 0 to 1 and from 2 to 3, and releases
      // go from 1 to 2 and from 3 to 4.
      if (m.muteState == 0 || m.muteState == 2) {
        m.muteTime = at.time;
        m.muteDistance = at.distance;
        m.muteState += 1;
        DrawMouseText(500, kStatusTextOrigin.y, "（drag a mouth to end）");
      } else if (m.muteState == 4) {
        // State 4 outlasts a release when the mute was confirmed but MuteOutsideLines did not
        // return 1. The next press then discards both lines.
        m.muteState = 0;
      }
      return;
    case kMouseSurveyLine:
      if (AddGpsMapPoint(p.x, p.y) == 1) Invalidate();
      return;
    default:
      m.measuring = 1;
      m.measureTime = at.shiftedTime;
      Invalidate();
      return;
  }
}

// Completes what OnLButtonDown began. Each mode first checks that its own press was seen, because
// a release can arrive after the mode was changed.
void CMarlock95View::OnLButtonUp(unsigned flags, Point p) {
  (void)flags;
  using namespace mouse_modes_detail;
  CPickMouseState& m = *m_PickMouse;
  const CPlotPosition at = PlotPositionAt(p);
  switch (g_nMouseMode) {
    case kMouseFirstArrivalPicking: {
      // The flag is copied before it is cleared, so capture and rubber line are given up even when
      // no pick can be set.
      const int wasDragging = m.dragging;
      m.dragging = 0;
      if (m_pViewHost) m_pViewHost->SetCapture(false);
      EraseRubberLine();
      if (g_iContinuousPicking != 1 || !wasDragging || !TracesShown()) return;
      const int from = PlotPositionAt(m.dragPoint).distanceCoordinate;
      const int to = at.distanceCoordinate;
      const int lo = std::min(from, to), hi = std::max(from, to);
      std::vector<int> changed;
      for (int i = 0; i < picking_traces::Count(); ++i) {
        const int position = TraceAxisPosition(i);
        // With a drag from 100 to 200, traces at 86 to 214 are taken and those at 85 or 215 are
        // not. The margin of 15 lets a drag catch the traces at its ends without hitting them
        // exactly.
        const bool takes = std::abs(position - from) < 15 || std::abs(position - to) < 15 ||
                           (position > lo && position < hi);
        if (!takes) continue;
        const float x = PickDistance(i);
        float t = at.shiftedTime;
        // Picks lie on the straight line between press and release: from 10 ms at 0 m to 30 ms at
        // 20 m, a trace at 5 m gets 15 ms. Traces in the end margins are extrapolated. With equal
        // distances the division is impossible, so the release time is used.
        if (at.distance != m.dragDistance)
          t = m.dragTime + (at.shiftedTime - m.dragTime) * (x - m.dragDistance) / (at.distance - m.dragDistance);
        parameter.pf_pick[i] = t;
        parameter.pi_pick_flag[i] = m_iTraveltimeQuality;
        changed.push_back(i);
        if (!m.moved) break;  // a click moves one pick
      }
      if (!changed.empty()) {
        DrawPicksNow(changed);
        Invalidate();
      }
      return;
    }
    case kMouseVelocityLine:
      if (!m.velocityLineStarted) return;
      m.lineEndTime = at.time;
      m.lineEndDistance = at.distance;
      m.velocityLineEnded = 1;
      // PlotPointOf expects a shifted time, but the line start was stored unshifted. The
      // difference of the two times of this point is the display shift, which is added back.
      DrawRubberLine(PlotPointOf(m.lineStartTime + (at.shiftedTime - at.time), m.lineStartDistance), p);
      if (m.lineEndTime != m.lineStartTime) {
        DrawMouseText(10, -68, "Push right button of mouse to complete");
        DrawMouseText(10, -118, "(Point left end to re-start)");
      }
      return;
    case kMouseTraceSelection: {
      if (!m.selectionActive) return;
      m.selectionActive = 0;
      const int end = HitTrace(at.distanceCoordinate, m_iEditedComponent);
      // A miss leaves the end index at -1, as line selection resets it after each drag, and the
      // index test below then fails.
      if (end >= 0) m.selectionEndTrace = end;
      m.selectionEndDistance = at.distance;
      int a = m.selectionStartTrace, b = m.selectionEndTrace;
      if (a > b) std::swap(a, b);
      const float d0 = std::min(m.selectionStartDistance, m.selectionEndDistance);
      const float d1 = std::max(m.selectionStartDistance, m.selectionEndDistance);
      for (int i = 0; i < picking_traces::Count() && parameter.pi_selected; ++i) {
        const CHeader& h = g_TraceStore.pHeaders[i];
        if (!picking_traces::IsComponentOf(h.i_component, m_iEditedComponent)) continue;
        const float x = CmToMetres(h.i_receiver);
        const bool byIndex = a >= 0 && b >= 0 && i >= a && i <= b;
        // A trace qualifies by index or by distance and is toggled once, so dragging over the same
        // traces again deselects them. A drag from trace 7 to trace 3 is swapped above and covers
        // 3 to 7.
        if (byIndex || (x >= d0 && x <= d1)) parameter.pi_selected[i] = parameter.pi_selected[i] ? 0 : 1;
      }
      m.selectionStartTrace = m.selectionEndTrace = -1;
      Invalidate();
      return;
    }
    case kMouseOutlineRectangle:
      if (!m.outlineStarted) return;
      if (m_pViewHost)
        if (auto dc = m_pViewHost->GetClientCanvas()) {
          dc->SelectPen(platform::Pen{platform::PS_SOLID, 1, platform::Rgb(0, 0, 255)});
          const Point q = m.outlinePoint;
          const Point corners[5] = {q, {p.x, q.y}, p, {q.x, p.y}, q};
          dc->Polyline(corners, 5);
        }
      m.outlineStarted = 0;
      g_nMouseMode = kMouseNone;
      return;
    case kMouseFilterTest:
      FilterTestReleaseMarker();
      return;
    case kMouseTwoLayerModel:
      m_pTheoreticalTraveltime->SaveSettings();
      DrawMouseText(kStatusTextOrigin.x, kStatusTextOrigin.y, m_pTheoreticalTraveltime->FormatStatusText(g_iLanguage == 1 ? 1 : 0));
      return;
    case kMouseManualMute:
      // Slope c is in m per ms and intercept a is the time at distance 0. From 10 ms, 0 m to 30
      // ms, 40 m, c is 2 and a is 30 - 40 / 2 = 10 ms. A line at constant distance has slope 0 and
      // no such intercept, so it is dropped.
      if (m.muteState == 1) {
        m.muteC = MuteSlope(m.muteTime, m.muteDistance, at.time, at.distance);
        if (m.muteC == 0.0f) {
          m.muteState = 0;
        } else {
          m.muteA = at.time - at.distance / m.muteC;
          m.muteState = 2;
        }
        Invalidate();
      } else if (m.muteState == 3) {
        m.muteD = MuteSlope(m.muteTime, m.muteDistance, at.time, at.distance);
        if (m.muteD == 0.0f) {
          // An unusable second line falls back to state 2, which keeps the first line and lets the
          // second be drawn again.
          m.muteState = 2;
          Invalidate();
          return;
        }
        m.muteB = at.time - at.distance / m.muteD;
        // The state is set before the question, because the muteClicks hook reports both lines
        // from state 4 on.
        m.muteState = 4;
        Invalidate();
        if (platform::AfxMessageBox("Are you sure to mute the data ?", platform::MB_OKCANCEL) == platform::IDOK) {
          if (MuteOutsideLines(m.muteA, m.muteB, m.muteC, m.muteD) == 1) {
            g_nMouseMode = kMouseNone;
            m.muteState = 0;
          }
        } else {
          m.muteState = 0;
        }
        Invalidate();
      }
      return;
    default:
      if (g_nMouseMode != kMouseNone || !m.measuring) return;
      m.measuring = 0;
      // Both times carry the same display shift, so it cancels: 12.5 ms to 20 ms shows 7.50msec.
      DrawMouseText(p.x, p.y, platform::Format("%.2fmsec", std::fabs(m.measureTime - at.shiftedTime)));
      return;
  }
}

// Updates the status read-outs, then passes the move to the action in progress. Moves without a
// button held get here too, so the drags below depend on flags set by the press.
void CMarlock95View::OnMouseMove(unsigned flags, Point p) {
  using namespace mouse_modes_detail;
  CPickMouseState& m = *m_PickMouse;
  m.moved = 1;
  if (m_pViewHost) m_pViewHost->SetCursorShape(CursorForMode(g_nMouseMode));
  const CPlotPosition at = PlotPositionAt(p);
  const bool feet = g_csUnit == "ft" || g_csUnit == "kft";
  if (g_iShowMouseLocation == 1 && TracesShown()) {
    // The read-out names what the axis holds, as its title does.
    const int kind = parameter.i_data_kind;
    const TimeAxisQuantity quantity = TimeAxisQuantityOfData();
    if (quantity == TimeAxisQuantity::PhaseVelocity)
      SetStatusPane(2, platform::Format(feet ? "c=%4.1fft/s" : "c=%4.1fm/s", at.shiftedTime));
    else if (quantity == TimeAxisQuantity::Frequency)
      SetStatusPane(2, platform::Format("freq.=%4.1fHz", at.shiftedTime));
    else
      SetStatusPane(2, platform::Format("time=%4.1fmsec", at.shiftedTime));
    // For phase-velocity data the distance axis holds frequency, so at.distance is shown in Hz.
    if (kind == kDataPhaseVelocity) SetStatusPane(3, platform::Format("freq.=%4.2fHz", at.distance));
    else SetStatusPane(3, platform::Format(feet ? "dist.=%4.3fft" : "dist.=%4.2fm", at.distance));
    // Velocity-line mode writes its velocity into pane 4, and the amplitude would overwrite it.
    if (g_nMouseMode != kMouseVelocityLine) {
      float value = 0.0f;
      const int i = NearestTraceAtPoint(at, &value);
      if (i >= 0) SetStatusPane(4, platform::Format("%d:amp.=%4.5f", i + 1, value));
    }
    m_iReadOutRecord = parameter.i_record_serial;
  }
  if (g_nMouseMode == kMouseTwoLayerModel && (flags & platform::MK_LBUTTON) && m_pTheoreticalTraveltime->editItem >= 0) {
    DragTheoreticalCurve(at.distance, at.time);
  } else if (g_nMouseMode == kMouseFilterTest) {
    FilterTestDragMarker(p);
  } else if (g_nMouseMode == kMouseFirstArrivalPicking && m.dragging) {
    DrawRubberLine(m.dragPoint, p);
  } else if (g_nMouseMode == kMouseVelocityLine && m.velocityLineStarted && !m.velocityLineEnded) {
    const float dt = at.time - m.lineStartTime;
    // The factor 1000 turns m per ms into m/s: 20 m in 10 ms gives 2000. Equal times show 0 rather
    // than dividing by zero.
    const float v = dt != 0.0f ? std::fabs((at.distance - m.lineStartDistance) / dt) * 1000.0f : 0.0f;
    const std::string text = platform::Format(feet ? "velocity=%4.1fft/sec " : "velocity=%4.1fm/sec ", v);
    DrawMouseText(650, -68, text);
    SetStatusPane(4, text);
    DrawRubberLine(PlotPointOf(m.lineStartTime + (at.shiftedTime - at.time), m.lineStartDistance), p);
  }
}

// Commits the finished velocity line. One still being dragged is left alone, and in other modes
// the click just repaints.
void CMarlock95View::OnRButtonDown(unsigned flags, Point p) {
  (void)flags;
  (void)p;
  CPickMouseState& m = *m_PickMouse;
  if (g_nMouseMode == kMouseVelocityLine && m.velocityLineStarted && m.velocityLineEnded &&
      static_cast<int>(m.lineT1.size()) < kMaxVelocityLines) {
    m.lineT1.push_back(m.lineStartTime);
    m.lineX1.push_back(m.lineStartDistance);
    m.lineT2.push_back(m.lineEndTime);
    m.lineX2.push_back(m.lineEndDistance);
    m.velocityLineStarted = 0;
    m.velocityLineEnded = 0;
    // The repaint below replaces the picture, so the rubber line is just forgotten; XORing it
    // afterwards would draw it instead of erasing it.
    m.rubberShown = 0;
  }
  Invalidate();
}

// Resets the mouse state and lets the display code read it through hooks. The lambdas capture
// nothing and work on the view they are given.
void CMarlock95View::RegisterMouseHooks() {
  m_PickMouse->Reset();
  g_DisplayHooks.velocityLines = [](const CMarlock95View& view) {
    const CPickMouseState& m = *view.m_PickMouse;
    CVelocityLineSet set;
    set.count = static_cast<int>(m.lineT1.size());
    // The set borrows the vectors' memory without copying. Its pointers are good until a line is
    // added or the lines are cleared, so it should be fetched anew for each drawing.
    set.t1 = m.lineT1.data();
    set.x1 = m.lineX1.data();
    set.t2 = m.lineT2.data();
    set.x2 = m.lineX2.data();
    return set;
  };
  g_DisplayHooks.velocityLineStep = [](const CMarlock95View& view) {
    const CPickMouseState& m = *view.m_PickMouse;
    return !m.velocityLineStarted ? 0 : (m.velocityLineEnded ? 2 : 1);
  };
  g_DisplayHooks.manualMuteStep = [](const CMarlock95View& view) { return view.m_PickMouse->muteState < 2 ? 0 : 2; };
  g_DisplayHooks.muteClicks = [](const CMarlock95View& view) {
    const CPickMouseState& m = *view.m_PickMouse;
    CMuteClicks clicks;
    // Two clicks are reported per finished line. In state 3 the count stays 2, and the second
    // slope and intercept are not yet valid.
    clicks.count = m.muteState >= 4 ? 4 : (m.muteState >= 2 ? 2 : 0);
    clicks.velocity1 = m.muteC;
    clicks.intercept1 = m.muteA;
    clicks.velocity2 = m.muteD;
    clicks.intercept2 = m.muteB;
    return clicks;
  };
}
