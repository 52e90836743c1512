/*
 * Makes a line of text fit a width by measuring it on the canvas. FitTextToWidth lowers the font
 * height step by step and hands the result to ElideMiddle, which searches for the longest
 * shortened form if it is still too wide. Both measure in the font selected at that moment, so
 * that selection must come first.
 */
#include "platform/drawing/canvas_text.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/text.h"

namespace platform {

namespace canvas_text_detail {

constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026

// The byte offsets at which the text's characters start, and its length.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size();) {
    starts.push_back(i);
    i += std::max<std::size_t>(1, Utf8SequenceLength(static_cast<unsigned char>(text[i])));
  }
  // The closing offset lets a tail of zero characters begin at the end of the text.
  starts.push_back(text.size());
  return starts;
}

}  // namespace canvas_text_detail

std::string ElideMiddle(Canvas& dc, const std::string& text, int width) {
  using namespace canvas_text_detail;
  if (dc.GetTextExtent(text).cx <= width) return text;
  const std::vector<std::size_t> starts = CharacterStarts(text);
  const int count = static_cast<int>(starts.size()) - 1;
  // The most characters kept, half from each end, that fit with "…".
  auto shortened = [&](int kept) {
    const int head = (kept + 1) / 2, tail = kept - head;
    return text.substr(0, starts[static_cast<std::size_t>(head)]) + kEllipsis +
           text.substr(starts[static_cast<std::size_t>(count - tail)]);
  };
  int low = 0, high = count - 1;
  while (low < high) {
    // Rounded up: with low 3 and high 4, rounding down would give 3 again and the loop could go on
    // forever.
    const int mid = (low + high + 1) / 2;
    if (dc.GetTextExtent(shortened(mid)).cx <= width) low = mid;
    else high = mid - 1;
  }
  return shortened(low);
}

std::string FitTextToWidth(Canvas& dc, const std::string& text, int width, const Font& font, double least) {
  Font f = font;
  dc.SelectFont(f);
  const int full = std::abs(font.height);
  const int smallest = static_cast<int>(std::ceil(full * least));
  for (int h = full; dc.GetTextExtent(text).cx > width && h > smallest;) {
    // With height 50 and least 0.5 the heights run 50, 48 and so on to 26, then 25.
    h = std::max(smallest, h - std::max(1, full / 20));
    f.height = font.height < 0 ? -h : h;
    dc.SelectFont(f);
  }
  return ElideMiddle(dc, text, width);
}

}  // namespace platform
