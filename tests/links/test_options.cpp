// Program option commands: language with the menu rebuilt, units, menu
// type, switches, prompts, polarization set-up and the trace store's
// dimensions.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/main_frame.h"
#include "app/option_commands.h"
#include "app/test_view_env.h"
#include "display/display_state.h"
#include "downhole/dlg_polarization_setup.h"
#include "downhole/downhole_table.h"
#include "filelist/group/file_list.h"
#include "links/links_command_ids.h"
#include "links_test_env.h"

namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;

// Runs option commands by id against a view joined to a real main frame, with a fake host standing
// in for the window. Each test sets the global option variables, queues the answers or dialogs the
// user would give, runs the command, then checks the globals, the stored settings and the item
// state from Query. SetUp fixes language, menu type and unit before the frame builds its menu, and
// TearDown puts them back because they are process-wide. Settings are mostly read with a default
// of -1, so a missing key can't pass for a stored 0 or 1.
class OptionTest : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    linkstest::UsePrivateBlockNames();
    g_iLanguage = 0;
    g_bCompleteMenu = 0;
    g_csUnit = "m";
    viewtest::ViewTest::SetUp();
    frame = std::make_unique<CMainFrame>(nullptr);
    // The host must be attached before OnCreate, and the view gets the frame only once creation
    // has succeeded. A failed assertion here leaves SetUp and the test body is skipped, but
    // TearDown still runs.
    frame->AttachHost(&host);
    ASSERT_EQ(frame->OnCreate(), 0);
    view->SetFrame(frame.get());
  }
  void TearDown() override {
    // The view holds a plain pointer to a frame owned by this fixture, so it lets go of it before
    // the base class tears down.
    view->SetFrame(nullptr);
    viewtest::ViewTest::TearDown();
    g_iLanguage = 0;
    g_bCompleteMenu = 0;
    g_csUnit = "m";
  }
  // Asks the view's command table for an item's state exactly as a menu would, without needing the
  // menu itself: the table fills in m_enabled and m_check for the id.
  platform::CCmdUI Query(int id) {
    platform::CCmdUI cmd(id);
    view->m_commands.UpdateUi(cmd);
    return cmd;
  }
  // Declared before the frame on purpose: members are destroyed in reverse order, so the frame
  // goes while the host it is attached to still exists.
  platform::FakeFrameHost host;
  std::unique_ptr<CMainFrame> frame;
};

// One command toggles both ways: language 0 is English and shows the item checked, 1 is Japanese
// and shows it unchecked. Each switch must replace the menu texts at once and be written to the
// family settings; the first switch is also checked in the program's second settings store.
TEST_F(OptionTest, LanguageSwitchRebuildsTheMenuAndIsStored) {
  ASSERT_FALSE(host.menu.top.empty());
  EXPECT_EQ(host.menu.top[0].text, "File (&F)");
  EXPECT_EQ(Query(ID_OPTION_ENGLISH).m_check, 1);
  Run(ID_OPTION_ENGLISH);
  EXPECT_EQ(g_iLanguage, 1);
  EXPECT_EQ(host.menu.top[0].text, "ファイル(&F)");
  EXPECT_EQ(Query(ID_OPTION_ENGLISH).m_check, 0);
  int family = -1, vosk = -1;
  ASSERT_TRUE(GetFamilyInt("Language", family));
  ASSERT_TRUE(GetVoskSettingInt("Language", vosk));
  EXPECT_EQ(family, 1);
  EXPECT_EQ(vosk, 1);
  Run(ID_OPTION_ENGLISH);
  EXPECT_EQ(g_iLanguage, 0);
  EXPECT_EQ(host.menu.top[0].text, "File (&F)");
  ASSERT_TRUE(GetFamilyInt("Language", family));
  EXPECT_EQ(family, 0);
  // The option entries are in the rebuilt menu.
  EXPECT_NE(host.menu.FindPopupOf(ID_OPTION_ENGLISH), nullptr);
  EXPECT_NE(host.menu.FindPopupOf(ID_DIMENSION_SIZE), nullptr);
}

// Each item looks only at the opposite unit: meters is enabled for "ft" alone and feet for "m"
// alone, and an item that is not enabled is checked. An unknown unit such as "km" therefore leaves
// both items disabled and checked.
TEST_F(OptionTest, UnitItemsFollowTheUnit) {
  struct Case {
    const char* unit;
    bool metersEnabled, metersChecked, feetEnabled, feetChecked;
  } cases[] = {
      {"m", false, true, true, false},
      {"ft", true, false, false, true},
      {"km", false, true, false, true},
  };
  for (const Case& c : cases) {
    g_csUnit = c.unit;
    auto m = Query(ID_OPTION_METERS), f = Query(ID_OPTION_FEET);
    EXPECT_EQ(m.m_enabled, c.metersEnabled) << c.unit;
    EXPECT_EQ(m.m_check == 1, c.metersChecked) << c.unit;
    EXPECT_EQ(f.m_enabled, c.feetEnabled) << c.unit;
    EXPECT_EQ(f.m_check == 1, c.feetChecked) << c.unit;
  }
  // The loop ends on "km", where neither item is enabled, so the switching part starts again from
  // "m".
  g_csUnit = "m";
  Run(ID_OPTION_FEET);
  EXPECT_EQ(g_csUnit, "ft");
  Run(ID_OPTION_METERS);
  EXPECT_EQ(g_csUnit, "m");
}

// Going from 0 to 1 asks first and changes nothing on Cancel; going back from 1 to 0 asks nothing.
// Both changes end with the request to restart.
TEST_F(OptionTest, MenuTypeWarningAndRestart) {
  ui().QueueAnswer(IDCANCEL);
  Run(ID_MENU_TYPE_SIMPLE);
  EXPECT_EQ(g_bCompleteMenu, 0);
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_NE(ui().messages[0].text.find("Only use the Simple menu"), std::string::npos);
  // With MB_DEFBUTTON2 the second button has the focus, so pressing Enter without reading does not
  // choose the first.
  EXPECT_NE(ui().messages[0].style & platform::MB_DEFBUTTON2, 0u);
  ui().QueueAnswer(IDOK);
  Run(ID_MENU_TYPE_SIMPLE);
  EXPECT_EQ(g_bCompleteMenu, 1);
  EXPECT_EQ(ui().LastMessage(), "Please re-start the program !");
  // Cleared so that the count of 1 below proves the way back shows the restart note alone, without
  // the warning.
  ui().messages.clear();
  Run(ID_MENU_TYPE_SIMPLE);
  EXPECT_EQ(g_bCompleteMenu, 0);
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().LastMessage(), "Please re-start the program !");
}

// Two kinds of switch are covered: mouse location and continuous picking change sign between 1 and
// -1, while the others go between 0 and 1. Code that tests the first two for non-zero would take
// "off" for "on".
TEST_F(OptionTest, SwitchesToggleAndStore) {
  g_iShowMouseLocation = 1;
  g_iContinuousPicking = 1;
  g_bReverseExportText = 0;
  Run(ID_SHOW_MOUSE_LOCATION);
  Run(ID_PICK_CONTINUOUSLY);
  Run(ID_REVERSE_EXPORT_TEXT);
  EXPECT_EQ(g_iShowMouseLocation, -1);
  EXPECT_EQ(g_iContinuousPicking, -1);
  EXPECT_EQ(g_bReverseExportText, 1);
  EXPECT_EQ(Query(ID_REVERSE_EXPORT_TEXT).m_check, 1);
  Run(ID_SHOW_MOUSE_LOCATION);
  Run(ID_REVERSE_EXPORT_TEXT);
  EXPECT_EQ(g_iShowMouseLocation, 1);
  EXPECT_EQ(g_bReverseExportText, 0);
  struct Case {
    int id;
    const char* key;
  } stored[] = {{ID_NEGLECT_RECEIVER_LOCATION, "bNeglectReceiverLocationInTraceHeader"},
                {ID_SQRT_IN_AUTOCORRELATION, "bSQRT_in_AutoCorrelation"},
                {ID_DYNAMIC_FUNCTIONS, "bDynamicFunctions"}};
  // Run twice for each key: the first run must store 1 and the second 0, so both directions reach
  // the settings.
  for (const Case& c : stored) {
    Run(c.id);
    EXPECT_EQ(GetProfileInt("General", c.key, -1), 1) << c.key;
    Run(c.id);
    EXPECT_EQ(GetProfileInt("General", c.key, -1), 0) << c.key;
  }
  g_iShowMouseLocation = 1;
  g_iContinuousPicking = 1;
}

TEST_F(OptionTest, PromptsStoreOnOkOnly) {
  iCoordinate = 9;
  // A queued dialog lists the dialog id, the texts typed by control id, the check boxes by control
  // id, and last the button that closes it. Here 12 is typed but the dialog is cancelled, so
  // neither the variable nor the key may change.
  ui().QueueDialog({296, {{1326, "12"}}, {}, nullptr, IDCANCEL});
  Run(ID_SETUP_COORDINATE);
  EXPECT_EQ(iCoordinate, 9);
  EXPECT_EQ(GetProfileInt("General", "iCoordinate", -1), -1);
  ui().QueueDialog({296, {{1326, "12"}}, {}, nullptr, IDOK});
  Run(ID_SETUP_COORDINATE);
  EXPECT_EQ(iCoordinate, 12);
  EXPECT_EQ(GetProfileInt("General", "iCoordinate", -1), 12);
  ui().QueueDialog({329, {{1380, "2.5"}}, {}, nullptr, IDOK});
  Run(ID_CORRELATION_LAG_TIME);
  EXPECT_EQ(parameter.f_correlation_lag_time, 2.5f);
  // The maximum data length asks nothing while the file group is empty.
  g_FileList.nFiles = 0;
  // Earlier prompts are already in the list, so the count before the command is what shows that no
  // further dialog came up.
  const std::size_t shown = ui().shownDialogs.size();
  Run(ID_MAXIMUM_DATA_LENGTH);
  EXPECT_EQ(ui().shownDialogs.size(), shown);
  EXPECT_EQ(GetProfileInt("General", "bMaximumDataLength", -1), -1);
  iCoordinate = 9;
}

// The dialog's values must arrive in two places, the table in memory and the stored settings. A
// window from -5 to 20 shows that a start before zero is accepted as long as the end comes later.
TEST_F(OptionTest, PolarizationSetUpGoesToTheTableAndSettings) {
  ASSERT_NE(g_pDownholeTable, nullptr);
  ui().QueueDialog({CDlgPolarizationSetup::IDD,
                    {{CDlgPolarizationSetup::IDC_WINDOW_START, "-5"}, {CDlgPolarizationSetup::IDC_WINDOW_END, "20"}},
                    {{CDlgPolarizationSetup::IDC_ROTATE_COMMON_ANGLE, 1}, {CDlgPolarizationSetup::IDC_USE_TIME_WINDOW, 1}},
                    nullptr,
                    IDOK});
  Run(ID_POLARIZATION_SETUP);
  EXPECT_EQ(g_pDownholeTable->m_bRotateCommonAngle, 1);
  EXPECT_EQ(g_pDownholeTable->m_fWindowEnd, 20.0f);
  EXPECT_EQ(GetProfileInt("General", "bUseTimeWindow", -1), 1);
  float start = 0.0f;
  CSettingsSection().GetFloat("Polarization_WindowStart", start);
  EXPECT_EQ(start, -5.0f);
  // A window in use that ends before it starts is refused with the reason
  // (not kept and then ignored); the table and the settings keep the last.
  ui().QueueDialog({CDlgPolarizationSetup::IDD,
                    {{CDlgPolarizationSetup::IDC_WINDOW_START, "100"}, {CDlgPolarizationSetup::IDC_WINDOW_END, "-200"}},
                    {{CDlgPolarizationSetup::IDC_USE_TIME_WINDOW, 1}},
                    nullptr,
                    IDOK});
  Run(ID_POLARIZATION_SETUP);
  ASSERT_EQ(ui().dialogErrors.size(), 1u);
  EXPECT_NE(ui().dialogErrors[0].find("The window end must come after the window start"), std::string::npos);
  EXPECT_EQ(g_pDownholeTable->m_fWindowStart, -5.0f);
  EXPECT_EQ(g_pDownholeTable->m_fWindowEnd, 20.0f);
  CSettingsSection().GetFloat("Polarization_WindowStart", start);
  EXPECT_EQ(start, -5.0f);
  g_pDownholeTable->m_bRotateCommonAngle = g_pDownholeTable->m_bUseTimeWindow = 0;
  g_pDownholeTable->m_fWindowStart = g_pDownholeTable->m_fWindowEnd = 0.0f;
}

// Control 1159 is the number of samples and 1121 the number of traces. 20000 x 1000 is 20,000,000,
// above 2^24 = 16,777,216, so the question appears, and No must leave both limits as they were.
TEST_F(OptionTest, LargeDimensionsAskFirst) {
  ui().QueueDialog({CDlgProperty::IDD, {{1159, "20000"}, {1121, "1000"}}, {{1179, 1}}, nullptr, IDOK});
  ui().QueueAnswer(IDNO);
  Run(ID_DIMENSION_SIZE);
  EXPECT_TRUE(MessageShown("The dimensions may be too large"));
  EXPECT_EQ(g_TraceStore.nMaxTraces, viewtest::kTestMaxTraces);
  EXPECT_EQ(g_TraceStore.nMaxSamples, viewtest::kTestMaxSamples);
  EXPECT_FALSE(MessageShown("Memory size has been changed"));
  // 16384 x 1024 is exactly 2^24: no question.
  ui().messages.clear();
  ui().QueueDialog({CDlgProperty::IDD, {{1159, "16384"}, {1121, "1024"}}, {{1179, 1}}, nullptr, IDOK});
  // Called directly to see the result: 1 when new dimensions are accepted, 0 when the check box is
  // not set.
  EXPECT_EQ(view->RunDimensionDialog(), 1);
  EXPECT_TRUE(ui().messages.empty());
  // Put back by hand so the next case can tell an untouched limit from the 1024 samples just
  // accepted.
  g_TraceStore.nMaxTraces = viewtest::kTestMaxTraces;
  g_TraceStore.nMaxSamples = viewtest::kTestMaxSamples;
  // Without the check box nothing changes.
  ui().QueueDialog({CDlgProperty::IDD, {{1159, "100"}, {1121, "10"}}, {}, nullptr, IDOK});
  EXPECT_EQ(view->RunDimensionDialog(), 0);
  EXPECT_EQ(g_TraceStore.nMaxTraces, viewtest::kTestMaxTraces);
}

// A change of dimensions drops the loaded traces, so the count goes from 5 to 0, and everything
// sized by the limits must follow: the current and both undo parameter sets, the gains with one
// entry per trace, and the point buffer with 3 x 2048 + 2 = 6146 entries.
TEST_F(OptionTest, DimensionChangeReallocatesEverythingAtTheNewCapacity) {
  parameter.i_number_of_traces = 5;
  ui().QueueDialog({CDlgProperty::IDD, {{1159, "2048"}, {1121, "32"}}, {{1179, 1}}, nullptr, IDOK});
  Run(ID_DIMENSION_SIZE);
  EXPECT_EQ(g_TraceStore.nMaxTraces, 32);
  EXPECT_EQ(g_TraceStore.nMaxSamples, 2048);
  EXPECT_EQ(parameter.i_number_of_traces, 0);
  for (const CTraceParams* p : {&parameter, &parameterUndo1, &parameterUndo2}) EXPECT_EQ(p->i_capacity, 32);
  EXPECT_EQ(view->m_pfTraceGain.size(), 32u);
  EXPECT_EQ(g_pPointBuffer.size(), static_cast<std::size_t>(3 * 2048 + 2));
  // Every row takes the new length.
  g_TraceStore.ppData[31][2047] = 1.0f;
  g_TraceStore.ppDataUndo1[31][2047] = 1.0f;
  EXPECT_TRUE(MessageShown("Memory size has been changed ! \n\n Please re-start the program"));
  // Invalid dimensions are refused and the store stays usable.
  ui().QueueDialog({CDlgProperty::IDD, {{1159, "0"}, {1121, "32"}}, {{1179, 1}}, nullptr, IDOK});
  // Zero samples is refused before the limits are touched, so the 2048 from the accepted change
  // still stands.
  Run(ID_DIMENSION_SIZE);
  EXPECT_EQ(g_TraceStore.nMaxSamples, 2048);
  EXPECT_TRUE(MessageShown("The dimensions can not be used."));
}

// Only the trace count and the data domain are set, no traces are loaded: the enabling rules read
// these parameters and not the samples. Both are changed together between the disabled and the
// enabled state.
TEST_F(OptionTest, SharedEnablingRules) {
  parameter.i_number_of_traces = 0;
  parameter.i_data_domain = kDomainFrequency;
  EXPECT_FALSE(Query(32879).m_enabled);
  EXPECT_FALSE(Query(32906).m_enabled);
  parameter.i_number_of_traces = 3;
  parameter.i_data_domain = kDomainTime;
  EXPECT_TRUE(Query(32879).m_enabled);
  EXPECT_TRUE(Query(33625).m_enabled);
  EXPECT_TRUE(Query(32906).m_enabled);
  parameter.i_number_of_traces = 0;
}

// "Show phase velocity curves (2D)" and "Show traveltime curve" (menu and
// toolbar) hand the picks of every shot over: they need a shot in the pick
// data set.
TEST_F(OptionTest, CurveProgramsNeedAShotInThePickDataSet) {
  for (int id : {ID_SHOW_PHASE_VELOCITY_CURVES_2D, ID_SHOW_TRAVELTIME_CURVE}) {
    // Cleared in each round, since the shot added for the previous command would otherwise enable
    // the next one. An empty CShotPicks is enough: the rule counts shots, not picks.
    g_PickDataSet.Clear();
    EXPECT_FALSE(Enabled(id)) << id;
    g_PickDataSet.shots.push_back(CShotPicks{});
    EXPECT_TRUE(Enabled(id)) << id;
  }
  g_PickDataSet.Clear();
}

// The text is acted on only if the sender's user id is this process's own, dwData is 0 and the
// sender name is not empty. Each of the first three calls breaks just one of these and must return
// 0; the last meets them all and returns 1.
TEST_F(OptionTest, ExitTextIsTakenOnlyFromAPeerOfThisUser) {
  platform::BusMessage msg;
  msg.kind = platform::MessageKind::CopyData;
  msg.bytes = "ExitMarlock";
  msg.sender = "Pellow-4242";
  msg.senderUid = static_cast<std::uint32_t>(getuid()) + 1;
  g_bAcquisitionMode = 1;
  EXPECT_EQ(view->OnBusCopyData(msg), 0);
  msg.senderUid = static_cast<std::uint32_t>(getuid());
  msg.dwData = 1;
  EXPECT_EQ(view->OnBusCopyData(msg), 0);
  msg.dwData = 0;
  msg.sender.clear();  // did not come through the bus
  EXPECT_EQ(view->OnBusCopyData(msg), 0);
  // Checked after the three refusals, so none of them may have ended acquisition mode.
  EXPECT_EQ(g_bAcquisitionMode, 1);
  msg.sender = "Pellow-4242";
  EXPECT_EQ(view->OnBusCopyData(msg), 1);
  EXPECT_EQ(g_bAcquisitionMode, 0);
}

}  // namespace
