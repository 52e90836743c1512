// The program's own message box on the widgets: it opens with the focus, and
// so the default button, on its answer; Left and Right move the focus
// between the answers; Enter answers with the focused button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "core/dialogs/generic_dialogs.h"
#include "gui/dialog_window.h"
#include "gui/qt_ui.h"

using namespace platform;

namespace test_message_box_qt {

struct BoxCase {
  const char* name;
  int initialAnswer;
  std::vector<int> keys;  // Qt keys typed into the box
  int answer;
};

}  // namespace test_message_box_qt

TEST(MessageBoxOnQt, FocusAndDefaultFollowTheAnswerAndEnterAnswersTheFocusedButton) {
  using test_message_box_qt::BoxCase;
  const BoxCase cases[] = {
      {"answer 2, Enter", 2, {Qt::Key_Return}, 2},
      {"answer 2, Left, Enter", 2, {Qt::Key_Left, Qt::Key_Return}, 1},
      {"answer 1, Right, Enter", 1, {Qt::Key_Right, Qt::Key_Return}, 2},
      {"answer 1, Right, Left, Enter", 1, {Qt::Key_Right, Qt::Key_Left, Qt::Key_Return}, 1},
      {"answer 1, Tab to the second button, Enter", 1, {Qt::Key_Tab, Qt::Key_Return}, 2},
  };
  gui::QtUi ui;
  Ui* previous = SetUi(&ui);
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    CDlgMyMessageBox box;
    bool opened = false;
    QTimer::singleShot(0, qApp, [&] {
      auto* w = qobject_cast<gui::DialogWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr);
      opened = true;
      w->activateWindow();
      QApplication::processEvents();
      auto* focused = qobject_cast<QPushButton*>(w->ControlWidget(c.initialAnswer == 2 ? IDCANCEL : IDOK));
      ASSERT_NE(focused, nullptr);
      EXPECT_TRUE(focused->hasFocus());
      EXPECT_TRUE(focused->isDefault());
      for (int key : c.keys) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        if (!w->isVisible()) break;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
          // The focus moved with the answer.
          QWidget* now = w->ControlWidget(key == Qt::Key_Left ? IDOK : IDCANCEL);
          EXPECT_TRUE(now->hasFocus());
          EXPECT_TRUE(static_cast<QPushButton*>(now)->isDefault());
        }
      }
    });
    EXPECT_EQ(box.Ask("Save the record?", c.initialAnswer, "Yes(Enter)", "No(Esc)"), c.answer);
    EXPECT_TRUE(opened);
  }
  SetUi(previous);
}
