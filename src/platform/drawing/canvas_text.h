#pragma once
// Texts fitted to a width on a canvas: a line that must stay inside the
// room it clears (so that the next text over it erases all of it) is drawn
// in a smaller font, down to a least size, and shortened in the middle
// where even that is too wide.
#include <string>

#include "platform/drawing/canvas.h"

namespace platform {

// The text, or the text with characters taken from its middle and "…" put
// in their place, as wide as `width` at most in the canvas's current font
// (whole UTF-8 characters only; "…" alone when nothing more fits).
std::string ElideMiddle(Canvas& dc, const std::string& text, int width);

// The font, at most as high as the one given and at least `least` of it
// (0-1), in which the text fits `width`, selected into the canvas; the text
// as it fits in that font (shortened in the middle when even the least
// size is too wide). The caller selects its own font back afterwards.
std::string FitTextToWidth(Canvas& dc, const std::string& text, int width, const Font& font, double least);

}  // namespace platform
