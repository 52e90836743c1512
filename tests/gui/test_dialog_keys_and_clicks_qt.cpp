// What the key panel needs of the widgets: clicks on a drawn pane reach the
// dialog in logical units, a modeless window opens where the dialog asks and
// tells where it was when it goes, and a key sent from outside a running
// dialog works as if typed there (Enter ends it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "block_watcher.h"
#include "gui/dialog_window.h"
#include "gui/key_codes.h"
#include "gui/qt_ui.h"
#include "platform/drawing/canvas.h"
#include "platform/dialog.h"
#include "acquisition/start_menus.h"
#include "surfacewave/active/dispersion_picking.h"
#include "surfacewave/dlg_rk9000_menu.h"
#include "surfacewave/params/phase_velocity_dialog.h"

using namespace platform;

namespace {

enum { IDC_KEYS_PANE = 1500, IDC_SECOND_VALUE = 1326 };

class ClickPane : public CDialog {
 public:
  ClickPane() : CDialog(342, "Pellow panel") {
    Control& pane = AddControl(IDC_KEYS_PANE, ControlKind::Custom);
    pane.width = 200;
    pane.height = 100;
  }
  void OnControlClick(int id, Point logical) override { clicks.push_back({id, logical}); }
  std::vector<std::pair<int, Point>> clicks;
};

class KeyedDialog : public CDialog {
 public:
  KeyedDialog() : CDialog(296, "Keyed") {
    AddControl(IDC_SECOND_VALUE, ControlKind::Edit, "Value");
    AddControl(IDOK, ControlKind::Button, "OK");
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
  }
  bool OnKeyDown(int vk) override {
    if (vk != VK_UP) return false;
    ++ups;
    return true;
  }
  int ups = 0;
};

struct KeyPanelUiScope {
  KeyPanelUiScope() : previous(SetUi(&ui)) {}
  ~KeyPanelUiScope() { SetUi(previous); }
  gui::QtUi ui;
  Ui* previous;
};

}  // namespace

TEST(DialogKeysAndClicks, PaneClicksPlaceAndGoingAway) {
  KeyPanelUiScope scope;
  ClickPane panel;
  panel.SetWindowPosition(Point{123, 87});
  ASSERT_TRUE(panel.Create());
  gui::DialogWindow* w = scope.ui.WindowOf(panel);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pos(), QPoint(123, 87));

  QWidget* pane = w->findChild<QWidget*>(QString::number(IDC_KEYS_PANE));
  ASSERT_NE(pane, nullptr);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 30), pane->mapToGlobal(QPointF(40, 30)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(pane, &press);
  ASSERT_EQ(panel.clicks.size(), 1u);
  EXPECT_EQ(panel.clicks[0].first, IDC_KEYS_PANE);
  EXPECT_EQ(panel.clicks[0].second,
            (Point{DeviceToLogical(40, pane->logicalDpiX()), -DeviceToLogical(30, pane->logicalDpiY())}));

  w->move(301, 202);
  panel.DestroyWindow();
  EXPECT_FALSE(panel.HasWindow());
  EXPECT_EQ(panel.WindowPosition(), std::optional<Point>(Point{301, 202}));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(DialogKeysAndClicks, KeysSentToARunningDialog) {
  KeyPanelUiScope scope;
  KeyedDialog dlg;
  bool sawRun = false;
  QTimer::singleShot(0, qApp, [&] {
    CDialog* running = CDialog::ActiveModal();
    sawRun = running == &dlg;
    if (!running) return;
    GetUi().SendKeyToDialog(*running, VK_UP);
    GetUi().SendKeyToDialog(*running, VK_RETURN);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(sawRun);
  EXPECT_EQ(dlg.ups, 1);
  EXPECT_EQ(CDialog::ActiveModal(), nullptr);
}

// A window marked usable during modal runs (the key panel) stays usable and
// above while a dialog runs and while a message box is open, nested or not:
// it becomes the modal window's own window, never blocked by it; after the
// run it is where it was. Its keys answer a message box.
TEST(DialogKeysAndClicks, UsableWindowStaysUsableAndAboveDuringModalRuns) {
  KeyPanelUiScope scope;
  ClickPane panel;
  panel.m_bUsableDuringModalRuns = true;
  panel.SetWindowPosition(Point{150, 60});
  ASSERT_TRUE(panel.Create());
  gui::DialogWindow* w = scope.ui.WindowOf(panel);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  guitest::BlockWatcher watcher(w);
  auto usable = [&] { return watcher.UsableOver(QApplication::activeModalWidget()); };
  struct Case {
    const char* what;
    bool box, nestedBox;
    int key, answer;
  } cases[] = {{"a dialog", false, false, VK_ESCAPE, IDCANCEL},
               {"a message box", true, false, VK_ESCAPE, IDNO},
               {"a message box", true, false, VK_RETURN, IDYES},
               {"a box over a dialog", false, true, VK_ESCAPE, IDNO}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool wasUsable = false, usableOverBox = false;
    int boxAnswer = 0;
    KeyedDialog dlg;
    QTimer::singleShot(0, qApp, [&] {
      wasUsable = usable();
      if (c.box) {
        GetUi().SendKeyToMessageBox(c.key);
        return;
      }
      if (c.nestedBox) {
        QTimer::singleShot(0, qApp, [&] {
          usableOverBox = usable();
          GetUi().SendKeyToMessageBox(c.key);
        });
        boxAnswer = scope.ui.MessageBox("Proceed to next depth?", "Marlock", MB_YESNO);
      }
      if (CDialog* running = CDialog::ActiveModal()) GetUi().SendKeyToDialog(*running, VK_ESCAPE);
    });
    const int result = c.box ? scope.ui.MessageBox("Go to the next depth?", "Marlock", MB_YESNO) : dlg.DoModal();
    EXPECT_TRUE(wasUsable);
    EXPECT_EQ(result, c.answer == IDCANCEL || c.nestedBox ? IDCANCEL : c.answer);
    if (c.nestedBox) {
      EXPECT_TRUE(usableOverBox);
      EXPECT_EQ(boxAnswer, c.answer);
    }
    ASSERT_EQ(scope.ui.WindowOf(panel), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pos(), QPoint(150, 60));
  }
  EXPECT_FALSE(GetUi().SendKeyToMessageBox(VK_RETURN)) << "no box is open";
  panel.DestroyWindow();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// A click on a button as the mouse makes it: the press gives it the focus.
void ClickWithMouse(QWidget* button) {
  button->setFocus(Qt::MouseFocusReason);
  const QPointF at(button->width() / 2.0, button->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(button, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(button, &release);
}

void Key(QWidget* w, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

}  // namespace

// "Advanced menu" of the phase-velocity dialog (Ctrl+D) and of "Min. and
// Max. frequency" opens the advanced fields and stays a button like any
// other: after it was pressed, by the mouse or from the keyboard, Enter
// means OK and the dialog ends with its fields open; only a button the user
// moves the focus to afterwards is the one Enter presses.
TEST(DialogKeysAndClicks, EnterMeansOkAfterAnyButtonPress) {
  KeyPanelUiScope scope;
  struct Case {
    const char* name;
    std::function<void(QWidget* advanced, QWidget* cancel)> act;
    int result;
  };
  const Case cases[] = {
      {"Advanced menu clicked", [](QWidget* advanced, QWidget*) { ClickWithMouse(advanced); }, IDOK},
      {"Advanced menu pressed from the keyboard",
       [](QWidget* advanced, QWidget*) {
         advanced->setFocus(Qt::TabFocusReason);
         Key(advanced, Qt::Key_Space);
       },
       IDOK},
      {"Advanced menu clicked, then the focus moved to Cancel",
       [](QWidget* advanced, QWidget* cancel) {
         ClickWithMouse(advanced);
         cancel->setFocus(Qt::TabFocusReason);
       },
       IDCANCEL},
  };
  auto run = [](CDialog& dlg, const Case& c, bool& advancedShown) {
    QTimer::singleShot(0, qApp, [&] {
      auto* w = qobject_cast<gui::DialogWindow*>(QApplication::activeModalWidget());
      if (!w) return;
      QWidget* advanced = w->ControlWidget(3);
      QWidget* cancel = w->ControlWidget(IDCANCEL);
      if (!advanced || !cancel) return;
      // The dialog is the active window, as on the user's screen.
      QApplication::setActiveWindow(w);
      c.act(advanced, cancel);
      QApplication::processEvents();
      advancedShown = w->isVisible() && !dlg.IsEnded();
      QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
      Key(focus, Qt::Key_Return);
      // A dialog that did not end would hang the test: Escape ends it.
      QTimer::singleShot(0, qApp, [left = QPointer<QWidget>(w)] {
        if (left && left == QApplication::activeModalWidget()) Key(left, Qt::Key_Escape);
      });
    });
    return dlg.DoModal();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      CPhaseVelocity dlg;
      bool opened = false;
      EXPECT_EQ(run(dlg, c, opened), c.result);
      EXPECT_TRUE(opened);
      EXPECT_EQ(dlg.m_bAdvancedShown, 1);
    }
    {
      CDlgMinMaxFrequency dlg;
      dlg.m_fArea = 100.0f;
      bool opened = false;
      EXPECT_EQ(run(dlg, c, opened), c.result);
      EXPECT_TRUE(opened);
      EXPECT_EQ(dlg.m_bAdvancedShown, 1);
    }
  }
}

// In a group of radio buttons the arrows move the choice with the focus, as
// the dialog manager does (around at the ends), so that Enter starts what
// the user moved to: the start menus of the wizard and of acquisition.
TEST(DialogKeysAndClicks, ArrowsMoveTheChoiceOfARadioGroup) {
  KeyPanelUiScope scope;
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CDialog>()> make;
    std::function<int(CDialog&)> choice;
    int start;
    std::vector<int> keys;
    int expected;
  } cases[] = {
      {"wizard menu", [] { return std::make_unique<CDlgRK9000Menu>(); },
       [](CDialog& d) { return static_cast<CDlgRK9000Menu&>(d).m_iChoice; }, 0, {VK_DOWN}, 1},
      {"wizard menu, around the end", [] { return std::make_unique<CDlgRK9000Menu>(); },
       [](CDialog& d) { return static_cast<CDlgRK9000Menu&>(d).m_iChoice; }, 0, {VK_UP, VK_LEFT, VK_RIGHT}, 3},
      {"acquisition menu", [] { return std::make_unique<CDlgKVDMenu>(); },
       [](CDialog& d) { return static_cast<CDlgKVDMenu&>(d).m_iChoice; }, 1, {VK_DOWN, VK_DOWN}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CDialog> dlg = c.make();
    if (auto* menu = dynamic_cast<CDlgRK9000Menu*>(dlg.get())) menu->m_iChoice = c.start;
    if (auto* menu = dynamic_cast<CDlgKVDMenu*>(dlg.get())) menu->m_iChoice = c.start;
    QTimer::singleShot(0, qApp, [&] {
      auto* w = qobject_cast<gui::DialogWindow*>(QApplication::activeModalWidget());
      if (!w) return;
      // The focus on the chosen button, as Tab brings it there.
      const auto& controls = dlg->Controls();
      for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].kind == ControlKind::Radio && controls[i].value == 1) w->ControlWidgets()[i]->setFocus();
      for (int vk : c.keys) {
        QKeyEvent press(QEvent::KeyPress, gui::QtKeyFromVirtualKey(vk), Qt::NoModifier);
        QApplication::sendEvent(w->focusWidget(), &press);
      }
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(w->focusWidget(), &enter);
    });
    EXPECT_EQ(dlg->DoModal(), IDOK);
    EXPECT_EQ(c.choice(*dlg), c.expected);
  }
}
