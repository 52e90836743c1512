#include "display/axes/point_font.h"

platform::Font MakePointFont(int tenthsOfPoint, const std::string& face, int charset) {
  platform::Font font;
  font.face = face;
  font.charset = charset;
  // 1 point = 254 / 72 logical units; a negative height is the character height.
  font.height = -static_cast<int>((tenthsOfPoint * 254L + 360) / 720);
  return font;
}
