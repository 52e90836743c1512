#pragma once
// The main frame around the view: window placement, toolbar, status bar,
// the menu chosen by mode and language with the user's external modules,
// the controller's greeting and the question before closing. Declared here
// for every subsystem; defined in the program's assembly
// (assembly/main_frame.cpp), which reaches acquisition and the links.
#include <string>

#include "platform/command.h"
#include "platform/ipc/message_bus.h"
#include "platform/window.h"

class CMarlock95App;
class CMarlock95View;
class CSettingsSection;

class CMainFrame : public platform::FrameClient {
 public:
  explicit CMainFrame(CMarlock95App* app);
  // The view it held no longer names it.
  ~CMainFrame() override;
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;

  // Window rectangle from the mode and the saved place, clamped.
  platform::Rect PreCreateWindow() const;
  // Shows the window as it was when the program last ended: maximised or
  // at its place (the start-up shows it minimised first).
  void RestoreWindow();
  // Keeps the window's place (its normal place within the screen, and
  // whether it is maximised) for the next start.
  void SaveWindowPlacement(CSettingsSection& settings) const;
  int OnCreate() override;
  void OnClose() override;
  // What the crew recorded and has not saved is asked about as at a close
  // (without the question whether to exit); unanswerable, it holds the
  // session's end up.
  bool OnQueryEndSession(bool mayAsk) override;
  bool OnCommand(int id) override;
  platform::CCmdUI OnUpdateCommand(int id) override;
  // The registered message "COMUNICATION"; lParam carries the sender's endpoint.
  std::int64_t OnCommunication(std::int64_t wParam, const platform::EndpointId& lParam);

  // The menu in use (after mode selection and module entries).
  const platform::MenuResource& Menu() const { return m_menu; }
  int ToolbarId() const { return m_toolbar.id; }
  int MenuId() const { return m_menu.id; }
  // Toolbar and menu ids chosen by the mode flags and the language.
  static int ChooseToolbarId();
  static int ChooseMenuId();
  // Adds the modules named in the profile to the "Module" menu.
  void AddModuleEntries(platform::MenuResource& menu) const;
  // Rebuilds the menu (after the language or module list changed).
  void RebuildMenu();
  // Rebuilds the menu when acquisition mode began or ended since it was
  // built (the program leaves acquisition mode from several places).
  void FollowAcquisitionMode();
  // Beside a sibling program that takes the right half of the screen: the
  // window goes to the top left corner of the screen's work area, half its
  // width wide and its full height high, and is shown on top.
  void MoveToLeftHalfOfScreen();
  // View > Toolbar and View > Status bar: show or hide the bar; checked
  // while it is shown.
  void OnBarCheck(int barId);
  // The window's title: the text given, followed by the mark (set while the
  // recorder is simulated, so that the title says so whatever is shown).
  void SetTitle(const std::string& title);
  void SetTitleMark(const std::string& mark);
  std::string Title() const;

  platform::CommandTable m_commands;
  // Set while the view closes the window after its own question (or none).
  bool m_bCloseWithoutQuestion = false;
  // The view the frame holds (set by the view); asked before the program ends.
  CMarlock95View* m_pView = nullptr;

 private:
  CMarlock95App* m_pApp;
  bool m_bStartMaximized = false;  // read when the window is created
  // The program may end: what the crew recorded and has not saved was
  // saved or discarded (Cancel: false, it runs on).
  bool MayEndProgram();
  // In acquisition mode with the recorder's own screen the window takes
  // the back-end's screen size at the top left.
  static bool TakesAcquisitionScreen();
  platform::MenuResource m_menu;
  bool m_bMenuOfAcquisition = false;  // the menu was built in acquisition mode
  platform::ToolbarResource m_toolbar;
  std::string m_csTitle = "Marlock";
  std::string m_csTitleMark;
};

// The rectangle moved and, where it is larger, cut down to lie within the
// area (screen pixels; an empty area changes nothing).
platform::Rect KeepWithin(const platform::Rect& r, const platform::Rect& area);

// Status bar: eight text panes then the keyboard indicators.
inline constexpr int kStatusPaneCount = 12;
// Widths of the panes the display writes, in pixels of a 96-dpi screen:
// the message pane (0), the mouse mode (1), the amplitude under the mouse
// (4; the velocity model's scale takes the same pane narrower) and the data
// title (5).
inline constexpr int kMessagePaneWidth = 250;
inline constexpr int kModePaneWidth = 100;
inline constexpr int kAmplitudePaneWidth = 100;
inline constexpr int kScalePaneWidth = 80;
inline constexpr int kTitlePaneWidth = 200;
