#pragma once
// The generic two-axis plot kit of the dialogs and small plots: a frame
// record, an axis descriptor, axes with ticks, grid, labels and log
// sub-ticks, a label width estimate and an arrow.
#include <string>

#include "platform/drawing/canvas.h"

class CPlotFrame {
 public:
  explicit CPlotFrame(int language);

  int i_language;
  int i_reserved0 = 0;
  float f_xscale = 10.0f;
  int i_reserved1 = 0;
  float f_yscale = 10.0f;
  int i_xorg = 200;
  int i_yorg = 200;
  int i_margin[4] = {200, 200, 200, 200};
  float f_factor = 1.0f;
  std::string cs_unit_label;
  std::string cs_length_unit = "(m)";
};

class CPlotAxes {
 public:
  // Tick count = trunc((maximum - minimum) / step) + 1 (0 without a positive
  // step); log axes take the step 1.0. With keepFirst 0 the first tick of
  // each axis becomes its minimum.
  void ComputeTickCounts(int keepFirst);
  // "W - E (m)" and "S - N (m)" (Japanese with language 1), both shown.
  void SetMapAxisTitles(int language);

  int nx = 0;
  float xmin = 0.0f, xmax = 0.0f;
  float xstep = 0.0f;
  float xfirst = 0.0f;
  float xscale = 0.0f;
  int xlog = 0;
  std::string xtitle;
  int xlabels = 1;
  int xtitle_shown = 0;
  int xdecimals = 0;

  int ny = 0;
  float ymin = 0.0f, ymax = 0.0f;
  float ystep = 0.0f;
  float yfirst = 0.0f;
  float yscale = 0.0f;
  int ylog = 0;
  std::string ytitle;
  int ylabels = 1;
  int ytitle_shown = 0;
  int ynegate = 0;
  int ydecimals = 0;
};

// Width in logical units that a label of the value takes.
int EstimateLabelWidth(float value, int decimals);

// Grid, labels, titles and frame of the axes at the frame's origin; the
// right edge and the far edge of the y axis are returned.
void DrawFrameAxes(platform::Canvas& dc, const CPlotFrame& frame, const CPlotAxes& axes, int& right, int& top);
void DrawFrameAxesSimple(platform::Canvas& dc, const CPlotFrame& frame, const CPlotAxes& axes);

// A line with two barbs at its end, pen 10 units wide in the colour.
void DrawArrow(platform::Canvas& dc, int x0, int y0, int x1, int y1, platform::Color color);
