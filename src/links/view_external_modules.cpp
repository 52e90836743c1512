/*
 * Runs an outside program on the traces in memory and takes back what it wrote, and keeps the list
 * of registered modules in step with the menu. OnExecutableModule and OnRegisteredModule both lead
 * to RunExternalModule, which writes the exchange files to a private folder, starts the module
 * there, waits, and reads the output into a separate object. Only then do g_TraceStore and
 * parameter change, so a failure reported before the transaction returns 0 with the traces
 * untouched.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/command_ids.h"
#include "core/arrays.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/receiver_extent.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "links/external_modules.h"
#include "links/links_command_ids.h"
#include "platform/paths.h"
#include "platform/ipc/process.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"

using namespace platform;

namespace {

std::optional<std::string> ChooseModuleFile() {
  FileDialogSpec spec;
  spec.title = "Executable module";
  spec.filter = "Executable file(*.exe)|*||";
  spec.initialName = "*.exe";
  spec.overwritePrompt = false;
  return GetUi().GetOpenFileName(spec);
}

void RebuildFrameMenu(CMainFrame* frame) {
  if (frame) frame->RebuildMenu();
}

// A folder of its own for one module run, removed with everything in it.
class CModuleFolder {
 public:
  CModuleFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string templ = (base / "marlock-module-XXXXXX").string();
    // mkdtemp replaces the six X characters in place with a unique suffix and creates the folder.
    // On failure m_path stays empty, which RunExternalModule tests and the destructor takes as
    // nothing to remove.
    if (mkdtemp(templ.data())) m_path = templ;
  }
  ~CModuleFolder() {
    if (m_path.empty()) return;
    std::error_code ec;
    // The error_code forms keep a failed removal from throwing a file system error out of the
    // destructor.
    std::filesystem::remove(JoinPath(m_path, kModuleDataFile), ec);
    std::filesystem::remove(JoinPath(m_path, kModuleHeaderFile), ec);
    std::filesystem::remove_all(m_path, ec);
  }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

}  // namespace

void CMarlock95View::OnExecutableModule() {
  if (auto path = ChooseModuleFile()) RunExternalModule(*path);
}

void CMarlock95View::OnModuleRegistration() {
  // nModule is both the count and the next free slot, so this limit keeps the write below inside
  // csModule: slots 0 to 5 can be filled, and a seventh registration is refused.
  if (m_Modules.nModule >= kMaxModules) {
    AfxMessageBox("No more module can be registered !");
    return;
  }
  auto path = ChooseModuleFile();
  if (!path) return;
  m_Modules.csModule[m_Modules.nModule] = *path;
  ++m_Modules.nModule;
  m_Modules.Save();
  RebuildFrameMenu(GetFrame());
}

void CMarlock95View::OnDeleteModule() {
  if (m_Modules.nModule < 1) return;
  // The last registered module goes: its slot, its menu item and the count
  // stay in step.
  --m_Modules.nModule;
  // With three modules the count drops to 2, and slot 2 then holds the placeholder "module 2".
  m_Modules.csModule[m_Modules.nModule] = Format("module %d", m_Modules.nModule);
  m_Modules.Save();
  RebuildFrameMenu(GetFrame());
}

void CMarlock95View::OnRegisteredModule(int id) {
  const int k = id - ID_MODULE_FIRST;
  // ID_MODULE_FIRST gives slot 0. Ids past the count are ignored, since those slots hold no
  // registered path.
  if (k < 0 || k >= m_Modules.nModule) return;
  RunExternalModule(m_Modules.csModule[k]);
}

int CMarlock95View::RunExternalModule(const std::string& modulePath) {
  const std::string module = MapWindowsPath(modulePath);
  const int nTraces = parameter.i_number_of_traces;
  const int nSamples = parameter.i_max_samples;
  const float dt = parameter.f_sampling_ms;
  if (nTraces > g_TraceStore.nMaxTraces || nSamples > g_TraceStore.nMaxSamples || nTraces < 0 || nSamples < 0) {
    AfxMessageBox("The traces in memory do not fit the dimensions.");
    return 0;
  }
  // Lives until the function returns, so the files outlast the read below and the early returns
  // remove them too.
  CModuleFolder folder;
  if (folder.Path().empty()) {
    AfxMessageBox("Can not create a working folder for the module.");
    return 0;
  }
  std::string error;
  if (!WriteModuleExchangeFiles(folder.Path(), nTraces, nSamples, dt, g_TraceStore.pHeaders, g_TraceStore.ppData,
                                &error)) {
    AfxMessageBox("Can not write the data for the module.\n" + error);
    return 0;
  }
  // For 24 traces of 1000 samples at 0.5 ms the module gets the arguments 24, 1000 and 0.500000. A
  // path that is not absolute becomes a result with started false, so it is reported like a failed
  // start.
  LaunchResult started =
      module.empty() || module[0] != '/'
          ? LaunchResult{false, -1, module + ": not a full path"}
          : StartProgram(module, SplitCommandLine(Format(" %d %d %f ", nTraces, nSamples, static_cast<double>(dt))),
                         folder.Path());
  if (!started.started) {
    AfxMessageBox("Can not execute the module " + modulePath + "\n" + started.error);
    return 0;
  }

  // Wait for the module to end; the user may cancel it.
  CDlgModuleWait wait;
  wait.Create();
  // The callback keeps the wait dialog responsive by pumping messages, and returns false once the
  // dialog has ended, which is the sign to cancel.
  int exitCode = WaitProgram(started.pid, [&wait] {
    GetUi().PumpMessages();
    return !wait.IsEnded();
  });
  // Taken before the window is destroyed, and tested ahead of the exit code, so a stopped module
  // is reported as cancelled and not as failed.
  const bool cancelled = wait.IsEnded();
  if (wait.HasWindow()) wait.DestroyWindow();
  if (cancelled) {
    AfxMessageBox("The module was cancelled. The traces are unchanged.");
    return 0;
  }
  // A module that failed leaves nothing to trust in the files.
  if (exitCode != 0) {
    AfxMessageBox(exitCode > 0
                      ? Format("The module ended with the exit code %d. The traces are unchanged.", exitCode)
                      : std::string("The module did not end normally. The traces are unchanged."));
    return 0;
  }

  CModuleExchange result;
  // The limits passed are the store's capacity, not the counts sent, so a module may return a
  // different number of traces or samples.
  if (!ReadModuleExchangeFiles(folder.Path(), g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples, result, &error)) {
    AfxMessageBox("The module's output can not be read. The traces are unchanged.\n" + error);
    return 0;
  }

  // Everything was read: now the traces in memory change, with one undo level.
  CCommandTransaction transaction;
  transaction.Begin();
  const int n = result.nTraces;
  const int ns = result.nSamples;
  parameter.i_max_samples = ns;
  parameter.f_sampling_ms = result.fSamplingMs;
  std::vector<float> peaks(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    // Fields are copied one by one, so header members not named here keep the values they had in
    // the store.
    CHeader& h = g_TraceStore.pHeaders[i];
    const CHeader& in = result.headers[static_cast<std::size_t>(i)];
    h.i_channel = in.i_channel;
    h.i_receiver = in.i_receiver;
    h.i_source = in.i_source;
    h.i_gain = in.i_gain;
    h.i_component = in.i_component;
    h.f_delay = in.f_delay;
    h.f_sampling = in.f_sampling;
    h.i_samples = in.i_samples;
    h.f_receiver = static_cast<float>(in.i_receiver);
    // Samples lie trace after trace in one array: with ns = 1000, trace 2 starts at index 2000.
    const float* src = result.samples.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(ns);
    std::copy(src, src + ns, g_TraceStore.ppData[i]);
    peaks[static_cast<std::size_t>(i)] = PeakAbsolute(src, ns);
  }
  SetReceiverExtent(n, g_TraceStore.pHeaders);
  parameter.f_time_start = 0.0f;
  // The end time uses the first trace's own sample count, not ns: 1000 samples at 0.5 ms end at
  // 500 ms.
  parameter.f_time_end = static_cast<float>(g_TraceStore.pHeaders[0].i_samples) * parameter.f_sampling_ms;
  parameter.i_traces_shown = n;
  parameter.i_samples_shown = ns;
  // The module's output is read as a file is; it was made from the record
  // shown, whose folder its results keep.
  CNewRecord record;
  record.count = n;
  record.folder = parameter.cs_data_folder;
  // The record refers to the vector's storage, so peaks must stay alive and unresized until
  // InstallRecord returns.
  record.peaks = peaks.data();
  // An interval of 0.01 ms takes these scales; at 0.02 ms or more, record.scales stays as
  // CNewRecord set it.
  if (parameter.f_sampling_ms < 0.02f) record.scales = CRecordScales{100.0f, 50.0f};
  InstallRecord(record);

  AfxMessageBox(Format("%f %f", 0.0, static_cast<double>(parameter.f_time_end)));
  Invalidate();
  return 1;
}
