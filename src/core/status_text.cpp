/*
 * Draws a status text on the canvas unless an installed hook takes it first.
 */
#include "core/status_text.h"

#include "platform/drawing/canvas.h"

std::function<bool(const std::string&)> g_acquisitionStatusText;

void DrawStatusText(platform::Canvas& dc, int x, int y, const std::string& text) {
  if (g_acquisitionStatusText && g_acquisitionStatusText(text)) return;
  dc.TextOut(x, y, text);
}
