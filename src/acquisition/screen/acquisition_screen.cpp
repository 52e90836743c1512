// The full-screen acquisition display of the measurement-library recorders:
// the axis frame, channel numbers with their gain and hold boxes, the line
// ID with the procedure's progress, the prompt line, the key help and the
// status panes. Everything is drawn in 0.1 mm units with y up; drawing
// outside the paint pass goes to the view's backing image.
#include <algorithm>
#include <memory>

#include "acquisition/acquisition.h"
#include "acquisition/backend/acquisition_geometry.h"
#include "acquisition/library/measurement_library.h"
#include "acquisition/survey_line.h"
#include "app/globals.h"
#include "app/main_frame.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "platform/canvas.h"
#include "platform/text.h"
#include "platform/window.h"

using platform::Canvas;
using platform::Format;

int g_bNotReadyForAcquisition = 0;

namespace acquisition_screen_detail {

constexpr platform::Color kWhite = platform::Rgb(255, 255, 255);
constexpr platform::Color kRed = platform::Rgb(255, 0, 0);
constexpr platform::Color kBlue = platform::Rgb(0, 0, 255);

const char* StackModeText(int mode) {
  static const char* kModes[4] = {"Pre-view", "No", "Auto", "Manual re-arm"};
  return mode >= 0 && mode < 4 ? kModes[mode] : "";
}

std::string TriggerLevelText(int mode) {
  if (mode == 0) return "Off";
  if (mode == kSignalTriggerMode) return "Signal";
  return Format("%dmv", mode * 100);
}

// Draws with a client canvas of the view (the backing image).
template <typename Draw>
void WithClientCanvas(CMarlock95View* view, Draw draw) {
  if (!view || !view->Host()) return;
  std::unique_ptr<Canvas> dc = view->Host()->GetClientCanvas();
  if (dc) draw(*dc);
}

void StatusTexts(const CAcquisition& a, float batteryVolts, std::string texts[8]) {
  texts[0].clear();
  texts[1] = Format("Next ID=%d(%.1fm)", a.NextID, static_cast<double>(a.fSourcePosition));
  texts[2] = Format("SR=%d micro-sec", static_cast<int>(a.SampleIntervalUs()));
  texts[3] = Format("DL=%d word", a.RecordSamples());
  texts[4] = Format("# of stack=%d", a.nStackCount);
  texts[5] = Format("Stack mode=%s", StackModeText(a.setPRM.stk_flg));
  texts[6] = Format("Trigger level=%s", TriggerLevelText(a.TriggerMode).c_str());
  texts[7] = Format("Batt.=%3.1fV", static_cast<double>(batteryVolts));
}

// Status panes 0-7 with widths in pixels, the indicators after them.
void SetStatusPanes(CMarlock95View* view, const std::string texts[8], const int widths[8]) {
  if (!view || !view->GetFrame() || !view->GetFrame()->Host()) return;
  std::vector<platform::StatusPane> panes(kStatusPaneCount);
  for (int i = 0; i < 8; ++i) panes[static_cast<std::size_t>(i)] = {texts[i], (widths[i] + 6) / 7};
  panes[8] = {"KANA", 4};
  panes[9] = {"CAP", 3};
  panes[10] = {"NUM", 3};
  panes[11] = {"SCRL", 4};
  view->GetFrame()->Host()->SetStatusPanes(panes);
}

void DrawProcedureStatus(Canvas& dc, const CAcquisition& a, int nextX, int statusX) {
  if (!g_pSurveyLine || !g_pSurveyLine->m_pProcedure) return;
  const platform::Font old = dc.SelectFont(CAcquisition::ScreenFont(450));
  dc.TextOut(nextX, -8, g_pSurveyLine->m_pProcedure->GetNextIdText());
  dc.TextOut(statusX, -68, g_pSurveyLine->m_pProcedure->GetStatusText());
  dc.SelectFont(old);
}

}  // namespace acquisition_screen_detail

void CAcquisition::DrawLineId(Canvas& dc, int x, int y) {
  if (!g_pSurveyLine) return;
  const platform::Font old = dc.SelectFont(CAcquisition::ScreenFont(350));
  dc.TextOut(x, y, Format(Tr("Line ID=%s", "測線ID=%s"), g_pSurveyLine->LineIdText().c_str()));
  if (g_pSurveyLine->m_pProcedure)
    dc.TextOut(x + 350, y, Format("%s(%d)", g_pSurveyLine->m_pProcedure->GetName().c_str(),
                                  g_pSurveyLine->m_pProcedure->GetRecordCount()));
  dc.SelectFont(old);
}

platform::Font CAcquisition::ScreenFont(int height) {
  platform::Font font;
  font.face = g_iLanguage == 1 ? "MS ゴシック" : "Times New Roman";
  font.charset = g_iLanguage == 1 ? 128 : 0;
  font.height = height;
  return font;
}

void CAcquisition::LayoutScreen() {
  SetTraceSpacing(std::min(ChannelCount(), 48));
  nMonitorTop = YORG_0;
  m_nMonitorLeft = XORG_0;
  const int n = std::min(ChannelCount(), 48);
  const int lastTrace = nMonitorTop + static_cast<int>((static_cast<float>(n + 1) + fTraceOffset) * fTraceSpacing);
  nMonitorBottom = std::max(m_nMonitorBottomBase, lastTrace);
  nPromptLineY = std::max(m_nPromptLineBase, nMonitorBottom + 120);
}

void CAcquisition::DrawScreen(CMarlock95View* view, int flag, Canvas& dc) {
  if (!view) return;
  const float savedStart = parameter.f_time_start, savedEnd = parameter.f_time_end;
  const float savedH = parameter.hscale, savedPlot = parameter.plotscale;
  const float savedFirst = parameter.f_first_receiver, savedLast = parameter.f_last_receiver;
  const int savedFixed = parameter.b_fixed_range;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = 2000.0f;
  parameter.b_fixed_range = 0;

  const int n = std::min(ChannelCount(), 48);
  SetTraceSpacing(n);
  float first = 0.0f, last = 0.0f;
  GetReceiverRange(first, last, n);
  const float interval = AcquisitionReceiverInterval();
  parameter.f_first_receiver = first;
  parameter.f_last_receiver = last;
  parameter.plotscale = interval > 0.0f ? fTraceSpacing / interval : fTraceSpacing;
  parameter.hscale = fTimeScale;

  float scale = 0.0f, d0 = 0.0f, d1 = 0.0f;
  int ticks = 0;
  view->ComputeTickIntervals(&scale, &d0, &d1, &ticks, 0);
  const int bottom = view->DrawTraceAxes(dc, XORG_0, YORG_0, d0, ticks, d1, 0);
  // The traces lie where the distance axis puts their receivers.
  if (interval > 0.0f) fTraceOffset = (first - d0) / interval;
  nMonitorTop = YORG_0;
  m_nMonitorLeft = XORG_0;
  nMonitorBottom = std::max({m_nMonitorBottomBase, bottom,
                             nMonitorTop + static_cast<int>((static_cast<float>(n + 1) + fTraceOffset) * fTraceSpacing)});
  nPromptLineY = std::max(m_nPromptLineBase, nMonitorBottom + 120);

  DrawChannelLabels(dc, XORG_0, YORG_0, true, 48);
  DrawLineIdBox(dc);
  DrawStatus(dc);
  DrawKeyHelp(dc);
  DrawChannelBoxes(dc, 48);
  if (bMonitoring) DrawAmplitudeText(dc);

  parameter.f_time_start = savedStart;
  parameter.f_time_end = savedEnd;
  parameter.hscale = savedH;
  parameter.plotscale = savedPlot;
  parameter.f_first_receiver = savedFirst;
  parameter.f_last_receiver = savedLast;
  parameter.b_fixed_range = savedFixed;
}

void CAcquisition::Redraw(CMarlock95View* view, int flag) {
  acquisition_screen_detail::WithClientCanvas(view, [&](Canvas& dc) { DrawScreen(view, flag, dc); });
}

void CAcquisition::DrawChannelLabels(Canvas& dc, int x, int y0, bool withAux, int n) {
  const platform::Font old = dc.SelectFont(ScreenFont(200));
  const int m = std::min(n, ChannelCount());
  SetTraceSpacing(m);
  nDrawChannels = withAux ? m + 1 : m;
  for (int f = 0; f < nDrawChannels; ++f) {
    const int y = 15 - static_cast<int>((static_cast<float>(f) + fTraceOffset) * fTraceSpacing + static_cast<float>(y0));
    if (withAux && f == nDrawChannels - 1) dc.TextOut(x - 50, y, "AUX");
    else dc.TextOut(x - 40, y, Format("%d", f + 1));
  }
  dc.SelectFont(old);
}

void CAcquisition::DrawChannelBoxes(Canvas& dc, int n) {
  using namespace acquisition_screen_detail;
  const int m = std::min(n, ChannelCount());
  const platform::Pen oldPen = dc.SelectPen(platform::Pen{platform::PS_SOLID, 0, kBlue});
  for (int i = 0; i < m; ++i) {
    const int y = -static_cast<int>((static_cast<float>(i) + fTraceOffset) * fTraceSpacing + static_cast<float>(nMonitorTop));
    if (hold_bf[i] == 1) {
      dc.FillSolidRect(platform::Rect{15, y + 10, 67, y - 10}, kBlue);
      continue;
    }
    const int code = gain_bf[i];
    for (int k = 0; k <= code && k < 4; ++k) dc.FillSolidRect(platform::Rect{15 + 14 * k, y + 5, 25 + 14 * k, y - 5}, kRed);
  }
  dc.SelectPen(oldPen);
}

void CAcquisition::DrawWaitMessage(Canvas& dc, int wait) {
  const platform::Font old = dc.SelectFont(ScreenFont(700));
  if (wait) {
    dc.TextOut(310, -nMonitorTop - 10, Tr("Wait a moment !", "お待ち下さい"));
    g_bNotReadyForAcquisition = 1;
  } else {
    dc.TextOut(310, -nMonitorTop - 10, Tr("Ready for data acquisition !", "測定の準備ができました"));
    g_bNotReadyForAcquisition = 0;
  }
  dc.SelectFont(old);
}

void CAcquisition::DrawPromptLine(Canvas& dc, const std::string& text) {
  const platform::Font old = dc.SelectFont(ScreenFont(350));
  // The previous prompt goes first.
  const int left = m_nMonitorLeft;
  const int right = std::max(left + 200, (dynamic_cast<CAcquisitionXP*>(this) ? 1750 : 1250) - 10);
  dc.FillSolidRect(platform::Rect{left, -nPromptLineY + 5, right, -nPromptLineY - 45},
                   acquisition_screen_detail::kWhite);
  dc.TextOut(left, -nPromptLineY, text);
  dc.SelectFont(old);
}

void CAcquisition::ShowPromptLine(CMarlock95View* view, const std::string& text) {
  acquisition_screen_detail::WithClientCanvas(view, [&](Canvas& dc) { DrawPromptLine(dc, text); });
}

void CAcquisition::DrawAmplitudeText(Canvas& dc) {
  const platform::Font old = dc.SelectFont(ScreenFont(250));
  dc.TextOut(10, -nPromptLineY, Format("Amp.=%.1f", static_cast<double>(parameter.vscale) * 100.0));
  dc.SelectFont(old);
}

void CAcquisition::RedrawKeyHelp(CMarlock95View* view) {
  acquisition_screen_detail::WithClientCanvas(view, [&](Canvas& dc) { DrawKeyHelp(dc); });
  // The key panel's F7 button shows the same step as the key help.
  if (view) view->RefreshTouchPanel();
}

void CAcquisition::DrawKeyHelp(Canvas& dc) {
  const platform::Font old = dc.SelectFont(ScreenFont(350));
  std::string text;
  if (g_bKVDInstrument) {
    text = Tr("F1:Noise F2:Settings F3:Arm F4:Disk F5:Disp. Alt:Menu Enter:Proc.",
              "F1:モニター F2:設定 F3:測定 F4:保存 F5:画面 Alt:メニュー Enter:実行");
  } else if (g_iLanguage == 1) {
    text = "F5:画面 Alt:メニュー Enter:実行";
  } else if (g_pSurveyLine && g_pSurveyLine->m_pProcedure) {
    text = g_pSurveyLine->m_pProcedure->GetKeyPrompt();
  }
  dc.TextOut(10, -18, text);
  dc.SelectFont(old);
}

void CAcquisition::RedrawBottomLine(CMarlock95View* view) {
  acquisition_screen_detail::WithClientCanvas(view, [&](Canvas& dc) { DrawBottomLine(dc); });
}

void CAcquisition::DrawBottomLine(Canvas& dc) {
  dc.FillSolidRect(platform::Rect{10, -18, 1400, -60}, acquisition_screen_detail::kWhite);
  const platform::Font old = dc.SelectFont(ScreenFont(350));
  dc.TextOut(10, -18, std::string(Tr("F1:Acquisition menu F2:Geometry F3:Undo F4:Exit F5:Exit Windows",
                                     "F1:測定ﾒﾆｭｰ F2:ｼﾞｵﾒﾄﾘｰ F3:元に戻す F4:終了 F5:Windowsの終了")) +
                          "          ");
  dc.SelectFont(old);
}

void CAcquisition::DrawStatus(Canvas& dc) {
  using namespace acquisition_screen_detail;
  std::string texts[8];
  StatusTexts(*this, static_cast<float>(MeasurementLibrary().Read_Batt()) / 10.0f, texts);
  static const int kWidths[8] = {50, 100, 100, 70, 70, 120, 120, 120};
  SetStatusPanes(m_pView, texts, kWidths);
  DrawProcedureStatus(dc, *this, 1400, 1700);
}

void CAcquisitionXP::DrawStatus(Canvas& dc) {
  using namespace acquisition_screen_detail;
  std::string texts[8];
  StatusTexts(*this, static_cast<float>(MeasurementLibrary().Read_Batt()) / 10.0f, texts);
  static const int kWidths[8] = {50, 100, 100, 70, 70, 120, 120, 120};
  SetStatusPanes(m_pView, texts, kWidths);
  DrawProcedureStatus(dc, *this, 2000, 2200);
}

void CAcquisition::DrawLineIdBox(Canvas& dc) { DrawLineId(dc, 1250, -nPromptLineY); }

void CAcquisitionXP::DrawLineIdBox(Canvas& dc) { DrawLineId(dc, 1750, -nPromptLineY); }

void CAcquisition::GetTimeScale(float* hscale) {
  float first = 0.0f, last = 0.0f;
  GetReceiverRange(first, last, ChannelCount());
  parameter.f_first_receiver = first;
  parameter.f_last_receiver = last;
  const float span = SampleIntervalUs() * static_cast<float>(RecordSamples());
  if (hscale && span > 0.0f) *hscale = fTimeScale * 2000000.0f / span;
}
