// Texts fitted to a width: shortened in the middle by whole characters
// (Japanese too), a smaller font tried first down to its least size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/drawing/canvas_text.h"
#include "platform/text.h"
#include "support/recording_canvas.h"

namespace canvas_text_test {

using platform::Font;
using platform::RecordingCanvas;

TEST(CanvasText, TextsFitTheirWidthByWholeCharacters) {
  struct Case {
    std::string text;
    int width;     // logical units; the recording canvas gives half the height per narrow character
    bool shortened;
  } cases[] = {
      {"Press F3 to trigger", 1000, false},
      {"Records refused: 3 (the record claims 2147483647 samples per channel)", 600, true},
      {"保存しました: /home/crew/Data/rlaa0001.sg2", 500, true},
      {"受け付けなかった記録: 3 (記録のサンプル数が多すぎます)", 300, true},
      {"abc", 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RecordingCanvas dc;
    Font font;
    font.height = -40;
    dc.SelectFont(font);
    const std::string shown = platform::ElideMiddle(dc, c.text, c.width);
    EXPECT_TRUE(platform::IsValidUtf8(shown));
    EXPECT_EQ(shown != c.text, c.shortened);
    if (!c.shortened) continue;
    EXPECT_NE(shown.find("\xE2\x80\xA6"), std::string::npos);
    // As wide as it may be (or the ellipsis alone), from both ends of the text.
    if (shown != "\xE2\x80\xA6") {
      EXPECT_LE(dc.GetTextExtent(shown).cx, c.width);
      EXPECT_EQ(shown.substr(0, 1), c.text.substr(0, 1));
    }
  }
}

TEST(CanvasText, ALongTextTakesASmallerFontBeforeItIsShortened) {
  RecordingCanvas dc;
  Font font;
  font.height = -40;
  const std::string text(50, 'x');  // 1000 units at this font
  // 800 units: a font of 32 holds it whole.
  EXPECT_EQ(platform::FitTextToWidth(dc, text, 800, font, 0.7), text);
  EXPECT_LE(dc.GetTextExtent(text).cx, 800);
  EXPECT_GE(std::abs(dc.GetFont().height), 28);
  // 500 units: the least font (28) is not enough; the text is shortened in it.
  const std::string shown = platform::FitTextToWidth(dc, text, 500, font, 0.7);
  EXPECT_NE(shown, text);
  EXPECT_EQ(std::abs(dc.GetFont().height), 28);
  EXPECT_LE(dc.GetTextExtent(shown).cx, 500);
}

}  // namespace canvas_text_test
