#pragma once
// The variable-density image of the colour plots: one pixel per shown
// sample, coloured by the band of its scaled value, built a scanline at a
// time for the stretching copy onto the plot.
#include <algorithm>
#include <vector>

#include "app/color_contour.h"
#include "platform/drawing/canvas.h"

// Band colours of one table, with a lookup fast enough for every sample of
// a record. The band is the one CColorContour::GetLevelColor chooses.
class CBandColors {
 public:
  // palette -1: colour table, other values: grey table.
  CBandColors(const CColorContour& contour, int palette);

  // Colour of the band that holds v; NaN takes the background.
  platform::Color ColorOf(float v, platform::Color background) const {
    if (v != v) return background;
    return m_colors[Band(v)];
  }
  // Colour of band b (0 .. bands - 1).
  platform::Color ColorOfBand(int b) const { return m_colors[b]; }
  // The band a cell of the colour contour plots gives v: as Band, but a
  // value on a boundary belongs to the band below it.
  int CellBand(float v) const {
    const int k = Band(v);
    return k > 0 && m_sorted && v == m_levels[k] ? k - 1 : k;
  }
  int Band(float v) const {
    if (!m_sorted) return m_contour->BandOfValue(v);
    const float* L = m_levels;
    // A guess from the even spacing of the inner boundaries (clamped to the
    // bands, which also places values beyond the outer boundaries in the
    // outer bands), then the exact band: the highest k with L[k] <= v.
    // (Written so that an undefined quotient becomes -1, and without branches.)
    float g = (v - L[1]) * m_inverseStep;
    g = g > -1.0f ? g : -1.0f;
    g = g < m_lastGuess ? g : m_lastGuess;
    int k = static_cast<int>(g + 1.0f);
    while (k < m_n - 1 && L[k + 1] <= v) ++k;
    while (k > 0 && L[k] > v) --k;
    return k;
  }

 private:
  const CColorContour* m_contour;
  int m_n = 1;
  bool m_sorted = true;
  float m_inverseStep = 0.0f;
  float m_lastGuess = 0.0f;  // n - 2, the guess of the highest band
  float m_levels[CColorContour::kRampSize] = {};
  platform::Color m_colors[CColorContour::kRampSize] = {};
};

// What the image shows: rows[t] holds the samples of trace t (rowLength
// slots); the shown traces are firstTrace .. firstTrace + traces - 1 and the
// shown samples firstSample .. firstSample + samples - 1; gains[i] is the
// display gain of shown trace i, applied with vscale.
struct CDensityImageSpec {
  float* const* rows = nullptr;
  int rowLength = 0;
  int firstTrace = 0;
  int traces = 0;
  int firstSample = 0;
  int samples = 0;
  const float* gains = nullptr;
  float vscale = 1.0f;
  // false: one scanline per trace (time to the right); true: one scanline
  // per sample (traces side by side).
  bool transposed = false;
};

// Fills `image` (resized as needed) with the density image; samples beyond
// the rows and NaN samples take the background colour.
void BuildDensityImage(const CDensityImageSpec& spec, const CBandColors& colors, platform::Color background,
                       platform::Image& image);
