// Boxes that pass their keys on to the view pass the key releases too: a
// Shift pressed and let go in the stacking question or in the key panel is
// let go in the view as well (the view's Shift state turns F3 from arming
// into Undo, F5 into the shut-down question).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <functional>
#include <memory>

#include "acquisition/keypanel/touch_panel.h"
#include "app/document.h"
#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/dialogs/generic_dialogs.h"
#include "gui/dialog_window.h"
#include "gui/qt_ui.h"
#include "support/temp_home.h"

namespace test_key_releases_qt {

void Send(QWidget* w, QEvent::Type type, int key) {
  QKeyEvent event(type, key, key == Qt::Key_Shift ? Qt::ShiftModifier : Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

}  // namespace test_key_releases_qt

TEST(KeyReleasesOnQt, ShiftLetGoInABoxThatPassesKeysOnIsLetGoInTheView) {
  using test_key_releases_qt::Send;
  testsupport::TempHome home;
  gui::QtUi ui;
  platform::Ui* previous = platform::SetUi(&ui);
  {
    CMarlock95Doc doc;
    CMarlock95View view(&doc);
    doc.SetView(&view);
    // The boxes as the view opens them: the stacking question and the key panel.
    const std::function<platform::CDialog&()> boxes[] = {
        [&]() -> platform::CDialog& {
          view.OpenStackQuestion(1);
          return *view.m_pStackBox;
        },
        [&]() -> platform::CDialog& {
          view.m_pTouchPanel = std::make_shared<CDlgTouchPanel>(&view);
          view.m_pTouchPanel->Create();
          return *view.m_pTouchPanel;
        },
    };
    for (const auto& open : boxes) {
      platform::CDialog& box = open();
      gui::DialogWindow* w = ui.WindowOf(box);
      ASSERT_NE(w, nullptr);
      SCOPED_TRACE(box.Caption());
      g_bShiftDown = 0;
      Send(w, QEvent::KeyPress, Qt::Key_Shift);
      EXPECT_EQ(g_bShiftDown, 1) << "the press reaches the view";
      Send(w, QEvent::KeyRelease, Qt::Key_Shift);
      EXPECT_EQ(g_bShiftDown, 0) << "the release reaches the view";
      box.DestroyWindow();
    }
    view.m_bStackBoxOpen = 0;
    view.OnDestroy();
  }
  platform::SetUi(previous);
}
