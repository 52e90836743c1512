// The start-up procedure menus of the acquisition modes, as the program
// shows them and the crew answers them from the keyboard.
#include <gtest/gtest.h>

#include <memory>

#include "acquisition/acquisition.h"
#include "acquisition/controller_link.h"
#include "acquisition/start_menus.h"
#include "acquisition/survey_line.h"
#include "assembly/application.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"
#include "surfacewave/dlg_rk9000_menu.h"
#include "support/temp_home.h"

namespace start_menus_test {

using namespace platform;

void ResetModes() {
  g_iLanguage = 0;
  g_bAcquisitionMode = g_bRK9000MenuMode = g_bMicrotremorMode = 0;
  g_bKVDInstrument = g_bKVDXP = g_bKVDXP24 = g_bNetworkedRecorder = 0;
  g_bHalbrookMode = g_bCompleteMenu = g_bOpenFileListAtStart = 0;
  g_hwndController.clear();
  g_bControllerGreeted = 0;
  g_csControllerName.clear();
}

// A start that is not the first, in English, with a small trace store.
void RegisterEnglishStart() {
  ResetModes();
  SetFamilyInt("LanguageRegister", 1);
  SetFamilyInt("Language", 0);
  SetFamilyInt("UnitRegister", 1);
  WriteProfileInt("General", "MAXTRACES", 32);
  WriteProfileInt("General", "MAX_SAMPLE", 2048);
}

// The menu of each mode: its caption, texts and entries, the focus on OK,
// the preset choice, Up and Down moving it (never onto the hidden
// ground-water survey), Enter taking it.
TEST(StartMenus, EachModeShowsItsMenuAndTakesTheKeys) {
  struct Case {
    bool onPc, networked;
    int language;
    const char* caption;
    const char* welcome;
    int preset;
    std::vector<int> keys;
    int choice;
  } cases[] = {
      {false, false, 0, "Korvane Data Acquisition Menu", "Welcome to Tarvex-KVD and Korvaneにようこそ !", 1,
       {VK_DOWN, VK_DOWN}, 3},
      {false, false, 1, "Korvane Data Acquisition Menu", "Tarvex-KVDとKorvaneにようこそ！", 6, {VK_DOWN, VK_DOWN}, 6},
      {false, true, 0, "Korvane Data Acquisition Menu", "Welcome to Korvane !", 2, {VK_UP, VK_UP, VK_UP, VK_DOWN}, 1},
      {false, true, 1, "Korvane Data Acquisition Menu", "Korvaneにようこそ！", -1, {VK_DOWN}, 0},
      {true, false, 0, "KVD Menu on PC", "Welcome to the Tarvex-KVD and Korvane ! Select data acquisition menu", 3,
       {VK_DOWN, VK_DOWN}, 4},
  };
  ScopedScriptedUi scoped;
  for (const Case& c : cases) {
    ResetModes();
    g_bNetworkedRecorder = c.networked;
    g_iLanguage = c.language;
    const std::string name = std::string(c.caption) + " " + c.welcome;
    DialogResponse r;
    r.templateId = c.onPc ? int{CDlgKVDMenuOnPC::IDD} : int{CDlgKVDMenu::IDD};
    r.button = IDCANCEL;  // only when the keys did not end it
    r.action = [&](CDialog& d) {
      EXPECT_EQ(d.Caption(), c.caption) << name;
      EXPECT_EQ(d.FocusItem(), IDOK) << name;
      ASSERT_NE(d.FindControl(IDOK), nullptr) << name;
      const Control* welcome = d.FindControl(CDlgKVDMenu::IDC_WELCOME);
      ASSERT_NE(welcome, nullptr) << name;
      EXPECT_EQ(welcome->kind == ControlKind::Edit ? welcome->text : welcome->label, c.welcome) << name;
      if (c.onPc) {
        EXPECT_EQ(d.FindControl(CDlgKVDMenuOnPC::IDC_NEW_LIST)->label, "Make new file list") << name;
        EXPECT_EQ(d.FindControl(CDlgKVDMenuOnPC::IDC_CHOICE_FIRST + 4)->label, "Seismic refraction method") << name;
      } else {
        EXPECT_EQ(d.FindControl(CDlgKVDMenu::IDC_PROMPT)->label, "Select data acquisition menu") << name;
        EXPECT_EQ(d.FindControl(CDlgKVDMenu::IDC_CHOICE_FIRST + 7)->label, "Ground-water survey") << name;
        EXPECT_FALSE(d.FindControl(CDlgKVDMenu::IDC_CHOICE_FIRST + 7)->visible) << name;
        for (int i = 0; i < 7; ++i) EXPECT_TRUE(d.FindControl(CDlgKVDMenu::IDC_CHOICE_FIRST + i)->visible) << name;
      }
      if (c.preset >= 0) { EXPECT_EQ(d.IsDlgButtonChecked(CDlgKVDMenu::IDC_CHOICE_FIRST + c.preset), 1) << name; }
      for (int vk : c.keys) d.PressKey(vk);
      EXPECT_EQ(d.IsDlgButtonChecked(CDlgKVDMenu::IDC_CHOICE_FIRST + c.choice), 1) << name;
      d.PressKey(VK_RETURN);
      EXPECT_TRUE(d.IsEnded()) << name;
    };
    scoped.ui.QueueDialog(r);
    int chosen = -2;
    if (c.onPc) {
      CDlgKVDMenuOnPC menu;
      menu.m_iChoice = c.preset;
      EXPECT_EQ(menu.DoModal(), IDOK) << name;
      chosen = menu.m_iChoice;
    } else {
      CDlgKVDMenu menu;
      if (c.preset >= 0) menu.m_iChoice = c.preset;
      EXPECT_EQ(menu.DoModal(), IDOK) << name;
      chosen = menu.m_iChoice;
    }
    EXPECT_EQ(chosen, c.choice) << name;
  }
  EXPECT_TRUE(scoped.ui.dialogErrors.empty());
  ResetModes();
}

// The start of an instrument mode shows the menu with the choice of the
// last start; the keys choose the survey line's procedure.
TEST(StartMenus, TheStartOfAnInstrumentModeTakesTheMenusChoice) {
  testsupport::TempHome home;
  ScopedScriptedUi scoped;
  RegisterEnglishStart();
  WriteProfileInt("General", "KVDMenu", 4);
  DialogResponse r;
  r.templateId = CDlgKVDMenu::IDD;
  r.action = [](CDialog& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(CDlgKVDMenu::IDC_CHOICE_FIRST + 4), 1);
    d.PressKey(VK_DOWN);  // microtremor array
    d.PressKey(VK_RETURN);
  };
  scoped.ui.QueueDialog(r);
  auto app = std::make_unique<CMarlock95App>();
  ASSERT_TRUE(app->InitInstance({"DataAcquisition", "ONKVD"}));
  EXPECT_EQ(scoped.ui.shownDialogs.front(), CDlgKVDMenu::IDD);
  ASSERT_NE(g_pSurveyLine, nullptr);
  EXPECT_EQ(g_pSurveyLine->m_iType, 5);
  // No measurement library is named: the start says that the simulated
  // recorder drives the recorder, with its library, and the window's title
  // says so from then on, whatever it shows.
  ASSERT_FALSE(scoped.ui.messages.empty());
  const std::string told = scoped.ui.messages.back().text;
  EXPECT_EQ(told.rfind("The recorder is simulated: simulated 16-bit recorder\n(", 0), 0u) << told;
  EXPECT_NE(told.find("libmarlock_simrec_kvd.so)"), std::string::npos) << told;
  EXPECT_EQ(scoped.ui.frameHost->title, "Marlock - SIMULATED RECORDER (no seismograph)");
  app->View()->SetWindowTitleFromPath("/data/rlaa0001.sg2");
  EXPECT_EQ(scoped.ui.frameHost->title, "rlaa0001.sg2 - Marlock - SIMULATED RECORDER (no seismograph)");
  app.reset();
  ResetModes();
}

// The RK9000 wizard start: "Korvane/SW Analysis of Surface Waves" with its
// welcome and the four wizards (radio buttons 1272, 1267, 1273, 1274),
// preset with the last choice; the choice made picks the survey line's
// procedure and is kept for the next start.
TEST(StartMenus, TheRK9000StartOffersTheFourWizards) {
  testsupport::TempHome home;
  ScopedScriptedUi scoped;
  RegisterEnglishStart();
  const char* labels[] = {"Active Source 1D MASW", "Passive Source (Microtremor) 1D MAM", "Active Source 2D MASW",
                          "H/V Spectrum"};
  DialogResponse r;
  r.templateId = CDlgRK9000Menu::IDD;
  r.action = [&](CDialog& d) {
    EXPECT_EQ(d.Caption(), "Korvane/SW Analysis of Surface Waves");
    ASSERT_NE(d.FindControl(CDlgRK9000Menu::IDC_WELCOME), nullptr);
    EXPECT_EQ(d.FindControl(CDlgRK9000Menu::IDC_WELCOME)->label,
              "Welcome to Korvane/SW !       Please select a data processing wizard:");
    const int ids[] = {1272, 1267, 1273, 1274};
    for (int k = 0; k < 4; ++k) {
      ASSERT_NE(d.FindControl(ids[k]), nullptr) << ids[k];
      EXPECT_EQ(d.FindControl(ids[k])->label, labels[k]);
      EXPECT_EQ(d.IsDlgButtonChecked(ids[k]), k == 0 ? 1 : 0) << "no choice stored: the first";
    }
    d.CheckDlgButton(1267, 1);  // the microtremor array wizard
  };
  scoped.ui.QueueDialog(r);
  auto app = std::make_unique<CMarlock95App>();
  ASSERT_TRUE(app->InitInstance({"VOSKSW"}));
  ASSERT_FALSE(scoped.ui.shownDialogs.empty());
  EXPECT_EQ(scoped.ui.shownDialogs.front(), CDlgRK9000Menu::IDD);
  ASSERT_NE(g_pSurveyLine, nullptr);
  EXPECT_EQ(g_pSurveyLine->m_iType, 9);
  EXPECT_EQ(GetProfileInt("General", "RK9000Menu", -5), 1);
  // The wizards record nothing: the window's title names no recorder, also
  // once the first paint has started the device.
  RecordingCanvas dc(Rect{0, 0, 2500, -1800});
  app->View()->OnDraw(dc);
  EXPECT_EQ(scoped.ui.frameHost->title, "Marlock");
  app.reset();
  ResetModes();
}

}  // namespace start_menus_test
