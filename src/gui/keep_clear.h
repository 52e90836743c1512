#pragma once
// Questions and dialogs open where the windows that stay above them (the
// key panel, which answers them) do not hide them.
class QWidget;

namespace gui {

// Marks a window that stays above the program's others; when it is shown,
// the open windows that keep clear of it move.
void MarkStayingWindow(QWidget& window);
// Marks a window (a question, a dialog) that keeps clear of the staying
// ones: its showEvent calls KeepClearOfStayingWindows once the toolkit has
// placed it, and it moves when a staying window is shown over it.
void MarkKeepsClear(QWidget& window);
// Moves the window, when a staying window covers it, to the nearest place
// on its screen that none covers (the place least covered when the screen
// has none); once now and once more when the window system has placed it
// and given it its frame.
void KeepClearOfStayingWindows(QWidget& window);

}  // namespace gui
