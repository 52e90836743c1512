#pragma once
// The colour-contour object of the colour plots: plot kind, contour lines,
// order and ramp of the colour levels and the colour scale switch. The
// colour tables themselves are built by the display.
#include <cstdint>

class CColorContour {
 public:
  // -3, -2 wiggle plotters; -1 variable-density bitmap; 0 colour cells;
  // 1 filled contours; 2 contour lines only.
  std::int32_t i_plot_kind = -3;
  // 1 adds contour lines to colour plots.
  std::int32_t i_contour_lines = 0;
  // 1 when the colour levels are used in reverse order, else -1.
  std::int32_t i_reverse = -1;
  // -1 colour ramp, other values grey ramp (setting "contour.i_color_mode").
  std::int32_t i_color_mode = -1;
  // 1 draws the colour scale beside colour plots.
  std::int32_t i_show_scale = 0;
};
