// The title line over the traces: the source position of the record, the
// receiver or CMP of a gather, or the depth or channel of a downhole group.
#include <cstdio>
#include <string>

#include "core/globals.h"
#include "app/view.h"
#include "core/trace_store.h"
#include "display/display_commands_hooks.h"
#include "display/axes/plot_font.h"

using namespace platform;

void CMarlock95View::DrawTraceTitle(Canvas& dc, int x, int y) {
  if (parameter.i_number_of_traces <= 0 || g_TraceStore.pHeaders == nullptr) return;
  const CHeader& first = g_TraceStore.pHeaders[0];
  CGroupTitleInfo group;
  const bool haveGroup = g_DisplayCommandHooks.groupTitle && g_DisplayCommandHooks.groupTitle(group);
  auto receiverOf = [&](int component) {
    return group.findReceiverByComponent ? group.findReceiverByComponent(component) : -1;
  };

  CPlotFont plotFont;
  Font font;
  plotFont.CreateFont(font, g_iLanguage, 40);
  const Font old = dc.SelectFont(font);
  char text[200];
  if (haveGroup && group.downhole) {
    if (AxisLabelMode() == 2) {
      std::snprintf(text, sizeof text, " Depth = %.1f%s", CmToMetres(first.i_source), g_csUnit.c_str());
    } else if (group.componentReceivers == 0) {
      std::snprintf(text, sizeof text, " Channel number = %d", group.gatherIndex);
    } else if (group.componentReceivers == 1) {
      std::snprintf(text, sizeof text, " X component : channel number = %d", receiverOf(1));
    } else if (group.downholeTwoComponents) {
      std::snprintf(text, sizeof text, " X component : channel number = %d", receiverOf(1));
      dc.TextOut(x - 200, 160 - y, text);
      std::snprintf(text, sizeof text, " Y component : channel number = %d", receiverOf(2));
      dc.TextOut(x - 200, 115 - y, text);
      dc.SelectFont(old);
      return;
    } else {
      std::snprintf(text, sizeof text, " Z component : channel number = %d ", receiverOf(5));
    }
  } else if (g_iLanguage == 1) {
    std::snprintf(text, sizeof text, "起振点位置=%5.1fm", CmToMetres(first.i_source));
  } else if (haveGroup && group.gatherKind == 1) {
    // A common-receiver gather's traces hold the receiver as their source.
    std::snprintf(text, sizeof text, " Receiver=%5.1fm", CmToMetres(first.i_source));
  } else if (haveGroup && group.gatherKind == 2) {
    std::snprintf(text, sizeof text, " CDP=%5.1fm", (first.i_source + first.i_receiver) / 200.0f);
  } else {
    std::snprintf(text, sizeof text, " Source=%5.1f%s", CmToMetres(first.i_source), g_csUnit.c_str());
  }
  dc.TextOut(x - 200, 130 - y, text);
  dc.SelectFont(old);
}
