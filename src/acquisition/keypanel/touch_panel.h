#pragma once
// The key panel: a small modeless window of buttons for operating the
// acquisition screen with a touch screen or a mouse. Every button sends its
// key to the view, which handles it as if it had been typed; while a message
// box is open or an acquisition dialog runs, the key goes to that box or
// dialog instead, so that the panel drives them too (its window stays above
// them and usable while they run). The view owns one panel object; its
// window is made on request and remembers where the user left it.
#include <string>
#include <vector>

#include "platform/dialog.h"

class CMarlock95View;

class CDlgTouchPanel : public platform::CDialog {
 public:
  enum {
    IDD = 342,
    IDC_KEYS = 1500,  // the pane the buttons are drawn in
    // The buttons (their resource ids).
    IDC_OK = 1,
    IDC_ESCAPE = 2,
    IDC_F7 = 3,
    IDC_NOISE = 1401,
    IDC_SETTINGS = 1266,
    IDC_ARM = 1402,
    IDC_SHIFT = 1403,
    IDC_UNDO = 1404,
    IDC_UP = 1405,
    IDC_DOWN = 1268,
    IDC_LEFT = 1406,
    IDC_RIGHT = 1267,
    // The commands of the Data acquisition menu that the office menus lack.
    IDC_DISK = 1407,
    IDC_DISPLAY = 1408,
    IDC_CONTINUOUS = 1409,
  };
  struct Button {
    int id;
    const char* label;  // the F7 button's label is set at run time
    int vk;
    bool acquisitionOnly;
    int column, row;    // place in the grid
  };
  static constexpr int kColumns = 4;
  static constexpr int kRows = 4;
  // Size of one button in pixels of a 96-dpi screen.
  static constexpr int kButtonWidthPx = 110;
  static constexpr int kButtonHeightPx = 64;

  explicit CDlgTouchPanel(CMarlock95View* owner);
  ~CDlgTouchPanel() override;

  static const std::vector<Button>& Buttons();
  static const Button* FindButton(int id);

  // Makes the window (once: nothing when it has one or is marked open) at
  // "TouchPanelX" / "TouchPanelY", by default 100 pixels right of and below
  // the main window's top-left corner.
  bool Show();
  // Takes the window away; its place is stored as "TouchPanelX" / "TouchPanelY".
  void DestroyWindow() override;
  bool IsOpen() const { return m_bOpen != 0; }

  // The key a button sends now; 0 when it does nothing (outside acquisition
  // mode only OK and Escape work; the F7 button works while it has a label).
  int KeyOfButton(int id) const;
  // A button pressed: its key goes to the open message box, else to the
  // running acquisition dialog, else to the view. False when the button did
  // nothing.
  bool PressPanelButton(int id);
  // The F7 button shows the quick-MASW step; an empty label hides it.
  void SetF7Label(const std::string& label);
  const std::string& F7Label() const { return m_csF7Label; }
  bool ButtonVisible(int id) const;

  // Layout in the pane's logical units (0.1 mm; (0, 0) the pane's top-left,
  // y up) for a pane of the given logical size.
  platform::Rect ButtonRect(int id, int paneWidth, int paneHeight) const;
  // The visible button at a point of the pane; 0 when none.
  int ButtonAt(platform::Point p, int paneWidth, int paneHeight) const;
  // Draws the buttons into a pane of the given logical size.
  void Draw(platform::Canvas& dc, int paneWidth, int paneHeight) const;

  bool OnInitDialog() override;
  // Keys typed while the panel has the focus go on to the view, and so do
  // their releases.
  bool OnKeyDown(int vk) override;
  bool OnKeyUp(int vk) override;
  void OnOK() override {}
  // The close box.
  void OnCancel() override { DestroyWindow(); }
  void OnDrawControl(int id, platform::Canvas& canvas) override;
  void OnControlClick(int id, platform::Point logical) override;

  CMarlock95View* m_pOwner;
  int m_bOpen = 0;
  // The pane's pixel density of the last drawing (the clicks come in the same units).
  int m_nPaneDpi = 96;

 private:
  void SendKey(int vk);
  std::string ButtonLabel(const Button& b) const;
  std::string m_csF7Label;
};
