#pragma once
// Acquisition as the tests drive it: a temporary home, the scripted user,
// the acquisition mode of a recorder kind with its back-end and survey line,
// the main frame and view with fake hosts, and the simulated recorder
// library in stepped mode (one set of monitor values per poll, shots only
// when the test hits the plate or triggers).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/backend/option_dialogs.h"
#include "acquisition/backend/monitor_loop.h"
#include "acquisition/commands/acquisition_command_ids.h"
#include "acquisition/library/measurement_library.h"
#include "acquisition/survey_line.h"
#include "app/document.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/commands/display_commands_ids.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"
#include "support/full_disk.h"
#include "support/temp_home.h"
#include "surfacewave/surface_wave_params.h"

namespace acqtest {

using namespace platform;

enum class Kind { Plain, XP, XP24 };

// The simulated recorder's extra calls.
struct SimulatedRecorder {
  void Set(const char* name, double value) const {
    auto set = reinterpret_cast<int (*)(const char*, double)>(MeasurementLibrary().Symbol("SimRec_Set"));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set(name, value), 1) << name;
  }
  double Get(const char* name) const {
    auto get = reinterpret_cast<int (*)(const char*, double*)>(MeasurementLibrary().Symbol("SimRec_Get"));
    double v = -1.0;
    if (get) get(name, &v);
    return v;
  }
  void Hit() const {
    auto hit = reinterpret_cast<void (*)()>(MeasurementLibrary().Symbol("SimRec_Hit"));
    if (hit) hit();
  }
};

using testsupport::FullDisk;

inline void ResetAcquisitionGlobals() {
  g_bAcquisitionMode = 0;
  g_bKVDInstrument = 0;
  g_bKVDXP = 0;
  g_bKVDXP24 = 0;
  g_bNetworkedRecorder = 0;
  g_bRK9000MenuMode = 0;
  g_bMicrotremorMode = 0;
  g_iLanguage = 0;
  g_bShiftDown = 0;
  g_bCtrlDown = 0;
  g_nMouseMode = kMouseNone;
  // A line whose list builds its geometry leaves the geometry shown.
  g_nDisplayMode = kDisplayTraces;
  XORG_0 = 300;
  YORG_0 = 300;
  g_SurfaceWaveParams.ReceiverInterval = 1.0f;
  g_SurfaceWaveParams.SourceInterval = 1.0f;
  g_SurfaceWaveParams.bMoveReceivers = 0;
}

// Presses Cancel in the progress window once its bar shows the first step,
// and keeps what the window showed. With a clock step every look at the
// clock finds it that much later, so that a window that waits before it
// shows comes at once.
class CancellingProgressUi : public platform::ScriptedUi {
 public:
  void PumpMessages() override {
    platform::ScriptedUi::PumpMessages();
    for (platform::CDialog* d : std::vector<platform::CDialog*>(modeless)) {
      if (d->TemplateId() != 267 || !d->HasWindow()) continue;
      text = d->GetDlgItemText(1120);
      range = d->FindControl(1299)->rangeMax;
      if (d->FindControl(1299)->value >= 1) {
        d->PressButton(IDCANCEL);
        ++cancels;
      }
    }
  }
  std::uint32_t TickCount() override { return clockStep ? (m_clock += clockStep) : platform::ScriptedUi::TickCount(); }
  std::string text;
  int range = 0;
  int cancels = 0;
  std::uint32_t clockStep = 0;

 private:
  std::uint32_t m_clock = 0;
};

// The test home cannot hold a mounted drive: a folder made in it stands in
// for a stick that is in (the program itself asks the system's mounts).
inline bool FolderStandsInForDrive(const std::string& folder) { return platform::FolderExists(folder); }

class AcquisitionTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAcquisitionGlobals(); }
  void TearDown() override {
    view.reset();
    doc.reset();
    delete g_pAcquisition;
    g_pAcquisition = nullptr;
    delete g_pSurveyLine;
    g_pSurveyLine = nullptr;
    frame.reset();
    g_DisplayHooks = CDisplayHooks{};
    parameter.i_number_of_traces = 0;
    ResetAcquisitionGlobals();
  }

  // Acquisition mode of a recorder kind: back-end, survey line (line "aa"),
  // frame and view on fake hosts.
  void StartAcquisition(Kind kind = Kind::Plain) {
    g_bAcquisitionMode = 1;
    g_bKVDInstrument = 1;
    g_bKVDXP = kind != Kind::Plain;
    g_bKVDXP24 = kind == Kind::XP24;
    if (kind == Kind::XP24) g_pAcquisition = new CAcquisitionXP24();
    else if (kind == Kind::XP) g_pAcquisition = new CAcquisitionXP();
    else g_pAcquisition = new CAcquisition();
    g_pSurveyLine = new CSurveyLine();
    g_pSurveyLine->m_iType = 1;
    g_pSurveyLine->CreateProcedure();  // loads the settings; line "aa"
    frame = std::make_unique<CMainFrame>(nullptr);
    doc = std::make_unique<CMarlock95Doc>();
    view = std::make_unique<CMarlock95View>(doc.get(), shutdown, FolderStandsInForDrive);
    doc->SetView(view.get());
    view->SetFrame(frame.get());
    ASSERT_TRUE(ui().CreateMainWindow(*frame, *view));
    // The view's constructor read the settings; the recorder's library is
    // loaded by the first monitor start, here at once for the controls.
    ASSERT_TRUE(a().EnsureLibrary(true)) << ui().LastMessage();
    sim.Set("reset", 1);
    sim.Set("stepped", 1);
    sim.Set("record_polls", 1);
    sim.Set("noise_volts", 200e-6);
    sim.Set("shot_volts", 0.03);
    sim.Set("wide_counts", 0);
  }

  CAcquisition& a() const { return *g_pAcquisition; }
  platform::ScriptedUi& ui() const { return scripted.ui; }
  CMonitorLoop* loop() const { return a().MonitorLoop(); }

  void Key(int vk) { view->OnKeyDown(vk, 1, 0); }
  // One pass of the monitor loop (false when no loop timer is set).
  bool Pass() { return loop() && ui().FireTimer(loop(), CMonitorLoop::kPollTimerId); }
  // One tick of the view's acquisition timer.
  bool Tick() { return ui().FireTimer(view.get(), kAcquisitionTimerId); }
  // Passes of the loop and ticks of the view's timer, in turn, until the
  // condition holds (at most `limit` rounds).
  bool RunUntil(const std::function<bool()>& done, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Pass();
      if (done()) return true;
      Tick();
    }
    return done();
  }
  // Arms with F3 and triggers with Enter; true once the record is taken.
  void ShootByEnter() {
    Key(VK_F3);
    ASSERT_EQ(a().bArmed, 1);
    ASSERT_TRUE(RunUntil([&] { return loop()->PassesDrawn() >= 2; }));
    Key(VK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return a().bArmed == 0 && a().bRecordReady == 1; }));
  }
  bool MessageShown(const std::string& part) const {
    for (const auto& m : ui().messages)
      if (m.text.find(part) != std::string::npos) return true;
    return false;
  }
  std::string DataFile(const std::string& name) const { return home.Path("Data/" + name); }
  // "Normalize traces" as the user sees it: checked in the View menu and
  // "On" in the Normalize row of F5 Display (left with Cancel).
  bool NormalizeTracesShownOn() {
    platform::CCmdUI menu(ID_NORMALIZE_TRACES);
    if (!view->m_commands.UpdateUi(menu)) return false;
    bool displayOn = false;
    DialogResponse display;
    display.templateId = CDlgDisplay::IDD;
    display.button = IDCANCEL;
    display.action = [&](CDialog& d) { displayOn = d.Item(CDlgDisplay::IDC_NORMALIZE_ON).value == 1; };
    ui().QueueDialog(display);
    Key(VK_F5);
    return menu.m_check == 1 && displayOn;
  }
  // The rows of the traces in memory.
  std::vector<std::vector<float>> Shown() const {
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < parameter.i_number_of_traces; ++i)
      rows.emplace_back(g_TraceStore.ppData[i], g_TraceStore.ppData[i] + g_TraceStore.pHeaders[i].i_samples);
    return rows;
  }

  testsupport::TempHome home;
  mutable platform::ScopedScriptedUi scripted;
  std::unique_ptr<CMainFrame> frame;
  std::unique_ptr<CMarlock95Doc> doc;
  std::unique_ptr<CMarlock95View> view;
  // What the view built by StartAcquisition powers the computer off with.
  SystemShutdownRunner shutdown;
  SimulatedRecorder sim;
};

}  // namespace acqtest
