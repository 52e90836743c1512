#pragma once
// The system's windows (frame and view) and the hosts that show them. The
// frame and the view of the program are plain classes that derive from
// FrameClient / ViewClient; the Qt adapter (or a test) gives each a host
// through which they change what is on screen. Everything runs on the one
// user-interface thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/canvas.h"
#include "platform/command.h"
#include "platform/types.h"

namespace platform {

enum class ShowState { Normal, Minimized, Maximized, Hidden };

// The keyboard locks a status pane can show: its text shows while the lock
// is on, and the pane stays blank (keeping its room) while it is off.
inline constexpr int kKanaIndicator = 1;
inline constexpr int kCapsIndicator = 2;
inline constexpr int kNumIndicator = 3;
inline constexpr int kScrollIndicator = 4;

struct StatusPane {
  std::string text;
  int width = 0;   // characters; 0 stretches; below 0 as wide as the text (not shown while empty)
  int pixels = 0;  // when above 0: the least width in pixels of a 96-dpi screen (wins over width); the
                   // pane grows to a longer text
  int indicator = 0;  // a lock indicator (k*Indicator), 0 none
};

// What the frame may ask of its window.
class FrameHost {
 public:
  virtual ~FrameHost() = default;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetMenu(const MenuResource& menu) = 0;
  virtual void SetToolbar(const ToolbarResource& toolbar) = 0;
  virtual void SetAccelerators(const std::vector<Accelerator>& accels) = 0;
  virtual void SetStatusPanes(const std::vector<StatusPane>& panes) = 0;
  virtual void SetStatusText(int pane, const std::string& text) = 0;
  virtual std::string GetStatusText(int pane) const = 0;
  // Gives a pane its width in pixels of a 96-dpi screen; a longer text
  // widens the pane, and one the status bar has no room for is shortened in
  // the middle and shown whole as the pane's tip.
  virtual void SetStatusPaneWidth(int pane, int pixels) {}
  // Control bars by their ids (59392 the toolbar, 59393 the status bar).
  virtual void ShowControlBar(int barId, bool show) {}
  virtual bool IsControlBarVisible(int barId) const { return false; }
  // Outer window rectangle in screen pixels.
  virtual Rect GetWindowRect() const = 0;
  // The outer rectangle the window has when it is neither maximised nor
  // minimised (while it is maximised: the place it goes back to).
  virtual Rect GetNormalRect() const { return GetWindowRect(); }
  virtual void MoveWindow(const Rect& r) = 0;
  virtual void ShowWindow(ShowState state) = 0;
  virtual ShowState GetShowState() const = 0;
  // Re-runs the update rules of menus and toolbar.
  virtual void UpdateCommandUi() = 0;
  // Asks the frame to close (the frame's OnClose runs and may refuse).
  virtual void PostClose() = 0;
  // Really destroys the window and ends the event loop.
  virtual void DestroyWindow() = 0;
  // Icon: 0 normal, 1 busy (automatic processing).
  virtual void SetIcon(int which) {}
};

// What the view may ask of its window.
class ViewHost {
 public:
  virtual ~ViewHost() = default;
  virtual void Invalidate() = 0;
  // Repaints now (drawing outside the paint pass ends here).
  virtual void UpdateWindow() = 0;
  // Client area in device pixels (left = top = 0).
  virtual Rect GetClientRect() const = 0;
  virtual int LogPixelsX() const = 0;
  virtual int LogPixelsY() const = 0;
  // A canvas on the view's backing image for drawing outside the paint
  // pass; what is drawn shows at the next repaint. Same mapping as paint.
  virtual std::unique_ptr<Canvas> GetClientCanvas() = 0;
  // Scroll range (logical units) and the logical point at the top-left.
  virtual void SetScrollSizes(Size total) = 0;
  virtual Point GetScrollPosition() const = 0;
  virtual void ScrollToPosition(Point logical) = 0;
  virtual void SetFocus() = 0;
  // Raises the view's top-level window above the others and gives it the
  // keyboard (a peer program handing control back to the program).
  virtual void BringToForeground() { SetFocus(); }
  virtual void SetCursorShape(int shape) {}
  virtual void SetCapture(bool capture) {}
};

// Mouse button flags as the handlers receive them.
enum MouseFlags : unsigned { MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, MK_MBUTTON = 16 };

class FrameClient {
 public:
  virtual ~FrameClient() = default;
  FrameHost* Host() const { return m_pFrameHost; }
  void AttachHost(FrameHost* host) { m_pFrameHost = host; }
  // Called once the host exists; returns -1 to abort creation.
  virtual int OnCreate() { return 0; }
  // Close request (close box, File > Exit). The frame may refuse.
  virtual void OnClose() { if (m_pFrameHost) m_pFrameHost->DestroyWindow(); }
  // The user's session ends (a log-out, a shutdown): true when the program
  // may end with it; false asks the session to wait. `mayAsk`: the user may
  // be asked now.
  virtual bool OnQueryEndSession(bool mayAsk) { return true; }
  // Command from a menu, toolbar or accelerator.
  virtual bool OnCommand(int id) { return false; }
  virtual CCmdUI OnUpdateCommand(int id) { return CCmdUI(id); }

 protected:
  FrameHost* m_pFrameHost = nullptr;
};

class ViewClient {
 public:
  virtual ~ViewClient() = default;
  ViewHost* Host() const { return m_pViewHost; }
  void AttachHost(ViewHost* host) { m_pViewHost = host; }
  virtual void OnInitialUpdate() {}
  virtual void OnDraw(Canvas& canvas) {}
  virtual void OnSize(int cx, int cy) {}
  // Points in logical units.
  virtual void OnLButtonDown(unsigned flags, Point p) {}
  virtual void OnLButtonUp(unsigned flags, Point p) {}
  virtual void OnLButtonDblClk(unsigned flags, Point p) {}
  virtual void OnRButtonDown(unsigned flags, Point p) {}
  virtual void OnRButtonUp(unsigned flags, Point p) {}
  virtual void OnMouseMove(unsigned flags, Point p) {}
  virtual bool OnMouseWheel(unsigned flags, int delta, Point p) { return false; }
  virtual void OnKeyDown(int vk, int repeat, unsigned flags) {}
  virtual void OnKeyUp(int vk, int repeat, unsigned flags) {}
  virtual void OnChar(int ch) {}
  virtual void OnTimer(int id) {}
  virtual void OnDestroy() {}

 protected:
  ViewHost* m_pViewHost = nullptr;
};

}  // namespace platform
