// The acquisition screen of the networked recorder: a 5-second window for
// the recorder's channels (no auxiliary channel), the recorder's mark at
// the top left once its controller is ready, the quick-MASW step in the key
// help, the status panes with the battery of the noise block, and the
// direction of a downhole shot.
#include <algorithm>
#include <cmath>
#include <limits>

#include "acquisition/acquisition.h"
#include "acquisition/controller_link.h"
#include "acquisition/networked/pellow_blocks.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "platform/drawing/canvas.h"
#include "platform/text.h"
#include "surfacewave/active/quick_masw_keys.h"

using platform::Canvas;
using platform::Point;

namespace networked_screen_detail {

constexpr platform::Color kWhite = platform::Rgb(255, 255, 255);
constexpr platform::Color kMarkBlue = platform::Rgb(0, 70, 160);
// The mark at (10, -68), 90 x 90 units; the direction picture at
// (10, -180), 80 x 105 units.
constexpr platform::Rect kLogo{10, -68, 100, -158};
constexpr platform::Rect kDirection{10, -180, 90, -285};
// The next ID and the status text of the procedure (font size 600): the
// next ID keeps its place on the key help's row where it fits there.
constexpr platform::Point kNextIdAt{2500, -8};
constexpr platform::Point kStatusAt{2600, -88};
constexpr int kStatusFontSize = 600;
// The widths of the status panes (pixels).
constexpr int kStatusWidths[8] = {50, 130, 120, 90, 90, 160, 130, 130};

// The battery voltage of the last noise block (not a number before the
// first, or when the block's value is none).
float NoiseBattery(const pellow::NoiseCopy* noise) {
  return noise ? noise->battery : std::numeric_limits<float>::quiet_NaN();
}

// The recorder's mark: a blue disc crossed by a white wave.
void DrawMark(Canvas& dc) {
  const platform::Pen oldPen = dc.SelectPen(platform::Pen{platform::PS_SOLID, 0, kMarkBlue});
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush{platform::BS_SOLID, kMarkBlue});
  dc.Ellipse(kLogo.left, kLogo.top, kLogo.right, kLogo.bottom);
  Point wave[9];
  for (int k = 0; k < 9; ++k) {
    static const int kLift[9] = {0, 12, -18, 26, -30, 20, -12, 6, 0};
    wave[k] = {kLogo.left + 13 + 8 * k, (kLogo.top + kLogo.bottom) / 2 + kLift[k]};
  }
  dc.SelectPen(platform::Pen{platform::PS_SOLID, 6, kWhite});
  dc.Polyline(wave, 9);
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

// The direction of the next downhole shot: an arrow to the left (0), to the
// right (1) or down (2, the vertical shot).
void DrawDirection(Canvas& dc, int direction) {
  const platform::Rect r = kDirection;
  dc.FillSolidRect(r, kWhite);
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  Point arrow[7];
  if (direction == 2) {
    arrow[0] = {cx - 12, r.top - 10};
    arrow[1] = {cx + 12, r.top - 10};
    arrow[2] = {cx + 12, cy};
    arrow[3] = {r.right - 8, cy};
    arrow[4] = {cx, r.bottom + 10};
    arrow[5] = {r.left + 8, cy};
    arrow[6] = {cx - 12, cy};
  } else {
    const int s = direction == 1 ? 1 : -1;  // the way the arrow points
    const int tail = cx - s * 32, head = cx + s * 32;
    arrow[0] = {tail, cy + 10};
    arrow[1] = {cx, cy + 10};
    arrow[2] = {cx, cy + 28};
    arrow[3] = {head, cy};
    arrow[4] = {cx, cy - 28};
    arrow[5] = {cx, cy - 10};
    arrow[6] = {tail, cy - 10};
  }
  const platform::Pen oldPen = dc.SelectPen(platform::Pen{platform::PS_SOLID, 0, kMarkBlue});
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush{platform::BS_SOLID, kMarkBlue});
  dc.Polygon(arrow, 7);
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

}  // namespace networked_screen_detail

int CAcquisitionPellow::ScreenChannels() const {
  const int channels = NoiseRows() && NoiseRows()->channels > 0 ? NoiseRows()->channels : nPellowChanneles;
  return std::clamp(channels, pellow::kMinChannels, pellow::kMaxChannels);
}

void CAcquisitionPellow::DrawScreen(CMarlock95View* view, int flag, Canvas& dc) {
  if (!view) return;
  m_pView = view;
  // The screen may be laid out anew: the prompt goes where its row is now.
  ClearPromptBand(dc);
  const int n = ScreenRows();
  DrawScreenFrame(view, dc, n, 5000.0f);
  if (m_bNotReadyForAcquisition) DrawWaitMessage(dc, 1);
  DrawChannelLabels(dc, XORG_0, YORG_0, false, n);
  DrawLineIdBox(dc);
  DrawAmplitudeText(dc);
  DrawKeyHelp(dc);
  DrawChannelBoxes(dc, n);
  DrawPromptAgain(dc);
}

std::string CAcquisitionPellow::KeyHelpText() const {
  if (!g_bKVDInstrument) return CAcquisition::KeyHelpText();
  return platform::Format(Tr("F1:Noise F2:Settings F3:Arm F4:Disk F5:Disp. F7:%s Alt:Menu Enter:Proc.",
                             "F1:モニター F2:設定 F3:測定 F4:保存 F5:画面 F7:%s Alt:メニュー Enter:実行"),
                          g_MaswKeySteps.GetStepLabel().c_str());
}

int CAcquisitionPellow::KeyRowTextsEnd(Canvas& dc, int width) const {
  using namespace networked_screen_detail;
  const int end = CAcquisitionXP::KeyRowTextsEnd(dc, width);
  if (!g_pSurveyLine || !g_pSurveyLine->m_pProcedure) return end;
  const std::string next = g_pSurveyLine->m_pProcedure->GetNextIdText();
  if (next.empty()) return end;
  const platform::Font old = dc.SelectFont(ScreenFont(kStatusFontSize));
  const int nextWidth = dc.GetTextExtent(next).cx;
  dc.SelectFont(old);
  // The next ID stays on this row where it fits there (DrawStatus).
  return kNextIdAt.x + nextWidth <= end ? kNextIdAt.x - 30 : end;
}

void CAcquisitionPellow::DrawLogo(Canvas& dc) {
  using namespace networked_screen_detail;
  dc.FillSolidRect(kLogo, kWhite);
  if (g_bNetworkedRecorder && g_bControllerGreeted && !m_bNotReadyForAcquisition) DrawMark(dc);
}

void CAcquisitionPellow::DrawKeyHelp(Canvas& dc) {
  DrawLogo(dc);
  WriteKeyHelp(dc, KeyHelpText());
}

void CAcquisitionPellow::ShowStatusPanes() {
  m_fBatteryShown = networked_screen_detail::NoiseBattery(NoiseRows());
  ShowStatus(m_fBatteryShown, networked_screen_detail::kStatusWidths);
}

void CAcquisitionPellow::DrawStatus(Canvas& dc) {
  ShowStatusPanes();
  // The line ID follows the key help on the top row: the next ID keeps its
  // place, or joins the status text right of the mark.
  using namespace networked_screen_detail;
  DrawProcedureStatus(dc, kStatusFontSize, kNextIdAt, kStatusAt, false, kLogo.right + 20);
  if (g_pSurveyLine && g_pSurveyLine->m_pProcedure && g_pSurveyLine->m_pProcedure->GetComponentMode())
    networked_screen_detail::DrawDirection(dc, g_pSurveyLine->m_pProcedure->GetDirection());
}

void CAcquisitionPellow::ShowNoiseBattery() {
  const float battery = networked_screen_detail::NoiseBattery(NoiseRows());
  // The same to the tenth shown (or "--" again): nothing to change.
  if (std::isfinite(battery) ? std::fabs(battery - m_fBatteryShown) < 0.05f : !std::isfinite(m_fBatteryShown)) return;
  ShowStatusPanes();
}

void CAcquisitionPellow::GetTimeScale(float* hscale) { TimeScaleOfRecord(hscale, 4000000.0f); }
