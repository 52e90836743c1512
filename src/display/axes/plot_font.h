#pragma once
// Fonts of the plots: two logical fonts (English "Arial" and the Japanese
// default face) that each CPlotFont starts from, scaled for the screens of
// one operating-system generation.
#include "platform/drawing/canvas.h"

class CPlotFont {
 public:
  // Scale of the host system (1.0 on this platform); resets both fonts.
  CPlotFont();
  // The scale for the given Windows version: 6.2 gives 1.0, any other 6.x
  // 1.5, other major versions 1.0.
  CPlotFont(int majorVersion, int minorVersion);

  // Japanese font with the height unchanged, or English font scaled.
  void CreateFont(platform::Font& font, int language, int height);
  // Japanese 35, English trunc(scale * 35); returns the height used.
  int CreateSmallFont(platform::Font& font, int language);
  // trunc(scale * 40) in both languages.
  void CreateNormalFont(platform::Font& font, int language);
  // Rotated text: escapement 900 (upwards) for direction 1, else -900.
  void CreateRotatedFont(platform::Font& font, int language, int direction);
  // As CreateSmallFont.
  void CreateLabelFont(platform::Font& font, int language);

  int b_vista = 0;
  float f_scale = 1.0f;

 private:
  void ResetFonts();
  platform::Font Choose(int language) const;

  platform::Font m_englishFont;
  platform::Font m_japaneseFont;
};
