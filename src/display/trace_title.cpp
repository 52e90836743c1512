// The title line over the traces and the empty-view notice.
#include "display/trace_title.h"

#include <cstdio>

#include "app/globals.h"
#include "app/view.h"
#include "core/trace_store.h"
#include "display/plot_font.h"

using namespace platform;

// Negative y lies below the origin, since logical y grows upwards here.
void DrawNoWaveformData(Canvas& dc) {
  CPlotFont plotFont;
  Font font;
  plotFont.CreateNormalFont(font, g_iLanguage);
  const Font old = dc.SelectFont(font);
  dc.TextOut(10, -18, Tr("No waveform data", "波形データはありません"));
  dc.SelectFont(old);
}

// The source position comes from the first trace's header alone, converted from centimetres to
// metres. Without traces or headers no title is drawn.
void CMarlock95View::DrawTraceTitle(Canvas& dc, int x, int y) {
  if (parameter.i_number_of_traces <= 0 || g_TraceStore.pHeaders == nullptr) return;
  CPlotFont plotFont;
  Font font;
  plotFont.CreateFont(font, g_iLanguage, 40);
  // The previous font is put back at the end, before the local one selected here goes out of
  // scope.
  const Font old = dc.SelectFont(font);
  const float source = g_TraceStore.pHeaders[0].i_source / 100.0f;
  char text[160];
  if (g_iLanguage == 1) std::snprintf(text, sizeof text, "起振点位置=%5.1fm", source);
  else std::snprintf(text, sizeof text, " Source=%5.1f%s", source, g_csUnit.c_str());
  dc.TextOut(x - 200, 130 - y, text);
  dc.SelectFont(old);
}
