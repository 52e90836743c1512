#pragma once
// The view's window: a scroll area whose viewport shows a backing image.
// A paint after Invalidate (or a resize or scroll) clears the image to white
// and lets the view draw it anew; drawing outside the paint pass goes into
// the same image through GetClientCanvas and shows at the next repaint, so
// exclusive-or rubber bands work as on the original device (asked for
// during the paint pass, it draws with the pass's painter).
// Mouse positions reach the view in logical units (0.1 mm, y up, plus the
// scroll position); keys as virtual key codes.
#include <QAbstractScrollArea>
#include <QImage>
#include <memory>

#include "platform/window.h"

namespace gui {

class QtCanvas;

class ViewWidget : public QAbstractScrollArea, public platform::ViewHost {
  Q_OBJECT

 public:
  explicit ViewWidget(platform::ViewClient& client, QWidget* parent = nullptr);
  ~ViewWidget() override;

  // ViewHost.
  void Invalidate() override;
  void UpdateWindow() override;
  platform::Rect GetClientRect() const override;
  int LogPixelsX() const override;
  int LogPixelsY() const override;
  std::unique_ptr<platform::Canvas> GetClientCanvas() override;
  void SetScrollSizes(platform::Size total) override;
  platform::Point GetScrollPosition() const override;
  void ScrollToPosition(platform::Point logical) override;
  void SetFocus() override;
  void BringToForeground() override;
  void SetCursorShape(int shape) override;
  void SetCapture(bool capture) override;

  // No more calls reach the view (it is being destroyed).
  void Detach() { m_client = nullptr; }
  platform::ViewClient* Client() const { return m_client; }

  // Logical point of a viewport pixel.
  platform::Point LogicalPoint(QPoint device) const;
  // Renders the backing image now when it needs it (the paint pass does
  // this; tests call it on a window that is not on a screen).
  void RenderIfNeeded();
  const QImage& BackingImage() const { return m_backing; }
  bool NeedsRedraw() const { return m_needsRedraw; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  friend class ViewClientCanvas;
  void EnsureBackingSize();
  void UpdateScrollBars();
  void CanvasClosed();
  unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const;

  platform::ViewClient* m_client;
  QImage m_backing;
  bool m_needsRedraw = true;
  bool m_rendering = false;
  // The paint pass's canvas while it draws (a client canvas asked for then
  // draws with its painter).
  QtCanvas* m_renderCanvas = nullptr;
  int m_liveCanvases = 0;
  platform::Size m_total;
};

}  // namespace gui
