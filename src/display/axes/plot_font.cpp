/*
 * Builds the logical fonts for plot text from two base fonts, Japanese for language 1 and English
 * for any other value. The constructors fix the scale and set up both bases. Each Create method
 * then copies a base into the caller's font and changes only the copy, so calls do not affect one
 * another and need no order.
 */
#include "display/axes/plot_font.h"

using platform::Font;

namespace {
constexpr int kDefaultFontHeight = 40;
}

CPlotFont::CPlotFont() : CPlotFont(0, 0) {}

CPlotFont::CPlotFont(int majorVersion, int minorVersion) {
  if (majorVersion == 6) {
    b_vista = 1;
    f_scale = minorVersion == 2 ? 1.0f : 1.5f;
  } else {
    b_vista = 0;
    f_scale = 1.0f;
  }
  ResetFonts();
}

void CPlotFont::ResetFonts() {
  m_englishFont = Font{};
  m_englishFont.face = "Arial";
  m_englishFont.height = kDefaultFontHeight;
  m_englishFont.charset = 0;
  m_japaneseFont = Font{};
  m_japaneseFont.face = "";  // the system's default face for the set
  m_japaneseFont.height = kDefaultFontHeight;
  m_japaneseFont.charset = 128;
}

Font CPlotFont::Choose(int language) const { return language == 1 ? m_japaneseFont : m_englishFont; }

void CPlotFont::CreateFont(Font& font, int language, int height) {
  font = Choose(language);
  // The cast drops the fraction: at scale 1.5 an English height of 35 becomes 52, not 52.5.
  font.height = language == 1 ? height : static_cast<int>(f_scale * height);
}

int CPlotFont::CreateSmallFont(Font& font, int language) {
  font = Choose(language);
  font.height = language == 1 ? 35 : static_cast<int>(f_scale * 35);
  return font.height;
}

void CPlotFont::CreateNormalFont(Font& font, int language) {
  font = Choose(language);
  font.height = static_cast<int>(f_scale * 40);
}

void CPlotFont::CreateRotatedFont(Font& font, int language, int direction) {
  font = Choose(language);
  font.height = language == 1 ? static_cast<int>(f_scale * 40) : static_cast<int>(f_scale * 35);
  font.escapement = direction == 1 ? 900 : -900;
}

void CPlotFont::CreateLabelFont(Font& font, int language) { CreateSmallFont(font, language); }
