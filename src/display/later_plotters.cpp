// Display modes and plot kinds whose pictures come with later work: the
// colour and variable-density plots, the velocity model and the geometry
// pictures. Until then they say so in the top left of the plot.
#include "app/globals.h"
#include "app/view.h"
#include "display/plot_font.h"

using namespace platform;

namespace {

int NotAvailable(Canvas& dc, const char* english, const char* japanese) {
  CPlotFont plotFont;
  Font font;
  plotFont.CreateNormalFont(font, g_iLanguage);
  const Font old = dc.SelectFont(font);
  dc.TextOut(10, -18, Tr(english, japanese));
  dc.SelectFont(old);
  return 0;
}

}  // namespace

int CMarlock95View::DrawColourTraces(Canvas& dc, int T, int Z) {
  return NotAvailable(dc, "Color plot is not available", "カラー表示はまだ使えません");
}

int CMarlock95View::DrawColourTracesTransposed(Canvas& dc, int T, int Z) {
  return NotAvailable(dc, "Color plot is not available", "カラー表示はまだ使えません");
}

int CMarlock95View::DrawVelocityModel(Canvas& dc, int x0, int y0, int flag) {
  return NotAvailable(dc, "Velocity model plot is not available", "速度モデル表示はまだ使えません");
}

void CMarlock95View::DrawGeometryDisplay(Canvas& dc, int mode) {
  NotAvailable(dc, "Geometry plot is not available", "測線配置図はまだ使えません");
}
