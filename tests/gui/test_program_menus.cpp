// The program's own frame and view on Qt widgets, in each mode: the menu bar
// holds the menu the mode chooses, every menu's update rules run on the
// real commands, and the generic integer prompt runs through the renderer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "acquisition/acquisition.h"
#include "assembly/application.h"
#include "app/document.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "gui/main_window.h"
#include "gui/qt_ui.h"
#include "support/temp_home.h"

using namespace platform;

namespace {

struct ModeCase {
  const char* name;
  int language, acquisition, networked, halbrook, complete;
  const char* firstMenu;
  int menuId;
};

void SetMode(const ModeCase& c) {
  g_iLanguage = c.language;
  g_bAcquisitionMode = c.acquisition;
  g_bNetworkedRecorder = c.networked;
  g_bKVDInstrument = c.networked;
  g_bHalbrookMode = c.halbrook;
  g_bCompleteMenu = c.complete;
}

void WalkMenu(gui::MainWindow& window, QMenu* menu, int& actions) {
  window.UpdateMenuUi(menu);
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu()) {
      WalkMenu(window, a->menu(), actions);
    } else {
      ++actions;
    }
  }
}

TEST(ProgramOnQt, EachModeShowsItsMenuAndRunsItsUpdateRules) {
  const ModeCase cases[] = {
      {"office", 0, 0, 0, 0, 0, "File (&F)", 128},
      {"office, Japanese", 1, 0, 0, 0, 1, "ファイル(&F)", 128},
      {"Halbrook", 0, 0, 0, 1, 0, "File (&F)", 285},
      {"complete menu", 0, 0, 0, 0, 1, "File (&F)", 297},
      {"networked acquisition", 0, 1, 1, 0, 0, "Data acquisition (&D)", 297},
  };
  for (const ModeCase& c : cases) {
    testsupport::TempHome home;
    WriteProfileInt("General", "MAXTRACES", 16);
    WriteProfileInt("General", "MAX_SAMPLE", 1024);
    SetMode(c);
    CMarlock95App::CreateAcquisitionBackEnd();
    gui::QtUi ui;
    Ui* previous = SetUi(&ui);
    {
      CMarlock95Doc doc;
      CMarlock95View view(&doc);
      doc.SetView(&view);
      CMainFrame frame(nullptr);
      view.SetFrame(&frame);
      ASSERT_TRUE(ui.CreateMainWindow(frame, view)) << c.name;
      EXPECT_EQ(frame.MenuId(), c.menuId) << c.name;
      gui::MainWindow* window = ui.Window();
      ASSERT_NE(window, nullptr) << c.name;
      QList<QAction*> top = window->menuBar()->actions();
      ASSERT_FALSE(top.isEmpty()) << c.name;
      EXPECT_EQ(top.front()->text().toStdString(), c.firstMenu) << c.name;
      int actions = 0;
      for (QAction* a : top)
        if (a->menu()) WalkMenu(*window, a->menu(), actions);
      EXPECT_GT(actions, 5) << c.name;
      view.OnDestroy();
      window->Detach();
    }
    SetUi(previous);
    delete g_pAcquisition;
    g_pAcquisition = nullptr;
  }
  SetMode({"", 0, 0, 0, 0, 0, "", 0});
}

TEST(ProgramOnQt, IntegerPromptRunsThroughTheRenderer) {
  gui::QtUi ui;
  Ui* previous = SetUi(&ui);
  CDlgIntegerInput prompt;
  prompt.m_csPrompt = "Number of traces";
  prompt.m_nValue = 24;
  std::string shown;
  QTimer::singleShot(0, qApp, [&] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    auto* value = w->findChild<QLineEdit*>(QString::number(CDlgIntegerInput::IDC_VALUE));
    ASSERT_NE(value, nullptr);
    shown = value->text().toStdString();
    value->setText("48");
    w->findChild<QPushButton*>(QString::number(IDOK))->click();
  });
  EXPECT_EQ(prompt.DoModal(), IDOK);
  EXPECT_EQ(shown, "24");
  EXPECT_EQ(prompt.m_nValue, 48);
  SetUi(previous);
}

}  // namespace
