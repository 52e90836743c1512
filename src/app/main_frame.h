#pragma once
// The main frame around the view: window placement, toolbar, status bar,
// the menu chosen by mode and language with the user's external modules,
// the controller's greeting and the question before closing.
#include <string>

#include "platform/command.h"
#include "platform/message_bus.h"
#include "platform/window.h"

class CMarlock95App;

class CMainFrame : public platform::FrameClient {
 public:
  explicit CMainFrame(CMarlock95App* app) : m_pApp(app) {}

  // Window rectangle from the mode and the saved place, clamped.
  platform::Rect PreCreateWindow() const;
  int OnCreate() override;
  void OnClose() override;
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

  platform::CommandTable m_commands;
  // Set while the view closes the window after its own question (or none).
  bool m_bCloseWithoutQuestion = false;

 private:
  CMarlock95App* m_pApp;
  platform::MenuResource m_menu;
  platform::ToolbarResource m_toolbar;
};

// Status bar: eight text panes then the keyboard indicators.
inline constexpr int kStatusPaneCount = 12;
