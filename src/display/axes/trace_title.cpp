// The empty-view notice of the trace plotters.
#include "display/axes/trace_title.h"

#include <cstdio>

#include "core/globals.h"
#include "app/view.h"
#include "core/status_text.h"
#include "core/store/trace_store.h"
#include "display/axes/plot_font.h"

using namespace platform;

void DrawNoWaveformData(Canvas& dc) {
  CPlotFont plotFont;
  Font font;
  plotFont.CreateNormalFont(font, g_iLanguage);
  const Font old = dc.SelectFont(font);
  dc.TextOut(kStatusTextOrigin.x, kStatusTextOrigin.y, Tr("No waveform data", "波形データはありません"));
  dc.SelectFont(old);
}

// The title line over the traces is drawn by trace_titles.cpp.
