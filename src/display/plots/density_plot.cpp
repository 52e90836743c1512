// Variable-density image: one pixel per sample, written scanline by scanline.
#include "display/plots/density_plot.h"

#include <algorithm>

using platform::Color;

// The boundaries and colours are copied, but an unsorted table is still looked up through
// m_contour, so `contour` must outlive this object. With n bands there are n + 1 boundaries, hence
// the inclusive loop.
CBandColors::CBandColors(const CColorContour& contour, int palette) : m_contour(&contour) {
  m_n = std::clamp(contour.i_number_of_levels, 1, CColorContour::kMaxLevels);
  for (int k = 0; k <= m_n; ++k) m_levels[k] = contour.f_level[k];
  for (int k = 0; k < CColorContour::kRampSize; ++k) m_colors[k] = contour.TableColor(k, palette);
  m_sorted = std::is_sorted(m_levels, m_levels + m_n + 1);
  // Band adds 1 to the capped guess, so n - 2 leads to the highest band n - 1, and with one band
  // -1 leads to band 0.
  m_lastGuess = static_cast<float>(std::max(m_n - 2, -1));
  // Only the inner boundaries 1 .. n - 1 set the step: ten bands over 0 .. 10 give 8 / (9 - 1) =
  // 1, so 3.5 is guessed as band 3. Otherwise the step stays 0 and Band walks to the right band
  // from a fixed start.
  if (m_n >= 3 && m_levels[m_n - 1] > m_levels[1])
    m_inverseStep = static_cast<float>(m_n - 2) / (m_levels[m_n - 1] - m_levels[1]);
}

void BuildDensityImage(const CDensityImageSpec& spec, const CBandColors& bandColors, Color background,
                       platform::Image& image) {
  // A copy of its own: the pixels written cannot alias the lookup's fields,
  // so they stay in registers.
  const CBandColors colors = bandColors;
  const int traces = std::max(spec.traces, 0);
  const int samples = std::max(spec.samples, 0);
  image.width = spec.transposed ? traces : samples;
  image.height = spec.transposed ? samples : traces;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, background);
  if (spec.rows == nullptr || traces == 0 || samples == 0) return;
  const int first = std::max(spec.firstSample, 0);
  // Samples that exist in the rows; the rest of the image keeps the background.
  const int available = std::clamp(spec.rowLength - first, 0, samples);

  if (!spec.transposed) {
    for (int i = 0; i < traces; ++i) {
      const float* row = spec.rows[spec.firstTrace + i] + first;
      const float g = spec.gains ? spec.gains[i] : 1.0f;
      const float vscale = spec.vscale;
      Color* out = image.pixels.data() + static_cast<std::size_t>(i) * image.width;
      for (int j = 0; j < available; ++j) out[j] = colors.ColorOf(row[j] * g * vscale, background);
    }
    return;
  }
  // Row pointers are gathered first because each scanline here crosses all traces at one sample.
  std::vector<const float*> rows(static_cast<std::size_t>(traces));
  for (int i = 0; i < traces; ++i) rows[i] = spec.rows[spec.firstTrace + i] + first;
  for (int j = 0; j < available; ++j) {
    Color* out = image.pixels.data() + static_cast<std::size_t>(j) * image.width;
    for (int i = 0; i < traces; ++i) {
      const float g = spec.gains ? spec.gains[i] : 1.0f;
      out[i] = colors.ColorOf(rows[i][j] * g * spec.vscale, background);
    }
  }
}
