// Wiggle plot of plot direction 0: time runs to the right, the traces are
// stacked downwards by receiver position, optionally shaded, clipped,
// coloured by component and labelled.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/store/trace_store.h"
#include "display/display_gain.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "display/axes/plot_font.h"
#include "display/plots/particle_box_layout.h"
#include "display/plots/plot_geometry.h"
#include "display/axes/point_font.h"
#include "display/plots/trace_curve.h"
#include "display/plots/trace_drawing.h"
#include "display/axes/trace_title.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "formats/strong_motion/strong_motion_traces.h"

using namespace platform;

namespace {

// Chunk length of the polylines and fills in this direction.
constexpr int kWiggleChunk = kMaxPolylineChunk;

// The automatic fit of the scales: the receiver axis is brought below this
// many logical units (the time axis below MAX_X_SIZE), each step dividing
// the scale by the factor, in at most so many steps.
constexpr int kFittedReceiverExtent = 10000;
constexpr float kFitStepFactor = 1.5f;
// Ten steps divide a scale by about 57.7 at most, so an extent larger than that many times the
// target stays above it.
constexpr int kMaxFitSteps = 10;

// Radius (logical units) of the mark of a detected event.
constexpr int kEventMarkRadius = 10;

// Codes outside 1 to 6 give null, which the caller takes as no label.
const char* ComponentLabel(int component) {
  static const char* const kNames[] = {"NS", "EW", "UD", "NS-D", "EW-D", "UD-D"};
  return component >= 1 && component <= 6 ? kNames[component - 1] : nullptr;
}

}  // namespace

namespace wiggle_plot_detail {

// The range of the components of the shown traces, held to the component codes.
void ShownComponentRange(const CShownTraces& shown, const CHeader* headers, int* minComponent, int* maxComponent) {
  // Widens the range the caller passes in instead of starting afresh, so the overlays and the
  // current data add to one range. Components switched off in the view count too, since this runs
  // before they are skipped.
  for (int i = 0; i < shown.count; ++i) {
    const int c = headers[shown.first + i].i_component;
    *minComponent = std::min(*minComponent, c);
    *maxComponent = std::max(*maxComponent, c);
  }
  *minComponent = std::max(*minComponent, kMinComponentCode);
  *maxComponent = std::min(*maxComponent, kMaxComponentCode);
}

// The label of a trace left of the plot in axis label mode `mode` (1 the
// component's name, 2 the channel, 3 the recorded channel; null none).
const char* TraceLabel(int mode, const CHeader& h, char (&number)[32]) {
  // In modes 2 and 3 the returned text lives in the caller's number buffer, so it lasts only as
  // long as that buffer and until the next call that fills it.
  if (mode == 1) return ComponentLabel(h.i_component);
  if (mode == 2) {
    std::snprintf(number, sizeof number, "%d", h.i_channel);
    return number;
  }
  if (mode == 3) {
    std::snprintf(number, sizeof number, "%d", h.i_recorded_channel);
    return number;
  }
  return nullptr;
}

// The end (exclusive) of the samples drawn from `from` before `to`: they end
// with the time window (times counted from the trace's first sample, as
// the window's are) and, aligned at sample k, where the start-time offset
// runs past the end of the axis.
int DrawnSamplesEnd(int from, int to, int firstSample, float samplingMs, bool aligned, int k) {
  // With a sampling interval of zero or more, both limits stay passed once passed, which the
  // binary search in FirstPast requires; other values take the linear scan. With 0.5 ms,
  // firstSample 100 and a window end of 200 ms, sample 300 lies exactly on the end and is kept, so
  // the result is 301 if `to` allows it.
  const float timeEnd = parameter.f_time_end;
  const float axisEnd = g_fTimeAxisEnd - parameter.f_time_offset;
  auto past = [&](int j) {
    return static_cast<float>(firstSample + j) * samplingMs > timeEnd || (aligned && (k + j) * samplingMs > axisEnd);
  };
  if (samplingMs >= 0.0f) return CTraceCurveBuilder::FirstPast(from, to, past);
  for (int j = from; j < to; ++j)
    if (past(j)) return j;
  return to;
}

// The red marks of the events detected on trace t (baseline b).
void DrawTraceEventMarks(Canvas& dc, int t, int T, int b, const Pen& pen, const Brush& brush) {
  // Changes the canvas pen and brush and puts back the ones passed in. The eventTime hook must be
  // set, as the caller checks. Event times are in seconds and hscale is per millisecond: 0.25 s at
  // hscale 2 lies 500 units right of T. The hook ends the loop by returning false.
  dc.SelectPen(Pen{PS_SOLID, 1, Rgb(255, 0, 0)});
  dc.SelectBrush(Brush{BS_SOLID, Rgb(255, 0, 0)});
  float e = 0.0f;
  for (int n = 0; g_DisplayHooks.eventTime(t, n, e); ++n) {
    const int x = T + PlotCoordinate(e * 1000.0f * parameter.hscale);
    dc.Ellipse(x - kEventMarkRadius, -b - kEventMarkRadius, x + kEventMarkRadius, -b + kEventMarkRadius);
  }
  dc.SelectBrush(brush);
  dc.SelectPen(pen);
}

}  // namespace wiggle_plot_detail

// Stores the positions of the first and last shown traces as the receiver range and shrinks the
// scales until both axes fit. Scales are never enlarged here, and a fixed range leaves everything
// as it is. Must run before ComputeTickIntervals, which works from these scales.
void CMarlock95View::FitScalesAutomatically() {
  const CShownTraces shown = ShownTraces();
  if (shown.count <= 0 || parameter.b_fixed_range != 0) return;
  const CHeader* h = g_TraceStore.pHeaders;
  float first = CmToMetres(h[shown.first].i_receiver);
  float last = CmToMetres(h[shown.first + shown.count - 1].i_receiver);
  if (last < first) std::swap(first, last);
  parameter.f_first_receiver = first;
  parameter.f_last_receiver = last;
  // For a 300 m range at plotscale 100 the extent goes 30000, 20000, 13333, 8889: three steps,
  // leaving plotscale at about 29.6.
  for (int k = 0; k < kMaxFitSteps && PlotCoordinate((last - first) * parameter.plotscale) >= kFittedReceiverExtent;
       ++k)
    parameter.plotscale /= kFitStepFactor;
  for (int k = 0; k < kMaxFitSteps &&
                  PlotCoordinate((parameter.f_time_end - parameter.f_time_start) * parameter.hscale) >= MAX_X_SIZE;
       ++k)
    parameter.hscale /= kFitStepFactor;
}

// Shrinks the scales so that an acquisition record fits the room reported by the hook, and
// refreshes the tick values through the pointers. Without the hook, or with less than 100 units in
// either direction, nothing changes; that minimum also keeps the correction factors below
// positive.
void CMarlock95View::FitAcquisitionRecord(int T, int Z, float* scale, float* D0, float* D1, int* N) {
  int right = 0, bottom = 0;
  if (!g_DisplayHooks.acquisitionRecordRoom || !g_DisplayHooks.acquisitionRecordRoom(&right, &bottom) || right - T < 100 || bottom - Z < 100) return;
  // The steps of the axes follow the scales: a few rounds settle them.
  for (int round = 0; round < 3; ++round) {
    const float width = parameter.hscale * (g_fTimeAxisEnd - parameter.f_time_offset);
    const float height = parameter.plotscale * (*D1 - *D0);
    bool changed = false;
    // With T 200, right 1200 and a width of 2000, hscale is multiplied by 1000 / 2000 and the axis
    // ends exactly at right.
    if (width > 0.0f && static_cast<float>(T) + width > static_cast<float>(right)) {
      parameter.hscale *= static_cast<float>(right - T) / width;
      changed = true;
    }
    if (height > 0.0f && static_cast<float>(Z) + height > static_cast<float>(bottom)) {
      parameter.plotscale *= static_cast<float>(bottom - Z) / height;
      changed = true;
    }
    if (!changed) return;
    // Runs after each change, the last round included, so that the caller's D0, D1 and N belong to
    // the final scales.
    ComputeTickIntervals(scale, D0, D1, N, 0);
  }
}

// Draws the whole plot in a fixed order: settle the scales, derive the ticks, draw the axes, then
// the trace sets, then lines, legend and title. Later steps use the scales and D0 settled earlier.
// Returns the lower edge reached by the axes and legend as a positive distance, or 0 when there
// are no traces.
int CMarlock95View::DrawWiggleTraces(Canvas& dc, int T, int Z) {
  // The range starts crossed, so the first component found sets both ends; if none is found, the
  // legend condition below fails.
  m_nMinComponent = kMaxComponentCode;
  m_nMaxComponent = 0;

  if (parameter.i_number_of_traces <= 0 || ShownTraces().count <= 0) {
    if (g_bAcquisitionMode) {
      if (g_DisplayHooks.usesMeasurementLibrary && g_DisplayHooks.usesMeasurementLibrary() &&
          g_DisplayHooks.drawEmptyAcquisitionScreen)
        g_DisplayHooks.drawEmptyAcquisitionScreen(*this, dc);
    } else {
      DrawNoWaveformData(dc);
    }
    return 0;
  }

  dc.SetBkMode(TRANSPARENT);
  // Spectra get no shading here; DrawTraceSet has a separate fill for them.
  const int shading = parameter.i_data_domain == kDomainFrequency ? 0 : parameter.i_plot_mode;

  // A new acquisition record may ask for its own time scale.
  const bool recordScale = parameter.i_data_kind == kDataWaveform && g_bAcquisitionMode && g_DisplayHooks.takeRequestedTimeScale &&
                           g_DisplayHooks.takeRequestedTimeScale(&parameter.hscale);
  // A time scale supplied by the hook is already in hscale, and the automatic fit could shrink it
  // again.
  if (!recordScale) FitScalesAutomatically();

  float scale = 0.0f, D0 = 0.0f, D1 = 0.0f;
  int N = 0;
  ComputeTickIntervals(&scale, &D0, &D1, &N, 0);
  if (parameter.i_data_kind == kDataWaveform && g_bAcquisitionMode) FitAcquisitionRecord(T, Z, &scale, &D0, &D1, &N);
  int R = DrawTraceAxes(dc, T, Z, D0, N, D1, 0);
  g_fDistanceAxisStart = D0;

  const float spacing = AverageReceiverSpacing();
  dc.SetPolyFillMode(WINDING);
  const Brush oldBrush = dc.SelectBrush(Brush{BS_SOLID, Rgb(0, 0, 0)});

  if (parameter.i_data_domain == kDomainImaginary) {
    DrawTraceSet(dc, T, Z, g_TraceStore.ppDataStack, &m_nMinComponent, &m_nMaxComponent, 1, spacing, D0, D1,
                 shading, 0);
  } else {
    // Older data is drawn first so that the current traces end up on top. Only the result of the
    // current set moves m_nPlotRight.
    if ((m_bOverlayUndo2a == 1 || m_bOverlayUndo2b == 1) && UndoLevel2Rows())
      DrawTraceSet(dc, T, Z, UndoLevel2Rows(), &m_nMinComponent, &m_nMaxComponent, 1, spacing, D0, D1,
                   shading, 2);
    if (m_bOverlayUndo1 == 1 && g_TraceStore.ppDataUndo1)
      DrawTraceSet(dc, T, Z, g_TraceStore.ppDataUndo1, &m_nMinComponent, &m_nMaxComponent, 1, spacing, D0, D1,
                   shading, 1);
    const int right = DrawTraceSet(dc, T, Z, g_TraceStore.ppData, &m_nMinComponent, &m_nMaxComponent, 1, spacing,
                                   D0, D1, shading, 0);
    m_nPlotRight = std::max(m_nPlotRight, right);
  }
  dc.SelectBrush(oldBrush);

  if (!m_bPrinting && ITriggerPlot == 1 && parameter.i_data_domain == kDomainTime) DrawTriggerLine(dc, T, Z);
  DrawVelocityLines(dc, T, Z);
  if (g_nMouseMode == kMouseManualMute && parameter.i_data_domain == kDomainTime && g_DisplayHooks.muteClicks &&
      g_DisplayHooks.muteClicks(*this).count >= 1)
    DrawMuteLines(dc, T, Z);

  // Component legend.
  if (m_nMaxComponent - m_nMinComponent > 0 && m_bOverlayUndo1 == 0 && AxisLabelMode() != 1) {
    CPlotFont plotFont;
    Font small;
    plotFont.CreateSmallFont(small, g_iLanguage);
    const Pen oldPen = dc.GetPen();
    const Font oldFont = dc.GetFont();
    // Each code between the two ends gets a row, even one that no shown trace carries. Rows are 50
    // units apart below the axes, and R grows with them so that the returned edge includes the
    // legend.
    for (int c = m_nMinComponent; c <= m_nMaxComponent; ++c) {
      R += 50;
      int style = PS_SOLID;
      Color color = 0;
      GetComponentPen(style, color, c, 0, i_color);
      dc.SelectPen(Pen{style, 1, color});
      dc.MoveTo(T, -R);
      dc.LineTo(T + 200, -R);
      if (g_DisplayHooks.componentName && IsComponentCode(c)) {
        const std::string name = g_DisplayHooks.componentName(c);
        if (!name.empty()) {
          dc.SelectFont(small);
          dc.TextOut(T + 220, -R + 20, name);
        }
      }
    }
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
  }

  if (AxisLabelMode() != 1) DrawTraceTitle(dc, T, Z);
  DrawStatusLine(dc);
  return R;
}

// Draws one matrix of samples on the axes already set up, trace by trace: pen, label, gain, sample
// window, curve, then optional texts, marks and particle box. The overlay value changes only the
// pen code. It restores the canvas pen, font and brush at the end, and returns what the last
// particle-motion box returned, or 0 without one.
int CMarlock95View::DrawTraceSet(Canvas& dc, int T, int Z, float* const* matrix, int* minComponent,
                                 int* maxComponent, int penWidth, float spacing, float D0, float D1, int shading,
                                 int overlay) {
  const CShownTraces shown = ShownTraces();
  if (matrix == nullptr || shown.count <= 0) return 0;
  const CHeader* headers = g_TraceStore.pHeaders;
  const int nTraces = std::clamp(parameter.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
  const int nMaxSamples = g_TraceStore.nMaxSamples;
  if (static_cast<int>(m_pfTraceGain.size()) < g_TraceStore.nMaxTraces)
    m_pfTraceGain.resize(static_cast<std::size_t>(g_TraceStore.nMaxTraces), 0.0f);

  const int P = PlotCoordinate(parameter.plotscale * 0.49f * spacing);

  wiggle_plot_detail::ShownComponentRange(shown, headers, minComponent, maxComponent);
  const bool severalComponents = *maxComponent > *minComponent;

  const bool strongMotion = StrongMotionInUse();
  const Rect clip = dc.ClipBox();
  const Pen oldPen = dc.GetPen();
  const Font oldFont = dc.GetFont();
  const Brush oldBrush = dc.GetBrush();

  CPlotFont plotFont;
  Font labelFont;
  const int labelHeight = plotFont.CreateSmallFont(labelFont, g_iLanguage);
  bool labelWritten = false;
  int lastLabelBaseline = 0;
  const int timeEndX = T + PlotCoordinate((g_fTimeAxisEnd - parameter.f_time_offset) * parameter.hscale);
  CParticleBoxLayout boxes(timeEndX, Z, Z + PlotCoordinate((D1 - D0) * parameter.plotscale), P);
  int result = 0;
  // Declared outside the loop so that its time coordinates and pixel runs are reused for the next
  // trace on the same axis.
  CTraceCurveBuilder curves;
  std::vector<Point> spareRoom;  // the curves' points when the view's buffer is too small
  // Shaded wiggles on a raster canvas: a stroke in every pixel column of the
  // lobes.
  const bool shadeByColumns = ShadesByColumns(dc, shading, false);

  for (int i = 0; i < shown.count; ++i) {
    const int t = shown.first + i;
    const CHeader& h = headers[t];
    const int component = h.i_component;
    // Only codes within the component range can be switched off; a trace with another code is
    // still drawn.
    if (IsComponentCode(component) && m_bShowComponent[component - kMinComponentCode] == 0) continue;
    if (strongMotion && !StrongMotionTraceInAngleWindow(t))
      continue;

    int style = PS_SOLID;
    Color color = 0;
    // Codes 7 and 9 give the undo overlays colours of their own. Without colours, neither code has
    // a dash style, so the overlays are solid black.
    const int code = overlay == 1 ? 7 : overlay == 2 ? 9 : component;
    GetComponentPen(style, color, code, parameter.pi_selected ? parameter.pi_selected[t] : 0, i_color);
    const Pen pen{style, penWidth, color};
    dc.SelectPen(pen);

    // b grows downwards and is negated when drawn: a trace at 12 m with D0 10, plotscale 100 and Z
    // 500 gets b 700 and lies at y = -700.
    const int b = PlotCoordinate((TracePositionMetres(h, parameter.i_data_kind) - D0) * parameter.plotscale) + Z;
    // The clip limit is 0.45 of the mean trace distance, so clipped neighbours at that distance
    // cannot touch. At plotscale 100 and 2 m spacing, traces are 200 units apart and each swings
    // at most 90.
    const float D = 0.45f * parameter.plotscale * spacing;
    m_fDeflection = D;

    // Trace label left of the plot, skipped where it would overlap the last one.
    char number[32];
    const char* label = wiggle_plot_detail::TraceLabel(AxisLabelMode(), h, number);
    // The distance is measured from the last label written, not the last trace, so skipped labels
    // do not push the next one away.
    if (label && (!labelWritten || std::abs(b - lastLabelBaseline) > labelHeight)) {
      dc.SelectFont(labelFont);
      dc.TextOut(T - 150, 25 - b, label);
      labelWritten = true;
      lastLabelBaseline = b;
    }

    const float g = TraceDisplayGain(t);
    m_pfTraceGain[t] = g;

    int o = 0;
    int k = 0;
    const bool aligned = strongMotion && m_bAlignByStartTime == 1;
    // The same offset is needed in two units: o shifts the curve in logical units, k counts
    // samples for the end test. An offset of 0.5 s at 2000 microseconds gives k = 250. A zero
    // interval would divide by zero, so k then stays 0.
    if (aligned) {
      const float offset = StrongMotionTimeOffset(t);
      o = PlotCoordinate(offset * 1000.0f * parameter.hscale);
      if (h.f_sampling > 0.0f) k = PlotCoordinate(offset / (h.f_sampling / 1000000.0f));
    }

    // Samples: the shown window within the trace, its buffer row and the time window.
    const int firstSample = std::max(g_iFirstSample, 0);
    // Negative when the window starts behind the trace's last sample; count then becomes 0 and
    // Build stores no points. A trace of 1000 samples viewed from sample 200 has 800 left, even if
    // 900 are asked for.
    const int available = std::min(h.i_samples, nMaxSamples) - firstSample;
    const int count = std::max(0, std::min(parameter.i_samples_shown, available));
    const CSampleWindow window =
        VisibleSamples(T + o, h.f_sampling, parameter.hscale, clip.left, clip.right, count);
    Point* points = nullptr;
    const float factor = g * parameter.vscale * I_SENSE;
    const float samplingMs = h.f_sampling / 1000.0f;
    const int from = window.first;
    // window.last is inclusive while the end is exclusive, hence the + 1.
    const int to =
        wiggle_plot_detail::DrawnSamplesEnd(from, std::min(count, window.last + 1), firstSample, samplingMs, aligned, k);
    const CTraceTimeAxis axis = CTraceTimeAxis::Of(dc, false, T + o, h.f_sampling, parameter.hscale);
    const CTraceAmplitude amplitude{b, factor, D, g_iClip == -1, shading, shadeByColumns};
    // Room must see the same axis, range and amplitude as Build, which writes without checking the
    // size of its output.
    points = PlotPointBuffer(CTraceCurveBuilder::Room(axis, from, to, amplitude), spareRoom);
    // The row is advanced by firstSample, so index 0 is the first shown sample and falls at T + o.
    const int stored = curves.Build(axis, matrix[t] + firstSample, from, to, amplitude, points);

    if (parameter.i_data_domain == kDomainFrequency && g_bFillSpectra == 1) {
      dc.SelectBrush(Brush{BS_SOLID, color});
      // The points hold negated amplitudes that already include b, so the zero line is at y = -b.
      // The chunk length is cut to kMaxFillChunk inside.
      FillTracePolygons(points, stored, kWiggleChunk, dc, -b);
      dc.SelectBrush(oldBrush);
    } else {
      DrawPolylineChunks(points, stored, kWiggleChunk, dc);
    }

    if (ShowAmplitude == 1 && parameter.pf_max_amplitude) {
      const float value = parameter.pf_max_amplitude[t] * fAmplitudeConstant;
      char text[96];
      // The format follows the size: 2.5 prints as 2.50 and 0.025 as 0.02500, while anything below
      // 0.001, zero and negative values included, goes to exponent form.
      const char* unit = parameter.cs_amplitude_unit.c_str();
      if (value >= 1.0f) std::snprintf(text, sizeof text, "%.2f%s", value, unit);
      else if (value >= 0.001f) std::snprintf(text, sizeof text, "%.5f%s", value, unit);
      else std::snprintf(text, sizeof text, "%e%s", value, unit);
      dc.SelectFont(g_iLanguage == 1 ? MakePointFont(250, "MS ゴシック", 128) : MakePointFont(300, m_TextFont.face));
      const int x = timeEndX + (AxisLabelMode() == 0 ? -250 : 20);
      // A trace at the same receiver as the one before has its value written 55 units lower, clear
      // of the first text. The test on i keeps t - 1 within the shown traces.
      const bool samePosition = i > 0 && headers[t - 1].i_receiver == h.i_receiver;
      dc.TextOut(x, samePosition ? -b - 60 : -b - 5, text);
    }

    if (strongMotion && m_bStationLabels == 1) {
      Font f;
      f.height = 0;
      f.weight = 45;
      dc.SelectFont(f);
      dc.TextOut(timeEndX - 250, 50 - b, StrongMotionStationLabel(t));
    }

    if (m_bShowEvents == 1 && g_DisplayHooks.eventTime)
      wiggle_plot_detail::DrawTraceEventMarks(dc, t, T, b, pen, oldBrush);

    // Particle-motion box beside the first trace of each component group;
    // it reads the traces after this one, so only those in memory.
    CParticleBox box;
    // Place is asked last, so it is called only when the other conditions for a box hold.
    if (m_bParticleMotion == 1 && severalComponents && component == 1 && t + 1 < nTraces &&
        g_DisplayHooks.drawParticleMotion && boxes.Place(b, &box)) {
      result = g_DisplayHooks.drawParticleMotion(*this, dc, t, nTraces - t, box.cx, -box.cb, box.half);
    }
  }

  // Common events belong to no single trace, so each is one line across the full receiver axis,
  // drawn after the loop over the curves of this set.
  if (m_bShowEvents == 1 && g_DisplayHooks.commonEventTime) {
    dc.SelectPen(Pen{PS_SOLID, 1, Rgb(255, 0, 0)});
    float e = 0.0f;
    for (int n = 0; g_DisplayHooks.commonEventTime(n, e); ++n) {
      const int x = T + PlotCoordinate(e * 1000.0f * parameter.hscale);
      dc.MoveTo(x, -Z);
      dc.LineTo(x, -(Z + PlotCoordinate((D1 - D0) * parameter.plotscale)));
    }
  }
  dc.SelectPen(oldPen);
  dc.SelectFont(oldFont);
  dc.SelectBrush(oldBrush);
  return result;
}
