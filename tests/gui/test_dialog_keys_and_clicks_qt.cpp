// What the key panel needs of the widgets: clicks on a drawn pane reach the
// dialog in logical units, a modeless window opens where the dialog asks and
// tells where it was when it goes, and a key sent from outside a running
// dialog works as if typed there (Enter ends it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "gui/dialog_window.h"
#include "gui/qt_ui.h"
#include "platform/canvas.h"
#include "platform/dialog.h"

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

// A window marked usable during modal runs belongs to the running dialog
// while it runs (so the dialog does not block it) and goes back after it,
// where it was.
TEST(DialogKeysAndClicks, UsableWindowStaysUsableDuringAModalRun) {
  KeyPanelUiScope scope;
  ClickPane panel;
  panel.m_bUsableDuringModalRuns = true;
  panel.SetWindowPosition(Point{150, 60});
  ASSERT_TRUE(panel.Create());
  gui::DialogWindow* w = scope.ui.WindowOf(panel);
  ASSERT_NE(w, nullptr);
  QWidget* before = w->parentWidget();
  KeyedDialog dlg;
  bool lent = false;
  QTimer::singleShot(0, qApp, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    lent = modal && w->parentWidget() == modal && w->isVisible() && w->isWindow();
    if (CDialog* running = CDialog::ActiveModal()) GetUi().SendKeyToDialog(*running, VK_ESCAPE);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(lent);
  ASSERT_EQ(scope.ui.WindowOf(panel), w);
  EXPECT_EQ(w->parentWidget(), before);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->pos(), QPoint(150, 60));
  panel.DestroyWindow();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
