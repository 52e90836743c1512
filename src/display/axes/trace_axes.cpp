// Axes of the trace display: frame, distance and time ticks with labels,
// grid lines at the time ticks and the axis titles chosen by data kind,
// domain, axis-title choices and language.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "display/display_gain.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "display/axes/plot_font.h"
#include "display/axes/tick_labels.h"
#include "display/axes/title_in_view.h"
#include "display/plots/plot_geometry.h"
#include "platform/text.h"

using namespace platform;

namespace {

const Pen kFramePen{PS_SOLID, 2, Rgb(0, 0, 0)};
const Pen kGridPen{PS_SOLID, 2, Rgb(0, 100, 200)};
constexpr int kAxisMaxTicks = 100000;
// Room between the record's title and the time-axis title on their line.
constexpr int kTitleGap = 60;
// The axis of tau-p data: the slowness of each trace, in both languages.
constexpr const char* kSlownessTitle = "p (s/km)";

struct AxisFonts {
  Font label, normal, vertical, japanese;
  AxisFonts() {
    CPlotFont plotFont;
    plotFont.CreateLabelFont(label, g_iLanguage);
    plotFont.CreateNormalFont(normal, g_iLanguage);
    plotFont.CreateNormalFont(japanese, 1);
    plotFont.CreateRotatedFont(vertical, g_iLanguage, g_bExporting == 1 && g_bReverseExportText == 1 ? 1 : 0);
  }
};

void Line(Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// A tick label placed by its measured width in its font: centred on x, or
// ending at x. The number goes without the blanks of its field, so that
// the face (and its blank) decides nothing of where it stands.
enum class LabelAt { Centre, End };
void TickLabel(Canvas& dc, const Font& font, int x, int y, const std::string& field, LabelAt at) {
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return;
  const std::string text = field.substr(first);
  dc.SelectFont(font);
  const int width = dc.GetTextExtent(text).cx;
  dc.TextOut(at == LabelAt::Centre ? x - width / 2 : x - width, y, text);
}

std::string WithUnit(const char* format) {
  char text[128];
  std::snprintf(text, sizeof text, format, g_csUnit.c_str());
  return text;
}

// Time of tick k counted from the time drawn at the time origin (the first
// shown sample's): the axis starts at g_fTimeAxisStart.
float TickTime(int k, float origin) { return k * g_fTimeStep + (g_fTimeAxisStart - origin); }

// The labels of the time axis: their texts, each with the decimals the row
// of labels needs, in both plot directions.
std::vector<std::string> TimeLabelTexts(int count, bool transposed) {
  std::vector<std::string> texts;
  const CTimeLabel first = TimeLabel(0, g_fTimeStep, transposed);
  const CTimeLabel second = TimeLabel(1, g_fTimeStep, transposed);
  // Inverse labels clear the decimals flag, seconds set it.
  if (first.inverse) g_bTimeDecimals = 0;
  if (first.minimumDecimals > 0) g_bTimeDecimals = 1;
  const int decimals = first.inverse ? g_bTimeDecimals
                                     : TickLabelDecimals(second.value - first.value, first.value, g_bTimeDecimals);
  for (int k = 0; k < count; ++k) {
    const CTimeLabel label = TimeLabel(k, g_fTimeStep, transposed);
    texts.push_back(label.finite ? TickLabelText(label.value, decimals, 6) : std::string());
  }
  return texts;
}

}  // namespace

namespace trace_axes_detail {

// What the axes of the data in memory show, the one rule both plot
// directions title them by: time-domain data have time (or depth) against
// distance; a phase-velocity image has phase velocity against frequency
// (variant 2, or against distance: 3) whatever variant an earlier transform
// left; coherence, spectra and CCA coherence have frequency against
// distance; other transformed waveforms have the variant their command set
// (1 F-K wave number, 3 tau-p velocity against distance, 0 Fourier spectra);
// tau-p data have time against slowness.
int AxisVariantOfData() {
  if (parameter.i_data_domain == kDomainTime)
    return parameter.i_data_kind == kDataWaveform && parameter.i_display_variant == kSlownessDisplayVariant
               ? kSlownessDisplayVariant
               : 0;
  switch (parameter.i_data_kind) {
    case kDataPhaseVelocity: return parameter.i_display_variant == 3 ? 3 : 2;
    case kDataCoherence:
    case kDataSpectrum:
    case kDataCcaRatio: return 0;
    default: return parameter.i_display_variant;
  }
}

bool IsDepthImage() {
  return g_DisplayHooks.phaseVelocityImageKind && g_DisplayHooks.phaseVelocityImageKind() == 2;
}

// The title of the distance axis left of the traces (left edge TL, the
// distance L the labels take, centred at C) in axis label mode labelMode.
void AddDistanceAxisTitle(CAxisTitle& title, const AxisFonts& fonts, int labelMode, int TL, int L, int C) {
  const bool japanese = g_iLanguage == 1;
  const int domain = parameter.i_data_domain;
  const int variant = AxisVariantOfData();
  if (labelMode == 2) {
    title.Text(fonts.vertical, TL - L, -150 - C, japanese ? "チャンネル番号" : "Channel number");
  } else if (labelMode == 0 && variant == kSlownessDisplayVariant) {
    title.Text(fonts.vertical, TL - L, -100 - C, kSlownessTitle);
  } else if (labelMode == 0 && japanese) {
    if (variant == 0 || domain == kDomainTime) {
      title.Text(fonts.japanese, TL - 230, -140 - C, WithUnit("(%s)"));
      const bool distance = parameter.i_vertical_axis == 1;
      title.Text(fonts.japanese, TL - 220, 140 - C, distance ? "距" : "深");
      title.Text(fonts.japanese, TL - 220, -C, distance ? "離" : "度");
    } else if (variant == 1) {
      title.Text(fonts.japanese, TL - 220, 140 - C, "波");
      title.Text(fonts.japanese, TL - 220, -140 - C, "数");
    } else {
      title.Text(fonts.japanese, TL - 220, 140 - C, "周");
      title.Text(fonts.japanese, TL - 220, -C, "波");
      title.Text(fonts.japanese, TL - 220, -140 - C, "数");
      title.Text(fonts.japanese, TL - 230, -280 - C, "(Hz)");
    }
  } else if (labelMode == 0) {
    if (variant == 0 || domain == kDomainTime) {
      if (parameter.i_vertical_axis == 1) title.Text(fonts.vertical, TL - L, -150 - C, WithUnit("Distance (%s)"));
      else title.Text(fonts.vertical, TL - L, -100 - C, WithUnit("Depth (%s)"));
    } else if (variant == 1) {
      title.Text(fonts.vertical, TL - 221, -170 - C, "Wave number (Cycles/km)");
    } else if (variant == 3) {
      title.Text(fonts.vertical, TL - L, -150 - C, WithUnit("Distance (%s)"));
    } else if (IsDepthImage()) {
      title.Text(fonts.vertical, TL - 235, -100 - C, WithUnit("Depth (%s)"));
    } else {
      title.Text(fonts.vertical, TL - L, -150 - C, "Frequency (Hz)");
    }
  }
}

// The title of the time (or frequency, velocity) axis above the traces,
// centred at Cx on the line ty.
void AddTimeAxisTitle(CAxisTitle& title, const AxisFonts& fonts, int Cx, int ty) {
  const bool japanese = g_iLanguage == 1;
  const int domain = parameter.i_data_domain;
  const int variant = AxisVariantOfData();
  const bool timeAxis = parameter.i_horizontal_axis == 1;
  if (domain == kDomainTime) {
    if (japanese) {
      const char* unit = g_bNanoseconds == 1 ? "(nsec)" : !timeAxis ? " (m)" : g_bLongUnits == 1 ? "(sec)" : "(msec)";
      title.Text(fonts.normal, Cx + 140, ty, unit);
      title.Text(fonts.normal, Cx - 140, ty, timeAxis ? "時" : "深");
      title.Text(fonts.normal, Cx, ty, timeAxis ? "間" : "度");
    } else if (g_bNanoseconds == 1) {
      // Radar data: one title in nanoseconds.
      title.Text(fonts.normal, Cx - 90, ty, "Time (nsec)");
    } else if (timeAxis) {
      title.Text(fonts.normal, Cx - 90, ty, g_bLongUnits == 1 ? "Time (s)" : "Time (ms)");
    } else {
      title.Text(fonts.normal, Cx - 110, ty, "Depth (m)");
    }
  } else if (domain == kDomainFrequency) {
    const bool velocity = variant == 2 || variant == 3;
    if (!japanese) {
      if (velocity) {
        char text[128];
        std::snprintf(text, sizeof text, "Phase velocity (%s)", VelocityUnitText().c_str());
        title.Text(fonts.normal, Cx - 100, ty, text);
      } else {
        title.Text(fonts.normal, Cx - 40, ty, "Frequency (Hz)");
      }
    } else if (velocity) {
      title.Text(fonts.normal, Cx - 140, ty, "位相速度（m/s）");
    } else {
      title.Text(fonts.normal, Cx - 140, ty, "周");
      title.Text(fonts.normal, Cx - 40, ty, "波");
      title.Text(fonts.normal, Cx + 60, ty, "数");
      title.Text(fonts.normal, Cx + 160, ty, "(Hz)");
    }
  } else if (domain == kDomainFk) {
    title.Text(fonts.normal, Cx - 140, ty, japanese ? "周　波　数：実　数　部　(Hz)" : "Frequency (Hz)");
  } else if (domain == kDomainImaginary) {
    if (japanese) title.Text(fonts.normal, Cx - 140, ty, "周　波　数：虚　数　部　(Hz)");
    else title.Text(fonts.normal, Cx - 160, ty, "Frequency domain(Imaginary part : Hz)");
  }
}

}  // namespace trace_axes_detail

TimeAxisQuantity TimeAxisQuantityOfData() {
  if (parameter.i_data_domain == kDomainTime) return TimeAxisQuantity::Time;
  const int variant = trace_axes_detail::AxisVariantOfData();
  if (parameter.i_data_domain == kDomainFrequency && (variant == 2 || variant == 3)) return TimeAxisQuantity::PhaseVelocity;
  return TimeAxisQuantity::Frequency;
}

double DistanceLabelFactor(bool transposed) {
  const int variant = trace_axes_detail::AxisVariantOfData();
  if (g_bLongUnits != 1 || variant == kSlownessDisplayVariant) return 1.0;
  if (transposed) return g_bNanoseconds == 0 ? 0.001 : 1.0;
  return variant == 0 || parameter.i_data_domain == kDomainTime ? 0.001 : 1.0;
}

int CMarlock95View::DrawTraceAxes(Canvas& dc, int T, int Z, float D0, int N, float D1, int flag) {
  ResetTextFont();
  m_nPlotRight = 0;
  m_nPlotBottom = 0;
  if (parameter.i_data_kind == kDataCoherence) parameter.i_data_domain = kDomainFk;
  if (parameter.i_data_kind == kDataPhaseVelocity) parameter.i_data_domain = kDomainFrequency;
  // The time at the origin T: the first shown sample's.
  const float O = parameter.f_time_offset;
  if (parameter.b_fixed_range == 0) {
    g_bDistanceDecimals = g_fDistanceStep < 1.0f ? 1 : 0;
    g_bTimeDecimals = g_fTimeStep < 1.0f ? 1 : 0;
  }
  const Pen oldPen = dc.GetPen();
  const Font oldFont = dc.GetFont();
  const AxisFonts fonts;
  N = std::min(N, kAxisMaxTicks);

  // Distance axis: frame lines at both ends, labels and ticks between. The
  // time axis runs from T + S to T + W.
  const int S = PlotCoordinate(parameter.hscale * (g_fTimeAxisStart - O));
  const int W = PlotCoordinate(parameter.hscale * (g_fTimeAxisEnd - O));
  const int TL = T + S;  // left edge: the distance labels and title go left of it
  float largestLabel = -1e30f;
  // The distance labels end 60 units left of the axis.
  const double factor = DistanceLabelFactor(false);
  const int decimals = TickLabelDecimals(g_fDistanceStep * factor, D0 * factor, g_bDistanceDecimals);
  const int labelEnd = TL - 60;
  dc.SelectPen(kFramePen);
  for (int k = 0; k < N; ++k) {
    const int y = PlotCoordinate(parameter.plotscale * k * g_fDistanceStep) + Z;
    if (k == 0 || k == N - 1) {
      Line(dc, TL, -y, T + W, -y);
      m_nPlotRight = std::max(m_nPlotRight, T + W);
    } else if (AxisLabelMode() == 0) {
      m_nPlotRight = std::max(m_nPlotRight, T + W);
      float value = k * g_fDistanceStep + D0;
      if (factor != 1.0) value /= 1000.0f;
      TickLabel(dc, fonts.label, labelEnd, -(y - 15), TickLabelText(value, decimals, 5), LabelAt::End);
      largestLabel = std::max(largestLabel, value);
      Line(dc, TL - 10, -y, TL, -y);
      Line(dc, T + W, -y, T + W + 10, -y);
    } else {
      m_nPlotRight = std::max(m_nPlotRight, T + W);
    }
  }

  const int H = PlotCoordinate((D1 - D0) * parameter.plotscale);
  m_nPlotHeight = H;
  const int C = VisibleAxisCentreDown(dc, Z, Z + H);
  const int L = largestLabel >= 10000.0f ? 270 : 230;

  // Distance-axis title.
  CAxisTitle title(dc);
  trace_axes_detail::AddDistanceAxisTitle(title, fonts, AxisLabelMode(), TL, L, C);
  title.Draw();

  // Time axis: frame lines at both ends, grid lines between, labels above.
  const int B = Z + PlotCoordinate(parameter.plotscale * (N - 1) * g_fDistanceStep);
  const int nTicks = std::min(g_nTimeTicks, kAxisMaxTicks);
  const std::vector<std::string> timeLabels = TimeLabelTexts(nTicks, false);
  m_timeGridLines.clear();
  for (int k = 0; k < nTicks; ++k) {
    const int x = PlotCoordinate(TickTime(k, O) * parameter.hscale) + T;
    const bool frame = k == 0 || k == nTicks - 1;
    dc.SelectPen(frame ? kFramePen : kGridPen);
    Line(dc, x, -Z, x, -B);
    m_timeGridLines.push_back({x, -Z, -B, frame ? kFramePen : kGridPen});
    m_nPlotBottom = std::max(m_nPlotBottom, B);
    TickLabel(dc, fonts.label, x, 60 - Z, timeLabels[k], LabelAt::Centre);
  }

  // Time-axis title above the axis.
  const int Cx = VisibleAxisCentreX(dc, TL, TL + PlotCoordinate((g_nTimeTicks - 1) * g_fTimeStep * parameter.hscale));
  const int ty = 125 - Z;
  trace_axes_detail::AddTimeAxisTitle(title, fonts, Cx, ty);
  // On a short time axis the title keeps clear of the record's title on its
  // line (" Source= 0.0m"), which the plotters draw from left of T.
  if (iAxisLabelMode != 1) title.KeepRightOf(TraceTitleRight(dc, T) + kTitleGap);
  title.Draw();

  dc.SelectPen(oldPen);
  dc.SelectFont(oldFont);
  return Z + H;
}

int CMarlock95View::DrawTraceAxesTransposed(Canvas& dc, int T, int Z, float D0, int N, float D1, int flag) {
  ResetTextFont();
  m_nPlotRight = 0;
  m_nPlotBottom = 0;
  if (parameter.b_fixed_range == 0) {
    g_bDistanceDecimals = g_fDistanceStep < 3.0f ? 1 : 0;
    g_bTimeDecimals = g_fTimeStep < 3.0f ? 1 : 0;
  }
  const Pen oldPen = dc.GetPen();
  const Font oldFont = dc.GetFont();
  const AxisFonts fonts;
  const bool japanese = g_iLanguage == 1;
  const int domain = parameter.i_data_domain;
  const int variant = trace_axes_detail::AxisVariantOfData();
  N = std::min(N, kAxisMaxTicks);

  // Distance axis across the top: frame lines at both ends, labels between.
  // The time axis runs from T + S down to T + W; T is the first shown
  // sample's time.
  const float O = parameter.f_time_offset;
  const int S = PlotCoordinate(parameter.hscale * (g_fTimeAxisStart - O));
  const int W = PlotCoordinate(parameter.hscale * (g_fTimeAxisEnd - O));
  const double factor = DistanceLabelFactor(true);
  const int decimals = TickLabelDecimals(g_fDistanceStep * factor, D0 * factor, g_bDistanceDecimals);
  dc.SelectPen(kFramePen);
  for (int k = 0; k < N; ++k) {
    const int x = PlotCoordinate(k * g_fDistanceStep * parameter.plotscale) + Z;
    m_nPlotRight = std::max(m_nPlotRight, x);
    m_nPlotBottom = std::max(m_nPlotBottom, T + W);
    if (k == 0 || k == N - 1) {
      Line(dc, x, -(T + S), x, -(T + W));
      continue;
    }
    float value = k * g_fDistanceStep + D0;
    if (factor != 1.0) value /= 1000.0f;
    TickLabel(dc, fonts.label, x, 60 - (T + S), TickLabelText(value, decimals, 5), LabelAt::Centre);
    Line(dc, x, 10 - (T + S), x, -(T + S));
    Line(dc, x, -(T + W), x, -(T + W) + 10);
  }
  m_nPlotHeight = W - S;
  const int C = VisibleAxisCentreDown(dc, T + S, T + W);

  // Time-axis title on the left.
  const bool timeAxis = parameter.i_vertical_axis == 1;
  CAxisTitle title(dc);
  if (domain == kDomainTime) {
    if (!japanese) {
      const std::string text =
          timeAxis ? (g_bLongUnits == 1 ? "Time (sec)" : "Time (msec)") : WithUnit("Depth (%s)");
      title.Text(fonts.vertical, Z - 210, -20 - C, text);
    } else {
      title.Text(fonts.japanese, Z - 210, 140 - C, timeAxis ? "時" : "深");
      title.Text(fonts.japanese, Z - 210, -C, timeAxis ? "間" : "度");
      if (!timeAxis) title.Text(fonts.japanese, Z - 220, -140 - C, "(m)");
      else if (g_bLongUnits == 1) title.Text(fonts.japanese, Z - 250, -140 - C, "(sec)");
      else title.Text(fonts.japanese, Z - 260, -140 - C, "(msec)");
    }
  } else if (domain == kDomainFrequency && (variant == 2 || variant == 3)) {
    // Phase velocity runs down the time axis.
    if (!japanese) {
      char text[128];
      std::snprintf(text, sizeof text, "Phase velocity (%s)", VelocityUnitText().c_str());
      title.Text(fonts.vertical, Z - 210, -20 - C, text);
    } else {
      title.Text(fonts.vertical, Z - 210, -20 - C, "位相速度（m/s）");
    }
  } else if (domain == kDomainFrequency) {
    if (!japanese) {
      title.Text(fonts.vertical, Z - 210, -20 - C, "Frequency (Hz)");
    } else {
      title.Text(fonts.japanese, Z - 230, -240 - C, "(Hz)");
      title.Text(fonts.japanese, Z - 210, 60 - C, "周");
      title.Text(fonts.japanese, Z - 210, -40 - C, "波");
      title.Text(fonts.japanese, Z - 210, -140 - C, "数");
    }
  } else if (domain == kDomainFk || domain == kDomainImaginary) {
    // F-K data: titled beside the time axis like the other domains.
    title.Text(fonts.vertical, Z - 210, -20 - C,
               domain == kDomainFk ? "Frequency (Hz)" : "Frequency domain(Imaginary part)");
  }
  title.Draw();

  // Time ticks down the left side.
  const int R = Z + PlotCoordinate((N - 1) * g_fDistanceStep * parameter.plotscale);
  const int nTicks = std::min(g_nTimeTicks, kAxisMaxTicks);
  const std::vector<std::string> timeLabels = TimeLabelTexts(nTicks, true);
  // The time labels end 70 units left of the axis.
  const int labelEnd = Z - 70;
  for (int k = 0; k < nTicks; ++k) {
    const int y = PlotCoordinate(TickTime(k, O) * parameter.hscale) + T;
    dc.SelectPen(k == 0 || k == nTicks - 1 ? kFramePen : kGridPen);
    Line(dc, Z, -y, R, -y);
    m_nPlotRight = std::max(m_nPlotRight, R);
    m_nPlotBottom = std::max(m_nPlotBottom, y);
    TickLabel(dc, fonts.label, labelEnd, 20 - y, timeLabels[k], LabelAt::End);
  }

  // Distance-axis title across the top: what the traces stand for.
  const int Cx = VisibleAxisCentreX(dc, Z, Z + PlotCoordinate((N - 1) * g_fDistanceStep * parameter.plotscale));
  if (variant == kSlownessDisplayVariant) {
    title.Text(fonts.normal, Cx - 80, 125 - (T + S), kSlownessTitle);
  } else if (variant == 1) {
    title.Text(fonts.normal, Cx - 200, 125 - (T + S), japanese ? "波　数" : "Wave number (Cycles/km)");
  } else if (variant == 2 && trace_axes_detail::IsDepthImage()) {
    title.Text(fonts.normal, Cx - 80, 125 - (T + S), japanese ? WithUnit("深　度 (%s)") : WithUnit("Depth (%s)"));
  } else if (variant == 2) {
    title.Text(fonts.normal, Cx - 80, 125 - (T + S), japanese ? "周　波　数 (Hz)" : "Frequency (Hz)");
  } else if (!japanese) {
    title.Text(fonts.normal, Cx - 80, 125 - (T + S), WithUnit("Distance (%s)"));
  } else {
    title.Text(fonts.normal, Cx + 140, 125 - (T + S), g_bLongUnits == 1 ? "(km)" : "(m)");
    title.Text(fonts.normal, Cx - 140, 125 - (T + S), "距");
    title.Text(fonts.normal, Cx, 125 - (T + S), "離");
  }
  title.Draw();

  dc.SelectPen(oldPen);
  dc.SelectFont(oldFont);
  return T + W;
}
