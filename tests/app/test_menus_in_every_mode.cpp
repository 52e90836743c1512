// Every menu of every start-up mode in both languages, as the program shows
// it: the menu the mode chooses, walked entry by entry with the texts the
// update rules give. Japanese mode shows Japanese texts wherever the
// English entry is words (numbers, abbreviations and the names of products
// read the same in both); every submenu is one submenu in either language;
// the surface-wave curves and the SCC stack are where users look for them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "acquisition/commands/acquisition_menus.h"
#include "acquisition/start_menus.h"
#include "acquisition/survey_line.h"
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "assembly/application.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "links/links_test_env.h"
#include "links/links_command_ids.h"
#include "processing/processing_command_ids.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"
#include "app_harness.h"
#include "test_view_env.h"
#include "surfacewave/surfacewave_command_ids.h"

using namespace platform;

namespace menus_in_every_mode_test {

using apptest::ResetProgramGlobals;

// The mode flags the start-up sets from the command line and the settings.
struct ModeCase {
  const char* name;
  int completeMenu, halbrook, acquisition, networked, rk9000;
};

const ModeCase kModes[] = {
    {"office", 0, 0, 0, 0, 0},
    {"complete menu", 1, 0, 0, 0, 0},
    {"Halbrook", 0, 1, 0, 0, 0},
    {"networked acquisition", 0, 0, 1, 1, 0},
    {"RK9000 wizard", 0, 1, 1, 0, 1},
};

// One entry as the user sees it: its path of captions and its text.
struct ShownEntry {
  std::string path;
  std::string text;
  int id = 0;         // 0: a popup
  std::string place;  // a popup's key path
};

struct ShownMenu {
  int menuId = 0;
  std::vector<ShownEntry> entries;
  // Texts that stand more than once on one level of one popup.
  std::vector<std::string> repeated;
  const ShownEntry* Command(int id) const {
    for (const ShownEntry& e : entries)
      if (e.id == id) return &e;
    return nullptr;
  }
};

class MenusInEveryModeTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramGlobals(); }
  void TearDown() override {
    app.reset();
    ResetProgramGlobals();
  }

  // The main frame of the mode makes its menu as the program does (the menu
  // the mode and language choose, with the user's modules) and runs the
  // update rules of its entries.
  ShownMenu Show(const ModeCase& mode, int language) {
    ResetProgramGlobals();
    g_iLanguage = language;
    g_bCompleteMenu = mode.completeMenu;
    g_bHalbrookMode = mode.halbrook;
    g_bAcquisitionMode = mode.acquisition;
    g_bNetworkedRecorder = g_bKVDInstrument = mode.networked;
    g_bRK9000MenuMode = mode.rk9000;
    CMainFrame frame(nullptr);
    FakeFrameHost host;
    frame.AttachHost(&host);
    EXPECT_EQ(frame.OnCreate(), 0) << mode.name;
    ShownMenu shown;
    shown.menuId = host.menu.id;
    Walk(frame, host.menu.top, "", "", shown);
    return shown;
  }

  void Walk(CMainFrame& frame, const std::vector<MenuItem>& items, const std::string& path, const std::string& place,
            ShownMenu& out) {
    std::set<std::string> seen, noted;
    for (const MenuItem& item : items) {
      if (item.IsSeparator()) continue;
      std::string text = item.text;
      if (item.id != 0) {
        const CCmdUI ui = frame.OnUpdateCommand(item.id);
        if (!ui.m_visible) continue;
        if (ui.m_text) text = *ui.m_text;
      }
      // The four recent-file slots are named after the files by the
      // application's rule.
      const bool recent = item.id >= ID_FILE_MRU_FILE1 && item.id < ID_FILE_MRU_FILE1 + 4;
      if (!recent && !seen.insert(text).second && noted.insert(text).second) out.repeated.push_back(path + " > " + text);
      const std::string key = place.empty() ? item.key : place + "/" + item.key;
      out.entries.push_back({path + " > " + text, text, item.id, item.id == 0 ? key : std::string()});
      if (item.id == 0) Walk(frame, item.items, path + " > " + text, key, out);
    }
  }

  // The program started in office mode in the language.
  void Start(int language) {
    app.reset();
    ResetProgramGlobals();
    WriteProfileInt("General", "MAXTRACES", 16);
    WriteProfileInt("General", "MAX_SAMPLE", 1024);
    SetFamilyInt("LanguageRegister", 1);
    SetFamilyInt("Language", language);
    SetFamilyInt("UnitRegister", 1);
    app = std::make_unique<CMarlock95App>();
    ASSERT_TRUE(app->InitInstance({}));
  }

  testsupport::TempHome home;
  ScopedScriptedUi scoped;
  std::unique_ptr<CMarlock95App> app;
};

bool HasJapanese(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0xE3) return true;  // UTF-8 lead bytes of kana and kanji
  return false;
}

// Words of English: a run of four or more ASCII letters with a small one.
bool ReadsAsEnglishWords(const std::string& text) {
  int run = 0;
  bool small = false;
  for (char c : text) {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      ++run;
      small = small || std::islower(static_cast<unsigned char>(c));
      if (run >= 4 && small) return true;
    } else {
      run = 0;
      small = false;
    }
  }
  return false;
}

// Each mode in both languages: no level of a menu holds one text twice;
// Japanese mode (the template menu in every mode) shows Japanese wherever
// the English entry is words, with one "その他" in the Option menu; the 2-D
// curves follow the 2-D picking as the 1-D curve follows the 1-D picking;
// "Stack SCC gathers" is also Processing > "Vertical stack"; Help > Help is
// there.
TEST_F(MenusInEveryModeTest, EveryMenuOfEveryModeInBothLanguages) {
  // What Japanese keeps as it is: the language switch names its language
  // and the recorder family is a product name.
  const std::set<std::string> keptInBoth = {"English", "Tarvex-MT(Oska)"};
  const ShownMenu office = Show(kModes[0], 0);
  ASSERT_EQ(office.menuId, IDR_MAINFRAME);
  for (const ModeCase& mode : kModes)
    for (int language : {0, 1}) {
      SCOPED_TRACE(std::string(mode.name) + (language ? ", Japanese" : ""));
      const ShownMenu shown = Show(mode, language);
      EXPECT_THAT(shown.repeated, ::testing::IsEmpty());
      EXPECT_NE(shown.Command(ID_HELP_FINDER), nullptr);
      // "Show phase velocity curves (2D)" right after the 2-D transformation
      // and picking, as the 1-D curve follows the 1-D picking.
      for (const auto& [curve, picking] :
           {std::pair{ID_SHOW_PHASE_VELOCITY_CURVES_2D, ID_TRANSFORM_AND_PICK_2D},
            std::pair{ID_SHOW_PHASE_VELOCITY_CURVE, ID_PICK_PHASE_VELOCITIES}}) {
        const ShownEntry* c = shown.Command(curve);
        const ShownEntry* p = shown.Command(picking);
        ASSERT_NE(c, nullptr) << curve;
        ASSERT_NE(p, nullptr) << picking;
        EXPECT_EQ(c - p, 1) << c->path;
      }
      // "Stack SCC gathers" also under Processing as "Vertical stack".
      int stacks = 0, inProcessing = 0;
      for (const ShownEntry& e : shown.entries)
        if (e.id == ID_STACK_EQUAL_RECEIVER_TRACES) {
          ++stacks;
          if (e.path.find(language ? " > 処理 > " : " > Processing > ") == std::string::npos) continue;
          ++inProcessing;
          EXPECT_EQ(e.text, language ? "垂直重合" : "Vertical stack");
        }
      EXPECT_EQ(stacks, 2);
      EXPECT_EQ(inProcessing, 1);
      if (language == 0) continue;
      // Japanese: the template menu, entry by entry beside its English form
      // (in acquisition mode both start with Data acquisition).
      EXPECT_EQ(shown.menuId, IDR_MAINFRAME);
      const ModeCase templateMenu{"template", 0, 0, mode.acquisition, 0, 0};
      const ShownMenu english = Show(templateMenu, 0);
      ASSERT_EQ(english.menuId, IDR_MAINFRAME);
      ASSERT_EQ(english.entries.size(), shown.entries.size());
      std::vector<std::string> untranslated;
      int etcInOption = 0;
      for (std::size_t k = 0; k < shown.entries.size(); ++k) {
        const ShownEntry& ja = shown.entries[k];
        const ShownEntry& en = english.entries[k];
        ASSERT_EQ(ja.id, en.id) << ja.path;
        ASSERT_EQ(ja.place, en.place) << ja.path;
        EXPECT_NE(ja.text, "etc.") << ja.path;
        const bool inOption = ja.place.rfind("option/", 0) == 0 && ja.place.find('/', 7) == std::string::npos;
        if (ja.id == 0 && inOption && ja.text == "その他") ++etcInOption;
        if (HasJapanese(ja.text) || keptInBoth.count(ja.text)) continue;
        if (ja.text == en.text && ReadsAsEnglishWords(en.text)) untranslated.push_back(ja.path);
      }
      EXPECT_THAT(untranslated, ::testing::IsEmpty());
      EXPECT_EQ(etcInOption, 1);
    }
}

// Every menu reaches what the complete menu offers: the Japanese menu and
// the simple menus have the Module and Downhole menus too, with the
// modules the user registered.
TEST_F(MenusInEveryModeTest, EveryMenuReachesTheCommandsOfTheCompleteMenu) {
  WriteProfileInt("General", "NModule", 2);
  const ShownMenu complete = Show(kModes[1], 0);
  std::set<int> offered;
  for (const ShownEntry& e : complete.entries)
    if (e.id > 0) offered.insert(e.id);
  for (int module : {ID_MODULE_FIRST, ID_MODULE_FIRST + 1, ID_EXECUTABLE_MODULE, ID_MODULE_REGISTRATION,
                     ID_DELETE_MODULE, ID_POLARIZATION_SETUP})
    ASSERT_TRUE(offered.count(module)) << module;
  for (const ModeCase& mode : kModes)
    for (int language : {0, 1}) {
      SCOPED_TRACE(std::string(mode.name) + (language ? ", Japanese" : ""));
      const ShownMenu shown = Show(mode, language);
      std::set<int> reached;
      for (const ShownEntry& e : shown.entries) reached.insert(e.id);
      std::vector<int> missing;
      for (int id : offered)
        if (!reached.count(id)) missing.push_back(id);
      EXPECT_THAT(missing, ::testing::IsEmpty());
    }
}

// Every command of the Data acquisition menu has its route in every
// acquisition mode the program starts in, in both languages: an entry
// under Data acquisition, shown with the language's caption, whose command
// the program handles. The modes as the command line and the settings
// choose them (the instrument modes with the template menu, the Halbrook
// menu and the complete menu; the networked recorder; the RK9000 wizard;
// the microtremor recorder).
TEST_F(MenusInEveryModeTest, EveryAcquisitionCommandHasARouteInEveryModeAndLanguage) {
  struct Start {
    const char* name;
    std::vector<std::string> args;
    int completeMenu;
  } starts[] = {
      {"ONKVD", {"DataAcquisition", "ONKVD"}, 0},
      {"ONKVDXP", {"DataAcquisition", "ONKVDXP"}, 0},
      {"ONKVDXP24", {"DataAcquisition", "ONKVDXP24"}, 0},
      {"ONKVD Halbrook", {"DataAcquisition", "ONKVD", "Halbrook"}, 0},
      {"ONKVD complete menu", {"DataAcquisition", "ONKVD"}, 1},
      {"ONPELLOW", {"DataAcquisition", "ONPELLOW"}, 0},
      {"VOSKSW", {"VOSKSW"}, 0},
      {"MTOSKA", {"MTOSKA"}, 0},
  };
  // The commands the acquisition subsystem places under Data acquisition.
  std::vector<const platform::MenuEntry*> commands;
  for (const platform::MenuEntry& e : AcquisitionMenuEntries())
    if (e.id > 0 && std::string(e.place).rfind("acquisition", 0) == 0) commands.push_back(&e);
  ASSERT_GE(commands.size(), 25u);
  for (const Start& start : starts)
    for (int language : {0, 1}) {
      SCOPED_TRACE(std::string(start.name) + (language ? ", Japanese" : ""));
      app.reset();
      ResetProgramGlobals();
      WriteProfileInt("General", "MAXTRACES", 16);
      WriteProfileInt("General", "MAX_SAMPLE", 1024);
      WriteProfileInt("General", "COMPLETEMENU2010", start.completeMenu);
      SetFamilyInt("LanguageRegister", 1);
      SetFamilyInt("Language", language);
      SetFamilyInt("UnitRegister", 1);
      app = std::make_unique<CMarlock95App>();
      ASSERT_TRUE(app->InitInstance(start.args));
      ASSERT_EQ(g_bAcquisitionMode, 1);
      const platform::MenuResource& menu = app->Frame()->Menu();
      const MenuItem* acquisition = nullptr;
      for (const MenuItem& top : menu.top)
        if (top.key == "acquisition") acquisition = &top;
      ASSERT_NE(acquisition, nullptr);
      EXPECT_EQ(acquisition->text, language ? "データ収録(&D)" : "Data acquisition (&D)");
      // Each command's entry under Data acquisition, with the caption the
      // language gives it.
      std::vector<std::pair<int, std::string>> shown;
      std::function<void(const std::vector<MenuItem>&)> walk = [&](const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
          if (item.IsSeparator()) continue;
          if (item.id == 0) walk(item.items);
          else if (app->OnUpdateCommand(item.id).m_visible) shown.emplace_back(item.id, item.text);
        }
      };
      walk(acquisition->items);
      for (const platform::MenuEntry* e : commands) {
        const std::string caption = language && *e->japanese ? e->japanese : e->english;
        EXPECT_NE(std::find(shown.begin(), shown.end(), std::pair{e->id, caption}), shown.end())
            << e->id << " " << caption;
        EXPECT_TRUE(app->View()->m_commands.Has(e->id)) << e->id << " has no handler";
      }
    }
  // "No data acquisition" chosen at the start: once the program leaves
  // acquisition mode the menu has no Data acquisition.
  app.reset();
  ResetProgramGlobals();
  SetFamilyInt("Language", 0);
  WriteProfileInt("General", "COMPLETEMENU2010", 0);
  WriteProfileInt("General", "KVDMenu", 1);
  DialogResponse none;
  none.templateId = CDlgKVDMenu::IDD;
  none.action = [](CDialog& d) {
    d.PressKey(VK_UP);
    d.PressKey(VK_RETURN);
  };
  scoped.ui.QueueDialog(none);
  app = std::make_unique<CMarlock95App>();
  ASSERT_TRUE(app->InitInstance({"DataAcquisition", "ONKVD"}));
  ASSERT_EQ(g_pSurveyLine->m_iType, 0);
  scoped.ui.AdvanceTime(2500);
  scoped.ui.RunIdle();
  EXPECT_EQ(g_bAcquisitionMode, 0);
  for (const MenuItem& top : app->Frame()->Menu().top) EXPECT_NE(top.key, "acquisition");
  app.reset();
}

// Entries where the user looks for them: "Use min. and max. phase
// velocity" directly under Surface wave analysis, Connect also under
// Processing, the traveltime curve with the program it starts, Input source
// location under Edit > Option.
TEST_F(MenusInEveryModeTest, EntriesStandInTheirPlaces) {
  struct Place {
    int id;
    const char* path;  // in the complete English menu
  } places[] = {
      {ID_USE_MIN_MAX_PHASE_VELOCITY, " > Option (&O) > Surface wave analysis > Use min. and max. phase velocity"},
      {ID_CONNECT_TRACES, " > Option (&O) > Processing > Connect(concatenate)"},
      {ID_CONNECT_TRACES, " > Option (&O) > Processing > Option > Connect (concatenate)"},
      {ID_SHOW_TRAVELTIME_CURVE, " > Pick first arrivals (&P) > Show traveltime curve <launches Dremlin>"},
      {ID_INPUT_SOURCE_LOCATION_ETC, " > Edit (&E) > Option > Input source location etc."},
  };
  const ShownMenu complete = Show(kModes[1], 0);
  for (const Place& p : places) {
    bool found = false;
    for (const ShownEntry& e : complete.entries) found = found || (e.id == p.id && e.path == p.path);
    EXPECT_TRUE(found) << p.path;
  }
}

// Help > Help hands the README to the viewer as one argument, or says where
// the help is when it is not installed or cannot be opened.
TEST_F(MenusInEveryModeTest, HelpOpensTheReadmeOrSaysWhereItIs) {
  Start(1);
  EXPECT_TRUE(app->OnUpdateCommand(ID_HELP_FINDER).m_enabled);
  Start(0);
  EXPECT_TRUE(app->OnUpdateCommand(ID_HELP_FINDER).m_enabled);
  // A README with a blank and a quote in its path goes whole to the viewer.
  const std::string readme = home.Path("doc 'one'/README.md");
  platform::MakeFolders(platform::FolderOf(readme));
  std::ofstream(readme) << "# Marlock\n";
  const std::string log = home.Path("viewer.log");
  setenv("MARLOCK_FAKE_SIBLING_LOG", log.c_str(), 1);
  unsetenv("MARLOCK_FAKE_SIBLING_BLOCKS");
  unsetenv("MARLOCK_FAKE_SIBLING_FILES");
  CSettingsSection settings;
  settings.PutString("HelpFile", readme);
  settings.PutString("HelpViewer", linkstest::Tool("fake_sibling"));
  scoped.ui.messages.clear();
  ASSERT_TRUE(app->OnCommand(ID_HELP_FINDER));
  EXPECT_EQ(linkstest::RecordedArgs(linkstest::WaitForFile(log)), std::vector<std::string>{readme});
  EXPECT_TRUE(scoped.ui.messages.empty());
  // A viewer that is not there: the message names the file.
  settings.PutString("HelpViewer", home.Path("no-viewer"));
  ASSERT_TRUE(app->OnCommand(ID_HELP_FINDER));
  ASSERT_EQ(scoped.ui.messages.size(), 1u);
  EXPECT_NE(scoped.ui.messages[0].text.find(readme), std::string::npos);
  // No help installed: the message says where it was looked for and what
  // it is.
  scoped.ui.messages.clear();
  settings.PutString("HelpFile", home.Path("missing/README.md"));
  ASSERT_TRUE(app->OnCommand(ID_HELP_FINDER));
  ASSERT_EQ(scoped.ui.messages.size(), 1u);
  EXPECT_NE(scoped.ui.messages[0].text.find(home.Path("missing/README.md")), std::string::npos);
  EXPECT_NE(scoped.ui.messages[0].text.find("README.md at the top of Marlock's source folder"), std::string::npos);
  unsetenv("MARLOCK_FAKE_SIBLING_LOG");
}

}  // namespace menus_in_every_mode_test
