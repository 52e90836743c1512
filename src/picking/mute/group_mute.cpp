// Group (File list) > Option > Processing > Mute(apparent velocity): every
// file of the group is read into the current rows, muted between the
// arrivals of the two apparent velocities, and written beside itself as a
// float SEG-2 "MUTE_" copy, which takes the file's place in the list. At the
// end the group's current file is read again and shown. Cancel in the
// progress window changes nothing: the list, the traces shown and the undo
// levels stay as they were, and the copies this run made are removed.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "filelist/file_group_services.h"
#include "formats/seg2/seg2_file.h"
#include "picking/mute/dlg_mute.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"

namespace group_mute_detail {

// A muted copy written for file `file` of the group.
struct CMutedFile {
  int file = 0;
  std::string path;
  bool created = false;  // no file of that name was there before
};

}  // namespace group_mute_detail

void CMarlock95View::OnGroupMuteApparentVelocity() {
  using namespace group_mute_detail;
  CTraceStore& s = g_TraceStore;
  if (FileGroupFileCount() <= 0 || !s.ppData || !s.pHeaders || !AskMuteVelocities()) return;
  const CFileGroupReadingState state = FileGroupReadingState();
  CCommandTransaction transaction;
  transaction.Begin();
  std::vector<CMutedFile> muted;
  std::vector<std::string> skipped;
  CSeg2File writer;
  const int files = FileGroupFileCount();
  CCommandProgress progress(this, files);
  bool cancelled = false;
  for (int k = 0; k < files && !cancelled; ++k) {
    std::string path;
    const int n = std::min(FileGroupReadFileWithPath(s.ppData, s.pHeaders, k, path), s.nMaxTraces);
    // The auxiliary channels at the end of the file go into the copy unmuted.
    const int traces = std::clamp(n + FileGroupAuxiliaryChannels(k), 0, s.nMaxTraces);
    const std::string target = n > 0 ? MakeProcessedFileName(path, "MUTE_", 1) : std::string();
    bool written = false;
    if (!target.empty()) {
      progress.DrawText(platform::Format(" Mute : file = %d ", k + 1));
      MuteTracesApparentVelocity(s.ppData, s.pHeaders, n, CmpGatherZeroSource(path));
      const bool existed = platform::FileExists(target);
      written = writer.WriteFloatSeg2File(target, s.ppData, s.pHeaders, traces) == 1;
      if (written) muted.push_back({k, target, !existed});
    }
    if (!written) skipped.push_back(path.empty() ? platform::Format("#%d", k + 1) : platform::FileNameOf(path));
    cancelled = !progress.Step();
  }
  RestoreFileGroupReadingState(state);
  if (cancelled) {
    for (const CMutedFile& m : muted)
      if (m.created) std::remove(m.path.c_str());
    transaction.Rollback();
    Invalidate();
    return;
  }
  // The copies are SEG-2 whatever the list's own type.
  for (const CMutedFile& m : muted) FileGroupSwitchRecordToFile(m.file, m.path);
  if (ShowGroupFile(std::clamp(FileGroupCurrentFile(), 0, FileGroupFileCount() - 1)) > 0) {
    CMarlock95Functions(this).UpdateMaxAmplitudes();
    UpdateDataExtents(0);
  } else {
    // The current file cannot be read again: the traces shown stay.
    transaction.Rollback();
    RestoreFileGroupReadingState(state);
  }
  if (!skipped.empty()) {
    std::string report = Tr("Not muted (not read, or no name for the copy):", "ミュートしなかったファイル:");
    for (const std::string& name : skipped) report += "\n" + name;
    platform::AfxMessageBox(report);
  }
  Invalidate();
}
