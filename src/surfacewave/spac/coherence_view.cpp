/*
 * Plots the coherences of one frequency against distance, together with the J0 curves of the
 * best-fitting and of a hand-tuned phase velocity. OnShowSpacFunction lends the dialog the traces
 * in memory and the view's velocity array, which has one entry per frequency sample; an entry of 0
 * or less is not set yet. The buttons change the frequency index or the current entry and ask for
 * a redraw, which runs through OnDrawControl and DrawGraph to CCoherenceGraph::Draw. On OK the
 * view writes the pick list and prepares its curve.
 */
#include "surfacewave/spac/coherence_view.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/axes/plot_kit.h"
#include "platform/drawing/canvas.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/spac/spac_kernels.h"
#include "core/result_file.h"

using platform::ControlKind;

namespace coherence_view_detail {

constexpr float kPi = 3.1415927f;
constexpr int kCurvePoints = 100;
// Size of the picture (pixels).
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 420;

// The standard function needs an argument of at least 0; the distance axis starts at 0, so the
// curves keep to that.
float J0Of(float x) { return static_cast<float>(std::cyl_bessel_j(0.0, static_cast<double>(x))); }

// The points of the J0 curve of the velocity over the distance axis.
std::vector<platform::Point> BesselCurve(float xMin, float xMax, float frequency, float velocity, float xScale,
                                         float yScale, int marginX, int marginY) {
  std::vector<platform::Point> points;
  for (int k = 0; k < kCurvePoints; ++k) {
    // The interval is divided by the number of points, so the last point lies one step before
    // xMax: at 99 m on an axis of 100 m.
    const float x = xMin + static_cast<float>(k) * (xMax - xMin) / kCurvePoints;
    // At 5 Hz and 200 m/s a distance of 10 m gives 2 * pi * 10 * 5 / 200 = 1.571 and a J0 of about
    // 0.47. A velocity that is not set gives a flat line at 0.
    const float y = velocity > 0.0f ? J0Of(2.0f * kPi * x * frequency / velocity) : 0.0f;
    // Logical y is negative downwards: coherence 1 lies at -marginY, the top of the plot, and -1
    // lies two yScale below it. Draw places its circles by the same formula, so both must change
    // together.
    points.push_back({static_cast<int>((x - xMin) * xScale) + marginX,
                      -static_cast<int>((1.0f - y) * yScale + static_cast<float>(marginY))});
  }
  return points;
}

}  // namespace coherence_view_detail

void CCoherenceGraph::Draw(platform::Canvas& dc, const CPlotFrame& frame, const platform::Rect& rect, int count,
                           float** rows, const CHeader* headers, float vMin, float vMax, float* velocities) {
  using namespace coherence_view_detail;
  // The rectangle reaches down to a negative bottom, so its height has to be taken as a magnitude.
  const int width = std::abs(rect.right - rect.left), height = std::abs(rect.bottom - rect.top);
  const int hm = frame.i_margin[0], vm = frame.i_margin[1];
  CPlotAxes axes;
  axes.xmin = 0.0f;
  axes.xmax = 0.0f;
  for (int i = 0; i < count; ++i) axes.xmax = std::max(axes.xmax, CmToMetres(headers[i].i_receiver));
  // Tick distance grows with the spread: 60 m is marked every 10 m, 150 m every 20 m and 1500 m
  // every 200 m.
  axes.xstep = axes.xmax > 1000.0f ? 200.0f : axes.xmax > 100.0f ? 20.0f : 10.0f;
  axes.xtitle = "Distance(m)";
  axes.xtitle_shown = 1;
  axes.ymin = -1.0f;
  axes.ymax = 1.0f;
  axes.ystep = 0.2f;
  axes.ydecimals = 1;
  axes.ytitle = "Coherence";
  axes.ytitle_shown = 1;
  // A set of one distance 0 still gets an axis.
  const float span = axes.xmax > axes.xmin ? axes.xmax - axes.xmin : 1.0f;
  axes.xscale = static_cast<float>(width - 2 * hm) / span;
  // Divided by 2 because the axis runs from -1 to 1.
  axes.yscale = static_cast<float>(height - 2 * vm) / 2.0f;
  axes.ComputeTickCounts(0);
  CPlotFrame plot = frame;
  plot.i_xorg = hm;
  plot.i_yorg = vm;
  DrawFrameAxesSimple(dc, plot, axes);

  std::vector<float> distances(static_cast<std::size_t>(count)), values(static_cast<std::size_t>(count));
  const platform::Pen oldPen = dc.SelectPen(platform::Pen{platform::PS_SOLID, 1, platform::Rgb(0, 0, 0)});
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush{platform::BS_SOLID, platform::Rgb(255, 0, 0)});
  for (int i = 0; i < count; ++i) {
    distances[static_cast<std::size_t>(i)] = CmToMetres(headers[i].i_receiver);
    // m_iFrequency must be a valid index into every row and into velocities; the dialog keeps it
    // between 0 and its limit.
    values[static_cast<std::size_t>(i)] = rows[i][m_iFrequency];
    const int x = static_cast<int>((distances[static_cast<std::size_t>(i)] - axes.xmin) * axes.xscale) + hm;
    const int y = -static_cast<int>((1.0f - values[static_cast<std::size_t>(i)]) * axes.yscale + static_cast<float>(vm));
    dc.Ellipse(x - 10, y + 10, x + 10, y - 10);
  }
  dc.SelectBrush(oldBrush);
  // f_sampling holds the frequency step times 1000, so a value of 500 at index 20 means 10 Hz.
  m_fFrequency = count > 0 ? headers[0].f_sampling * static_cast<float>(m_iFrequency) / 1000.0f : 0.0f;
  m_fBest = BestFitPhaseVelocity(count, values.data(), distances.data(), vMin, vMax, m_fFrequency);
  // Drawing also fills the array: the first time a frequency is shown, its entry takes the best
  // fit. Later redraws leave a positive entry alone, which keeps the user's tuning.
  if (velocities[m_iFrequency] <= 0.0f) velocities[m_iFrequency] = m_fBest;
  m_fTuned = velocities[m_iFrequency];
  // The best fit is drawn in black and the tuned curve in red over it, so only red shows while the
  // two are equal.
  const auto best = BesselCurve(axes.xmin, axes.xmax, m_fFrequency, m_fBest, axes.xscale, axes.yscale, hm, vm);
  const auto tuned = BesselCurve(axes.xmin, axes.xmax, m_fFrequency, m_fTuned, axes.xscale, axes.yscale, hm, vm);
  dc.SelectPen(platform::Pen{platform::PS_SOLID, 5, platform::Rgb(0, 0, 0)});
  dc.Polyline(best.data(), static_cast<int>(best.size()));
  dc.SelectPen(platform::Pen{platform::PS_SOLID, 5, platform::Rgb(255, 0, 0)});
  dc.Polyline(tuned.data(), static_cast<int>(tuned.size()));
  dc.SelectPen(oldPen);
  dc.TextOut(hm + 10, -(vm + 20),
             platform::Format("%.2fHz %.0fm/s %.0fm/s", static_cast<double>(m_fFrequency), static_cast<double>(m_fBest),
                              static_cast<double>(m_fTuned)));
}

// Keeps the pointers and copies nothing, so the rows, headers and velocities must outlive the
// dialog, and tuning changes the caller's array directly.
CDlgCoherenceView::CDlgCoherenceView(int count, float** rows, const CHeader* headers, float* velocities)
    : CDialog(IDD, "Coherence"), m_nTraces(count), m_pHeaders(headers), m_ppRows(rows), m_pfVelocities(velocities) {
  using namespace coherence_view_detail;
  platform::Control& picture = AddControl(IDC_PICTURE, ControlKind::Custom);
  picture.width = kPictureWidth;
  picture.height = kPictureHeight;
  AddControl(IDC_FREQUENCY_GROUP, ControlKind::Group, "Frequency");
  AddControl(IDC_FREQUENCY_UP, ControlKind::Button, "Up");
  AddControl(IDC_FREQUENCY_DOWN, ControlKind::Button, "Down");
  AddControl(IDC_FREQUENCY_UP5, ControlKind::Button, "*5");
  AddControl(IDC_FREQUENCY_DOWN5, ControlKind::Button, "*5");
  AddControl(IDC_FREQUENCY_UP25, ControlKind::Button, "*25");
  AddControl(IDC_FREQUENCY_DOWN25, ControlKind::Button, "*25");
  AddControl(IDC_VELOCITY_GROUP, ControlKind::Group, "Phase-velocity");
  AddControl(IDC_VELOCITY_UP, ControlKind::Button, "Up");
  AddControl(IDC_VELOCITY_DOWN, ControlKind::Button, "Down");
  AddControl(IDC_VELOCITY_UP5, ControlKind::Button, "*5");
  AddControl(IDC_VELOCITY_DOWN5, ControlKind::Button, "*5");
  AddControl(IDC_VELOCITY_UP25, ControlKind::Button, "*25");
  AddControl(IDC_VELOCITY_DOWN25, ControlKind::Button, "*25");
  AddControl(IDC_VELOCITY_GROUP_END, ControlKind::Group, "");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
  // Index of the last sample by the first header, or 0 for an empty set. The caller narrows it
  // further to what the store can hold.
  m_iFrequencyLimit = count > 0 ? std::max(headers[0].i_samples - 1, 0) : 0;
}

bool CDlgCoherenceView::OnCommand(int id) {
  switch (id) {
    case IDC_FREQUENCY_UP: OnFrequencyUp(1); break;
    case IDC_FREQUENCY_DOWN: OnFrequencyDown(1); break;
    case IDC_FREQUENCY_UP5: OnFrequencyUp(5); break;
    case IDC_FREQUENCY_DOWN5: OnFrequencyDown(5); break;
    case IDC_FREQUENCY_UP25: OnFrequencyUp(25); break;
    case IDC_FREQUENCY_DOWN25: OnFrequencyDown(25); break;
    // Velocity steps are factors, not differences, so Up and then the matching Down return to the
    // start: 200 goes to 204 and back. The *5 and *25 buttons use 1.1 and 1.5.
    case IDC_VELOCITY_UP: OnVelocityUp(1.02f); break;
    case IDC_VELOCITY_DOWN: OnVelocityDown(1.02f); break;
    case IDC_VELOCITY_UP5: OnVelocityUp(1.1f); break;
    case IDC_VELOCITY_DOWN5: OnVelocityDown(1.1f); break;
    case IDC_VELOCITY_UP25: OnVelocityUp(1.5f); break;
    case IDC_VELOCITY_DOWN25: OnVelocityDown(1.5f); break;
    default: return false;
  }
  return true;
}

// Gathers one value from each row, because the fit takes distances and coherences as two plain
// arrays.
void CDlgCoherenceView::PointsOfFrequency(std::vector<float>& distances, std::vector<float>& values) const {
  distances.resize(static_cast<std::size_t>(m_nTraces));
  values.resize(distances.size());
  for (int i = 0; i < m_nTraces; ++i) {
    distances[static_cast<std::size_t>(i)] = CmToMetres(m_pHeaders[i].i_receiver);
    values[static_cast<std::size_t>(i)] = m_ppRows[i][m_iFrequency];
  }
}

// Returns a reference into the shared array, so the callers scale the entry in place. An entry not
// set yet is fitted first, since multiplying 0 would leave it at 0.
float& CDlgCoherenceView::TunedVelocity() {
  float& v = m_pfVelocities[m_iFrequency];
  if (v <= 0.0f && m_nTraces > 0) {
    std::vector<float> distances, values;
    PointsOfFrequency(distances, values);
    const float f = m_pHeaders[0].f_sampling * static_cast<float>(m_iFrequency) / 1000.0f;
    v = BestFitPhaseVelocity(m_nTraces, values.data(), distances.data(), m_fVelocityMin, m_fVelocityMax, f);
  }
  return v;
}

void CDlgCoherenceView::OnFrequencyUp(int step) {
  // A step past the end stops at the limit: from 98 with a limit of 100, a step of 5 gives 100.
  m_iFrequency = std::min(m_iFrequency + step, m_iFrequencyLimit);
  Redraw();
}

void CDlgCoherenceView::OnFrequencyDown(int step) {
  m_iFrequency = std::max(m_iFrequency - step, 0);
  Redraw();
}

void CDlgCoherenceView::OnVelocityUp(float factor) {
  TunedVelocity() *= factor;
  Redraw();
}

void CDlgCoherenceView::OnVelocityDown(float factor) {
  TunedVelocity() /= factor;
  Redraw();
}

void CDlgCoherenceView::Redraw() {
  m_bDirty = true;
  RefreshWindow();
}

void CDlgCoherenceView::OnDrawControl(int id, platform::Canvas& canvas) {
  if (id != IDC_PICTURE) return;
  const platform::Control* picture = FindControl(IDC_PICTURE);
  // Turns the pixel size into logical units through the resolution of the canvas, so the graph
  // fills the picture on any display. The max guards the division against a resolution of 0.
  const int w = picture->width * platform::kLogicalUnitsPerInch / std::max(canvas.LogPixelsX(), 1);
  const int h = picture->height * platform::kLogicalUnitsPerInch / std::max(canvas.LogPixelsY(), 1);
  DrawGraph(canvas, platform::Rect{0, 0, w, -h});
}

void CDlgCoherenceView::DrawGraph(platform::Canvas& dc, const platform::Rect& rect) {
  // With the null brush the rectangle is only outlined. It is drawn before the test for traces, so
  // an empty set still shows its border.
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush{platform::BS_NULL});
  dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
  dc.SelectBrush(oldBrush);
  CPlotFrame frame(g_iLanguage);
  frame.i_margin[0] = 200;
  frame.i_margin[1] = 150;
  if (m_nTraces <= 0) return;
  CCoherenceGraph(m_iFrequency).Draw(dc, frame, rect, m_nTraces, m_ppRows, m_pHeaders, m_fVelocityMin,
                                     m_fVelocityMax, m_pfVelocities);
}

void CMarlock95View::OnShowSpacFunction() {
  CTraceStore& s = g_TraceStore;
  const int count = TracesInMemory();
  if (count <= 0) return;
  // Grown before data() is taken below, because a resize may move the array. It never shrinks, so
  // velocities from an earlier showing are kept, and new entries start at 0, meaning not set.
  if (static_cast<int>(pSpacVelocities.size()) < s.nMaxSamples) pSpacVelocities.resize(static_cast<std::size_t>(s.nMaxSamples), 0.0f);
  if (static_cast<int>(pSpacFrequencies.size()) < s.nMaxSamples) pSpacFrequencies.resize(static_cast<std::size_t>(s.nMaxSamples), 0.0f);
  CDlgCoherenceView dlg(count, s.ppData, s.pHeaders, pSpacVelocities.data());
  // The headers may claim more samples than the store has room for; the limit must stay inside
  // both the rows and the velocity array.
  dlg.m_iFrequencyLimit = std::clamp(dlg.m_iFrequencyLimit, 0, s.nMaxSamples - 1);
  if (dlg.DoModal() != platform::IDOK) return;
  // The picked phase velocities are written when the user keeps them (OK);
  // a list that cannot be written is said so (WriteWith's message).
  CResultFile::WriteWith(SurfaceWaveDataFolder(), "PickedPhaseVelocity.txt",
                         [&](const std::string& temporary) { return parameter.WritePickList(temporary, s.pHeaders); });
  bSpacCurve = 1;
  const int n = std::clamp(s.pHeaders[0].i_samples, 0, s.nMaxSamples);
  // The curve uses the first half of the samples, each at its index times the frequency step. The
  // clamp of n keeps the writes inside pSpacFrequencies.
  for (int i = 0; i < n / 2; ++i)
    pSpacFrequencies[static_cast<std::size_t>(i)] = static_cast<float>(i) * (s.pHeaders[0].f_sampling / 1000.0f);
  nSpacCurvePoints = n / 2;
  Invalidate();
}
