// The status text in the top left of the plot and in pane 1 of the status
// bar: which mouse edit mode is active and what it waits for.
#include <cstdio>
#include <string>

#include "core/globals.h"
#include "app/main_frame.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/status_text.h"
#include "core/store/trace_store.h"
#include "display/display_hooks.h"
#include "display/axes/plot_font.h"

using namespace platform;

namespace {

void SetPane(CMainFrame* frame, int pane, const std::string& text) {
  if (frame && frame->Host()) frame->Host()->SetStatusText(pane, text);
}

void SetPaneWidth(CMainFrame* frame, int pane, int pixels) {
  if (frame && frame->Host()) frame->Host()->SetStatusPaneWidth(pane, pixels);
}

// Mouse modes whose overlay, drawn after the traces, shows its own status
// in the first line: the traveltime model (7) and the filter test (8, drawn
// in the horizontal plot direction).
bool ModeWritesItsOwnStatus() {
  return g_nMouseMode == kMouseTwoLayerModel || (g_nMouseMode == kMouseFilterTest && parameter.i_plot_direction == kPlotDirectionHorizontal);
}

int HookValue(const std::function<int(const CMarlock95View&)>& hook, const CMarlock95View& view) {
  return hook ? hook(view) : 0;
}

}  // namespace

void CMarlock95View::DrawStatusLine(Canvas& dc) {
  // In acquisition mode the panes keep the acquisition layout.
  if (g_bAcquisitionMode) {
    if (g_DisplayHooks.showAcquisitionStatus) g_DisplayHooks.showAcquisitionStatus(*this);
    return;
  }
  // The mouse's read-outs name a point of the record they were taken on:
  // another record drawn (a new one, or one Undo brings back) clears them.
  if (m_iReadOutRecord != 0 && m_iReadOutRecord != parameter.i_record_serial) {
    for (const int readOut : {2, 3, 4}) SetPane(m_pFrame, readOut, std::string());
    m_iReadOutRecord = 0;
  }
  SetPaneWidth(m_pFrame, 0, kMessagePaneWidth);
  CPlotFont plotFont;
  Font font;
  plotFont.CreateNormalFont(font, g_iLanguage);
  const Font oldFont = dc.SelectFont(font);
  SetPaneWidth(m_pFrame, 1, kModePaneWidth);
  if (g_bOnScreen == 0) {
    dc.SelectFont(oldFont);
    return;
  }

  const Point line1 = kStatusTextOrigin;
  const Point line2{10, -68};
  std::string pane;
  switch (g_nMouseMode) {
    case kMouseNone:
      if (g_DisplayHooks.filterTestActive && g_DisplayHooks.filterTestActive()) {
        pane = g_DisplayHooks.filterTestStatusText ? g_DisplayHooks.filterTestStatusText() : std::string();
        dc.TextOut(line1.x, line1.y, pane);
      } else {
        dc.TextOut(line1.x, line1.y, Tr("Status : No editing", "作業 : 何もしない"));
        pane = Tr("No editing", "何もしない");
      }
      break;
    case kMouseFirstArrivalPicking: {
      const bool phaseVelocity = m_iPickDomain == kDomainFrequency;
      dc.TextOut(line1.x, line1.y, phaseVelocity ? "Status : Pick phase velocity" : "Status : Pick first arrival");
      dc.TextOut(line2.x, line2.y,
                 "   Click left mouse button to move one pick or drag to move a range of picks.");
      pane = phaseVelocity ? "Pick phase velocity" : "Pick first arrival";
      break;
    }
    case kMouseShotMark:
      dc.TextOut(line1.x, line1.y, "Status : point shot-mark");
      pane = "Point shot-mark";
      break;
    case kMouseVelocityLine: {
      const int step = HookValue(g_DisplayHooks.velocityLineStep, *this);
      dc.TextOut(line1.x, line1.y, "Status : set velocity line");
      if (step == 0) {
        dc.TextOut(line2.x, line2.y, "(point left end)");
        pane = "Set velocity line";
      } else if (step == 1) {
        dc.TextOut(line2.x, line2.y, "(point right end)");
        pane = "Set velocity line";
      } else {
        dc.TextOut(line1.x, line1.y, "Status : no editing              ");
        dc.TextOut(line2.x, line2.y, std::string(30, ' '));
        pane = "No editing";
      }
      break;
    }
    case kMouseManualMute: {
      const int step = HookValue(g_DisplayHooks.manualMuteStep, *this);
      dc.TextOut(line1.x, line1.y, "Status : Manual mute");
      if (step == 0) dc.TextOut(500, kStatusTextOrigin.y, "（point left side）");
      else if (step == 2) dc.TextOut(500, kStatusTextOrigin.y, "（point right side）");
      pane = "Manual mute";
      break;
    }
    default:
      // The traveltime model and the filter test write their own status
      // there, over their curves.
      if (!ModeWritesItsOwnStatus()) dc.TextOut(line1.x, line1.y, "Status : in edit mode        ");
      pane = std::string(8, ' ');
      break;
  }
  SetPane(m_pFrame, 1, pane);

  if (bDynamicFunctions == 1) {
    const std::string step = g_DisplayHooks.quickMaswStepName ? g_DisplayHooks.quickMaswStepName() : std::string();
    char text[160];
    if (g_TraceStore.nUndoSnapshots >= 1) std::snprintf(text, sizeof text, "F7:%s F8:Undo", step.c_str());
    else std::snprintf(text, sizeof text, "F7:%s", step.c_str());
    dc.TextOut(1000, kStatusTextOrigin.y, text);
  }
  dc.SelectFont(oldFont);
}

void CMarlock95View::DrawSurveyLinePrompt(Canvas& dc) {
  if (g_nMouseMode != kMouseSurveyLine) return;
  CPlotFont plotFont;
  Font font;
  plotFont.CreateNormalFont(font, g_iLanguage);
  const Font oldFont = dc.SelectFont(font);
  dc.TextOut(kStatusTextOrigin.x, kStatusTextOrigin.y,
             Tr("Set beginning, ending (and nodes) of survey line by a mouse.",
                "マウスで測線の始点・終点（および節点）を設定してください"));
  dc.SelectFont(oldFont);
}
