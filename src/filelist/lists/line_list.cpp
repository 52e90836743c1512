// The file list of a survey line (see the header).
#include "filelist/lists/line_list.h"

#include <memory>
#include <set>
#include <vector>

#include "core/output_report.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/xml_file_list.h"
#include "platform/files/file_lock.h"
#include "platform/files/output_gate.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/globals.h"

namespace line_list_detail {

// How long a shot's save waits for the other program's write of the list.
constexpr int kLockWaitMs = 3000;

// The records of the list at path that name files the group does not hold,
// with their whole paths; false after a message when the list cannot be
// read (it is left as it is).
bool OthersRecords(const CFileGroup& group, const std::string& path, std::vector<CGroupFileRecord>& others) {
  std::set<std::string> ours;
  for (int i = 0; i < group.nFiles; ++i) ours.insert(platform::CanonicalPath(group.ResolveFilePath(i)));
  auto listed = std::make_unique<CFileGroup>();
  CXmlFileList reader;
  if (reader.Read(listed.get(), path, nullptr, 0, 0, nullptr) < 0) return false;
  for (int i = 0; i < listed->nFiles; ++i) {
    const std::string file = listed->ResolveFilePath(i);
    if (ours.count(platform::CanonicalPath(file))) continue;
    CGroupFileRecord record = listed->Record(i);
    record.file_name = file;
    others.push_back(record);
  }
  return true;
}

}  // namespace line_list_detail

int FileGroupWriteLineList(CFileGroup& group, const std::string& path, const CLineListRecord& line,
                           CMarlock95Doc* doc) {
  CXmlFileList list(line.lineName, line.lineIndex, line.procedureType, line.procedureName.c_str(),
                    line.procedureStep);
  if (line.bHasPickFile == 1) {
    list.bHasDatafile = 1;
    list.datafile = line.pickFile;
  }
  namespace d = line_list_detail;
  platform::FileWriteLock lock(path);
  if (!lock.Acquire(d::kLockWaitMs)) {
    platform::AfxMessageBox(platform::Format(Tr("The line's list %s is held by another program: it was not updated.",
                                                "測線のリスト %s は他のプログラムが使用中のため更新していません。"),
                                             path.c_str()));
    return 0;
  }
  platform::FileState state;
  const bool there = platform::StateOf(path, state);
  if (there && state.size > 0 && !d::OthersRecords(group, path, list.extraRecords)) return 0;
  platform::OutputRun run(platform::OutputRun::Commits::Own);
  const platform::OutputRun::Output* out = there ? run.Rewrite(path, &state) : run.AddPath(path);
  const bool written = run.Write(out, [&](const std::string& temporary) {
    return list.Write(&group, temporary, doc, nullptr) == 1;
  });
  if (written && run.Commit()) return 1;
  if (const std::string why = OutputRunReport(run); !why.empty()) platform::AfxMessageBox(why);
  return 0;
}
