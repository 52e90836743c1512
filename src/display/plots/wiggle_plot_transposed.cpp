// Wiggle plot of plot direction 1: time runs downwards, the traces stand
// side by side to the right at their receiver positions.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/store/trace_store.h"
#include "display/display_gain.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "display/plots/plot_geometry.h"
#include "display/plots/trace_curve.h"
#include "display/plots/trace_drawing.h"
#include "display/axes/trace_title.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "formats/strong_motion/strong_motion_traces.h"

using namespace platform;

namespace {
// Chunk length of the polylines and fills in this direction (that of the fills).
constexpr int kTransposedChunk = kMaxFillChunk;
}

// The wiggles are drawn in three stages: fit the scales and draw the axes, build and draw each
// shown trace, then add the trigger line, velocity lines, title and status line. The result is the
// value of DrawTraceAxesTransposed, or 0 when there was nothing to plot.
int CMarlock95View::DrawWiggleTracesTransposed(Canvas& dc, int T, int Z) {
  m_nMinComponent = kMaxComponentCode;
  m_nMaxComponent = 0;
  const CShownTraces shown = ShownTraces();
  if (parameter.i_number_of_traces <= 0 || shown.count <= 0) {
    if (!g_bAcquisitionMode) DrawNoWaveformData(dc);
    else if (g_DisplayHooks.usesMeasurementLibrary && g_DisplayHooks.usesMeasurementLibrary() &&
             g_DisplayHooks.drawEmptyAcquisitionScreen)
      g_DisplayHooks.drawEmptyAcquisitionScreen(*this, dc);
    return 0;
  }

  dc.SetBkMode(TRANSPARENT);
  // Spectra take no lobe shading here. They are drawn below either as a filled area or as a plain
  // line, depending on g_bFillSpectra.
  const int shading = parameter.i_data_domain == kDomainFrequency ? 0 : parameter.i_plot_mode;
  FitScalesAutomatically();
  const CHeader* headers = g_TraceStore.pHeaders;

  float scale = 0.0f, D0 = 0.0f, D1 = 0.0f;
  int N = 0;
  // D0 must be known before any trace is placed, because trace positions are measured from it and
  // it is stored as the start of the distance axis.
  ComputeTickIntervalsTransposed(&scale, &D0, &D1, &N);
  const int R = DrawTraceAxesTransposed(dc, T, Z, D0, N, D1, 0);
  g_fDistanceAxisStart = D0;

  // Clipping limit from the mean distance per shown trace; traces that all
  // stand at one position take 1 m, as the mean receiver spacing does.
  float pitch = (parameter.f_last_receiver - parameter.f_first_receiver) / static_cast<float>(shown.count);
  // Written as a negated comparison so that a NaN is caught along with zero and negative spacings.
  if (!(pitch > 0.0f)) pitch = 1.0f;
  // Just under half the pitch, so neighbouring traces clipped at the limit do not touch. With 24
  // traces from 0 to 23 m the pitch is 23 / 24 = 0.958 m and the limit 0.47 m times plotscale.
  const float D = 0.49f * parameter.plotscale * pitch;
  dc.SetPolyFillMode(WINDING);
  const Brush oldBrush = dc.SelectBrush(Brush{BS_SOLID, Rgb(0, 0, 0)});
  const Pen oldPen = dc.GetPen();

  float* const* matrix = parameter.i_data_domain == kDomainImaginary ? g_TraceStore.ppDataStack : g_TraceStore.ppData;
  // The gains are indexed by the absolute trace number, not by the place among the shown traces,
  // so the array is sized for the whole store. It only grows here.
  if (static_cast<int>(m_pfTraceGain.size()) < g_TraceStore.nMaxTraces)
    m_pfTraceGain.resize(static_cast<std::size_t>(g_TraceStore.nMaxTraces), 0.0f);
  const bool strongMotion = StrongMotionInUse();
  const Rect clip = dc.ClipBox();

  CTraceCurveBuilder curves;
  std::vector<Point> spareRoom;  // the curves' points when the view's buffer is too small
  // Shaded wiggles on a raster canvas: a stroke in every pixel row of the
  // lobes.
  const bool shadeByColumns = ShadesByColumns(dc, shading, true);
  // Without a sample matrix no curve is drawn, but the pen and brush are still restored and the
  // title and status line still follow.
  for (int i = 0; matrix != nullptr && i < shown.count; ++i) {
    const int t = shown.first + i;
    const CHeader& h = headers[t];
    int style = PS_SOLID;
    Color color = 0;
    GetComponentPen(style, color, h.i_component, parameter.pi_selected ? parameter.pi_selected[t] : 0, i_color);
    dc.SelectPen(Pen{style, 1, color});

    // The x of the trace's zero line. A trace at 12 m with D0 = 10 m and a plotscale of 50 stands
    // 100 units to the right of Z.
    const int b = PlotCoordinate((TracePositionMetres(h, parameter.i_data_kind) - D0) * parameter.plotscale) + Z;
    m_fDeflection = D;
    const float g = TraceDisplayGain(t);
    m_pfTraceGain[t] = g;

    int o = 0;
    int k = 0;
    if (strongMotion) {
      const float offset = StrongMotionTimeOffset(t);
      // The offset is in seconds and hscale is in units per millisecond: 0.5 s at an hscale of 2
      // moves the trace by 1000 units.
      o = PlotCoordinate(offset * 1000.0f * parameter.hscale);
      // The same offset counted in samples, with f_sampling in microseconds: 0.5 s at 5000
      // microseconds is 100 samples.
      if (h.f_sampling > 0.0f) k = PlotCoordinate(offset / (h.f_sampling / 1000000.0f));
    }

    const int firstSample = std::max(g_iFirstSample, 0);
    const int available = std::min(h.i_samples, g_TraceStore.nMaxSamples) - firstSample;
    // A trace that ends before the first shown sample makes available negative; the outer max
    // turns that into an empty trace.
    int count = std::max(0, std::min(parameter.i_samples_shown, available));
    if (strongMotion) count = std::max(0, std::min(count, h.i_samples - k));
    // Time runs downwards: the visible offsets are -top .. -bottom.
    const CSampleWindow window = VisibleSamples(T + o, h.f_sampling, parameter.hscale, -clip.top, -clip.bottom, count);
    Point* points = nullptr;
    const float factor = g * parameter.vscale * I_SENSE;
    const CTraceTimeAxis axis = CTraceTimeAxis::Of(dc, true, T + o, h.f_sampling, parameter.hscale);
    const CTraceAmplitude amplitude{b, factor, D, g_iClip == -1, shading, shadeByColumns};
    // window.last is inclusive while Build takes an end that is one past the last sample, hence
    // the + 1. The min keeps that end within the samples counted above.
    const int last = std::min(count, window.last + 1);
    // The room is asked for with the same axis, range and amplitude that Build gets next, so the
    // two calls must be kept in step.
    points = PlotPointBuffer(CTraceCurveBuilder::Room(axis, window.first, last, amplitude), spareRoom);
    const int stored = curves.Build(axis, matrix[t] + firstSample, window.first, last, amplitude, points);
    if (parameter.i_data_domain == kDomainFrequency && g_bFillSpectra == 1) {
      // The spectrum is filled in the trace's pen colour. The black brush goes back in afterwards,
      // as the loop expects it for the next trace.
      dc.SelectBrush(Brush{BS_SOLID, color});
      FillTracePolygonsTransposed(points, stored, kTransposedChunk, dc, b);
      dc.SelectBrush(Brush{BS_SOLID, Rgb(0, 0, 0)});
    } else {
      DrawPolylineChunks(points, stored, kTransposedChunk, dc);
    }
  }
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);

  if (!m_bPrinting && ITriggerPlot == 1 && parameter.i_data_domain == kDomainTime) DrawTriggerLine(dc, T, Z);
  DrawVelocityLines(dc, T, Z);
  // Z is the horizontal origin in this direction and T the vertical one, so they are passed in the
  // opposite order to the calls above.
  if (AxisLabelMode() != 1) DrawTraceTitle(dc, Z, T);
  DrawStatusLine(dc);
  return R;
}
