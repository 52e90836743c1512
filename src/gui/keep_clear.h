#pragma once
// Questions and dialogs open where the windows that stay above them (the
// key panel, which answers them) do not hide them.
class QWidget;

namespace gui {

// Marks a window that stays above the program's others; when it is shown,
// the windows open that keep clear of it move.
void MarkStayingWindow(QWidget& window);
// Each time the window is shown it moves, when a staying window covers it,
// to the nearest place on its screen that none covers (the place least
// covered when the screen has none).
void KeepClearWhenShown(QWidget& window);
// The move itself, now.
void KeepClearOfStayingWindows(QWidget& window);

}  // namespace gui
