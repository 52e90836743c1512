/*
 * A dialog that shows the traces of one depth, their particle motion and the traces rotated to the
 * polarization direction. LoadDepth copies the traces of the current depth into the dialog's rows;
 * Update then derives the angle, rotates the rows and refreshes the texts, and the drawing methods
 * work from these results. Window limits, manual angles and their flags live in the downhole
 * table, so they outlast a change of depth. SetUp has to run first, since it sizes the rows and
 * loads the first depth. Angles are degrees in the table and radians in the dialog's own members.
 */
#include "downhole/dlg_particle_motion_view.h"

#include <algorithm>
#include <cmath>

#include "core/arrays.h"
#include "core/store/trace_store.h"
#include "display/plots/trace_drawing.h"
#include "downhole/downhole_table.h"
#include "downhole/particle_motion.h"
#include "downhole/rotation.h"
#include "platform/drawing/canvas.h"
#include "platform/text.h"

using namespace platform;

namespace dlg_particle_motion_view_detail {

constexpr int kPaneWidth = 360;
constexpr int kPaneHeight = 160;
constexpr int kBoxSize = 200;

// A pane's drawing rectangle in logical units (y grows upwards).
Rect PaneRect(const CDialog& dlg, int id, const Canvas& canvas) {
  // A control that is not found falls back to the default pane size.
  const Control* c = dlg.FindControl(id);
  // Pixels become logical units by way of inches: at 96 pixels per inch, 360 pixels are 3.75
  // inches. The max keeps a canvas that reports no resolution from dividing by zero.
  const int w = (c ? c->width : kPaneWidth) * kLogicalUnitsPerInch / std::max(canvas.LogPixelsX(), 1);
  const int h = (c ? c->height : kPaneHeight) * kLogicalUnitsPerInch / std::max(canvas.LogPixelsY(), 1);
  return Rect{0, 0, w, -h};
}

// Takes off or adds a single turn, which is enough for the small steps of StepAngle: 183 becomes
// -177. The limits themselves change sign, 180 to -180 and back.
float Wrapped(float degrees) {
  if (degrees >= 180.0f) degrees -= 360.0f;
  else if (degrees <= -180.0f) degrees += 360.0f;
  return degrees;
}

}  // namespace dlg_particle_motion_view_detail

CDlgParticleMotionView::CDlgParticleMotionView() : CDialog(IDD, "Waveform and particle motion") {
  namespace d = dlg_particle_motion_view_detail;
  // Adds a caption followed by a custom control of fixed size, which OnDrawControl paints.
  auto pane = [this](int id, const char* label, int w, int h) {
    AddControl(IDC_STATIC, ControlKind::Static, label);
    Control& c = AddControl(id, ControlKind::Custom);
    c.width = w;
    c.height = h;
  };
  pane(IDC_ORIGINAL, "Original data", d::kPaneWidth, d::kPaneHeight);
  AddControl(IDC_STATIC, ControlKind::Group, "Particle motion");
  pane(IDC_PARTICLE, "", d::kBoxSize, d::kBoxSize);
  pane(IDC_POLARIZED, "Polarized data", d::kPaneWidth, d::kPaneHeight);
  // The edit fields are read-only: their values change through the buttons, and Update writes them
  // back as text.
  AddControl(IDC_DEPTH, ControlKind::Edit, "Depth").readOnly = true;
  AddControl(IDC_FIRST_ARRIVAL, ControlKind::Edit, "First arrival (msec)").readOnly = true;
  AddControl(IDC_TEXT, ControlKind::Edit, "").readOnly = true;
  AddControl(IDC_DEEPER, ControlKind::Button, "Deeper");
  AddControl(IDC_DEEPER5, ControlKind::Button, "*5");
  AddControl(IDC_SHALLOWER, ControlKind::Button, "Shallower");
  AddControl(IDC_SHALLOWER5, ControlKind::Button, "*5");
  AddControl(IDC_STATIC, ControlKind::Group, "Time window (for all depths)");
  AddControl(IDC_USE_WINDOW, ControlKind::Check, "Use time window based on first arrival");
  AddControl(IDC_WINDOW_START, ControlKind::Edit, "Window start (before first arrival) (msec)").readOnly = true;
  AddControl(IDC_START_UP, ControlKind::Button, "Up");
  AddControl(IDC_START_DOWN, ControlKind::Button, "Down");
  AddControl(IDC_WINDOW_END, ControlKind::Edit, "Window end (after first arrival) (msec)").readOnly = true;
  AddControl(IDC_END_UP, ControlKind::Button, "Up");
  AddControl(IDC_END_DOWN, ControlKind::Button, "Down");
  AddControl(IDC_END_UP10, ControlKind::Button, "*10");
  AddControl(IDC_END_DOWN10, ControlKind::Button, "*10");
  AddControl(IDC_ROTATE_MANUALLY, ControlKind::Check, "Rotate manually");
  AddControl(IDC_AUTO_ANGLE, ControlKind::Edit, "Automatic angle").readOnly = true;
  AddControl(IDC_MANUAL_ANGLE, ControlKind::Edit, "Manual angle").readOnly = true;
  AddControl(IDC_ANGLE_UP, ControlKind::Button, "Up");
  AddControl(IDC_ANGLE_DOWN, ControlKind::Button, "Down");
  AddControl(IDC_ANGLE_UP5, ControlKind::Button, "*5");
  AddControl(IDC_ANGLE_DOWN5, ControlKind::Button, "*5");
  AddControl(IDC_ANGLE_0, ControlKind::Button, "0 degrees (X only)");
  AddControl(IDC_ANGLE_90, ControlKind::Button, "90 degrees (Y only)");
  AddControl(IDC_ANGLE_180, ControlKind::Button, "180 degrees (X only)");
  AddControl(IDC_ANGLE_MINUS_90, ControlKind::Button, "-90 degrees (Y only)");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

// The order matters: the table's depths are counted before DepthRow searches them, and the rows
// get their size before LoadDepth copies into them. The dialog is not shown yet, so the final
// Update calculates without touching controls.
void CDlgParticleMotionView::SetUp(int traceCount, CDownholeTable* table, int groupDownholeMode,
                                   const std::string& unit) {
  CTraceStore& s = g_TraceStore;
  m_pTable = table;
  m_nTraces = std::clamp(traceCount, 0, std::max(s.nMaxTraces, 0));
  m_csUnit = unit;
  if (m_pTable) m_pTable->CountDistinctDepths(m_nTraces, s.pHeaders, groupDownholeMode);
  m_nMaxSamples = 0;
  for (int i = 0; i < m_nTraces; ++i) m_nMaxSamples = std::max(m_nMaxSamples, s.pHeaders[i].i_samples);
  // All rows get the length of the longest trace, limited to what the store holds.
  m_nMaxSamples = std::clamp(m_nMaxSamples, 0, s.nMaxSamples + 1);
  // At least one element, so the rows are never empty even when there are no samples.
  const auto n = static_cast<std::size_t>(std::max(m_nMaxSamples, 1));
  for (auto& r : m_DepthRows) r.assign(n, 0.0f);
  for (auto& pair : m_RotatedRows)
    for (auto& r : pair) r.assign(n, 0.0f);
  m_iDepth = 0;
  LoadDepth();
  Update();
}

// Finds the table row whose depth matches the current one within kDepthTolerance, or -1. A result
// of 0 or more also proves that m_pTable is not null, and callers rely on that.
int CDlgParticleMotionView::DepthRow() const {
  if (!m_pTable) return -1;
  for (int j = 0; j < std::min(m_pTable->m_nDepth, m_pTable->Capacity()); ++j)
    if (std::fabs(m_pTable->m_D[static_cast<std::size_t>(j)][0] - m_fDepth) < CDownholeTable::kDepthTolerance)
      return j;
  return -1;
}

// Walks through the traces and starts a new group whenever the depth differs from that of the
// trace before. With depths 1, 1, 2, 2 and m_iDepth 1, traces 2 and 3 are loaded. The traces of
// one depth must therefore stand next to each other.
void CDlgParticleMotionView::LoadDepth() {
  CTraceStore& s = g_TraceStore;
  m_nDepthTraces = 0;
  int group = -1;
  float last = 0.0f;
  for (int i = 0; i < m_nTraces; ++i) {
    const float z = CmToMetres(s.pHeaders[i].i_receiver);
    // The comparison is with the previous trace, not with the first of the group.
    if (i == 0 || std::fabs(z - last) >= CDownholeTable::kDepthTolerance) ++group;
    last = z;
    if (group != m_iDepth) continue;
    m_fDepth = z;
    if (m_nDepthTraces >= 4) continue;  // a fifth trace of a depth is not shown
    const int k = m_nDepthTraces++;
    m_DepthHeaders[k] = s.pHeaders[i];
    const int n = std::clamp(s.pHeaders[i].i_samples, 0, m_nMaxSamples);
    // Cleared first, so a trace shorter than the row does not keep the tail of the depth shown
    // before.
    std::fill(m_DepthRows[k].begin(), m_DepthRows[k].end(), 0.0f);
    std::copy_n(s.ppData[i], n, m_DepthRows[k].begin());
  }
  const int j = DepthRow();
  // Without a matching table row the first arrival is taken as 0 ms.
  m_fFirstArrival = j >= 0 ? m_pTable->m_T[static_cast<std::size_t>(j)][0] : 0.0f;
  // The manual flag belongs to the depth, so the angle controls may have to appear or vanish after
  // a move.
  if (m_bShown) ShowManualControls();
}

// True only with a table, so callers may read the window limits from it after this test.
bool CDlgParticleMotionView::WindowOn() const { return m_pTable && m_pTable->m_bUseTimeWindow == 1; }

// Brings everything derived up to date after a change of depth, window or angle: the automatic
// angle, the rotated rows and, once the dialog is shown, the texts and check boxes.
void CDlgParticleMotionView::Update() {
  const int j = DepthRow();
  const bool manual = j >= 0 && m_pTable->m_bManualRotation[static_cast<std::size_t>(j)] == 1;
  if (m_nDepthTraces >= 2) {
    // Without a time window the angle is taken from all samples that the first two traces share.
    int first = 0, end = std::min(m_DepthHeaders[0].i_samples, m_DepthHeaders[1].i_samples);
    const double dt = m_DepthHeaders[0].f_sampling / 1000.0;
    if (WindowOn() && dt > 0.0) {
      // Both limits are relative to the first arrival. An arrival at 20 ms with limits of -5 and
      // 10 ms at 0.5 ms per sample gives samples 30 up to, but not including, 60.
      first = static_cast<int>(std::max(0.0, std::trunc((m_fFirstArrival + m_pTable->m_fWindowStart) / dt)));
      // Clamped as a double before the conversion. A window that ends before the trace starts
      // becomes -1, which leaves the loop below empty.
      end = static_cast<int>(
          std::clamp(std::trunc((m_fFirstArrival + m_pTable->m_fWindowEnd) / dt), -1.0, static_cast<double>(end)));
    }
    end = std::min(end, m_nMaxSamples);
    double sxy = 0.0, sxx = 0.0;
    // The pairs 0 and 1, and 2 and 3, add to the same sums, so four traces give one common angle.
    // A third trace without its partner is left out.
    for (int p = 0; p + 1 < std::min(m_nDepthTraces, 4); p += 2)
      for (int k = std::max(first, 0); k < end; ++k) {
        sxy += static_cast<double>(m_DepthRows[p][k]) * m_DepthRows[p + 1][k];
        sxx += static_cast<double>(m_DepthRows[p][k]) * m_DepthRows[p][k];
      }
    // The direction of the least-squares line through the motion, y against x. Equal traces give
    // sxy = sxx and so 45 degrees. As sxx is never negative, the result stays within -90 to 90
    // degrees; with no samples it is 0.
    m_fAutoAngle = static_cast<float>(std::atan2(sxy, sxx));
  }
  // The table keeps degrees, while RotateByAngle and the member take radians.
  if (manual) m_fManualAngle = m_pTable->m_fManualRotation[static_cast<std::size_t>(j)] * downhole_rotation::kPi / 180.0f;
  const float angle = manual ? m_fManualAngle : m_fAutoAngle;
  for (int p = 0; p < 2 && 2 * p + 1 < m_nDepthTraces; ++p) {
    // Working copies of the headers, shortened to the row length so that their sample counts fit
    // the rows passed along with them.
    CHeader hx = m_DepthHeaders[2 * p], hy = m_DepthHeaders[2 * p + 1];
    hx.i_samples = std::min(hx.i_samples, m_nMaxSamples);
    hy.i_samples = std::min(hy.i_samples, m_nMaxSamples);
    RotateByAngle(hx, hy, m_DepthRows[2 * p].data(), m_DepthRows[2 * p + 1].data(), m_RotatedRows[p][0].data(),
                  m_RotatedRows[p][1].data(), angle);
    m_RotatedHeaders[p] = m_DepthHeaders[2 * p];
  }
  // Without a manual angle the depth's manual angle follows the automatic
  // one, so that switching to manual starts from it.
  if (j >= 0 && !manual)
    m_pTable->m_fManualRotation[static_cast<std::size_t>(j)] = m_fAutoAngle * 180.0f / downhole_rotation::kPi;
  // Before OnInitDialog only the calculation above is wanted, as the controls are not in use yet.
  if (!m_bShown) return;
  SetDlgItemText(IDC_DEPTH, Format("%.2f %s", static_cast<double>(m_fDepth), m_csUnit.c_str()));
  SetDlgItemText(IDC_FIRST_ARRIVAL, Format("%.2f", static_cast<double>(m_fFirstArrival)));
  if (m_pTable) {
    CheckDlgButton(IDC_USE_WINDOW, m_pTable->m_bUseTimeWindow);
    SetDlgItemText(IDC_WINDOW_START, Format("%.1f", static_cast<double>(m_pTable->m_fWindowStart)));
    SetDlgItemText(IDC_WINDOW_END, Format("%.1f", static_cast<double>(m_pTable->m_fWindowEnd)));
  }
  SetDlgItemText(IDC_AUTO_ANGLE, Format("%.1f", static_cast<double>(m_fAutoAngle * 180.0f / downhole_rotation::kPi)));
  CheckDlgButton(IDC_ROTATE_MANUALLY, manual ? 1 : 0);
  if (j >= 0)
    SetDlgItemText(IDC_MANUAL_ANGLE, Format("%.1f", static_cast<double>(m_pTable->m_fManualRotation[static_cast<std::size_t>(j)])));
  m_bDirty = true;
}

// Shows the manual angle controls only while the current depth is set to manual rotation.
void CDlgParticleMotionView::ShowManualControls() {
  const int j = DepthRow();
  const bool manual = j >= 0 && m_pTable->m_bManualRotation[static_cast<std::size_t>(j)] == 1;
  // The casts turn the control identifiers into plain ints, so the braced list has one element
  // type.
  for (int id : {int(IDC_MANUAL_ANGLE), int(IDC_ANGLE_UP), int(IDC_ANGLE_DOWN), int(IDC_ANGLE_UP5),
                 int(IDC_ANGLE_DOWN5), int(IDC_ANGLE_0), int(IDC_ANGLE_90), int(IDC_ANGLE_180),
                 int(IDC_ANGLE_MINUS_90)})
    ShowItem(id, manual);
}

bool CDlgParticleMotionView::OnInitDialog() {
  // Set before the two calls below: Update would otherwise return before filling in the texts.
  m_bShown = 1;
  ShowManualControls();
  Update();
  return true;
}

// Changes the table entry only. The Update that follows in OnCommand turns it into the angle for
// the rotation, or replaces it with the automatic angle if the depth is not set to manual.
void CDlgParticleMotionView::StepAngle(float degrees) {
  const int j = DepthRow();
  if (j < 0) return;
  float& a = m_pTable->m_fManualRotation[static_cast<std::size_t>(j)];
  a = dlg_particle_motion_view_detail::Wrapped(a + degrees);
}

void CDlgParticleMotionView::SetAngle(float degrees) {
  const int j = DepthRow();
  if (j >= 0) m_pTable->m_fManualRotation[static_cast<std::size_t>(j)] = degrees;
}

// Returns true only for the buttons handled here. Other identifiers, OK and Cancel among them,
// give false, as does a dialog without a table.
bool CDlgParticleMotionView::OnCommand(int id) {
  if (!m_pTable) return false;
  CDownholeTable& t = *m_pTable;
  // At least 1, so that the clamp in move gets a valid range from 0 even when the table has no
  // depths.
  const int depths = std::max(t.m_nDepth, 1);
  auto move = [&](int step) {
    // Steps past either end stop there: five deeper from index 7 of 10 depths gives 9.
    m_iDepth = std::clamp(m_iDepth + step, 0, depths - 1);
    LoadDepth();
  };
  switch (id) {
    case IDC_DEEPER: move(1); break;
    case IDC_SHALLOWER: move(-1); break;
    case IDC_DEEPER5: move(5); break;
    case IDC_SHALLOWER5: move(-5); break;
    // Up moves the start further ahead of the first arrival and so widens the window.
    case IDC_START_UP: t.m_fWindowStart -= 5.0f; break;
    // The start never passes 0, the first arrival itself; the end is held at 0 or above in the
    // same way, so these buttons cannot make the two limits cross.
    case IDC_START_DOWN: t.m_fWindowStart = std::min(t.m_fWindowStart + 5.0f, 0.0f); break;
    case IDC_END_UP: t.m_fWindowEnd += 5.0f; break;
    case IDC_END_DOWN: t.m_fWindowEnd = std::max(t.m_fWindowEnd - 5.0f, 0.0f); break;
    case IDC_END_UP10: t.m_fWindowEnd += 50.0f; break;
    case IDC_END_DOWN10: t.m_fWindowEnd = std::max(t.m_fWindowEnd - 50.0f, 0.0f); break;
    case IDC_ANGLE_UP: StepAngle(1.0f); break;
    case IDC_ANGLE_DOWN: StepAngle(-1.0f); break;
    case IDC_ANGLE_UP5: StepAngle(5.0f); break;
    case IDC_ANGLE_DOWN5: StepAngle(-5.0f); break;
    case IDC_ANGLE_0: SetAngle(0.0f); break;
    case IDC_ANGLE_90: SetAngle(90.0f); break;
    case IDC_ANGLE_180: SetAngle(180.0f); break;
    case IDC_ANGLE_MINUS_90: SetAngle(-90.0f); break;
    default: return false;
  }
  Update();
  RefreshWindow();
  return true;
}

// Handles the two check boxes. The time window setting applies to all depths, the manual setting
// to the current one.
void CDlgParticleMotionView::OnControlChanged(int id) {
  if (!m_pTable) return;
  if (id == IDC_USE_WINDOW) {
    m_pTable->m_bUseTimeWindow = IsDlgButtonChecked(IDC_USE_WINDOW) ? 1 : 0;
  } else if (id == IDC_ROTATE_MANUALLY) {
    const int j = DepthRow();
    if (j >= 0) m_pTable->m_bManualRotation[static_cast<std::size_t>(j)] = IsDlgButtonChecked(IDC_ROTATE_MANUALLY) ? 1 : 0;
    // Follows the new flag at once. When manual rotation is switched off, the Update below also
    // sets the stored angle back to the automatic one.
    ShowManualControls();
  } else {
    return;
  }
  Update();
  RefreshWindow();
}

// Draws the traces over each other in one frame, with the first arrival in red and the window
// limits in black. If components is given, it replaces the header codes when the pens are chosen.
void CDlgParticleMotionView::DrawTraces(Canvas& dc, const Rect& r, const CHeader* headers,
                                        const std::vector<float>* rows, int count, const int* components) {
  const Pen oldPen = dc.SelectPen(Pen{PS_SOLID, 0, Rgb(0, 0, 0)});
  // The null brush leaves the inside of the frame unpainted.
  const Brush oldBrush = dc.SelectBrush(Brush{BS_NULL});
  dc.Rectangle(r.left, r.top, r.right, r.bottom);
  const int width = r.Width(), top = std::max(r.top, r.bottom), bottom = std::min(r.top, r.bottom);
  const int middle = (top + bottom) / 2, half = (top - bottom) / 2;
  float a = 0.0f;
  // One peak for all traces, so their relative sizes stay visible.
  for (int t = 0; t < count; ++t) a = std::max(a, PeakAbsolute(rows[t].data(), std::min(headers[t].i_samples, m_nMaxSamples)));
  // With a peak of 0 the curves are left out, which also avoids the division by a; the frame and
  // the time marks are still drawn.
  for (int t = 0; t < count && a > 0.0f && m_nMaxSamples > 0; ++t) {
    int style = PS_SOLID;
    Color color = Rgb(0, 0, 0);
    GetComponentPen(style, color, components ? components[t] : headers[t].i_component, 0, 1);
    dc.SelectPen(Pen{style, 0, color});
    std::vector<Point> points;
    for (int k = 0; k < std::min(headers[t].i_samples, m_nMaxSamples); ++k) {
      // The peak reaches the frame and the clamp keeps it one unit inside. In a pane from 0 to
      // -200 the middle is -100, and a sample of half the peak lies at -100 + 50 = -50.
      const int y = std::clamp(middle + static_cast<int>(rows[t][k] * half / a), bottom + 1, top - 1);
      // Divided by the common row length, not by the trace's own, so shorter traces keep the same
      // time scale and end early.
      points.push_back(Point{r.left + k * width / m_nMaxSamples, y});
    }
    if (points.size() >= 2) dc.Polyline(points.data(), static_cast<int>(points.size()));
  }
  const double dt = count > 0 ? headers[0].f_sampling / 1000.0 : 0.0;
  auto mark = [&](float ms, Color c) {
    // Also covers a call without traces, where dt was set to 0.
    if (!(dt > 0.0) || m_nMaxSamples <= 0) return;
    // The width stands for dt * m_nMaxSamples milliseconds. With 1000 samples of 0.5 ms and a
    // width of 600, a mark at 20 ms is at 20 * 600 / 500 = 24.
    const int x = r.left + static_cast<int>(ms * width / (dt * m_nMaxSamples));
    dc.SelectPen(Pen{PS_SOLID, 0, c});
    dc.MoveTo(x, top);
    dc.LineTo(x, bottom);
  };
  mark(m_fFirstArrival, Rgb(255, 0, 0));
  if (WindowOn()) {
    mark(m_fFirstArrival + m_pTable->m_fWindowStart, Rgb(0, 0, 0));
    mark(m_fFirstArrival + m_pTable->m_fWindowEnd, Rgb(0, 0, 0));
  }
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
}

// Passes the unrotated rows to DrawParticleMotion, with the direction line in magenta for a manual
// angle and red for an automatic one.
void CDlgParticleMotionView::DrawMotion(Canvas& dc, const Rect& r) {
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const int hw = std::abs(r.Width()) / 2, hh = std::abs(r.Height()) / 2;
  const int j = DepthRow();
  const bool manual = j >= 0 && m_pTable->m_bManualRotation[static_cast<std::size_t>(j)] == 1;
  float* rows[4] = {};
  for (int k = 0; k < 4; ++k) rows[k] = m_DepthRows[k].data();
  // The second pair is used only when it is complete; otherwise -1 stands in for its row numbers.
  const bool four = m_nDepthTraces >= 4;
  const int use = WindowOn() ? 1 : 0;
  const Pen direction{PS_SOLID, 2, manual ? Rgb(255, 0, 255) : Rgb(255, 0, 0)};
  // With fewer than two traces the call is skipped. In that case, or when it returns 0, an empty
  // box takes the place of the motion.
  if (m_nDepthTraces < 2 ||
      DrawParticleMotion(dc, cx, cy, hw, hh, rows, m_DepthHeaders, use, m_fFirstArrival + m_pTable->m_fWindowStart,
                         m_fFirstArrival + m_pTable->m_fWindowEnd,
                         std::min({m_DepthHeaders[0].i_samples, m_DepthHeaders[1].i_samples, m_nMaxSamples}),
                         four ? 2 : 1, manual ? 1 : 0, m_fManualAngle * 180.0f / downhole_rotation::kPi, 0, 1,
                         four ? 2 : -1, four ? 3 : -1, &direction) == 0) {
    const Pen oldPen = dc.SelectPen(Pen{PS_SOLID, 2, Rgb(0, 0, 0)});
    dc.Rectangle(cx - hw, cy - hh, cx + hw, cy + hh);
    dc.SelectPen(oldPen);
  }
}

// Paints one custom control per call, always from the rows prepared by LoadDepth and Update.
void CDlgParticleMotionView::OnDrawControl(int id, Canvas& canvas) {
  const Rect r = dlg_particle_motion_view_detail::PaneRect(*this, id, canvas);
  if (id == IDC_ORIGINAL) {
    DrawTraces(canvas, r, m_DepthHeaders, m_DepthRows, m_nDepthTraces, nullptr);
  } else if (id == IDC_PARTICLE) {
    DrawMotion(canvas, r);
  } else if (id == IDC_POLARIZED) {
    const int pairs = m_nDepthTraces / 2;
    // Only the first of the two rotated traces of each pair is shown.
    const std::vector<float> rows[2] = {m_RotatedRows[0][0], m_RotatedRows[1][0]};
    // The rotated headers are copies of the pairs' first headers, so they cannot be relied on to
    // tell the curves apart. These codes give the first pair a black pen and the second a blue
    // one.
    const int components[2] = {1, 2};
    DrawTraces(canvas, r, m_RotatedHeaders, rows, std::min(pairs, 2), components);
  }
}
