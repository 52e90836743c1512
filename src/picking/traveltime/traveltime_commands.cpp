// Theoretical traveltime curves over the traces: the model dialogs, the
// least-squares fits of the picks, the model modes and the mouse-driven
// model of mouse mode 7.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/status_text.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "links/link_services.h"
#include "modelling/traveltime_model_services.h"
#include "picking/common/trace_set.h"
#include "picking/fitting/lsm.h"
#include "picking/mouse/plot_position.h"
#include "picking/picking_command_ids.h"
#include "picking/traveltime/theoretical_traveltime.h"
#include "platform/drawing/canvas.h"
#include "platform/command.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

namespace traveltime_commands_detail {

// The picked traces (pick above 0.01 ms), at most 256.
struct CPickedTraces {
  // Parallel arrays: entry i of each belongs to the same picked trace, with positions in metres
  // and times in ms.
  std::vector<double> offsets, receivers, times;
  float lastSource = 0.0f;
};

// Walks the traces in store order, so once 256 picks are gathered the later ones take no part in a
// fit. Without a pick the arrays stay empty and lastSource stays 0.
CPickedTraces CollectPickedTraces() {
  CPickedTraces picked;
  const int n = picking_traces::Count();
  for (int i = 0; i < n && picked.times.size() < 256; ++i) {
    // The negated comparison also skips a pick that is NaN, which a plain "<= 0.01" test would let
    // through.
    if (!(parameter.pf_pick[i] > 0.01f)) continue;
    const CHeader& h = g_TraceStore.pHeaders[i];
    picked.offsets.push_back(CmToMetres<double>(std::fabs(h.i_receiver - h.i_source)));
    picked.receivers.push_back(CmToMetres<double>(h.i_receiver));
    picked.times.push_back(parameter.pf_pick[i]);
    // Overwritten on each pass, so the last picked trace decides the one source position that the
    // VSP fits receive.
    picked.lastSource = CmToMetres(h.i_source);
  }
  return picked;
}

// Fills curves 0 and 1 only. Curve 2 keeps its earlier times, which is why nCurves must drop to 2
// here: otherwise a reflection left from the horizontal model would be drawn with the VSP curves.
void ComputeVspCurves(CTheoreticalTraveltime& m, float distance, float angle, float velocity) {
  const int n = std::min(picking_traces::Count(), m.nTraces);
  for (int i = 0; i < n; ++i) {
    const CHeader& h = g_TraceStore.pHeaders[i];
    float offset = 0.0f, path = 0.0f;
    ComputeVspTraveltimes(&m.times[0][i], &m.times[1][i], &offset, &path, CmToMetres(h.i_source),
                          CmToMetres(h.i_receiver), distance, angle, velocity);
  }
  m.nCurves = 2;
  m.computed = 1;
}

const platform::Pen kModelPen{platform::PS_SOLID, 1, platform::Rgb(255, 0, 255)};

using View = CMarlock95View;

void Shown(View&, CCmdUI& ui) { ui.Enable(picking_traces::Count() > 0); }

const platform::CommandRow<View> kCommands[] = {
    {ID_TWO_LAYER_MODEL_DIALOG, [](View& v) { v.OnTwoLayerModelDialog(); }},
    {ID_VSP_MODEL_DIALOG, [](View& v) { v.OnVspModelDialog(); }},
    {ID_TWO_LAYER_MODEL_MOUSE, [](View& v) { v.DrawTwoLayerTraveltime(); },
     [](View&, CCmdUI& ui) { ui.SetCheck(g_nMouseMode == kMouseTwoLayerModel); }},
    {ID_MODEL_TWO_LAYER, [](View& v) {
       CTheoreticalTraveltime& m = *v.m_pTheoreticalTraveltime;
       m.mode = 0;
       m.nCurves = 3;
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) {
       ui.Enable(v.m_pTheoreticalTraveltime->mode != 0);
       ui.SetCheck(v.m_pTheoreticalTraveltime->mode == 0);
     }},
    {ID_MODEL_GROUND_WATER, [](View& v) {
       CTheoreticalTraveltime& m = *v.m_pTheoreticalTraveltime;
       m.mode = 1;
       m.SetGroundWaterPreset();
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) {
       ui.Enable(v.m_pTheoreticalTraveltime->mode != 1);
       ui.SetCheck(v.m_pTheoreticalTraveltime->mode == 1);
     }},
    {ID_FIT_TWO_LAYER_REFLECTION, [](View& v) { v.OnFitTwoLayerReflection(); }, Shown},
    {ID_FIT_VSP_GIVEN_VELOCITY, [](View& v) { v.OnFitVspReflector(0); }, Shown},
    {ID_FIT_VSP_UNKNOWN_VELOCITY, [](View& v) { v.OnFitVspReflector(1); }, Shown},
    {ID_DELETE_THEORETICAL_TRAVELTIME, [](View& v) {
       // Only the flag is cleared. The model values and the times remain, but the curve-count hook
       // now reports 0 curves.
       v.m_pTheoreticalTraveltime->computed = 0;
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) { ui.Enable(v.m_pTheoreticalTraveltime->computed == 1); }},
};

}  // namespace traveltime_commands_detail

void CMarlock95View::RegisterTraveltimeCommands() {
  // Sized for the store's maximum trace count, not for the traces now loaded, so loading a longer
  // record needs no new object. It is created before the hooks below are set, since they
  // dereference it without a test.
  m_pTheoreticalTraveltime = std::make_unique<CTheoreticalTraveltime>(g_TraceStore.nMaxTraces);
  platform::AddCommands<CMarlock95View>(m_commands, *this, traveltime_commands_detail::kCommands);

  g_DisplayHooks.theoreticalCurveCount = [](const CMarlock95View& view) {
    const CTheoreticalTraveltime& model = *view.m_pTheoreticalTraveltime;
    return model.computed == 1 ? model.nCurves : 0;
  };
  g_DisplayHooks.theoreticalTime = [](const CMarlock95View& view, int curve, int trace) {
    const CTheoreticalTraveltime& model = *view.m_pTheoreticalTraveltime;
    // The display may ask for a curve or trace outside the arrays; it gets 0 ms instead of an
    // out-of-range read.
    if (curve < 0 || curve >= 3 || trace < 0 || trace >= model.nTraces) return 0.0f;
    return model.times[curve][static_cast<std::size_t>(trace)];
  };
  g_DisplayHooks.drawTwoLayerModel = [](CMarlock95View& view, platform::Canvas& dc, int, int) {
    // This hook draws as part of a whole repaint, where no earlier curves need to be removed,
    // hence no erase.
    view.DrawTheoreticalModelCurves(dc, false);
  };
}

void CMarlock95View::SetGroundWaterTableModel() {
  m_pTheoreticalTraveltime->mode = 1;
  m_pTheoreticalTraveltime->SetGroundWaterPreset();
}

// When the dialog returns false, nothing is recomputed or saved. Otherwise the times are computed
// before the computed flag is set, so the display does not take stale times for the new model.
void CMarlock95View::OnTwoLayerModelDialog() {
  CTheoreticalTraveltime& m = *m_pTheoreticalTraveltime;
  if (!AskHorizontalTwoLayerModel(m.V1, m.V2, m.D)) return;
  m.ComputeAll(picking_traces::Count());
  m.nCurves = 3;
  m.computed = 1;
  m.SaveSettings();
  Invalidate();
}

void CMarlock95View::OnVspModelDialog() {
  if (!AskVspReflector(m_fVspReflectorDistance, m_fVspReflectorAngle, MIGRATION_VELOCITY)) return;
  traveltime_commands_detail::ComputeVspCurves(*m_pTheoreticalTraveltime, m_fVspReflectorDistance, m_fVspReflectorAngle,
                                               MIGRATION_VELOCITY);
  Invalidate();
}

void CMarlock95View::OnFitTwoLayerReflection() {
  CTheoreticalTraveltime& m = *m_pTheoreticalTraveltime;
  const auto picked = traveltime_commands_detail::CollectPickedTraces();
  // The fit works on copies, so a failed one leaves the model and its curves as they were.
  float v = m.V2, d = m.D, rms = 0.0f;
  if (CLsm::FitHorizontalReflector(picked.offsets.data(), picked.times.data(), static_cast<int>(picked.times.size()),
                                   &v, &d, 10, &rms) != 1) {
    platform::AfxMessageBox("Error in Least Squear Method !");
    return;
  }
  m.V1 = v;
  m.D = d;
  m.ComputeAll(picking_traces::Count());
  m.nCurves = 3;
  m.computed = 1;
  m.SaveSettings();
  platform::AfxMessageBox(platform::Format(" V1=%fkm/s D1=%fm RMS=%fmsec", m.V1, m.D, rms));
  Invalidate();
}

// With fitVelocity 0 the user gives the velocity and the fit finds angle and distance; otherwise
// the velocity is fitted too, starting from MIGRATION_VELOCITY. The view's values are replaced
// only after the fit returns 1, so a failure keeps the previous reflector.
void CMarlock95View::OnFitVspReflector(int fitVelocity) {
  if (fitVelocity == 0) {
    if (!AskVelocity(MIGRATION_VELOCITY)) return;
  }
  const auto picked = traveltime_commands_detail::CollectPickedTraces();
  const int count = static_cast<int>(picked.times.size());
  float angle = m_fVspReflectorAngle, distance = m_fVspReflectorDistance, velocity = MIGRATION_VELOCITY, rms = 0.0f;
  const int ok = fitVelocity == 0
                     ? CLsm::FitVspReflector(picked.receivers.data(), picked.times.data(), count, &angle, &distance,
                                             20, &rms, velocity, picked.lastSource)
                     : CLsm::FitVspReflectorAndVelocity(picked.receivers.data(), picked.times.data(), count, &angle,
                                                        &distance, 50, &rms, &velocity, picked.lastSource, 0.2);
  if (ok != 1) {
    platform::AfxMessageBox("Error in Least Squear Method !");
    return;
  }
  m_fVspReflectorAngle = angle;
  m_fVspReflectorDistance = distance;
  MIGRATION_VELOCITY = velocity;
  traveltime_commands_detail::ComputeVspCurves(*m_pTheoreticalTraveltime, distance, angle, velocity);
  platform::AfxMessageBox(
      fitVelocity == 0
          ? platform::Format(" Distance=%fm Angle=%fdegree RMS=%fmsec", distance, angle, rms)
          : platform::Format(" Distance=%fm Angle=%fdegree Velocity=%fkm/s RMS=%fmsec", distance, angle, velocity, rms));
  Invalidate();
}

// Draws with an XOR pen, so drawing the same polyline a second time restores the image below it.
// With eraseFirst the points kept from the last call are drawn again first, then the new ones,
// which moves the curves without repainting the traces. This works only while drawnPoints match
// what is on the screen; bDrawn tells whether they do.
void CMarlock95View::DrawTheoreticalModelCurves(platform::Canvas& dc, bool eraseFirst) {
  CTheoreticalTraveltime& m = *m_pTheoreticalTraveltime;
  const int n = std::min(picking_traces::Count(), m.nTraces);
  const int oldRop = dc.SetROP2(platform::R2_XORPEN);
  const platform::Pen oldPen = dc.SelectPen(traveltime_commands_detail::kModelPen);
  // The 0.01 m margin keeps receivers lying exactly on the plot limits from being lost to
  // rounding.
  const float lo = parameter.f_first_receiver - 0.01f, hi = parameter.f_last_receiver + 0.01f;
  const bool transposed = parameter.i_plot_direction == kPlotDirectionVertical;
  for (int k = 0; k < m.nCurves; ++k) {
    if (eraseFirst && m.bDrawn && m.nDrawnPoints > 0) dc.Polyline(m.drawnPoints[k].data(), m.nDrawnPoints);
    int count = 0;
    for (int i = 0; i < n; ++i) {
      const float x = CmToMetres(g_TraceStore.pHeaders[i].i_receiver);
      if (x < lo || x > hi) continue;
      platform::Point p = PlotPointOf(m.times[k][i] + (parameter.i_data_domain == kDomainTime ? g_fTriggerOffset : 0.0f), x);
      // Before the critical distance the head wave has the reflection's times, and two identical
      // XOR lines would cancel each other out. Shifting curve 1 by two units, across the plot
      // direction in use, keeps both visible.
      if (k == 1) (transposed ? p.y : p.x) += transposed ? 2 : -2;
      m.points[k][count++] = p;
    }
    if (count > 0) dc.Polyline(m.points[k].data(), count);
    std::copy(m.points[k].begin(), m.points[k].begin() + count, m.drawnPoints[k].begin());
    // The receiver filter does not depend on the curve, so the count comes out the same for each k
    // and one number serves all the curves.
    m.nDrawnPoints = count;
  }
  m.bDrawn = 1;
  // A full repaint ends any edit in progress, while a redraw during a drag keeps the curve that
  // was pressed.
  m.editItem = eraseFirst ? m.editItem : -1;
  dc.SetROP2(oldRop);
  dc.SelectPen(oldPen);
  const platform::Font oldFont = dc.SelectFont(CreateTextFont());
  dc.TextOut(kStatusTextOrigin.x, kStatusTextOrigin.y, m.FormatStatusText(g_iLanguage == 1 ? 1 : 0) + (eraseFirst ? m.GetEditItemText(g_iLanguage) : ""));
  dc.TextOut(10, -70, Tr("Use a mouse to modify traveltime curve", "マウスで走時を合わせて下さい"));
  dc.SelectFont(oldFont);
}

void CMarlock95View::DrawTwoLayerTraveltime() {
  g_nMouseMode = kMouseTwoLayerModel;
  m_pTheoreticalTraveltime->ComputeAll(picking_traces::Count());
  // The coming repaint wipes the old curves, so they must not be erased by XOR afterwards, which
  // would draw them again.
  m_pTheoreticalTraveltime->bDrawn = 0;
  // The display is drawn anew with the model over it (what the mode before
  // left on the screen goes).
  Invalidate();
}

// Recomputes and redraws in place, without invalidating the view, so the curves follow the mouse.
// Without a host or a canvas the times are still brought up to date.
void CMarlock95View::RedrawTheoreticalTraveltime() {
  g_nMouseMode = kMouseTwoLayerModel;
  m_pTheoreticalTraveltime->ComputeAll(picking_traces::Count());
  if (m_pViewHost)
    if (auto dc = m_pViewHost->GetClientCanvas()) DrawTheoreticalModelCurves(*dc, true);
}

// Picks the curve whose last drawn points lie less than 30 units from the press in both x and y.
// For a point at (100, 200), a press at (125, 180) hits and one at (130, 200) misses. Curves are
// tried in index order, so the lowest one wins where they run close together; a miss leaves
// editItem at -1 and later drags do nothing.
void CMarlock95View::PressTheoreticalCurve(platform::Point p) {
  CTheoreticalTraveltime& m = *m_pTheoreticalTraveltime;
  const int curves = m.mode == 1 ? std::min(m.nCurves, 2) : m.nCurves;
  m.editItem = -1;
  for (int k = 0; k < curves && m.editItem < 0; ++k)
    for (int j = 0; j < m.nDrawnPoints; ++j) {
      const platform::Point q = m.drawnPoints[k][j];
      if (std::abs(q.x - p.x) < 30 && std::abs(q.y - p.y) < 30) {
        m.editItem = k;
        break;
      }
    }
  if (m.editItem >= 0) DrawMouseText(kStatusTextOrigin.x, kStatusTextOrigin.y, m.GetEditItemText(g_iLanguage == 1 ? 1 : 0));
}

// Solves the traveltime formula of the pressed curve for one model value, so that the curve passes
// through the mouse position, then redraws. The offset is measured from the source of the first
// trace. A position that gives no finite value leaves the model unchanged.
void CMarlock95View::DragTheoreticalCurve(float distance, float timeMs) {
  CTheoreticalTraveltime& m = *m_pTheoreticalTraveltime;
  if (m.editItem < 0 || picking_traces::Count() <= 0) return;
  const float source = CmToMetres(g_TraceStore.pHeaders[0].i_source);
  if (std::fabs(distance - source) < 0.01f && timeMs < 0.01f) return;
  const float X = std::fabs(distance - source), T = timeMs;
  if (!(T > 0.0f)) return;
  float value = 0.0f;
  const float h = m.V1 / m.V2;
  // NaN when V1 is above V2. The isfinite tests below then reject the result, so a head wave that
  // does not exist cannot be dragged.
  const float cosine = std::sqrt(1.0f - h * h);
  if (m.editItem == 0) {
    value = X / T;
    if (value > 0.0f && std::isfinite(value)) m.V1 = value;
  } else if (m.editItem == 1 && m.mode == 0) {
    // Head wave solved for V2. With V1 0.3, V2 1.5 and D 5 the intercept is 32.7 ms, so a drag to
    // 30 m and 52.7 ms gives 30 / 20 = 1.5 km/s. A time before the intercept gives a negative
    // value, which the lower limit of V1 + 0.05 replaces.
    value = X / (T - 2.0f * m.D * cosine / m.V1);
    if (std::isfinite(value)) m.V2 = std::max(value, m.V1 + 0.05f);
  } else if (m.editItem == 1) {
    // The same formula solved for the depth: with V1 0.3 and V2 1.5, a drag to 30 m and 60 ms
    // gives 0.153 * (60 - 20) = 6.1 m.
    value = (m.V1 / 2.0f / cosine) * (T - X / m.V2);
    if (value > 0.0f && std::isfinite(value)) m.D = value;
  } else if (m.editItem == 2) {
    // Reflection solved for the depth: with V1 0.3, 30 m and 120 ms give 0.5 * sqrt(36 * 36 - 30 *
    // 30) = 9.9 m. A time earlier than the direct wave's makes the root NaN, and D stays.
    value = 0.5f * std::sqrt(m.V1 * m.V1 * T * T - X * X);
    if (value > 0.0f && std::isfinite(value)) m.D = value;
  }
  RedrawTheoreticalTraveltime();
}
