#pragma once
// The program as the command tests drive it: a temporary home, the scripted
// user, and the document with its view over a trace store of a given
// capacity, built after the global state an earlier view leaves behind
// (load count, mouse mode, picks, data folder, what the display draws) is
// reset, and starting with no record, no file list and a new job, as a
// program does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/color_contour.h"
#include "app/document.h"
#include "app/job_boundaries.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/group/file_group.h"
#include "core/group/processing_mode.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "picking/pick_data_set.h"
#include "processing/filters/bandpass_settings.h"
#include "platform/command.h"
#include "platform/compiler_reports.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"

// A view entry (a command's handler) run as its command runs it: through
// the step that leaves the record shown.
template <class Entry>
auto ThroughLeaveStep(CMarlock95View& view, Entry entry) {
  decltype(entry()) result{};
  view.ReplaceRecordShown([&] { result = entry(); });
  return result;
}

namespace testsupport {

// The program-wide switches a start reads or sets, back to their defaults
// (English, metres, the office mode, general processing), as a program
// starts with them.
MARLOCK_BEGIN_IGNORING_STRING_COPY_REPORTS
inline void ResetProgramGlobals() {
  g_iLanguage = 0;
  g_bAcquisitionMode = g_bRK9000MenuMode = g_bMicrotremorMode = 0;
  g_bKVDInstrument = g_bKVDXP = g_bKVDXP24 = g_bNetworkedRecorder = 0;
  g_bHalbrookMode = g_bCompleteMenu = g_bOpenFileListAtStart = 0;
  g_csUnit = "m";
  // The processing mode stays over a new list and Start new processing (the
  // user's choice), not over a start.
  g_FileGroup.processing_mode = kGeneralProcessing;
  parameter.cs_data_title.clear();
}
MARLOCK_END_IGNORING_STRING_COPY_REPORTS

// A gtest fixture to derive from (its Run is the command runner).
class ViewHarness : public ::testing::Test {
 public:
  // As the program starts: the record's parameters at their defaults, then
  // the view reads the settings; `beforeView` sets up what the program's
  // start makes before its view (the acquisition mode of a recorder).
  void OpenView(int maxTraces, int maxSamples, const std::function<void()>& beforeView = nullptr) {
    const CTraceParams fresh;
    for (CTraceParams* p : {&parameter, &parameterUndo1, &parameterUndo2}) {
      fresh.CopyDescriptionTo(*p);
      p->i_plot_mode = fresh.i_plot_mode;
      p->f_max_amplitude_im = fresh.f_max_amplitude_im;
    }
    ResetProgramGlobals();
    CSettingsSection settings;
    settings.PutInt("MAXTRACES", maxTraces);
    settings.PutInt("MAX_SAMPLE", maxSamples);
    g_nLoadCount = 0;
    g_nMouseMode = kMouseNone;
    g_nDisplayMode = kDisplayTraces;
    g_BandPassSettings = CBandPassSettings{};
    g_PickDataSet.Reset();
    g_csDataFolder.clear();
    contour = CColorContour{};
    if (beforeView) beforeView();
    BuildView();
    ClearRecordAndList(*view);
  }
  void BuildView() {
    doc = std::make_unique<CMarlock95Doc>();
    view = std::make_unique<CMarlock95View>(doc.get());
    doc->SetView(view.get());
  }
  void DestroyView() {
    if (view) view->OnDestroy();
    view.reset();
    doc.reset();
  }

  // Installs `traces` traces of `samples` samples every dtUs microseconds as
  // a freshly read time-domain record without undo snapshots, receivers
  // spacingCm apart (1 m unless given), samples from the function (trace,
  // sample).
  void Load(int traces, int samples, float dtUs, const std::function<float(int, int)>& sample, int spacingCm = 100) {
    std::vector<CHeader> headers(static_cast<std::size_t>(traces));
    for (int i = 0; i < traces; ++i) {
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = spacingCm * i;
      headers[i].f_sampling = dtUs;
      headers[i].i_samples = samples;
      for (int j = 0; j < samples; ++j) g_TraceStore.ppData[i][j] = sample(i, j);
    }
    view->ReplaceRecordShown([&] { view->InstallReadTraces(traces, headers.data()); });
    g_TraceStore.nUndoSnapshots = 0;
    parameter.i_data_domain = kDomainTime;
    parameter.i_data_kind = kDataWaveform;
  }

  bool Run(int id) { return view->m_commands.Execute(id); }
  platform::CCmdUI Query(int id) {
    platform::CCmdUI cmd(id);
    view->m_commands.UpdateUi(cmd);
    return cmd;
  }
  bool Enabled(int id) { return Query(id).m_enabled; }
  int Count() const { return parameter.i_number_of_traces; }
  const CHeader& H(int i) const { return g_TraceStore.pHeaders[i]; }
  float S(int i, int j) const { return g_TraceStore.ppData[i][j]; }
  std::string File(const std::string& name) const { return home.Path(name); }
  bool MessageShown(const std::string& part) const {
    for (const auto& m : ui().messages)
      if (m.text.find(part) != std::string::npos) return true;
    return false;
  }
  platform::ScriptedUi& ui() const { return scripted.ui; }

  TempHome home;
  mutable platform::ScopedScriptedUi scripted;
  std::unique_ptr<CMarlock95Doc> doc;
  std::unique_ptr<CMarlock95View> view;
};

}  // namespace testsupport
