#include "gui/keep_clear.h"

#include <QApplication>
#include <QEvent>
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

class ShowWatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Show || !w || !w->isWindow()) return QObject::eventFilter(watched, event);
    // A window shown keeps clear of the staying ones; a staying window
    // shown has the open ones keep clear of it. Again once the window
    // system has placed it.
    const bool staying = w->property(kStaying).toBool();
    const auto keepClear = [staying](QWidget* shown) {
      if (!staying) {
        KeepClearOfStayingWindows(*shown);
        return;
      }
      for (QWidget* other : QApplication::topLevelWidgets())
        if (other != shown && other->isVisible() && other->property(kKeepsClear).toBool())
          KeepClearOfStayingWindows(*other);
    };
    keepClear(w);
    QTimer::singleShot(0, w, [guarded = QPointer<QWidget>(w), keepClear] {
      if (guarded) keepClear(guarded);
    });
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace keep_clear_detail

void MarkStayingWindow(QWidget& window) {
  window.setProperty(keep_clear_detail::kStaying, true);
  window.installEventFilter(new keep_clear_detail::ShowWatcher(&window));
}

void KeepClearWhenShown(QWidget& window) {
  window.setProperty(keep_clear_detail::kKeepsClear, true);
  window.installEventFilter(new keep_clear_detail::ShowWatcher(&window));
}

void KeepClearOfStayingWindows(QWidget& window) {
  namespace d = keep_clear_detail;
  const std::vector<QRect> staying = d::StayingWindows(window);
  const QRect now = window.frameGeometry();
  if (staying.empty() || d::Covered(now, staying) == 0) return;
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
  std::vector<QRect> candidates;
  for (const QRect& s : staying) {
    candidates.push_back(now.translated(s.left() - d::kGap - now.right() - 1, 0));  // left of it
    candidates.push_back(now.translated(s.right() + d::kGap + 1 - now.left(), 0));  // right of it
    candidates.push_back(now.translated(0, s.top() - d::kGap - now.bottom() - 1));  // above it
    candidates.push_back(now.translated(0, s.bottom() + d::kGap + 1 - now.top()));  // below it
  }
  QRect best = now;
  long long bestCovered = d::Covered(now, staying);
  long long bestDistance = std::numeric_limits<long long>::max();
  for (QRect c : candidates) {
    c = d::Within(c, area);
    const long long covered = d::Covered(c, staying);
    const QPoint step = c.topLeft() - now.topLeft();
    const long long distance = static_cast<long long>(step.x()) * step.x() + static_cast<long long>(step.y()) * step.y();
    if (covered < bestCovered || (covered == bestCovered && distance < bestDistance)) {
      best = c;
      bestCovered = covered;
      bestDistance = distance;
    }
  }
  if (best != now) window.move(best.topLeft());
}

}  // namespace gui
