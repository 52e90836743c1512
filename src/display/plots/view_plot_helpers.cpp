// Small drawing helpers of the view: pick mark and the fonts of the trace
// labels and mouse texts.
#include <algorithm>

#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "display/axes/point_font.h"

using namespace platform;

void CMarlock95View::DrawPickMark(Canvas& dc, int x, int y) {
  const int a = std::min(static_cast<int>(std::max(m_fDeflection, 20.0f)), 100);
  if (parameter.i_plot_direction == kPlotDirectionVertical) {
    dc.MoveTo(x - a, -y);
    dc.LineTo(x + a, -y);
  } else {
    dc.MoveTo(x, -(y + a));
    dc.LineTo(x, a - y);
  }
}

void CMarlock95View::ResetTextFont() {
  m_TextFont = Font{};
  m_TextFont.face = "Times New Roman";
  m_TextFont.height = g_iLanguage == 1 ? 30 : 50;
  m_TextFont.charset = g_iLanguage == 1 ? 128 : 0;
}

Font CMarlock95View::CreateTextFont() const {
  if (g_iLanguage == 1) return MakePointFont(g_bKVDInstrument ? 350 : 300, "MS ゴシック", 128);
  return MakePointFont(300, m_TextFont.face);
}
