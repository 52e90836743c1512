// The keys of the acquisition screen, each as the crew presses it, with and
// without Shift, and the accelerators of the Data acquisition menu.
#include "acquisition/backend/measuring_conditions_dialog.h"
#include "acquisition/backend/option_dialogs.h"
#include "acquisition/keypanel/touch_panel.h"
#include "acquisition/procedures/disk_dialog.h"
#include "acquisition/procedures/step_dialogs.h"
#include "acquisition/start_menus.h"
#include "acquisition_fixture.h"
#include "assembly/menus.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/store/trace_store.h"
#include "support/recording_canvas.h"
#include "surfacewave/active/quick_masw_keys.h"
#include "surfacewave/params/phase_velocity_dialog.h"
#include "display/commands/display_commands_ids.h"

namespace acqtest {

class InstrumentKeys : public AcquisitionTest {
 protected:
  void SetUp() override {
    AcquisitionTest::SetUp();
    StartAcquisition();
    ui().SetDefaultDialogButton(IDCANCEL);  // every dialog opens and is left with Esc
  }
  bool Shown(int templateId) const {
    return std::find(ui().shownDialogs.begin(), ui().shownDialogs.end(), templateId) != ui().shownDialogs.end();
  }
  // The accelerator of the frame's table for the key, carried out as the
  // window does: only when its command's update rule enables it.
  bool PressAccelerator(int key, unsigned modifiers) {
    for (const Accelerator& acc : ui().frameHost->accelerators) {
      if (acc.key != key || acc.modifiers != modifiers) continue;
      CCmdUI cmd(acc.id);
      if (!view->m_commands.UpdateUi(cmd) || !cmd.m_enabled) return false;
      return view->m_commands.Execute(acc.id);
    }
    return false;
  }
};

// Part of the instrument's key table: each key, without and with Shift,
// does its command. Esc also ends continuous measurement between two of
// its cycles, when nothing is armed or monitored.
TEST_F(InstrumentKeys, EveryKeyOfTheScreenDoesItsCommand) {
  struct Case {
    const char* name;
    bool shift;
    int vk;
    std::function<void()> before;
    std::function<bool()> done;
    std::function<void()> after;
  } cases[] = {
      {"F1 noise monitor", false, VK_F1, nullptr, [&] { return a().bMonitoring == 1; }, [&] { Key(VK_ESCAPE); }},
      {"F2 measuring conditions", false, VK_F2, nullptr, [&] { return Shown(CDlgDataAcquisition::IDD); }, nullptr},
      {"F3 arm", false, VK_F3, nullptr, [&] { return a().bArmed == 1; }, nullptr},
      {"Enter trigger", false, VK_RETURN, nullptr, [&] { return sim.Get("trigger_calls") == 1.0; },
       [&] { Key(VK_ESCAPE); }},
      {"F4 disk", false, VK_F4, nullptr, [&] { return Shown(CDlgDisk::IDD); }, nullptr},
      {"F5 display", false, VK_F5, nullptr, [&] { return Shown(CDlgDisplay::IDD); }, nullptr},
      {"F6 continuous measurement", false, VK_F6, nullptr, [&] { return view->ContinuousMeasurementRunning(); },
       nullptr},
      {"Esc between two cycles", false, VK_ESCAPE, nullptr, [&] { return !view->ContinuousMeasurementRunning(); },
       nullptr},
      {"F9 key panel", false, VK_F9, nullptr, [&] { return view->TouchPanelOpen(); }, [&] { Key(VK_F9); }},
      {"Shift+F1 KVD menu", true, VK_F1, nullptr,
       [&] { return MessageShown("Are you sure to go new survey line ?") && Shown(CDlgKVDMenu::IDD) &&
                    g_pSurveyLine->LineIdText() == "ab"; },
       nullptr},
      {"Shift+F2 geometry set-up", true, VK_F2, nullptr, [&] { return Shown(CDlgEditStep::IDD); }, nullptr},
      {"Shift+F3 undo", true, VK_F3,
       [&] {
         parameter.i_number_of_traces = 3;
         SaveUndoSnapshot();
         parameter.i_number_of_traces = 1;
       },
       [&] { return parameter.i_number_of_traces == 3 && g_TraceStore.nUndoSnapshots == 0; },
       [&] { parameter.i_number_of_traces = 0; }},
      {"Shift+F5 shutdown question", true, VK_F5, [&] { ui().QueueAnswer(IDCANCEL); },
       [&] { return MessageShown("Are you sure to shutdown?"); }, nullptr},
      {"Shift+F4 exit", true, VK_F4, nullptr, [&] { return ui().frameHost->destroyed; }, nullptr},
  };
  for (const Case& c : cases) {
    if (c.before) c.before();
    if (c.shift) Key(VK_SHIFT);
    Key(c.vk);
    EXPECT_TRUE(c.done()) << c.name;
    // The Shift state goes before a question whose answer may keep the
    // screen (the procedure menu, the geometry, an exit kept by Cancel).
    EXPECT_EQ(g_bShiftDown, c.shift && c.vk != VK_F1 && c.vk != VK_F2 && c.vk != VK_F4 ? 1 : 0) << c.name;
    g_bShiftDown = 0;
    if (c.after) c.after();
  }
}

// F7 steps the quick MASW sequence the status line names, in acquisition
// mode and in the office program alike: the shown record is transformed
// into phase velocities.
TEST_F(InstrumentKeys, F7TransformsTheShownRecordInEveryMode) {
  for (const int acquisition : {1, 0}) {
    g_bAcquisitionMode = 1;
    Key(VK_F3);
    Pass();
    Key(VK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return a().bArmed == 0 && a().bRecordReady == 1; })) << acquisition;
    Key(VK_RETURN);  // the modeless "Save to HDD?": yes
    ASSERT_EQ(parameter.i_number_of_traces, 13) << acquisition;
    g_bAcquisitionMode = acquisition;
    platform::RecordingCanvas canvas(platform::Rect{0, 0, 3000, -2000});
    view->OnDraw(canvas);  // the record is shown: its first step is "MASW"
    ASSERT_EQ(g_MaswKeySteps.GetStepLabel(), "MASW") << acquisition;
    ui().QueueDialog(CPhaseVelocity::IDD, IDOK);
    Key(VK_F7);
    EXPECT_EQ(parameter.i_data_kind, kDataPhaseVelocity) << acquisition;
    EXPECT_EQ(g_MaswKeySteps.GetStepLabel(), "Pick PV 1D") << acquisition;
    g_MaswKeySteps.m_iState = 0;
    parameter.i_data_kind = kDataWaveform;
    parameter.i_data_domain = kDomainTime;
    parameter.i_number_of_traces = 0;
  }
}

// The accelerators of the Data acquisition menu: Ctrl+M starts the noise
// monitor, Ctrl+T triggers; Arm keeps F3 alone, since Ctrl+A is View > Axis
// configuration. Outside acquisition mode they do nothing.
TEST_F(InstrumentKeys, AcceleratorsStartTheMonitorAndTrigger) {
  struct Case {
    int key;
    int id;
  } cases[] = {{'M', ID_NOISE_MONITOR_START}, {'T', ID_MANUAL_TRIGGER}, {'A', ID_AXIS_CONFIGURATION}};
  for (const Case& c : cases) {
    int found = 0;
    for (const Accelerator& acc : LoadAccelerators())
      if (acc.key == c.key && acc.modifiers == MOD_CTRL) {
        ++found;
        EXPECT_EQ(acc.id, c.id) << static_cast<char>(c.key);
      }
    EXPECT_EQ(found, 1) << static_cast<char>(c.key);
  }
  ASSERT_TRUE(PressAccelerator('M', MOD_CTRL));
  EXPECT_EQ(a().bMonitoring, 1);
  Key(VK_F3);
  ASSERT_TRUE(PressAccelerator('T', MOD_CTRL));
  EXPECT_EQ(sim.Get("trigger_calls"), 1.0);
  Key(VK_ESCAPE);
  g_bAcquisitionMode = 0;
  EXPECT_FALSE(PressAccelerator('M', MOD_CTRL));
  EXPECT_EQ(a().bMonitoring, 0);
}

}  // namespace acqtest
