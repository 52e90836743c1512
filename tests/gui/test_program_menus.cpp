// The program's own frame and view on Qt widgets, in each mode: the menu bar
// holds the menu the mode chooses, every menu's update rules run on the
// real commands, and the generic integer prompt runs through the renderer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "acquisition/acquisition.h"
#include "assembly/application.h"
#include "app/command_ids.h"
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

// The texts that appear more than once among these entries of one level
// (popups and commands alike), each named once with the path to it. The
// recent-file slots are left out: the application (not built here) names
// them after its list and shows only the first while the list is empty.
void NoteRepeatedTexts(const QList<QAction*>& entries, const std::string& path, std::vector<std::string>& repeated) {
  std::set<std::string> seen, noted;
  for (QAction* a : entries) {
    const int id = a->property("marlockCommand").toInt();
    if (a->isSeparator() || (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 4)) continue;
    const std::string text = a->text().toStdString();
    if (!seen.insert(text).second && noted.insert(text).second) repeated.push_back(path + " > " + text);
  }
}

void WalkMenu(gui::MainWindow& window, QMenu* menu, const std::string& path, int& actions,
              std::vector<std::string>& repeated) {
  window.UpdateMenuUi(menu);
  NoteRepeatedTexts(menu->actions(), path, repeated);
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu()) {
      WalkMenu(window, a->menu(), path + " > " + a->text().toStdString(), actions, repeated);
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
      // Every menu is walked; no level holds two entries of one text.
      int actions = 0;
      std::vector<std::string> repeated;
      NoteRepeatedTexts(top, "", repeated);
      for (QAction* a : top)
        if (a->menu()) WalkMenu(*window, a->menu(), a->text().toStdString(), actions, repeated);
      EXPECT_GT(actions, 5) << c.name;
      EXPECT_THAT(repeated, ::testing::IsEmpty()) << c.name;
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
