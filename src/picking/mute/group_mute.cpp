// Group (File list) > Option > Processing > Mute(apparent velocity): every
// file of the group is read into the current rows, muted between the
// arrivals of the two apparent velocities, and written beside itself as a
// float SEG-2 "MUTE_" copy, which takes the file's place in the list. The
// copies go through the output gate: none replaces a file (a name that is
// taken gives the next free one), and they are put in place, and the
// records switched, only at the end. At the end the group's current file is
// read again and shown. Cancel in the progress window, or a copy that
// cannot be written, changes nothing: the files, the list, the traces shown
// and the undo levels stay as they were.
#include <algorithm>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "batch/frame/output_name_services.h"
#include "core/group/file_group.h"
#include "formats/seg2/seg2_file.h"
#include "picking/mute/dlg_mute.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "core/output_report.h"

void CMarlock95View::OnGroupMuteApparentVelocity() {
  CTraceStore& s = g_TraceStore;
  if (g_FileGroup.nFiles <= 0 || !s.ppData || !s.pHeaders || !AskMuteVelocities()) return;
  const CFileGroupReadingState state = g_FileGroup.ReadingState();
  CCommandTransaction transaction;
  transaction.Begin();
  platform::OutputRun copies;
  std::vector<std::pair<int, const platform::OutputRun::Output*>> muted;
  std::vector<std::string> skipped;
  CSeg2File writer;
  const int files = g_FileGroup.nFiles;
  CCommandProgress progress(this, files);
  bool cancelled = false;
  for (int k = 0; k < files && !cancelled; ++k) {
    std::string path;
    const int n = std::min(g_FileGroup.ReadGroupFile(s.ppData, s.pHeaders, k, {.path = &path}), s.nMaxTraces);
    // The auxiliary channels at the end of the file go into the copy unmuted.
    const int traces = std::clamp(n + g_FileGroup.AuxiliaryChannels(k), 0, s.nMaxTraces);
    const std::string target = n > 0 ? MakeProcessedFileName(path, "MUTE_", 1) : std::string();
    bool written = false;
    if (!target.empty()) {
      progress.DrawText(platform::Format(" Mute : file = %d ", k + 1));
      MuteTracesApparentVelocity(s.ppData, s.pHeaders, n, CmpGatherZeroSource(path));
      const platform::OutputRun::Output* copy = copies.AddPath(target);
      written = copies.Write(copy, [&](const std::string& temporary) {
        CReadReport report;
        const bool saved = writer.WriteSeg2File(temporary, s.ppData, s.pHeaders, traces, report) == 1;
        report.Show();
        return saved;
      });
      if (written) muted.emplace_back(k, copy);
    }
    if (copies.Failed()) break;
    if (!written) skipped.push_back(path.empty() ? platform::Format("#%d", k + 1) : platform::FileNameOf(path));
    cancelled = !progress.Step();
  }
  g_FileGroup.RestoreReadingState(state);
  if (cancelled || !copies.Commit()) {
    transaction.Rollback();
    if (!cancelled) platform::AfxMessageBox(OutputRunReport(copies));
    Invalidate();
    return;
  }
  // The copies are SEG-2 whatever the list's own type.
  for (const auto& [file, copy] : muted) g_FileGroup.SwitchRecordToFile(file, copy->Path());
  if (ShowGroupFile(std::clamp(g_FileGroup.iCurrentFile, 0, g_FileGroup.nFiles - 1)) > 0) {
    CMarlock95Functions(this).UpdateMaxAmplitudes();
    UpdateDataExtents(0);
  } else {
    // The current file cannot be read again: the traces shown stay.
    transaction.Rollback();
    g_FileGroup.RestoreReadingState(state);
  }
  std::string report = OutputRunReport(copies);
  if (!skipped.empty()) {
    report += std::string(report.empty() ? "" : "\n\n") +
              Tr("Not muted (not read, or no name for the copy):", "ミュートしなかったファイル:");
    for (const std::string& name : skipped) report += "\n" + name;
  }
  if (!report.empty()) platform::AfxMessageBox(report);
  Invalidate();
}
