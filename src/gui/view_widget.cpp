/*
 * Shows a client's drawing through a backing image and turns Qt's events into client calls in
 * logical units. Invalidate raises m_needsRedraw and queues a paint; paintEvent then has
 * RenderIfNeeded clear the image and call OnDraw, and copies the image to the viewport. A canvas
 * handed out between paints draws into that same image, and while one is open m_liveCanvases keeps
 * the image from being replaced or redrawn. Detach empties m_client, so the calls to the client
 * test it first.
 */
#include "gui/view_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>

#include "gui/key_codes.h"
#include "gui/qt_canvas.h"
#include "platform/drawing/canvas.h"

namespace gui {

using platform::Point;

namespace {

// Halves round away from zero, so the negative y of a scrolled view rounds just as the positive x
// does.
int Round(double v) { return static_cast<int>(std::lround(v)); }

// The scroll bars count device pixels, the view logical units.
constexpr double kUnitsPerInch = platform::kLogicalUnitsPerInch;

}  // namespace

// A canvas on the view's backing image for drawing outside the paint pass;
// when it goes away the view shows what was drawn.
class ViewClientCanvas : public QtCanvas {
 public:
  ViewClientCanvas(ViewWidget* view, QImage& image, int dpiX, int dpiY)
      : QtCanvas(image, dpiX, dpiY), m_view(view) {
    // From here until CanvasClosed, EnsureBackingSize leaves the image alone: replacing it would
    // pull it from under this canvas's open painter.
    ++view->m_liveCanvases;
  }
  ~ViewClientCanvas() override {
    // The painter has to end before CanvasClosed lowers the count, since the next paint may then
    // replace the image or open its own painter on it. The base destructor would come too late,
    // because it runs after this body.
    if (Painter() && Painter()->isActive()) Painter()->end();
    // The QPointer turns null when the widget is destroyed first, and then there is no count left
    // to lower.
    if (m_view) m_view->CanvasClosed();
  }

 private:
  QPointer<ViewWidget> m_view;
};

// A client canvas asked for while the paint pass draws: the image has its
// painter then, so it draws with that one, in a state of its own that the
// paint pass gets back afterwards.
class PaintPassClientCanvas : public QtCanvas {
 public:
  // The comma expression saves the painter's state before the base class gets the painter; the
  // constructor's body would run after the base had already been set up.
  PaintPassClientCanvas(QPainter& painter, QSize size, int dpiX, int dpiY)
      : QtCanvas((painter.save(), painter), size, dpiX, dpiY, true), m_painter(painter) {}
  // Pairs with the save in the constructor. Saved states form a stack, so canvases open at the
  // same time must be destroyed in the reverse order of their creation, and before OnDraw returns,
  // as the painter belongs to RenderIfNeeded's canvas.
  ~PaintPassClientCanvas() override { m_painter.restore(); }

 private:
  QPainter& m_painter;
};

ViewWidget::ViewWidget(platform::ViewClient& client, QWidget* parent)
    : QAbstractScrollArea(parent), m_client(&client) {
  setObjectName("view");
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt reports moves only while a button is down, and OnMouseMove would miss the
  // others.
  viewport()->setMouseTracking(true);
  // Qt need not erase the background first, because paintEvent covers the whole viewport itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  client.AttachHost(this);
}

// The view may be gone by now: it is not touched here.
ViewWidget::~ViewWidget() = default;

// At least 1, because the scroll and mouse conversions divide by it.
int ViewWidget::LogPixelsX() const { return std::max(1, viewport()->logicalDpiX()); }
int ViewWidget::LogPixelsY() const { return std::max(1, viewport()->logicalDpiY()); }

platform::Rect ViewWidget::GetClientRect() const {
  return {0, 0, viewport()->width(), viewport()->height()};
}

void ViewWidget::Invalidate() {
  m_needsRedraw = true;
  viewport()->update();
}

// Draws at once instead of waiting for the event loop. Qt does not paint a hidden viewport, so in
// that case only the image is brought up to date.
void ViewWidget::UpdateWindow() {
  if (viewport()->isVisible()) viewport()->repaint();
  else RenderIfNeeded();
}

void ViewWidget::EnsureBackingSize() {
  if (m_liveCanvases > 0 || m_rendering) return;
  // An image of zero width or height would be null and could not be painted on, so a collapsed
  // viewport still gets one pixel.
  const QSize size = viewport()->size().expandedTo(QSize(1, 1));
  if (m_backing.size() != size) {
    m_backing = QImage(size, QImage::Format_RGB32);
    m_backing.fill(Qt::white);
    m_needsRedraw = true;
  }
}

void ViewWidget::RenderIfNeeded() {
  EnsureBackingSize();
  // With a client canvas open the flag stays raised; the update in CanvasClosed brings the paint
  // that catches up.
  if (!m_needsRedraw || m_rendering || m_liveCanvases > 0) return;
  m_needsRedraw = false;  // invalidations during the drawing ask for another pass
  m_backing.fill(Qt::white);
  if (!m_client) return;
  m_rendering = true;
  {
    // The inner block ends this canvas before m_rendering falls, so the image is free again when
    // others may resize it.
    QtCanvas canvas(m_backing, LogPixelsX(), LogPixelsY());
    canvas.SetWindowOrg(GetScrollPosition());
    m_renderCanvas = &canvas;
    m_client->OnDraw(canvas);
    m_renderCanvas = nullptr;
  }
  m_rendering = false;
}

void ViewWidget::paintEvent(QPaintEvent*) {
  RenderIfNeeded();
  QPainter p(viewport());
  p.drawImage(0, 0, m_backing);
  // The image can lag behind the viewport while an open canvas blocks its resizing. With an image
  // of 300 x 200 in a viewport of 400 x 250, the first strip is 100 wide from x = 300 and the
  // second 50 high from y = 200.
  if (m_backing.width() < viewport()->width() || m_backing.height() < viewport()->height()) {
    p.fillRect(QRect(m_backing.width(), 0, viewport()->width() - m_backing.width(), viewport()->height()), Qt::white);
    p.fillRect(QRect(0, m_backing.height(), viewport()->width(), viewport()->height() - m_backing.height()), Qt::white);
  }
}

std::unique_ptr<platform::Canvas> ViewWidget::GetClientCanvas() {
  if (m_renderCanvas && m_renderCanvas->IsActive()) {
    auto canvas = std::make_unique<PaintPassClientCanvas>(*m_renderCanvas->Painter(), m_backing.size(), LogPixelsX(),
                                                          LogPixelsY());
    canvas->SetWindowOrg(GetScrollPosition());
    return canvas;
  }
  // The size must be settled before the canvas is made, since its constructor blocks further
  // changes.
  EnsureBackingSize();
  auto canvas = std::make_unique<ViewClientCanvas>(this, m_backing, LogPixelsX(), LogPixelsY());
  canvas->SetWindowOrg(GetScrollPosition());
  return canvas;
}

// Repaints without raising m_needsRedraw: a new render would clear the image to white and lose
// what the canvas has just drawn.
void ViewWidget::CanvasClosed() {
  if (m_liveCanvases > 0) --m_liveCanvases;
  viewport()->update();
}

void ViewWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The bars are adjusted before OnSize, so a client asking for the scroll position there gets one
  // valid for the new size.
  UpdateScrollBars();
  m_needsRedraw = true;
  if (m_client) m_client->OnSize(viewport()->width(), viewport()->height());
}

// The range is the part of the extent that does not fit: 1000 pixels in a viewport 400 wide give 0
// to 600, with a page of 400 and a step of 40. The sign of an extent is dropped, as y may be given
// downwards as negative.
void ViewWidget::UpdateScrollBars() {
  const int w = viewport()->width(), h = viewport()->height();
  const int totalX = platform::LogicalToDevice(std::abs(m_total.cx), LogPixelsX());
  const int totalY = platform::LogicalToDevice(std::abs(m_total.cy), LogPixelsY());
  horizontalScrollBar()->setRange(0, std::max(0, totalX - w));
  horizontalScrollBar()->setPageStep(std::max(1, w));
  horizontalScrollBar()->setSingleStep(std::max(1, w / 10));
  verticalScrollBar()->setRange(0, std::max(0, totalY - h));
  verticalScrollBar()->setPageStep(std::max(1, h));
  verticalScrollBar()->setSingleStep(std::max(1, h / 10));
}

void ViewWidget::SetScrollSizes(platform::Size total) {
  // Every paint tells the extent of what it drew: only a change redraws.
  if (total == m_total) return;
  m_total = total;
  // A shrinking range can move a bar's value, which invalidates through scrollContentsBy even
  // during a render and so brings another pass at the new origin.
  UpdateScrollBars();
  // A paint that tells the extent of what it draws has drawn it already.
  if (!m_rendering) Invalidate();
}

// Bars count down from the top while logical y grows upwards, hence the minus. With 254 units per
// inch at 96 dpi, both bars at 96 give (254, -254).
Point ViewWidget::GetScrollPosition() const {
  return {Round(horizontalScrollBar()->value() * kUnitsPerInch / LogPixelsX()),
          -Round(verticalScrollBar()->value() * kUnitsPerInch / LogPixelsY())};
}

// The inverse of GetScrollPosition; the bars clamp the values to their ranges. The closing
// Invalidate redraws even if neither bar moved.
void ViewWidget::ScrollToPosition(Point logical) {
  horizontalScrollBar()->setValue(Round(logical.x * static_cast<double>(LogPixelsX()) / kUnitsPerInch));
  verticalScrollBar()->setValue(Round(-logical.y * static_cast<double>(LogPixelsY()) / kUnitsPerInch));
  Invalidate();
}

// The image holds just the visible part, so the client has to draw again at the new origin.
void ViewWidget::scrollContentsBy(int, int) { Invalidate(); }

// With 254 units per inch at 96 dpi and the origin at (0, -254), pixel (48, 48) becomes (127,
// -381).
Point ViewWidget::LogicalPoint(QPoint device) const {
  const Point org = GetScrollPosition();
  return {org.x + Round(device.x() * kUnitsPerInch / LogPixelsX()), org.y - Round(device.y() * kUnitsPerInch / LogPixelsY())};
}

void ViewWidget::SetFocus() { setFocus(Qt::OtherFocusReason); }

void ViewWidget::BringToForeground() {
  QWidget* top = window();
  if (top->isMinimized()) top->showNormal();
  top->raise();
  top->activateWindow();
  setFocus(Qt::ActiveWindowFocusReason);
}

// The shape is an index into the table, so the order of the entries matters: 4 is the pointing
// hand, and 9 or -1 falls back to the arrow.
void ViewWidget::SetCursorShape(int shape) {
  static const Qt::CursorShape kShapes[] = {Qt::ArrowCursor,  Qt::CrossCursor,   Qt::WaitCursor,
                                            Qt::IBeamCursor,  Qt::PointingHandCursor, Qt::SizeAllCursor,
                                            Qt::SizeHorCursor, Qt::SizeVerCursor, Qt::UpArrowCursor};
  const int n = static_cast<int>(sizeof(kShapes) / sizeof(kShapes[0]));
  viewport()->setCursor(shape >= 0 && shape < n ? kShapes[shape] : Qt::ArrowCursor);
}

void ViewWidget::SetCapture(bool capture) {
  if (capture) viewport()->grabMouse();
  else viewport()->releaseMouse();
}

// On a release Qt's button set no longer holds the button let go, so OnLButtonUp comes without
// MK_LBUTTON.
unsigned ViewWidget::MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const {
  unsigned f = 0;
  if (buttons & Qt::LeftButton) f |= platform::MK_LBUTTON;
  if (buttons & Qt::RightButton) f |= platform::MK_RBUTTON;
  if (buttons & Qt::MiddleButton) f |= platform::MK_MBUTTON;
  if (mods & Qt::ShiftModifier) f |= platform::MK_SHIFT;
  if (mods & Qt::ControlModifier) f |= platform::MK_CONTROL;
  return f;
}

void ViewWidget::mousePressEvent(QMouseEvent* e) {
  if (!m_client) return;
  const Point p = LogicalPoint(e->position().toPoint());
  const unsigned flags = MouseFlags(e->buttons(), e->modifiers());
  if (e->button() == Qt::LeftButton) m_client->OnLButtonDown(flags, p);
  else if (e->button() == Qt::RightButton) m_client->OnRButtonDown(flags, p);
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (!m_client) return;
  const Point p = LogicalPoint(e->position().toPoint());
  const unsigned flags = MouseFlags(e->buttons(), e->modifiers());
  if (e->button() == Qt::LeftButton) m_client->OnLButtonUp(flags, p);
  else if (e->button() == Qt::RightButton) m_client->OnRButtonUp(flags, p);
}

// Qt sends this event in place of the second press, so a double click reaches the client as down,
// up, double click, up.
void ViewWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!m_client) return;
  if (e->button() == Qt::LeftButton) {
    m_client->OnLButtonDblClk(MouseFlags(e->buttons(), e->modifiers()), LogicalPoint(e->position().toPoint()));
  }
}

void ViewWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!m_client) return;
  m_client->OnMouseMove(MouseFlags(e->buttons(), e->modifiers()), LogicalPoint(e->position().toPoint()));
}

void ViewWidget::wheelEvent(QWheelEvent* e) {
  if (m_client) {
    const int delta = e->angleDelta().y();
    // The client has first say; a wheel turn it does not use, or one with no vertical part,
    // scrolls the area as usual.
    if (delta != 0 &&
        m_client->OnMouseWheel(MouseFlags(e->buttons(), e->modifiers()), delta, LogicalPoint(e->position().toPoint()))) {
      e->accept();
      return;
    }
  }
  QAbstractScrollArea::wheelEvent(e);
}

bool ViewWidget::event(QEvent* e) {
  // Tab belongs to the view's key handler, not to focus moves.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QAbstractScrollArea::event(e);
}

void ViewWidget::keyPressEvent(QKeyEvent* e) {
  if (!m_client) return;
  const int vk = VirtualKeyFromQt(e->key(), e->modifiers() & Qt::KeypadModifier);
  // Bit 14: the key was already down (auto-repeat).
  const unsigned flags = e->isAutoRepeat() ? 0x4000u : 0u;
  if (vk != 0) m_client->OnKeyDown(vk, 1, flags);
  // OnKeyDown may have led to Detach, so the client is tested again before the character is sent.
  if (!m_client) return;
  const QString text = e->text();
  if (!text.isEmpty() && !(e->modifiers() & Qt::AltModifier)) {
    // Going through UCS-4 joins a surrogate pair into one code; only the first character of the
    // text is passed on.
    const char32_t ch = text.toUcs4().value(0);
    // Delete produces 0x7F as text; it has already gone out as a key and is no character.
    if (ch != 0 && ch != 0x7F) m_client->OnChar(static_cast<int>(ch));
  }
  e->accept();
}

void ViewWidget::keyReleaseEvent(QKeyEvent* e) {
  // Auto-repeat sends a release before each repeated press; skipping those gives a held key a
  // single OnKeyUp.
  if (!m_client || e->isAutoRepeat()) return;
  const int vk = VirtualKeyFromQt(e->key(), e->modifiers() & Qt::KeypadModifier);
  if (vk != 0) m_client->OnKeyUp(vk, 1, 0xC000u);
  e->accept();
}

}  // namespace gui
