// The full-screen acquisition display of the measurement-library recorders:
// the axis frame, channel numbers with their gain and hold boxes, the line
// ID with the procedure's progress, the prompt line, the key help and the
// status panes. Everything is drawn in 0.1 mm units with y up; drawing
// outside the paint pass goes to the view's backing image.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "acquisition/acquisition.h"
#include "acquisition/backend/acquisition_geometry.h"
#include "acquisition/library/measurement_library.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/status_text.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/units.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/canvas_text.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/window.h"

using platform::Canvas;
using platform::Format;


namespace acquisition_screen_detail {

constexpr platform::Color kWhite = platform::Rgb(255, 255, 255);
constexpr platform::Color kRed = platform::Rgb(255, 0, 0);
constexpr platform::Color kBlue = platform::Rgb(0, 0, 255);
// The band of the key help (and of the Shift keys' line) under the top
// edge.
constexpr int kKeyHelpRight = 1400;
constexpr int kKeyHelpBottom = 66;
constexpr int kKeyHelpFontSize = 350;
// The frame's time-axis title lies this far below the top margin's line
// (the view's axis layout; logical units).
constexpr int kTimeTitleBelowTop = 125;
// Room of the prompt line's text under its row (a line of the prompt's
// font: about 53 units in Times New Roman, 69 in the Japanese font), and
// the gap between the monitor area and the prompt line.
constexpr int kPromptRoom = 60;
constexpr int kJapanesePromptRoom = 76;
constexpr int kPromptGap = 120;
int PromptRoom() { return g_iLanguage == 1 ? kJapanesePromptRoom : kPromptRoom; }
// The room of the prompts on their line ("Ready for trigger:No(Cancel)
// Yes(Enter)", the longest of the monitor's, is about 750 units).
constexpr int kPromptWidth = 800;
// The least font of a long prompt, as a part of the prompt line's own.
constexpr double kLeastPromptFont = 0.7;
// The closest the traces come when a low window squeezes them, and the
// least time scale a narrow one gives.
constexpr float kLeastSpacing = 8.0f;
constexpr float kLeastTimeScale = 0.05f;
// Room right of the time axis for its last label.
constexpr int kRightRoom = 80;
// The status bar's room (pixels): a character of its texts (about), a
// pane's frame and margins, the four keyboard indicators, the bar's own
// margins and size grip.
constexpr int kStatusCharWidth = 7;
constexpr int kPaneChrome = 12;
constexpr int kIndicatorsWidth = 4 * (5 * kStatusCharWidth + kPaneChrome);
constexpr int kStatusBarMargin = 30;
// The column of the gain and hold boxes.
constexpr int kBoxesLeft = 10;
constexpr int kBoxesRight = 72;
// The axis frame's pen.
constexpr platform::Pen kFramePen{platform::PS_SOLID, 2, platform::Rgb(0, 0, 0)};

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

// The view's visible size in logical units ({0, 0} when unknown).
platform::Size VisibleArea(const CMarlock95View* view) {
  if (!view || !view->Host()) return {};
  const platform::Rect r = view->Host()->GetClientRect();
  return {platform::DeviceToLogical(r.Width(), std::max(1, view->Host()->LogPixelsX())),
          platform::DeviceToLogical(r.Height(), std::max(1, view->Host()->LogPixelsY()))};
}

// x, or further left so that the text ends inside the view (never left of
// `least`): the texts at the right of the screen stay readable in a window
// narrower than the screen they were placed for.
int KeptInside(Canvas& dc, const CMarlock95View* view, int x, const std::string& text, int least) {
  const int width = VisibleArea(view).cx;
  if (width <= 0 || text.empty()) return x;
  return std::max(least, std::min(x, width - 10 - dc.GetTextExtent(text).cx));
}

// The procedure's name and record count that follow the line ID (empty
// without a procedure).
std::string ProcedureText() {
  if (!g_pSurveyLine || !g_pSurveyLine->m_pProcedure) return std::string();
  return Format("%s(%d)", g_pSurveyLine->m_pProcedure->GetName().c_str(),
                g_pSurveyLine->m_pProcedure->GetRecordCount());
}

std::string LineIdText() {
  return g_pSurveyLine ? Format(Tr("Line ID=%s", "測線ID=%s"), g_pSurveyLine->LineIdText().c_str()) : std::string();
}

// The room the line ID and the procedure take on their row, in the
// canvas's current font.
int LineIdRowWidth(Canvas& dc) {
  const std::string procedure = ProcedureText();
  return dc.GetTextExtent(LineIdText()).cx + (procedure.empty() ? 0 : 30 + dc.GetTextExtent(procedure).cx);
}

// The line ID's place on the prompt line that starts at `left`: x, or
// further left so that the procedure after it ends inside the view, but
// never into the prompts' room.
int PromptRowLineIdX(Canvas& dc, const CMarlock95View* view, int left, int x) {
  const int width = VisibleArea(view).cx;
  if (width <= 0 || !g_pSurveyLine) return x;
  return std::max(std::min(x, left + kPromptWidth), std::min(x, width - 10 - LineIdRowWidth(dc)));
}

// The display parameters the screen's frame changes, given back at the end.
class FrameParameters {
 public:
  FrameParameters()
      : m_start(parameter.f_time_start), m_end(parameter.f_time_end), m_h(parameter.hscale),
        m_plot(parameter.plotscale), m_first(parameter.f_first_receiver), m_last(parameter.f_last_receiver),
        m_fixed(parameter.b_fixed_range) {}
  ~FrameParameters() {
    parameter.f_time_start = m_start;
    parameter.f_time_end = m_end;
    parameter.hscale = m_h;
    parameter.plotscale = m_plot;
    parameter.f_first_receiver = m_first;
    parameter.f_last_receiver = m_last;
    parameter.b_fixed_range = m_fixed;
  }
  FrameParameters(const FrameParameters&) = delete;
  FrameParameters& operator=(const FrameParameters&) = delete;

 private:
  float m_start, m_end, m_h, m_plot, m_first, m_last;
  int m_fixed;
};

void StatusTexts(const CAcquisition& a, float batteryVolts, std::string texts[8]) {
  // The first pane says while the recorder is simulated.
  texts[0] = a.SimulatedRecorderText().empty() ? std::string() : std::string(Tr("SIMULATED", "模擬"));
  texts[1] = Format("Next ID=%d(%.1fm)", a.NextID, static_cast<double>(a.fSourcePosition));
  texts[2] = Format("SR=%d micro-sec", static_cast<int>(a.SampleIntervalUs()));
  texts[3] = Format("DL=%d word", a.RecordSamples());
  texts[4] = Format("# of stack=%d", a.nStackCount);
  texts[5] = Format("Stack mode=%s", StackModeText(a.setPRM.stk_flg));
  texts[6] = Format("Trigger level=%s", TriggerLevelText(a.TriggerMode).c_str());
  texts[7] = std::isfinite(batteryVolts) ? Format("Batt.=%3.1fV", static_cast<double>(batteryVolts)) : "Batt.=--";
}

}  // namespace acquisition_screen_detail

void CAcquisition::ShowStatus(float batteryVolts, const int widths[8]) {
  using namespace acquisition_screen_detail;
  std::string texts[8];
  StatusTexts(*this, batteryVolts, texts);
  CMarlock95View* view = m_pView;
  if (!view || !view->GetFrame() || !view->GetFrame()->Host()) return;
  platform::FrameHost* frame = view->GetFrame()->Host();
  // Panes 0-7 at least as wide as the screen's widths (pixels), the
  // indicators after them, where the window has room for all of them. In a
  // narrower window (the 810 pixels of the plain recorder's) each pane is as
  // wide as its text and the blank ones (pane 0, the indicators, blank as
  // long as their keys are not locked) take no room, so that every text
  // stays whole.
  int wanted = kIndicatorsWidth + kStatusBarMargin;
  for (int i = 0; i < 8; ++i)
    wanted += std::max(widths[i], static_cast<int>(texts[i].size()) * kStatusCharWidth) + kPaneChrome;
  const bool room = frame->GetWindowRect().Width() >= wanted;
  std::vector<platform::StatusPane> panes(kStatusPaneCount);
  for (int i = 0; i < 8; ++i) panes[static_cast<std::size_t>(i)] = {texts[i], room ? (widths[i] + 6) / 7 : -1};
  // The indicators show the keyboard's locks, as in the office window.
  panes[8] = {"KANA", room ? 4 : -1, 0, platform::kKanaIndicator};
  panes[9] = {"CAP", room ? 3 : -1, 0, platform::kCapsIndicator};
  panes[10] = {"NUM", room ? 3 : -1, 0, platform::kNumIndicator};
  panes[11] = {"SCRL", room ? 4 : -1, 0, platform::kScrollIndicator};
  frame->SetStatusPanes(panes);
}

int CAcquisition::KeyLineEnd(Canvas& dc) const {
  using namespace acquisition_screen_detail;
  const platform::Font old = dc.SelectFont(ScreenFont(350));
  const std::string keys = KeyHelpText();
  const int end = keys.empty() ? 0 : kStatusTextOrigin.x + dc.GetTextExtent(keys).cx;
  dc.SelectFont(old);
  return end;
}

void CAcquisition::DrawProcedureStatus(Canvas& dc, int size, platform::Point next, platform::Point status,
                                       bool moveNext, int rowLeft) {
  if (!g_pSurveyLine || !g_pSurveyLine->m_pProcedure) return;
  using namespace acquisition_screen_detail;
  constexpr int kGap = 40;
  // The next ID starts where the key help ends, by its measured width (a
  // key help in Japanese reaches further than in English).
  const int firstRowLeft = KeyLineEnd(dc) + kGap;
  const int secondRowLeft = std::max(rowLeft, kGap);
  const platform::Font old = dc.GetFont();
  // The next ID shares its row with the key help, the status with the keys below it.
  const std::string nextText = g_pSurveyLine->m_pProcedure->GetNextIdText();
  const std::string statusText = g_pSurveyLine->m_pProcedure->GetStatusText();
  const int width = VisibleArea(m_pView).cx;
  auto fits = [width](int x, int w) { return width <= 0 || x + w <= width - 10; };
  auto extent = [&dc](int fontSize, const std::string& text) {
    dc.SelectFont(ScreenFont(fontSize));
    return dc.GetTextExtent(text);
  };
  // The second row's texts end above the frame's time-axis title: their
  // font is as large as the room there allows (never below the key help's).
  const int titleTop = kTimeTitleBelowTop - YORG_0;
  auto rowSize = [&](int y) {
    int s = size;
    while (s > kKeyHelpFontSize && y - extent(s, "ID=").cy < titleTop) s -= 50;
    return s;
  };
  const int nextWidth = extent(size, nextText).cx;
  platform::Point nextAt{moveNext ? std::max(next.x, firstRowLeft) : next.x, next.y};
  if (moveNext && !fits(nextAt.x, nextWidth)) nextAt.x = KeptInside(dc, m_pView, nextAt.x, nextText, firstRowLeft);
  bool showNext = !nextText.empty();
  int nextSize = size;
  int statusY = status.y;
  int statusSize = rowSize(statusY);
  int statusWidth = extent(statusSize, statusText).cx;
  int statusX = KeptInside(dc, m_pView, std::max(status.x, secondRowLeft), statusText, secondRowLeft);
  if (showNext && !fits(nextAt.x, nextWidth)) {
    // No room on the key help's row: the next ID ends the status text's
    // row, the status text before it; with no room there either it is left
    // to its status pane.
    nextSize = statusSize;
    const int width2 = extent(nextSize, nextText).cx;
    nextAt = {KeptInside(dc, m_pView, next.x, nextText, secondRowLeft), status.y};
    if (!statusText.empty()) statusX = std::max(secondRowLeft, std::min(statusX, nextAt.x - 30 - statusWidth));
    showNext = fits(nextAt.x, width2) && (statusText.empty() || statusX + statusWidth + 30 <= nextAt.x);
    if (!showNext) {
      extent(statusSize, statusText);
      statusX = KeptInside(dc, m_pView, std::max(status.x, secondRowLeft), statusText, secondRowLeft);
    }
  } else if (showNext && statusX < nextAt.x + nextWidth && nextAt.x < statusX + statusWidth) {
    // The status text's row starts below the next ID's where they share
    // columns (with room for the glyphs that reach below the line): the
    // band of its text never cuts into the next ID.
    statusY = std::min(statusY, nextAt.y - extent(size, nextText).cy * 9 / 8);
    statusSize = rowSize(statusY);
    statusWidth = extent(statusSize, statusText).cx;
  }
  if (showNext) {
    dc.SelectFont(ScreenFont(nextSize));
    dc.TextOut(nextAt.x, nextAt.y, nextText);
  }
  if (fits(statusX, statusWidth)) {
    dc.SelectFont(ScreenFont(statusSize));
    dc.TextOut(statusX, statusY, statusText);
  }
  dc.SelectFont(old);
}

void CAcquisition::DrawLineId(Canvas& dc, int x, int y) {
  if (!g_pSurveyLine) return;
  using namespace acquisition_screen_detail;
  const CMarlock95View* view = g_pAcquisition ? g_pAcquisition->m_pView : nullptr;
  const platform::Font old = dc.SelectFont(ScreenFont(350));
  const int width = VisibleArea(view).cx;
  std::string procedure = ProcedureText();
  const std::string line = LineIdText();
  const int lineWidth = dc.GetTextExtent(line).cx;
  std::optional<int> procedureX;
  if (g_pAcquisition && y > -kKeyHelpBottom) {
    // On the key help's row the line ID follows the key help, and both end
    // before what the screen keeps further right on the row. The prompt
    // line shows both texts too: where they have no room here, the
    // procedure (and, with less room still, the line ID) is left to it
    // rather than cut or drawn over another text.
    x = std::max(x, 10 + dc.GetTextExtent(g_pAcquisition->KeyHelpText()).cx + 60);
    const int end = width > 0 ? g_pAcquisition->KeyRowTextsEnd(dc, width) : 0;
    if (width > 0 && !procedure.empty()) {
      const int procedureWidth = dc.GetTextExtent(procedure).cx;
      procedureX = std::max(x + lineWidth + 30, std::min(x + 350, end - procedureWidth));
      if (*procedureX + procedureWidth > end) procedure.clear();
    }
    if (width > 0 && x + lineWidth > end) {
      dc.SelectFont(old);
      return;
    }
  } else if (g_pAcquisition && y == -g_pAcquisition->nPromptLineY) {
    x = PromptRowLineIdX(dc, view, g_pAcquisition->m_nMonitorLeft, x);
  }
  dc.TextOut(x, y, line);
  // In a narrow window the procedure moves left, up to the line ID.
  if (!procedureX) procedureX = KeptInside(dc, view, x + 350, procedure, x + lineWidth + 30);
  if (!procedure.empty()) dc.TextOut(*procedureX, y, procedure);
  dc.SelectFont(old);
}

int CAcquisition::KeyRowTextsEnd(Canvas&, int width) const { return width - 10; }

platform::Font CAcquisition::ScreenFont(int size) {
  platform::Font font;
  font.face = g_iLanguage == 1 ? "MS ゴシック" : "Times New Roman";
  font.charset = g_iLanguage == 1 ? 128 : 0;
  // The instrument's screen fonts are point sizes: the character height in
  // pixels of its 96-dpi screen, size x 96 / 720, taken as logical units.
  // A 350 key help is thus 47 units high and fits its 42-unit band under
  // the top edge, and the channel numbers (200) fit between the traces.
  font.height = -(size * 96 + 360) / 720;
  return font;
}

bool CAcquisition::RecordRoom(int* right, int* bottom) const {
  using namespace acquisition_screen_detail;
  const platform::Size visible = VisibleArea(m_pView);
  if (visible.cx <= 0 || visible.cy <= 0) return false;
  *right = visible.cx - kRightRoom;
  // The prompt line's band reaches 5 units above its row.
  const int promptY = std::min(nPromptLineY, visible.cy - PromptRoom());
  *bottom = promptY - 20;
  return true;
}

void CAcquisition::LayoutScreen() {
  const int rows = std::min(ScreenRows(), 48);
  SetTraceSpacing(rows);
  nMonitorTop = YORG_0;
  m_nMonitorLeft = XORG_0;
  PlaceScreenRows(0, rows);
}

void CAcquisition::PlaceScreenRows(int frameBottom, int n) {
  using namespace acquisition_screen_detail;
  const int lastTrace =
      nMonitorTop + static_cast<int>((static_cast<float>(n + 1) + fTraceOffset) * fTraceSpacing);
  // The prompt line stays inside the view, and so the monitor area above it.
  const int height = VisibleArea(m_pView).cy;
  const int lowestPrompt = height > 0 ? height - PromptRoom() : m_nPromptLineBase;
  nMonitorBottom = std::max({std::min(m_nMonitorBottomBase, lowestPrompt - kPromptGap), frameBottom, lastTrace});
  nPromptLineY = std::max(std::min(m_nPromptLineBase, lowestPrompt), nMonitorBottom + kPromptGap);
}

int CAcquisition::DrawScreenFrame(CMarlock95View* view, Canvas& dc, int n, float timeEndMs) {
  using namespace acquisition_screen_detail;
  const FrameParameters saved;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = timeEndMs;
  parameter.b_fixed_range = 0;
  float first = 0.0f, last = 0.0f;
  GetReceiverRange(first, last, n);
  const float interval = AcquisitionReceiverInterval();
  parameter.f_first_receiver = first;
  parameter.f_last_receiver = last;
  // The time window fits the view's width, its last label included.
  const platform::Size visible = VisibleArea(view);
  m_fTimeScaleLimit =
      visible.cx > 0 ? std::max(kLeastTimeScale, static_cast<float>(visible.cx - XORG_0 - kRightRoom) / timeEndMs) : 0.0f;
  parameter.hscale = ScreenTimeScale();
  float scale = 0.0f, d0 = 0.0f, d1 = 0.0f;
  int ticks = 0;
  // The lowest the screen reaches: the frame's bottom, or a spacing below the last channel.
  auto frameBottom = [&] {
    SetTraceSpacing(n);
    parameter.plotscale = interval > 0.0f ? fTraceSpacing / interval : fTraceSpacing;
    view->ComputeTickIntervals(&scale, &d0, &d1, &ticks, 0);
    const float offset = interval > 0.0f ? (first - d0) / interval : fTraceOffset;
    return static_cast<float>(YORG_0) +
           std::max((d1 - d0) * parameter.plotscale, (static_cast<float>(n + 1) + offset) * fTraceSpacing);
  };
  // The channels share the height the view has above the prompt line: in
  // a window lower than the screen was made for, the traces come closer.
  m_fSpacingLimit = 0.0f;
  const int height = visible.cy;
  const float lowest = static_cast<float>(height - PromptRoom() - kPromptGap);
  for (int pass = 0; pass < 3 && height > 0; ++pass) {
    const float bottom = frameBottom();
    if (bottom <= lowest || bottom <= static_cast<float>(YORG_0)) break;
    m_fSpacingLimit = std::max(kLeastSpacing, fTraceSpacing * std::max(lowest - static_cast<float>(YORG_0), 0.0f) /
                                                  (bottom - static_cast<float>(YORG_0)));
  }
  frameBottom();
  const int bottom = view->DrawTraceAxes(dc, XORG_0, YORG_0, d0, ticks, d1, 0);
  m_rcFrame = {XORG_0, -YORG_0, view->m_nPlotRight, -(view->m_nPlotBottom > 0 ? view->m_nPlotBottom : bottom)};
  // The traces lie where the distance axis puts their receivers.
  if (interval > 0.0f) fTraceOffset = (first - d0) / interval;
  nMonitorTop = YORG_0;
  m_nMonitorLeft = XORG_0;
  PlaceScreenRows(bottom, n);
  return bottom;
}

void CAcquisition::DrawScreen(CMarlock95View* view, int flag, Canvas& dc) {
  if (!view) return;
  m_pView = view;
  // The screen may be laid out anew: the prompt goes where its row is now.
  ClearPromptBand(dc);
  const int rows = std::min(ScreenRows(), 48);
  DrawScreenFrame(view, dc, rows, 2000.0f);
  DrawChannelLabels(dc, XORG_0, YORG_0, true, rows);
  DrawLineIdBox(dc);
  DrawStatus(dc);
  DrawKeyHelp(dc);
  DrawChannelBoxes(dc, rows);
  if (bMonitoring) DrawAmplitudeText(dc);
  DrawPromptAgain(dc);
}

void CAcquisition::Redraw(CMarlock95View* view, int flag) {
  acquisition_screen_detail::WithClientCanvas(view, [&](Canvas& dc) { DrawScreen(view, flag, dc); });
}

void CAcquisition::DrawChannelLabels(Canvas& dc, int x, int y0, bool withAux, int n) {
  const platform::Font font = ScreenFont(200);
  const platform::Font old = dc.SelectFont(font);
  const int rows = std::max(1, std::min(n, std::max(ChannelCount(), ScreenRows())));
  SetTraceSpacing(rows);
  const CChannelLayout layout = Layout();
  nDrawChannels = layout.Count() + (withAux ? 1 : 0);
  // Traces closer than the numbers are high are numbered every second (or
  // third...) receiver, so that no two numbers overlap. Each recorded
  // channel is numbered by its receiver; a receiver no channel records
  // stays blank.
  const int every = fTraceSpacing > 0.0f ? std::max(1, static_cast<int>(std::ceil(std::abs(font.height) / fTraceSpacing))) : 1;
  auto rowY = [&](int row) {
    return 15 - static_cast<int>((static_cast<float>(row) + fTraceOffset) * fTraceSpacing + static_cast<float>(y0));
  };
  for (const CChannelLayout::Channel& c : layout.Channels()) {
    const int row = c.receiver;
    if (row >= rows || row % every != 0 || (withAux && every > 1 && row + every >= rows + 1)) continue;
    dc.TextOut(x - 40, rowY(row), Format("%d", row + 1));
  }
  if (withAux) dc.TextOut(x - 50, rowY(rows), "AUX");
  dc.SelectFont(old);
}

void CAcquisition::DrawChannelBoxes(Canvas& dc, int n) {
  using namespace acquisition_screen_detail;
  const int rows = std::min(n, std::max(ChannelCount(), ScreenRows()));
  const platform::Pen oldPen = dc.SelectPen(platform::Pen{platform::PS_SOLID, 0, kBlue});
  // The boxes' column is theirs alone (the frame's distance title reaches into it).
  dc.FillSolidRect(platform::Rect{kBoxesLeft, -nMonitorTop, kBoxesRight, -nMonitorBottom}, kWhite);
  // The boxes of each recorded channel (gain and hold are the channel's,
  // in receiver order) beside its receiver's row.
  const CChannelLayout layout = Layout();
  for (int t = 0; t < layout.Count() && t < kAcquisitionChannels; ++t) {
    const int row = layout.Channels()[static_cast<std::size_t>(t)].receiver;
    if (row >= rows) continue;
    const int y = -static_cast<int>((static_cast<float>(row) + fTraceOffset) * fTraceSpacing + static_cast<float>(nMonitorTop));
    if (hold_bf[t] == 1) {
      dc.FillSolidRect(platform::Rect{15, y + 10, 67, y - 10}, kBlue);
      continue;
    }
    const int code = gain_bf[t];
    for (int k = 0; k <= code && k < 4; ++k) dc.FillSolidRect(platform::Rect{15 + 14 * k, y + 5, 25 + 14 * k, y - 5}, kRed);
  }
  dc.SelectPen(oldPen);
}

void CAcquisition::DrawWaitMessage(Canvas& dc, int wait) {
  using namespace acquisition_screen_detail;
  const platform::Font old = dc.SelectFont(ScreenFont(700));
  // Under the frame's top edge, also before the screen was laid out. Each
  // message takes the place of the other: the room of the longer goes first.
  const int y = -std::max(nMonitorTop, YORG_0) - 10;
  const std::string waiting = Tr("Wait a moment !", "お待ち下さい");
  const std::string ready = Tr("Ready for data acquisition !", "測定の準備ができました");
  const platform::Size a = dc.GetTextExtent(waiting), b = dc.GetTextExtent(ready);
  const platform::Rect room{310, y, 310 + std::max(a.cx, b.cx), y - std::max(a.cy, b.cy)};
  dc.FillSolidRect(room, kWhite);
  RedrawFrameIn(dc, room);
  const int oldMode = dc.SetBkMode(platform::TRANSPARENT);
  dc.TextOut(310, y, wait ? waiting : ready);
  dc.SetBkMode(oldMode);
  m_bNotReadyForAcquisition = wait ? 1 : 0;
  dc.SelectFont(old);
}

void CAcquisition::DrawPromptLine(Canvas& dc, const std::string& text) {
  using namespace acquisition_screen_detail;
  if (text != m_csPrompt) m_csPromptFile.clear();
  m_csPrompt = text;
  const platform::Font font = ScreenFont(350);
  const platform::Font old = dc.SelectFont(font);
  // The previous prompt goes first, up to the line ID after it.
  const int left = m_nMonitorLeft;
  const int lineId = PromptRowLineIdX(dc, m_pView, left, dynamic_cast<CAcquisitionXP*>(this) ? 1750 : 1250);
  const int right = std::max(left + 200, lineId - 10);
  // The band reaches as low as a line of the font does (lower in Japanese).
  const int lineHeight = dc.GetTextExtent("Ag").cy;
  const platform::Rect band{left, -nPromptLineY + 5, right, -nPromptLineY - std::max(55, lineHeight + 2)};
  dc.FillSolidRect(band, kWhite);
  // A record's plot may reach the prompt's row: its frame stays whole, and
  // the text (on the band just cleared) leaves it showing.
  RedrawFrameIn(dc, band);
  m_rcPromptBand = band;
  // The prompt stays inside the band, so that the next one erases all of
  // it and the line ID after it stays whole: a long one in a smaller font,
  // shortened in the middle where even that is too wide.
  const std::string shown = platform::FitTextToWidth(dc, text, right - left, font, kLeastPromptFont);
  const int oldMode = dc.SetBkMode(platform::TRANSPARENT);
  dc.TextOut(left, -nPromptLineY, shown);
  dc.SetBkMode(oldMode);
  dc.SelectFont(old);
}

void CAcquisition::ClearPromptBand(Canvas& dc) {
  if (m_rcPromptBand.Width() <= 0) return;
  dc.FillSolidRect(m_rcPromptBand, acquisition_screen_detail::kWhite);
  m_rcPromptBand = {};
}

void CAcquisition::ForgetPrompt() {
  m_csPrompt.clear();
  m_csPromptFile.clear();
}

bool CAcquisition::ForgetPromptOfMissingFile() {
  if (m_csPromptFile.empty() || platform::FileExists(m_csPromptFile)) return false;
  ForgetPrompt();
  return true;
}

void CAcquisition::DrawPromptAgain(Canvas& dc) {
  if (!m_csPrompt.empty()) DrawPromptLine(dc, m_csPrompt);
}

void CAcquisition::ShowPromptLine(CMarlock95View* view, const std::string& text) {
  acquisition_screen_detail::WithClientCanvas(view, [&](Canvas& dc) { DrawPromptLine(dc, text); });
}

void CAcquisition::ShowProgressLine(CMarlock95View* view, const std::string& text) {
  // A repaint shows the prompt again, not the progress.
  const std::string prompt = m_csPrompt;
  ShowPromptLine(view, text);
  m_csPrompt = prompt;
}

void CAcquisition::DrawAmplitudeText(Canvas& dc) {
  const platform::Font old = dc.SelectFont(ScreenFont(250));
  dc.TextOut(10, -nPromptLineY, Format("Amp.=%.1f", static_cast<double>(parameter.vscale) * 100.0));
  dc.SelectFont(old);
}

double CAcquisition::MonitorDeflection(double value) const {
  const double room = fTraceSpacingBase > 0.0f ? static_cast<double>(fTraceSpacing / fTraceSpacingBase) : 1.0;
  return 160.0 * static_cast<double>(parameter.vscale) * value * room;
}

double CAcquisition::MonitorTraceHeight(int row, double deflection) const {
  const double spacing = static_cast<double>(fTraceSpacing);
  const double trace = (row + static_cast<double>(fTraceOffset)) * spacing + nMonitorTop;
  const double high = std::max<double>(nMonitorTop, trace - spacing / 2.0);
  const double low = std::min<double>(nMonitorBottom, trace + spacing / 2.0);
  if (high > low) return std::clamp<double>(trace, nMonitorTop, std::max(nMonitorTop, nMonitorBottom));
  return std::clamp(trace + deflection, high, low);
}

void CAcquisition::ClearMonitorBand(Canvas& dc, int x0, int x1) {
  using namespace acquisition_screen_detail;
  const platform::Rect band{x0, -nMonitorTop, x1, -nMonitorBottom};
  dc.FillSolidRect(band, kWhite);
  // The frame's lines that cross the band are drawn again under the new
  // noise: its top and bottom, its time grid and its ends.
  RedrawFrameIn(dc, band);
}

void CAcquisition::RedrawFrameIn(Canvas& dc, const platform::Rect& r) const {
  using namespace acquisition_screen_detail;
  if (!m_pView || m_pView->m_timeGridLines.empty()) return;
  const std::vector<CMarlock95View::CGridLine>& lines = m_pView->m_timeGridLines;
  const platform::Pen old = dc.GetPen();
  // Lines a pen's width outside the rectangle lost their edge to it.
  constexpr int kPen = 2;
  for (const CMarlock95View::CGridLine& line : lines) {
    if (line.x < r.left - kPen || line.x > r.right + kPen) continue;
    const int top = std::min(line.top, r.top), bottom = std::max(line.bottom, r.bottom);
    if (top <= bottom) continue;
    dc.SelectPen(line.pen);
    dc.MoveTo(line.x, top);
    dc.LineTo(line.x, bottom);
  }
  // The top and bottom lines run between the first and the last time line.
  const int left = std::max(lines.front().x, r.left), right = std::min(lines.back().x, r.right);
  if (left < right) {
    dc.SelectPen(kFramePen);
    for (const int y : {lines.front().top, lines.front().bottom}) {
      if (y > r.top + kPen || y < r.bottom - kPen) continue;
      dc.MoveTo(left, y);
      dc.LineTo(right, y);
    }
  }
  dc.SelectPen(old);
}

void CAcquisition::RedrawKeyHelp(CMarlock95View* view) {
  acquisition_screen_detail::WithClientCanvas(view, [&](Canvas& dc) { DrawKeyHelp(dc); });
  // The key panel's F7 button shows the same step as the key help.
  if (view) view->RefreshTouchPanel();
}

std::string CAcquisition::KeyHelpText() const {
  if (g_bKVDInstrument)
    return Tr("F1:Noise F2:Settings F3:Arm F4:Disk F5:Disp. Alt:Menu Enter:Proc.",
              "F1:モニター F2:設定 F3:測定 F4:保存 F5:画面 Alt:メニュー Enter:実行");
  if (g_iLanguage == 1) return "F5:画面 Alt:メニュー Enter:実行";
  if (g_pSurveyLine && g_pSurveyLine->m_pProcedure) return g_pSurveyLine->m_pProcedure->GetKeyPrompt();
  return std::string();
}

void CAcquisition::DrawKeyHelp(Canvas& dc) { WriteKeyHelp(dc, KeyHelpText()); }

std::string CAcquisition::ShiftKeysText() {
  return Tr("F1:Acquisition menu F2:Geometry F3:Undo F4:Exit F5:Exit Windows",
            "F1:測定ﾒﾆｭｰ F2:ｼﾞｵﾒﾄﾘｰ F3:元に戻す F4:終了 F5:Windowsの終了");
}

void CAcquisition::WriteKeyRow(Canvas& dc, const std::string& text) const {
  using namespace acquisition_screen_detail;
  const platform::Font old = dc.SelectFont(ScreenFont(kKeyHelpFontSize));
  // The key help and the Shift keys' line take each other's place: the band
  // cleared first reaches to the end of the longer of the two, so nothing of
  // the one before is left beside the other (the line ID that follows the
  // key help starts further right).
  const int right = kStatusTextOrigin.x + std::max({dc.GetTextExtent(KeyHelpText()).cx,
                                                     dc.GetTextExtent(ShiftKeysText()).cx, kKeyHelpRight});
  dc.FillSolidRect(platform::Rect{kStatusTextOrigin.x, kStatusTextOrigin.y, right, -kKeyHelpBottom}, kWhite);
  dc.TextOut(kStatusTextOrigin.x, kStatusTextOrigin.y, text);
  dc.SelectFont(old);
}

void CAcquisition::WriteKeyHelp(Canvas& dc, const std::string& text) { WriteKeyRow(dc, text); }

void CAcquisition::RedrawBottomLine(CMarlock95View* view) {
  acquisition_screen_detail::WithClientCanvas(view, [&](Canvas& dc) { DrawBottomLine(dc); });
}

void CAcquisition::DrawBottomLine(Canvas& dc) { WriteKeyRow(dc, ShiftKeysText()); }

void CAcquisition::ShowStatusPanes() {
  static const int kWidths[8] = {50, 100, 100, 70, 70, 120, 120, 120};
  ShowStatus(static_cast<float>(MeasurementLibrary().Read_Batt()) / 10.0f, kWidths);
}

void CAcquisition::DrawStatus(Canvas& dc) {
  ShowStatusPanes();
  DrawProcedureStatus(dc, 450, {1400, -8}, {1700, -68});
}

void CAcquisitionXP::DrawStatus(Canvas& dc) {
  ShowStatusPanes();
  DrawProcedureStatus(dc, 450, {2000, -8}, {2200, -68});
}

void CAcquisition::DrawLineIdBox(Canvas& dc) { DrawLineId(dc, 1250, -nPromptLineY); }

void CAcquisitionXP::DrawLineIdBox(Canvas& dc) { DrawLineId(dc, 1750, -nPromptLineY); }

void CAcquisition::GetTimeScale(float* hscale) { TimeScaleOfRecord(hscale, 2000000.0f); }

void CAcquisition::TimeScaleOfRecord(float* hscale, float factor) {
  // The frame holds the rows the channels lie on, not as many rows as
  // there are channels (a reversed cable records its far receivers), and
  // the auxiliary trace after them; and every trace of the record shown.
  float first = 0.0f, last = 0.0f;
  const int rows = ScreenRows();
  GetReceiverRange(first, last, rows);
  last = first + AcquisitionReceiverInterval() * static_cast<float>(rows);
  for (int t = 0; t < parameter.i_number_of_traces && g_TraceStore.pHeaders; ++t) {
    const float at = CmToMetres(g_TraceStore.pHeaders[t].i_receiver);
    first = std::min(first, at);
    last = std::max(last, at);
  }
  parameter.f_first_receiver = first;
  parameter.f_last_receiver = last;
  const float span = SampleIntervalUs() * static_cast<float>(RecordSamples());
  if (hscale && span > 0.0f) *hscale = fTimeScale * factor / span;
}
