#pragma once
// The colour-contour object of the colour plots: the colour bands and their
// boundaries, the colour and grey tables built from two fixed 37-entry
// ramps, the plot kind of the trace display, the contour-line and
// colour-scale switches, and the cell painters used by the colour plots and
// the velocity-model plot. The painters live in display/plots/color_contour.cpp.
#include <cstdint>

namespace platform {
class Canvas;
}

class CColorContour {
 public:
  // Most bands the boundary array and the tables hold.
  static constexpr int kMaxLevels = 36;
  static constexpr int kRampSize = 37;

  CColorContour();

  // Colour and grey tables for the current number of bands (before every colour plot).
  void BuildColorTable();
  // Entries 0..n of both tables end for end.
  void ReverseColorTable();
  // Red, green and blue of the band that holds the value; palette -1 reads the
  // colour table, any other value the grey table. A value below the lowest
  // boundary takes the lowest band, one above the highest boundary the
  // highest band; NaN leaves the outputs as the caller set them.
  void GetLevelColor(float value, int palette, int& red, int& green, int& blue) const;
  // Band of a value as GetLevelColor chooses it (-1 for NaN).
  int BandOfValue(float value) const;
  // Table entry k (0..36) of the colour (palette -1) or grey table as 0x00BBGGRR.
  std::uint32_t TableColor(int k, int palette) const;

  // Cell painters: x, y the logical corners P0..P3 in order around the cell,
  // z their values. Codes as the colour plots expect them (see the .cpp).
  int FillCellFlat(platform::Canvas& dc, const int* x, const int* y, float value);
  int FillCellBands(platform::Canvas& dc, const int* x, const int* y, const float* z);
  int DrawCellContours(platform::Canvas& dc, const int* x, const int* y, const float* z);
  int FillCellBandsFine(platform::Canvas& dc, const int* x, const int* y, const float* z);
  int DrawCellContoursFine(platform::Canvas& dc, const int* x, const int* y, const float* z);
  // The colour bar: bands stacked upwards from (x, -y) over 0.7 of the
  // height, labelled with the boundaries divided by the divisor.
  void DrawColorBar(platform::Canvas& dc, int x, int y, int height, int colorFlag, float divisor, int labels);

  // Number of colour bands n (at most kMaxLevels).
  std::int32_t i_number_of_levels = 30;
  // Band boundaries L[0..n]; band k covers L[k] to L[k+1].
  float f_level[kRampSize] = {};
  // 1 when minimum, maximum and interval were set explicitly.
  std::int32_t i_user_range = 0;
  // 1 when the colour levels are used in reverse order, else -1.
  std::int32_t i_reverse = -1;
  // -1 colour ramp, other values grey ramp (setting "contour.i_color_mode").
  std::int32_t i_color_mode = -1;
  // 1 adds contour lines to colour plots.
  std::int32_t i_contour_lines = 0;
  // -3, -2 wiggle plotters; -1 variable-density bitmap; 0 colour cells;
  // 1 filled contours; 2 contour lines only.
  std::int32_t i_plot_kind = -3;
  // Distance between neighbouring inner boundaries.
  float f_interval = 0.0f;
  // 1 draws the colour scale beside colour plots.
  std::int32_t i_show_scale = 0;
  // Current colours and greys of bands 0..n, and the fixed ramps.
  std::int32_t m_colorTable[kRampSize][3] = {};
  std::int32_t m_greyTable[kRampSize][3] = {};
  std::int32_t m_colorRamp[kRampSize][3] = {};
  std::int32_t m_greyRamp[kRampSize][3] = {};

 private:
  // Number of bands within 1..kMaxLevels.
  int Bands() const;
  void FillEntry(platform::Canvas& dc, const int* x, const int* y, int count, int entry);
  int CellBands(platform::Canvas& dc, const int* x, const int* y, const float* z, bool fill);
};
