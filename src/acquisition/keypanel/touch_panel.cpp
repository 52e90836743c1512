/*
 * Lays key buttons out in one custom control and turns a click on one into the key code a keyboard
 * would send. A click goes from point to button and from button to key, then to an open message
 * box, a running dialog or the owner view, whichever takes it first. Drawing and hit testing use
 * the same button table and rectangles, so a button is hit where it is seen. Buttons marked for
 * acquisition give no key outside acquisition mode. The panel's position is read when it opens and
 * written when it closes.
 */
#include "acquisition/keypanel/touch_panel.h"

#include <algorithm>

#include "core/globals.h"
#include "app/main_frame.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "platform/drawing/canvas.h"
#include "platform/types.h"
#include "platform/ui.h"

using platform::Canvas;
using platform::Rect;

namespace touch_panel_detail {

// Where the panel was last, kept between runs.
void ExchangePosition(platform::Point& at, CSettingsExchange& x) {
  x.Int("TouchPanelX", at.x);
  x.Int("TouchPanelY", at.y);
}

constexpr platform::Color kFace = platform::Rgb(212, 208, 200);
constexpr platform::Color kLight = platform::Rgb(255, 255, 255);
constexpr platform::Color kShadow = platform::Rgb(128, 128, 128);
constexpr platform::Color kText = platform::Rgb(0, 0, 0);
constexpr platform::Color kGreyText = platform::Rgb(160, 160, 160);
// Gap between buttons and around them, and the least room between a label
// and its button's edges, logical units.
constexpr int kGap = 15;
constexpr int kLabelMargin = 12;

}  // namespace touch_panel_detail

// All buttons live in a single control whose size is the grid times the pixel size of one button.
// The flag for modal runs matters because the panel's OK and Escape are meant to answer a dialog
// that is running.
CDlgTouchPanel::CDlgTouchPanel(CMarlock95View* owner) : CDialog(IDD, "Pellow panel"), m_pOwner(owner) {
  m_bUsableDuringModalRuns = true;
  platform::Control& pane = AddControl(IDC_KEYS, platform::ControlKind::Custom);
  pane.width = kColumns * kButtonWidthPx;
  pane.height = kRows * kButtonHeightPx;
}

// Closing here also stores the position if the panel is still open; after an earlier close the
// call returns at once.
CDlgTouchPanel::~CDlgTouchPanel() { DestroyWindow(); }

const std::vector<CDlgTouchPanel::Button>& CDlgTouchPanel::Buttons() {
  using namespace platform;
  // The last two values are column and row, and the flag before them ties the key to acquisition
  // mode. The list is built once and never changed, so the pointers FindButton hands out stay
  // valid.
  static const std::vector<Button> buttons = {
      {IDC_OK, "OK", VK_RETURN, false, 0, 0},      {IDC_ESCAPE, "Escape", VK_ESCAPE, false, 1, 0},
      {IDC_NOISE, "Noise", VK_F1, true, 2, 0},     {IDC_SETTINGS, "Settings", VK_F2, true, 3, 0},
      {IDC_ARM, "Arm", VK_F3, true, 0, 1},         {IDC_SHIFT, "Shift", VK_SHIFT, true, 1, 1},
      {IDC_UNDO, "Undo", VK_F8, true, 2, 1},       {IDC_F7, "", VK_F7, true, 3, 1},
      {IDC_LEFT, "Left", VK_LEFT, true, 0, 2},     {IDC_UP, "UP", VK_UP, true, 1, 2},
      {IDC_DOWN, "Down", VK_DOWN, true, 2, 2},     {IDC_RIGHT, "Right", VK_RIGHT, true, 3, 2},
      {IDC_DISK, "Disk", VK_F4, true, 0, 3},       {IDC_DISPLAY, "Display", VK_F5, true, 1, 3},
      {IDC_CONTINUOUS, "Continuous", VK_F6, true, 2, 3},
  };
  return buttons;
}

const CDlgTouchPanel::Button* CDlgTouchPanel::FindButton(int id) {
  for (const Button& b : Buttons())
    if (b.id == id) return &b;
  return nullptr;
}

bool CDlgTouchPanel::ButtonVisible(int id) const { return FindButton(id) && (id != IDC_F7 || !m_csF7Label.empty()); }

// 0 stands for "no key": an unknown ID, the F7 button without a label, or an acquisition button
// outside that mode. There Arm gives 0 while OK still gives VK_RETURN. Draw greys a label by the
// same result.
int CDlgTouchPanel::KeyOfButton(int id) const {
  const Button* b = FindButton(id);
  if (!b || !ButtonVisible(id)) return 0;
  if (b->acquisitionOnly && !g_bAcquisitionMode) return 0;
  return b->vk;
}

bool CDlgTouchPanel::Show() {
  if (HasWindow() || m_bOpen) return false;
  platform::Point at{100, 100};
  if (m_pOwner && m_pOwner->GetFrame() && m_pOwner->GetFrame()->Host()) {
    const Rect frame = m_pOwner->GetFrame()->Host()->GetWindowRect();
    at = {frame.left + 100, frame.top + 100};
  }
  CSettingsSection s;
  // The position passed in is a default, 100 units right of and below the frame's corner when
  // there is a frame: a frame at (50, 20) gives (150, 120).
  ReadSettings(s, at, touch_panel_detail::ExchangePosition);
  SetWindowPosition(at);
  if (!Create()) return false;
  m_bOpen = 1;
  return true;
}

void CDlgTouchPanel::DestroyWindow() {
  if (!HasWindow() && !m_bOpen) return;
  CDialog::DestroyWindow();
  // Without a known window position nothing is written, so the stored one is left alone.
  if (std::optional<platform::Point> at = WindowPosition()) {
    CSettingsSection s;
    WriteSettings(s, *at, touch_panel_detail::ExchangePosition);
  }
  m_bOpen = 0;
}

bool CDlgTouchPanel::OnInitDialog() {
  // The F7 button waits for a label.
  m_bDirty = true;
  return true;
}

void CDlgTouchPanel::SetF7Label(const std::string& label) {
  if (label == m_csF7Label) return;
  m_csF7Label = label;
  if (HasWindow()) {
    m_bDirty = true;
    RefreshWindow();
  }
}

void CDlgTouchPanel::SendKey(int vk) {
  // The panel is a second keyboard: its keys go where the keyboard's would.
  // A message box that is open (a procedure's question, a welcome) takes
  // the key: OK and Escape answer it.
  if (platform::GetUi().SendKeyToMessageBox(vk)) return;
  // A running dialog takes the key as if it had been typed there.
  if (platform::CDialog* dialog = platform::CDialog::ActiveModal()) {
    platform::GetUi().SendKeyToDialog(*dialog, vk);
    return;
  }
  // Only then the view: nothing reaches it behind a question.
  if (m_pOwner) m_pOwner->OnKeyDown(vk, 0, 0);
}

bool CDlgTouchPanel::PressPanelButton(int id) {
  const int vk = KeyOfButton(id);
  if (vk == 0) return false;
  SendKey(vk);
  return true;
}

// Keys typed while the panel has the focus are passed on as they are, without the acquisition mode
// test that the buttons go through.
bool CDlgTouchPanel::OnKeyDown(int vk) {
  SendKey(vk);
  return true;
}

bool CDlgTouchPanel::OnKeyUp(int vk) {
  // A release reaches the view only when its press could have (no question
  // or dialog open), as the keyboard's would.
  if (m_pOwner && !platform::GetUi().MessageBoxOpen() && !platform::CDialog::ActiveModal())
    m_pOwner->OnKeyUp(vk, 0, 0);
  return true;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

Rect CDlgTouchPanel::ButtonRect(int id, int paneWidth, int paneHeight) const {
  using touch_panel_detail::kGap;
  const Button* b = FindButton(id);
  if (!b) return Rect{};
  const int cellW = paneWidth / kColumns;
  const int cellH = paneHeight / kRows;
  // Logical y runs downward as negative numbers. With cells of 200 by 100, Arm in column 0, row 1
  // gets left 7, top -107, right 192 and bottom -192, which leaves 15 units to the next button.
  const int left = b->column * cellW + kGap / 2;
  const int top = -(b->row * cellH + kGap / 2);
  return Rect{left, top, left + cellW - kGap, top - (cellH - kGap)};
}

int CDlgTouchPanel::ButtonAt(platform::Point p, int paneWidth, int paneHeight) const {
  for (const Button& b : Buttons()) {
    if (!ButtonVisible(b.id)) continue;
    const Rect r = ButtonRect(b.id, paneWidth, paneHeight);
    // Left and top edges belong to the button, right and bottom edges do not. As y is negative,
    // -107 hits the Arm of the example above and -192 misses it; a point in a gap gives 0.
    if (p.x >= r.left && p.x < r.right && p.y <= r.top && p.y > r.bottom) return b.id;
  }
  return 0;
}

std::string CDlgTouchPanel::ButtonLabel(const Button& b) const {
  return b.id == IDC_F7 ? m_csF7Label : std::string(b.label);
}

void CDlgTouchPanel::Draw(Canvas& dc, int paneWidth, int paneHeight) const {
  using namespace touch_panel_detail;
  dc.FillSolidRect(Rect{0, 0, paneWidth, -paneHeight}, kFace);
  platform::Font font;
  font.face = "MS UI Gothic";
  font.height = -71;  // 20 points
  font.charset = g_iLanguage == 1 ? 128 : 0;
  const platform::Font oldFont = dc.SelectFont(font);
  // One size for every label, the 20 points or smaller so that the longest
  // label ("Continuous", a long F7 step) fits its button with a margin.
  const int room = paneWidth / kColumns - kGap - 2 * kLabelMargin;
  for (int tries = 0; tries < 40 && font.height < -20; ++tries) {
    int widest = 0;
    for (const Button& b : Buttons())
      if (ButtonVisible(b.id)) widest = std::max(widest, dc.GetTextExtent(ButtonLabel(b)).cx);
    if (widest <= room) break;
    // A negative height is a character height, so shrinking moves it towards zero. At -71 with 100
    // units of room and a widest label of 142 the next height is -50. Each pass changes it by at
    // least one unit, so rounding cannot stall the loop.
    font.height = std::max(font.height + 1, font.height * room / std::max(widest, 1));
    dc.SelectFont(font);
  }
  const int oldMode = dc.SetBkMode(platform::TRANSPARENT);
  const unsigned oldAlign = dc.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
  // Selecting a default pen serves to get hold of the old one, which is put back after the edges
  // are drawn.
  const platform::Pen oldPen = dc.SelectPen(platform::Pen{});
  for (const Button& b : Buttons()) {
    if (!ButtonVisible(b.id)) continue;
    const Rect r = ButtonRect(b.id, paneWidth, paneHeight);
    dc.FillSolidRect(r, kFace);
    // A raised edge: light above and left, shadow below and right.
    dc.SelectPen(platform::Pen{platform::PS_SOLID, 0, kLight});
    dc.MoveTo(r.left, r.bottom);
    dc.LineTo(r.left, r.top);
    dc.LineTo(r.right, r.top);
    // The shadow lines go on from the top right corner where the light ones ended, so the order of
    // these calls shapes the edge.
    dc.SelectPen(platform::Pen{platform::PS_SOLID, 0, kShadow});
    dc.LineTo(r.right, r.bottom);
    dc.LineTo(r.left, r.bottom);
    const std::string label = ButtonLabel(b);
    dc.SetTextColor(KeyOfButton(b.id) != 0 ? kText : kGreyText);
    const platform::Size extent = dc.GetTextExtent(label);
    // The text hangs from its top, so half its height is added to the middle. For a button from
    // -107 to -192 and a text 40 high it starts at -129.
    dc.TextOut((r.left + r.right) / 2, (r.top + r.bottom) / 2 + extent.cy / 2, label);
  }
  dc.SelectPen(oldPen);
  dc.SetTextAlign(oldAlign);
  dc.SetBkMode(oldMode);
  dc.SelectFont(oldFont);
}

void CDlgTouchPanel::OnDrawControl(int id, Canvas& canvas) {
  if (id != IDC_KEYS) return;
  // The resolution is remembered because clicks convert the pane size with it; a different value
  // there would shift the hit areas away from the drawn buttons.
  m_nPaneDpi = std::max(canvas.LogPixelsX(), 1);
  const platform::Control* pane = FindControl(IDC_KEYS);
  Draw(canvas, platform::DeviceToLogical(pane->width, m_nPaneDpi), platform::DeviceToLogical(pane->height, m_nPaneDpi));
}

void CDlgTouchPanel::OnControlClick(int id, platform::Point logical) {
  if (id != IDC_KEYS) return;
  const platform::Control* pane = FindControl(IDC_KEYS);
  const int button = ButtonAt(logical, platform::DeviceToLogical(pane->width, m_nPaneDpi),
                              platform::DeviceToLogical(pane->height, m_nPaneDpi));
  // 0 means the click fell into a gap or on a hidden button, and no key is sent.
  if (button) PressPanelButton(button);
}
