#pragma once
// Whether a window is blocked by a modal window now, from the blocking
// events it was sent since the watcher was made.
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace guitest {

class BlockWatcher : public QObject {
 public:
  explicit BlockWatcher(QWidget* w) : m_window(w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::WindowBlocked) blocked = true;
    if (e->type() == QEvent::WindowUnblocked) blocked = false;
    return false;
  }
  // Shown, not blocked, and the window of the modal window (the modal one
  // among its transient parents), as the key panel must be while a dialog
  // or a message box runs.
  bool UsableOver(const QWidget* modal) const {
    if (!modal || blocked || !m_window->isVisible() || !m_window->windowHandle()) return false;
    for (QWindow* p = m_window->windowHandle()->transientParent(); p; p = p->transientParent())
      if (p == modal->windowHandle()) return true;
    return false;
  }
  bool blocked = false;

 private:
  QWidget* m_window;
};

}  // namespace guitest
