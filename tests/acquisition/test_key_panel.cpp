// The key panel: its buttons and the keys they send, its drawing and
// clicks, how it drives the acquisition screen and the measuring-conditions
// dialog, where its window opens, and the menu entries of the panel and of
// continuous measurement.
#include <gtest/gtest.h>

#include "acquisition/backend/acquisition_dialogs.h"
#include "acquisition/keypanel/touch_panel.h"
#include "acquisition/procedures/dlg_downhole_acquisition.h"
#include "acquisition/start_menus.h"
#include "acquisition/survey_line.h"
#include "acquisition_fixture.h"
#include "app/command_ids.h"
#include "assembly/menus.h"
#include "display/display_state.h"
#include "support/recording_canvas.h"
#include "surfacewave/active/quick_masw_keys.h"

namespace acqtest {

using Panel = CDlgTouchPanel;

class KeyPanelTest : public AcquisitionTest {
 protected:
  void TearDown() override {
    g_MaswKeySteps.m_iState = 0;
    AcquisitionTest::TearDown();
  }
  Panel& panel() { return *view->m_pTouchPanel; }
  static platform::Point Centre(const platform::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // The pane's logical size at 96 dpi.
  static int PaneWidth() { return DeviceToLogical(Panel::kColumns * Panel::kButtonWidthPx, 96); }
  static int PaneHeight() { return DeviceToLogical(Panel::kRows * Panel::kButtonHeightPx, 96); }
  CCmdUI Query(int id) {
    CCmdUI cmd(id);
    view->m_commands.UpdateUi(cmd);
    return cmd;
  }
};

// Each button sends its key; outside acquisition mode only OK and Escape
// do anything, and the F7 button works only while it shows a step.
TEST_F(KeyPanelTest, ButtonsSendTheirKeys) {
  StartAcquisition();
  struct Case {
    int id, vk;
  } cases[] = {{Panel::IDC_OK, VK_RETURN},    {Panel::IDC_ESCAPE, VK_ESCAPE}, {Panel::IDC_NOISE, VK_F1},
               {Panel::IDC_SETTINGS, VK_F2},  {Panel::IDC_ARM, VK_F3},        {Panel::IDC_SHIFT, VK_SHIFT},
               {Panel::IDC_UNDO, VK_F8},      {Panel::IDC_UP, VK_UP},         {Panel::IDC_DOWN, VK_DOWN},
               {Panel::IDC_LEFT, VK_LEFT},    {Panel::IDC_RIGHT, VK_RIGHT},   {Panel::IDC_F7, VK_F7},
               {Panel::IDC_DISK, VK_F4},      {Panel::IDC_DISPLAY, VK_F5},    {Panel::IDC_CONTINUOUS, VK_F6}};
  panel().SetF7Label("Transform");
  for (const bool acquisition : {true, false}) {
    g_bAcquisitionMode = acquisition ? 1 : 0;
    for (const Case& c : cases) {
      const bool works = acquisition || c.id == Panel::IDC_OK || c.id == Panel::IDC_ESCAPE;
      EXPECT_EQ(panel().KeyOfButton(c.id), works ? c.vk : 0) << c.id << " " << acquisition;
    }
  }
  g_bAcquisitionMode = 1;
  panel().SetF7Label("");
  EXPECT_EQ(panel().KeyOfButton(Panel::IDC_F7), 0);
  EXPECT_FALSE(panel().PressPanelButton(Panel::IDC_F7));
}

// The panel operates the acquisition screen as the keys do: Noise starts
// the monitor, Escape stops it, Arm arms, Shift is held for the next key.
TEST_F(KeyPanelTest, DrivesTheAcquisitionScreen) {
  StartAcquisition();
  EXPECT_TRUE(panel().PressPanelButton(Panel::IDC_NOISE));
  EXPECT_TRUE(a().bMonitoring);
  EXPECT_TRUE(panel().PressPanelButton(Panel::IDC_ESCAPE));
  EXPECT_FALSE(a().bMonitoring);
  EXPECT_TRUE(panel().PressPanelButton(Panel::IDC_ARM));
  EXPECT_TRUE(a().bArmed);
  panel().PressPanelButton(Panel::IDC_ESCAPE);
  EXPECT_FALSE(a().bArmed);
  const float vscale = parameter.vscale;
  panel().PressPanelButton(Panel::IDC_UP);
  EXPECT_GT(parameter.vscale, vscale);
  // Right and Left scale the time axis; Shift+Up the vertical scale.
  g_nDisplayMode = kDisplayTraces;  // waveforms, with the scales of their display set
  parameter.SelectDisplaySet(parameter.DisplaySetForData());
  const float scales = parameter.hscale * parameter.plotscale;
  panel().PressPanelButton(Panel::IDC_RIGHT);
  EXPECT_NEAR(parameter.hscale * parameter.plotscale, scales * 1.5f, scales * 1e-4f);
  panel().PressPanelButton(Panel::IDC_LEFT);
  EXPECT_NEAR(parameter.hscale * parameter.plotscale, scales, scales * 1e-4f);
  panel().PressPanelButton(Panel::IDC_SHIFT);
  EXPECT_EQ(g_bShiftDown, 1);
  const float amplitude = parameter.vscale;
  panel().PressPanelButton(Panel::IDC_UP);
  EXPECT_EQ(parameter.vscale, amplitude);
  EXPECT_NEAR(parameter.hscale * parameter.plotscale, scales * 1.5f, scales * 1e-4f);
  // Keys typed while the panel has the focus go on to the view.
  g_bShiftDown = 0;
  EXPECT_TRUE(panel().PressKey(VK_F1));
  EXPECT_TRUE(a().bMonitoring);
  view->OnNoiseMonitorStop();
  // Outside acquisition mode Noise does nothing.
  g_bAcquisitionMode = 0;
  EXPECT_FALSE(panel().PressPanelButton(Panel::IDC_NOISE));
  EXPECT_FALSE(a().bMonitoring);
}

// Settings opens the measuring conditions; while they run, the panel's
// keys go to the dialog: Down, Right and OK choose 16 channels.
TEST_F(KeyPanelTest, DrivesTheMeasuringConditions) {
  StartAcquisition();
  a().setPRM.disp_ch = 4;
  DialogResponse r;
  r.templateId = CDlgDataAcquisition::IDD;
  r.button = IDCANCEL;  // pressed only when the panel did not end the dialog
  r.action = [this](CDialog& d) {
    EXPECT_EQ(CDialog::ActiveModal(), &d);
    panel().PressPanelButton(Panel::IDC_DOWN);
    panel().PressPanelButton(Panel::IDC_RIGHT);
    EXPECT_EQ(static_cast<CDlgDataAcquisition&>(d).m_iChannelCode, 5);
    panel().PressPanelButton(Panel::IDC_OK);
    EXPECT_TRUE(d.IsEnded());
  };
  ui().QueueDialog(r);
  EXPECT_TRUE(panel().PressPanelButton(Panel::IDC_SETTINGS));
  EXPECT_EQ(ui().shownDialogs, std::vector<int>{CDlgDataAcquisition::IDD});
  EXPECT_EQ(a().setPRM.disp_ch, 5);
  EXPECT_EQ(CDialog::ActiveModal(), nullptr);
}

// While a box of the procedures is open, the panel's OK and Escape answer
// it as Enter and Esc would: the question of a new line, then the welcome
// of the refraction line (OK boxes answered with OK); Escape to the
// question of a new line keeps the line.
TEST_F(KeyPanelTest, OkAndEscapeAnswerTheProceduresBoxes) {
  StartAcquisition();
  const std::string line = g_pSurveyLine->LineIdText();
  ui().onMessage = [this](const ShownMessage&) { panel().PressPanelButton(Panel::IDC_ESCAPE); };
  ui().QueueAnswer(IDOK);  // what the panel's Escape is to replace
  Key(VK_SHIFT);
  Key(VK_F1);
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].answer, IDCANCEL);
  EXPECT_EQ(g_pSurveyLine->LineIdText(), line);

  ui().onMessage = [this](const ShownMessage&) { panel().PressPanelButton(Panel::IDC_OK); };
  DialogResponse refraction;
  refraction.templateId = CDlgKVDMenu::IDD;
  refraction.values[CDlgKVDMenu::IDC_CHOICE_FIRST + 4] = 1;
  ui().QueueDialog(refraction);
  Key(VK_SHIFT);
  Key(VK_F1);
  ui().onMessage = nullptr;
  ASSERT_EQ(ui().messages.size(), 3u);
  EXPECT_EQ(ui().messages[1].answer, IDOK);
  EXPECT_EQ(ui().messages[2].text, "Welcome to seismic refraction survey !");
  EXPECT_EQ(g_pSurveyLine->m_iType, 4);
  EXPECT_NE(g_pSurveyLine->LineIdText(), line);
  EXPECT_EQ(ui().PendingAnswers(), 1u);  // the queued answer was not taken
}

// The panel is a second keyboard: a key typed while it has the focus, as
// one its button sends, goes to the open question or dialog first and never
// past it to the screen behind. Enter in the downhole settings accepts them
// (no second settings dialog opens under it); Esc in the question of a new
// line answers it (the screen's Esc does not stop anything meanwhile).
TEST_F(KeyPanelTest, KeysGoToTheOpenQuestionOrDialogFirst) {
  for (const bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "typed on the panel" : "its buttons");
    TearDown();
    SetUp();
    StartAcquisition();
    auto press = [&](int vk, int button) {
      if (typed) panel().OnKeyDown(vk);
      else panel().PressPanelButton(button);
    };
    g_pSurveyLine->m_iType = 6;
    ui().QueueAnswer(IDOK);  // the downhole defaults
    g_pSurveyLine->CreateProcedure();
    ui().SetDefaultDialogButton(IDCANCEL);
    DialogResponse settings;
    settings.templateId = CDlgDownholeAcquisition::IDD;
    settings.button = IDCANCEL;  // pressed only when the panel did not end the dialog
    settings.action = [&](CDialog& d) {
      press(VK_RETURN, Panel::IDC_OK);
      EXPECT_TRUE(d.IsEnded());
      EXPECT_EQ(d.Result(), IDOK);
    };
    ui().QueueDialog(settings);
    ui().shownDialogs.clear();
    press(VK_RETURN, Panel::IDC_OK);
    EXPECT_EQ(std::count(ui().shownDialogs.begin(), ui().shownDialogs.end(), int{CDlgDownholeAcquisition::IDD}), 1);

    const std::string line = g_pSurveyLine->LineIdText();
    Key(VK_F1);  // the noise monitor runs behind the question
    ASSERT_EQ(a().bMonitoring, 1);
    ui().messages.clear();
    // (Unanswered, the box would take its default, OK.)
    ui().onMessage = [&](const ShownMessage&) { press(VK_ESCAPE, Panel::IDC_ESCAPE); };
    Key(VK_SHIFT);
    Key(VK_F1);
    ui().onMessage = nullptr;
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].answer, IDCANCEL);
    EXPECT_EQ(g_pSurveyLine->LineIdText(), line);
    EXPECT_EQ(a().bMonitoring, 1);
  }
}

// The buttons are drawn where the clicks find them: labels in the panel's
// font, the F7 button only with its step, greyed labels for buttons that
// do nothing now.
TEST_F(KeyPanelTest, DrawingAndClicks) {
  StartAcquisition();
  const int w = PaneWidth(), h = PaneHeight();
  RecordingCanvas dc(Rect{0, 0, w, -h});
  panel().Draw(dc, w, h);
  for (const char* label : {"OK", "Escape", "Noise", "Settings", "Arm", "Shift", "Undo", "UP", "Down", "Left", "Right",
                            "Disk", "Display", "Continuous"}) {
    const CanvasCall* text = dc.FindText(label);
    ASSERT_NE(text, nullptr) << label;
    EXPECT_EQ(text->font.face, "MS UI Gothic");
    EXPECT_EQ(text->color, platform::Rgb(0, 0, 0)) << label;
  }
  EXPECT_EQ(dc.Texts().size(), 14u);  // no F7 button without a step
  // Every visible button is found at its centre, inside the pane, and no two overlap.
  for (const Panel::Button& b : Panel::Buttons()) {
    if (b.id == Panel::IDC_F7) continue;
    const Rect r = panel().ButtonRect(b.id, w, h);
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, w);
    EXPECT_LE(r.top, 0);
    EXPECT_GE(r.bottom, -h);
    EXPECT_EQ(panel().ButtonAt(Centre(r), w, h), b.id) << b.label;
  }
  EXPECT_EQ(panel().ButtonAt(Centre(panel().ButtonRect(Panel::IDC_F7, w, h)), w, h), 0);

  g_MaswKeySteps.m_iState = 1;
  const std::string step = g_MaswKeySteps.GetStepLabel();
  ASSERT_FALSE(step.empty());
  panel().SetF7Label(step);
  dc.Clear();
  g_bAcquisitionMode = 0;
  panel().Draw(dc, w, h);
  ASSERT_NE(dc.FindText(step), nullptr);
  EXPECT_EQ(dc.FindText("OK")->color, platform::Rgb(0, 0, 0));
  EXPECT_NE(dc.FindText("Noise")->color, platform::Rgb(0, 0, 0));  // does nothing outside acquisition
  g_bAcquisitionMode = 1;

  // A click on Arm arms the recorder.
  panel().OnControlClick(Panel::IDC_KEYS, Centre(panel().ButtonRect(Panel::IDC_ARM, w, h)));
  EXPECT_TRUE(a().bArmed);
  view->OnNoiseMonitorStop();
  a().Disarm();
  // A click between the buttons does nothing.
  panel().OnControlClick(Panel::IDC_KEYS, Point{1, -1});
  EXPECT_FALSE(a().bArmed);
}

// The menu toggle stores the wish and opens or closes the window, 100
// pixels inside the main window by default; a moved panel reopens at the
// same place after a restart.
TEST_F(KeyPanelTest, MenuToggleAndPlaceAcrossRestarts) {
  StartAcquisition();
  ui().frameHost->rect = Rect{40, 30, 840, 630};
  EXPECT_EQ(Query(ID_SHOW_TOUCH_PANEL).m_check, 0);
  ASSERT_TRUE(view->m_commands.Execute(ID_SHOW_TOUCH_PANEL));
  EXPECT_TRUE(view->TouchPanelOpen());
  EXPECT_TRUE(panel().HasWindow());
  EXPECT_EQ(Query(ID_SHOW_TOUCH_PANEL).m_check, 1);
  EXPECT_EQ(panel().WindowPosition(), std::optional<Point>(Point{140, 130}));
  int wanted = 0;
  CSettingsSection().GetInt("bTouchPanel", wanted);
  EXPECT_EQ(wanted, 1);
  view->ShowTouchPanel();  // open: no second window
  EXPECT_EQ(ui().modeless.size(), 1u);
  // The F7 button follows the quick-MASW step whenever the key help is drawn.
  g_MaswKeySteps.m_iState = 1;
  a().RedrawKeyHelp(view.get());
  EXPECT_EQ(panel().F7Label(), "MASW");
  EXPECT_TRUE(panel().ButtonVisible(Panel::IDC_F7));

  panel().SetWindowPosition(Point{321, 654});  // the user moved it
  view->m_commands.Execute(ID_SHOW_TOUCH_PANEL);
  EXPECT_FALSE(view->TouchPanelOpen());
  EXPECT_TRUE(ui().modeless.empty());
  CSettingsSection().GetInt("bTouchPanel", wanted);
  EXPECT_EQ(wanted, 0);

  // Closed with the window's close box, then opened again after a restart.
  view->m_commands.Execute(ID_SHOW_TOUCH_PANEL);
  panel().SetWindowPosition(Point{222, 333});
  panel().PressButton(IDCANCEL);
  EXPECT_FALSE(view->TouchPanelOpen());
  view.reset();
  view = std::make_unique<CMarlock95View>(doc.get());
  doc->SetView(view.get());
  view->SetFrame(frame.get());
  view->ShowTouchPanel();
  EXPECT_EQ(panel().WindowPosition(), std::optional<Point>(Point{222, 333}));
}

// "ResumeAcq()" from the networked recorder's controller opens the panel
// when it is wanted and not open.
TEST_F(KeyPanelTest, ControllerReadinessOpensThePanelWhenWanted) {
  StartAcquisition();
  delete g_pAcquisition;
  g_pAcquisition = new CAcquisitionPellow();
  g_bNetworkedRecorder = 1;
  g_pAcquisition->m_bNotReadyForAcquisition = 1;
  platform::FakeViewHost host;
  view->AttachHost(&host);
  view->bTouchPanel = 0;
  view->OnControllerResumed();
  EXPECT_EQ(host.foregrounds, 1) << "the view comes to the foreground";
  EXPECT_EQ(g_pAcquisition->m_bNotReadyForAcquisition, 0);
  EXPECT_FALSE(view->TouchPanelOpen());
  view->bTouchPanel = 1;
  view->OnControllerResumed();
  EXPECT_TRUE(view->TouchPanelOpen());
  view->OnControllerResumed();
  EXPECT_EQ(ui().modeless.size(), 1u);
  view->AttachHost(nullptr);
}

// Data acquisition > Option holds the panel's entry and continuous
// measurement, checked while it runs.
TEST_F(KeyPanelTest, ContinuousMeasurementMenuEntry) {
  StartAcquisition();
  MenuResource menu = LoadMenuResource(IDR_COMPLETE_MENU, 0);
  MenuItem* option = menu.FindPopupOf(ID_CONTINUOUS_MEASUREMENT);
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option, menu.FindPopupOf(ID_SHOW_TOUCH_PANEL));
  EXPECT_EQ(option, menu.FindPopupOf(ID_CALIBRATION));
  EXPECT_EQ(option, menu.FindPopup("acquisition/option"));
  EXPECT_EQ(Query(ID_CONTINUOUS_MEASUREMENT).m_check, 0);
  EXPECT_TRUE(Query(ID_CONTINUOUS_MEASUREMENT).m_enabled);
  ASSERT_TRUE(view->m_commands.Execute(ID_CONTINUOUS_MEASUREMENT));
  EXPECT_TRUE(view->ContinuousMeasurementRunning());
  EXPECT_EQ(Query(ID_CONTINUOUS_MEASUREMENT).m_check, 1);
  view->m_commands.Execute(ID_CONTINUOUS_MEASUREMENT);
  EXPECT_FALSE(view->ContinuousMeasurementRunning());
  EXPECT_EQ(Query(ID_CONTINUOUS_MEASUREMENT).m_check, 0);
}

}  // namespace acqtest
