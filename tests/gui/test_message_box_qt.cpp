// The program's own message box on the widgets: it opens with the focus, and
// so the default button, on its answer; Left and Right move the focus
// between the answers; Enter answers with the focused button. Message boxes
// speak the program's language and open clear of the key panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "acquisition/keypanel/touch_panel.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/globals.h"
#include "gui/dialog_window.h"
#include "gui/qt_ui.h"
#include "support/temp_home.h"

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

// The message boxes speak the program's language on their buttons too.
TEST(MessageBoxOnQt, ButtonsSpeakTheProgramsLanguage) {
  struct Case {
    int language;
    std::vector<std::string> captions;
  } cases[] = {{0, {"&Yes", "&No", "Cancel"}}, {1, {"はい(&Y)", "いいえ(&N)", "キャンセル"}}};
  gui::QtUi ui;
  Ui* previous = SetUi(&ui);
  for (const Case& c : cases) {
    g_iLanguage = c.language;
    std::vector<std::string> shown;
    QTimer::singleShot(0, qApp, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* b : box->buttons()) shown.push_back(b->text().toStdString());
      box->reject();
    });
    EXPECT_EQ(AfxMessageBox("Save it now?", MB_YESNOCANCEL), IDCANCEL);
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> expected = c.captions;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected) << c.language;
  }
  g_iLanguage = 0;
  SetUi(previous);
}

// The key panel stays above the program's windows; the questions it is to
// answer open where it does not hide them: a message box, the program's own
// box, and a box that opens before the panel does.
TEST(MessageBoxOnQt, QuestionsOpenWhereTheKeyPanelDoesNotHideThem) {
  testsupport::TempHome home;
  gui::QtUi ui;
  Ui* previous = SetUi(&ui);
  CDlgTouchPanel panel(nullptr);
  ASSERT_TRUE(panel.Show());
  QWidget* shownPanel = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QString("dialog%1").arg(int{CDlgTouchPanel::IDD})) shownPanel = w;
  ASSERT_NE(shownPanel, nullptr);
  // Over the middle of the screen, where a box opens.
  const QRect screen = shownPanel->screen()->availableGeometry();
  shownPanel->move(screen.center() - QPoint(shownPanel->width() / 2, shownPanel->height() / 2));
  QApplication::processEvents();
  auto clear = [&](const char* what) {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr) << what;
    QApplication::processEvents();
    EXPECT_FALSE(box->frameGeometry().intersects(shownPanel->frameGeometry()))
        << what << ": " << box->frameGeometry().x() << "," << box->frameGeometry().y();
    EXPECT_TRUE(screen.contains(box->frameGeometry())) << what;
    box->close();
  };
  QTimer::singleShot(0, qApp, [&] { clear("message box"); });
  AfxMessageBox("Save to HDD?", MB_YESNO);
  QTimer::singleShot(0, qApp, [&] { clear("the program's box"); });
  CDlgMyMessageBox own;
  own.Ask("Save to HDD?", 1, "Yes(Enter)", "No(Esc)");
  // Closed, the panel comes back where it was, over a box open meanwhile.
  panel.DestroyWindow();
  QTimer::singleShot(0, qApp, [&] {
    ASSERT_TRUE(panel.Show());
    shownPanel = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->objectName() == QString("dialog%1").arg(int{CDlgTouchPanel::IDD})) shownPanel = w;
    ASSERT_NE(shownPanel, nullptr);
    clear("a box open before the panel");
  });
  AfxMessageBox("Proceed to next depth?", MB_YESNO);
  panel.DestroyWindow();
  SetUi(previous);
}
