// Colour plots of the shown traces in both plot directions: a variable-
// density bitmap (one pixel per sample, stretched onto the plot) or cells
// between neighbouring traces and samples, filled flat or in bands and/or
// contoured, with the colour bar, the title line and the status line.
#include <algorithm>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/store/trace_store.h"
#include "display/plots/color_scale.h"
#include "display/plots/contour_image.h"
#include "display/plots/density_plot.h"
#include "display/display_gain.h"
#include "display/display_state.h"
#include "display/plots/plot_geometry.h"
#include "display/plots/trace_drawing.h"
#include "display/axes/trace_title.h"

using namespace platform;

namespace {

// The system colour of window backgrounds.
constexpr Color kWindowBackground = Rgb(255, 255, 255);

// Distance between neighbouring traces of the bitmap: the receiver range of
// the shown traces over their number. Traces that all stand at one place
// (one shown trace among them) take the mean receiver spacing.
float BitmapTracePitch(const CShownTraces& shown) {
  const CHeader* h = g_TraceStore.pHeaders;
  const float pitch = (h[shown.first + shown.count - 1].i_receiver - h[shown.first].i_receiver) /
                      static_cast<float>(parameter.i_traces_shown) / 100.0f;
  return pitch != 0.0f ? pitch : AverageReceiverSpacing();
}

}  // namespace

int CMarlock95View::DrawColourTraces(Canvas& dc, int T, int Z) { return DrawColourPlot(dc, T, Z, false); }

int CMarlock95View::DrawColourTracesTransposed(Canvas& dc, int T, int Z) { return DrawColourPlot(dc, T, Z, true); }

int CMarlock95View::DrawColourPlot(Canvas& dc, int T, int Z, bool transposed) {
  const CShownTraces shown = ShownTraces();
  if (parameter.i_number_of_traces <= 0 || shown.count <= 0) {
    DrawNoWaveformData(dc);
    return 0;
  }

  FitScalesAutomatically();
  const CHeader* headers = g_TraceStore.pHeaders;
  float scale = 0.0f, D0 = 0.0f, D1 = 0.0f;
  int N = 0;
  int R = 0;
  if (transposed) {
    ComputeTickIntervalsTransposed(&scale, &D0, &D1, &N);
    R = DrawTraceAxesTransposed(dc, T, Z, D0, N, D1, 0);
  } else {
    ComputeTickIntervals(&scale, &D0, &D1, &N, 0);
    R = DrawTraceAxes(dc, T, Z, D0, N, D1, 0);
  }
  g_fDistanceAxisStart = D0;

  ComputeContourLevels();
  if (contour.i_plot_kind == 1) bBitMap = 0;
  if (bBitMap == 1 && m_bBitMapAllowed == 0) bBitMap = 0;

  if (static_cast<int>(m_pfTraceGain.size()) < g_TraceStore.nMaxTraces)
    m_pfTraceGain.resize(static_cast<std::size_t>(g_TraceStore.nMaxTraces), 0.0f);
  // Both directions show the same table: direction 0 by the contour's colour
  // mode, direction 1 by the colour flag (the two are negated together).
  const int palette = transposed ? -i_color : contour.i_color_mode;
  float* const* matrix = parameter.i_data_domain == kDomainImaginary ? g_TraceStore.ppDataStack : g_TraceStore.ppData;
  const float vscale = parameter.vscale;

  if (bBitMap == 1 && matrix != nullptr) {
    std::vector<float> gains(static_cast<std::size_t>(shown.count));
    for (int i = 0; i < shown.count; ++i) {
      gains[i] = TraceDisplayGain(shown.first + i);
      m_pfTraceGain[shown.first + i] = gains[i];
    }
    CDensityImageSpec spec;
    spec.rows = matrix;
    spec.rowLength = g_TraceStore.nMaxSamples;
    spec.firstTrace = shown.first;
    spec.traces = shown.count;
    spec.firstSample = g_iFirstSample;
    spec.samples = std::max(parameter.i_samples_shown, 0);
    spec.gains = gains.data();
    spec.vscale = vscale;
    spec.transposed = transposed;
    const CBandColors colors(contour, palette);
    BuildDensityImage(spec, colors, kWindowBackground, m_densityImage);

    const float pitch = BitmapTracePitch(shown);
    const float samplePitch = headers[shown.first].f_sampling / 1000.0f * parameter.hscale;
    const int along = PlotCoordinate(parameter.plotscale * (CmToMetres(headers[shown.first].i_receiver) - D0));
    const int timeLength = PlotCoordinate(spec.samples * samplePitch);
    const int distanceLength = PlotCoordinate(parameter.i_traces_shown * parameter.plotscale * pitch);
    if (transposed) dc.StretchImage(m_densityImage, Z + along, -T, distanceLength, timeLength);
    else dc.StretchImage(m_densityImage, T, -(Z + along), timeLength, distanceLength);
  } else if (matrix != nullptr) {
    DrawColourCells(dc, T, Z, D0, matrix, transposed);
  }

  if (contour.i_show_scale == 1)
    contour.DrawColorBar(dc, m_nPlotRight, m_nPlotBottom, m_nPlotHeight, i_color, TraceDisplayGain(0) * vscale,
                         parameter.i_normalize);
  if (AxisLabelMode() != 1) DrawTraceTitle(dc, XORG_0, YORG_0);
  DrawStatusLine(dc);
  return R;
}

void CMarlock95View::DrawColourCells(Canvas& dc, int T, int Z, float D0, float* const* matrix, bool transposed) {
  const CShownTraces shown = ShownTraces();
  const CHeader* headers = g_TraceStore.pHeaders;
  const int rowLength = g_TraceStore.nMaxSamples;
  const int first = std::max(g_iFirstSample, 0);
  // Cells need both of their samples inside the rows.
  const int samples = std::min(parameter.i_samples_shown, rowLength - first);
  const float vscale = parameter.vscale;
  const int kind = contour.i_plot_kind;

  // On a screen the banded cells go as one image at its pixels (the traces
  // side by side in order, one sampling interval).
  if (kind == 1 && !dc.WantsEveryPoint() && !dc.IsPrinting() && samples >= 2) {
    CBandedCellsSpec spec;
    spec.samples = samples;
    spec.timeBase = T;
    spec.timePitch = headers[shown.first].f_sampling / 1000.0f * parameter.hscale;
    spec.transposed = transposed;
    spec.lines = contour.i_contour_lines == 1;
    bool even = true;
    for (int i = 0; i < shown.count; ++i) {
      const int t = shown.first + i;
      const float g = TraceDisplayGain(t);
      m_pfTraceGain[t] = g;
      spec.rows.push_back(matrix[t] + first);
      spec.factors.push_back(g * vscale);
      spec.positions.push_back(
          static_cast<int>((TracePositionMetres(headers[t], parameter.i_data_kind) - D0) * parameter.plotscale) + Z);
      even = even && headers[t].f_sampling == headers[shown.first].f_sampling;
    }
    if (even && PaintBandedCells(dc, spec, CBandColors(contour, contour.i_color_mode), kWindowBackground)) return;
  }

  for (int i = 0; i + 1 < shown.count; ++i) {
    const int t = shown.first + i;
    const CHeader& h = headers[t];
    const int b0 = PlotCoordinate((TracePositionMetres(h, parameter.i_data_kind) - D0) * parameter.plotscale) + Z;
    const int b1 =
        PlotCoordinate((TracePositionMetres(headers[t + 1], parameter.i_data_kind) - D0) * parameter.plotscale) + Z;
    const float g = TraceDisplayGain(t);
    m_pfTraceGain[t] = g;
    const float factor = g * vscale;
    const float* r0 = matrix[t] + first;
    const float* r1 = matrix[t + 1] + first;
    for (int j = 0; j + 1 < samples; ++j) {
      const int s0 = T + SampleOffset(j, h.f_sampling, parameter.hscale);
      const int s1 = T + SampleOffset(j + 1, h.f_sampling, parameter.hscale);
      int x[4], y[4];
      float z[4];
      if (transposed) {
        x[0] = b0, y[0] = -s0, z[0] = r0[j] * factor;
        x[1] = b0, y[1] = -s1, z[1] = r0[j + 1] * factor;
        x[2] = b1, y[2] = -s1, z[2] = r1[j + 1] * factor;
        x[3] = b1, y[3] = -s0, z[3] = r1[j] * factor;
      } else {
        x[0] = s0, y[0] = -b0, z[0] = r0[j] * factor;
        x[1] = s0, y[1] = -b1, z[1] = r1[j] * factor;
        x[2] = s1, y[2] = -b1, z[2] = r1[j + 1] * factor;
        x[3] = s1, y[3] = -b0, z[3] = r0[j + 1] * factor;
      }
      if (kind == 1) contour.FillCellBands(dc, x, y, z);
      else if (kind == 0) contour.FillCellFlat(dc, x, y, (z[0] + z[1] + z[2] + z[3]) * 0.25f);
      if (contour.i_contour_lines == 1) contour.DrawCellContours(dc, x, y, z);
    }
  }
}
