// The title line over the traces: the source position of the record, the
// receiver or CMP of a gather, or the depth or channel of a downhole group.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/store/trace_store.h"
#include "display/display_commands_hooks.h"
#include "display/axes/plot_font.h"

using namespace platform;

// Chooses, measures and draws the title text over the traces. TraceTitleLines builds the text from
// the first header in the store and, when the group hook answers, from the gather or downhole
// details it fills in. TraceTitleRight and DrawTraceTitle each build the lines afresh and use the
// same font and indent, so the measured edge agrees with the drawn text while the store and the
// group stay unchanged between the two calls. With no traces or no headers the list is empty: the
// right edge stays at x and nothing is drawn.
std::vector<CMarlock95View::CTraceTitleLine> CMarlock95View::TraceTitleLines() {
  std::vector<CTraceTitleLine> lines;
  if (parameter.i_number_of_traces <= 0 || g_TraceStore.pHeaders == nullptr) return lines;
  const CHeader& first = g_TraceStore.pHeaders[0];
  CGroupTitleInfo group;
  // Without the hook, or when it returns false, the group details are ignored and the title falls
  // back to the source position.
  const bool haveGroup = g_DisplayCommandHooks.groupTitle && g_DisplayCommandHooks.groupTitle(group);
  auto receiverOf = [&](int component) {
    return group.findReceiverByComponent ? group.findReceiverByComponent(component) : -1;
  };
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
      // Two components need two lines, at heights 160 and 115, so this branch returns before the
      // single line at 130 is added.
      lines.push_back({160, text});
      std::snprintf(text, sizeof text, " Y component : channel number = %d", receiverOf(2));
      lines.push_back({115, text});
      return lines;
    } else {
      std::snprintf(text, sizeof text, " Z component : channel number = %d ", receiverOf(5));
    }
  } else if (g_iLanguage == 1) {
    std::snprintf(text, sizeof text, "起振点位置=%5.1fm", CmToMetres(first.i_source));
  } else if (haveGroup && group.gatherKind == 1) {
    // A common-receiver gather's traces hold the receiver as their source.
    std::snprintf(text, sizeof text, " Receiver=%5.1fm", CmToMetres(first.i_source));
  } else if (haveGroup && group.gatherKind == 2) {
    // The midpoint of source and receiver: half the sum, and 100 cm to the metre, make 200.
    // Positions 1000 and 3000 give 20.0m.
    std::snprintf(text, sizeof text, " CDP=%5.1fm", (first.i_source + first.i_receiver) / 200.0f);
  } else {
    std::snprintf(text, sizeof text, " Source=%5.1f%s", CmToMetres(first.i_source), g_csUnit.c_str());
  }
  lines.push_back({130, text});
  return lines;
}

platform::Font CMarlock95View::TraceTitleFont() {
  CPlotFont plotFont;
  Font font;
  plotFont.CreateFont(font, g_iLanguage, 40);
  return font;
}

int CMarlock95View::TraceTitleRight(Canvas& dc, int x) {
  const std::vector<CTraceTitleLine> lines = TraceTitleLines();
  if (lines.empty()) return x;
  const Font old = dc.SelectFont(TraceTitleFont());
  int right = x;
  // The widest line decides, shifted by the indent that DrawTraceTitle uses; starting from x keeps
  // the result from falling left of it.
  for (const CTraceTitleLine& line : lines) right = std::max(right, x - kTraceTitleIndent + dc.GetTextExtent(line.text).cx);
  dc.SelectFont(old);
  return right;
}

void CMarlock95View::DrawTraceTitle(Canvas& dc, int x, int y) {
  const std::vector<CTraceTitleLine> lines = TraceTitleLines();
  if (lines.empty()) return;
  const Font old = dc.SelectFont(TraceTitleFont());
  // Subtracting y from each height moves the lines together, so a pair stays 45 units apart
  // whatever y is.
  for (const CTraceTitleLine& line : lines) dc.TextOut(x - kTraceTitleIndent, line.up - y, line.text);
  dc.SelectFont(old);
}
