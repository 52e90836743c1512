#include "gui/keep_clear.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <limits>
#include <vector>

namespace gui {

namespace keep_clear_detail {

constexpr const char* kStaying = "marlockStaysOnTop";
constexpr const char* kKeepsClear = "marlockKeepsClear";
// Room left between a window and the one it keeps clear of.
constexpr int kGap = 8;

std::vector<QRect> StayingWindows(const QWidget& window) {
  std::vector<QRect> rects;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &window && w->isVisible() && w->property(kStaying).toBool()) rects.push_back(w->frameGeometry());
  return rects;
}

long long Covered(const QRect& r, const std::vector<QRect>& staying) {
  long long area = 0;
  for (const QRect& s : staying) {
    const QRect both = r.intersected(s);
    if (!both.isEmpty()) area += static_cast<long long>(both.width()) * both.height();
  }
  return area;
}

// The rectangle moved into the area as far as it fits.
QRect Within(QRect r, const QRect& area) {
  if (r.right() > area.right()) r.moveRight(area.right());
  if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
  if (r.left() < area.left()) r.moveLeft(area.left());
  if (r.top() < area.top()) r.moveTop(area.top());
  return r;
}

// The frame a staying window has, as the window system gave it.
QMargins StayingFrame() {
  QMargins frame;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || !w->property(kStaying).toBool()) continue;
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
  }
  return frame;
}

void MoveClear(QWidget& window) {
  const std::vector<QRect> staying = StayingWindows(window);
  // A window just shown may have no frame yet: it gets one as the staying
  // window has, and the place chosen is that of the frame.
  const bool framed = window.frameGeometry() != window.geometry();
  const QMargins frame = framed ? QMargins() : StayingFrame();
  const QRect now = framed ? window.frameGeometry() : window.geometry().marginsAdded(frame);
  if (staying.empty() || Covered(now, staying) == 0) return;
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
  std::vector<QRect> candidates;
  for (const QRect& s : staying) {
    candidates.push_back(now.translated(s.left() - kGap - now.right() - 1, 0));  // left of it
    candidates.push_back(now.translated(s.right() + kGap + 1 - now.left(), 0));  // right of it
    candidates.push_back(now.translated(0, s.top() - kGap - now.bottom() - 1));  // above it
    candidates.push_back(now.translated(0, s.bottom() + kGap + 1 - now.top()));  // below it
  }
  QRect best = now;
  long long bestCovered = Covered(now, staying);
  long long bestDistance = std::numeric_limits<long long>::max();
  for (QRect c : candidates) {
    c = Within(c, area);
    const long long covered = Covered(c, staying);
    const QPoint step = c.topLeft() - now.topLeft();
    const long long distance = static_cast<long long>(step.x()) * step.x() + static_cast<long long>(step.y()) * step.y();
    if (covered < bestCovered || (covered == bestCovered && distance < bestDistance)) {
      best = c;
      bestCovered = covered;
      bestDistance = distance;
    }
  }
  if (best == now) return;
  if (framed) window.move(best.topLeft());
  else window.move(best.topLeft() + QPoint(frame.left(), frame.top()));
}

// Shown, a staying window has the open windows that keep clear of it move.
class StayingWatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Show || !w || !w->isWindow()) return QObject::eventFilter(watched, event);
    const auto moveOthers = [](QWidget* shown) {
      for (QWidget* other : QApplication::topLevelWidgets())
        if (other != shown && other->isVisible() && other->property(kKeepsClear).toBool())
          KeepClearOfStayingWindows(*other);
    };
    moveOthers(w);
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace keep_clear_detail

void MarkStayingWindow(QWidget& window) {
  window.setProperty(keep_clear_detail::kStaying, true);
  window.installEventFilter(new keep_clear_detail::StayingWatcher(&window));
}

void MarkKeepsClear(QWidget& window) { window.setProperty(keep_clear_detail::kKeepsClear, true); }

void KeepClearOfStayingWindows(QWidget& window) {
  keep_clear_detail::MoveClear(window);
  QTimer::singleShot(0, &window, [guarded = QPointer<QWidget>(&window)] {
    if (guarded && guarded->isVisible()) keep_clear_detail::MoveClear(*guarded);
  });
}

}  // namespace gui
