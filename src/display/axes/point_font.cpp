#include "display/axes/point_font.h"

namespace point_font_detail {
// The screen the point sizes are counted on.
constexpr long kScreenDpi = 96;
}  // namespace point_font_detail

platform::Font MakePointFont(int tenthsOfPoint, const std::string& face, int charset) {
  platform::Font font;
  font.face = face;
  font.charset = charset;
  // Pixels of the screen, rounded; a negative height is the character height.
  font.height = -static_cast<int>((tenthsOfPoint * point_font_detail::kScreenDpi + 360) / 720);
  return font;
}
