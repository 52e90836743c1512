#pragma once
// The main window around the frame and its view: menu bar, toolbar,
// accelerators and status panes built from the frame's data. Every menu,
// toolbar and accelerator command goes to the frame's OnCommand when the
// frame's update rule leaves it enabled; a menu runs the update rules of its
// entries before it opens, the toolbar when the program is idle.
#include <QFont>
#include <QMainWindow>
#include <functional>
#include <QMargins>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gui/keyboard_locks.h"
#include "platform/window.h"

class QAction;
class QLabel;
class QMenu;
class QShortcut;
class QTimer;
class QToolBar;

namespace gui {

class ViewWidget;

class MainWindow : public QMainWindow, public platform::FrameHost {
  Q_OBJECT

 public:
  // readLocks: where the lock indicators learn the keyboard's locks (the X
  // server's in the program).
  MainWindow(platform::FrameClient& frame, platform::ViewClient& view,
             KeyboardLockReader readLocks = ReadKeyboardLocks);
  ~MainWindow() override;

  // FrameHost.
  void SetTitle(const std::string& title) override;
  void SetMenu(const platform::MenuResource& menu) override;
  void SetToolbar(const platform::ToolbarResource& toolbar) override;
  void SetAccelerators(const std::vector<platform::Accelerator>& accels) override;
  void SetStatusPanes(const std::vector<platform::StatusPane>& panes) override;
  void SetStatusText(int pane, const std::string& text) override;
  std::string GetStatusText(int pane) const override;
  void SetStatusPaneWidth(int pane, int pixels) override;
  void ShowControlBar(int barId, bool show) override;
  bool IsControlBarVisible(int barId) const override;
  platform::Rect GetWindowRect() const override;
  platform::Rect GetNormalRect() const override;
  void MoveWindow(const platform::Rect& r) override;
  void ShowWindow(platform::ShowState state) override;
  platform::ShowState GetShowState() const override;
  void UpdateCommandUi() override;
  void PostClose() override;
  void DestroyWindow() override;
  void SetIcon(int which) override;

  ViewWidget* View() const { return m_view; }
  bool WasShown() const { return m_showCalled; }
  bool IsDestroyed() const { return m_destroyed; }
  // Called once the window is destroyed (the Ui ends the event loop).
  void SetOnDestroyed(std::function<void()> f) { m_onDestroyed = std::move(f); }
  // Runs the update rules of the toolbar buttons.
  void UpdateToolbarUi();
  // Runs the update rules of one menu's entries (before it opens).
  void UpdateMenuUi(QMenu* menu);
  // Sends a command to the frame unless its update rule disables it;
  // true when the frame handled it.
  bool Command(int id);
  // The menu actions of a command id (tests walk the menus).
  std::vector<QAction*> ActionsOf(int id) const;
  QToolBar* ToolBar() const { return m_toolbar; }
  // The toolbar's second row (the picking commands), under the first.
  QToolBar* SecondToolBar() const { return m_secondToolbar; }
  // No more calls reach the frame and the view.
  void Detach();
  // Reads the locks and updates the indicator panes when a lock changed.
  void RefreshLockIndicators();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillMenu(QMenu* menu, const std::vector<platform::MenuItem>& items);
  void FillToolbar(QToolBar* bar, const std::vector<platform::ToolButton>& buttons);
  QAction* MakeCommandAction(const std::string& text, int id, QObject* parent);
  void ApplyUpdate(QAction* action, int id);
  QMargins FrameMargins() const;

  platform::FrameClient* m_frame;
  ViewWidget* m_view;
  QToolBar* m_toolbar;
  QToolBar* m_secondToolbar;
  std::vector<QMenu*> m_menus;
  std::multimap<int, QAction*> m_menuActions;
  std::vector<QShortcut*> m_shortcuts;
  // Shows a pane's text, shortened in the middle when the pane is narrower
  // than the text, whether by its fixed width or because the status bar has
  // no more room (the whole text is then the pane's tip).
  void ShowPaneText(std::size_t pane);
  // Panes as wide as their texts that together need more room than the
  // status bar has would each be cut: their font gets smaller first, down
  // to three quarters of the bar's own.
  void FitPaneFont();
  // The menu bar shows every title: where they need more room than the
  // window has, they stand closer together, then their font gets smaller,
  // down to two thirds of the bar's own, rather than a title hiding behind
  // the bar's extension (the complete menu in an 808 x 555 window).
  void FitMenuFont();
  QFont m_menuFont;
  bool LockOn(int indicator) const;
  // True when the panes have the widths and indicators of the ones shown.
  bool SamePaneShapes(const std::vector<platform::StatusPane>& panes) const;

  std::vector<QLabel*> m_paneLabels;
  std::vector<platform::StatusPane> m_paneShapes;  // the panes as last set (their texts change in place)
  std::vector<std::string> m_paneTexts;
  std::vector<int> m_paneWidths;  // fixed widths in device pixels (0: none)
  std::vector<bool> m_paneFits;   // as wide as the text, hidden while it is empty
  std::vector<int> m_paneIndicators;  // the lock a pane shows (platform::k*Indicator), 0 none
  KeyboardLockReader m_readLocks;
  std::optional<KeyboardLocks> m_locks;
  QTimer* m_lockTimer = nullptr;
  std::function<void()> m_onDestroyed;
  std::optional<platform::Rect> m_pendingOuter;
  bool m_showCalled = false;
  bool m_destroyed = false;
};

}  // namespace gui
