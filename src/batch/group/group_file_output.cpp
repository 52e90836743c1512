#include "batch/group/group_file_output.h"

#include <algorithm>

#include "app/globals.h"
#include "batch/frame/batch_run.h"
#include "filelist/group/file_group.h"
#include "platform/paths.h"

int ReadGroupInput(CBatchRun& run, CBatchBuffers& buffers, CFileGroup& group, int i) {
  buffers.ClearUsed();
  std::string path;
  const int n = group.ReadGroupFile(buffers.Rows(), buffers.Headers(), i, path, buffers.Coordinates(), 1);
  const CGroupFileRecord* record = group.FindRecord(i);
  buffers.MarkUsed(n + (record ? record->number_of_auxiliary : 0));
  if (n > 0) return std::min(n, buffers.Traces());
  run.Skip(path.empty() ? group.GetRecordFileName(i) : path, Tr("could not be read", "読めませんでした"));
  return 0;
}

void SwitchRecordToFile(CFileGroup& group, int i, const std::string& path) {
  CGroupFileRecord& record = group.Record(i);
  std::string name = platform::FileNameOf(path);
  if (record.bHasFileName == 1) {
    const std::string& own = record.file_name;
    const bool absolute = !own.empty() && (own[0] == '/' || own[0] == '\\' || (own.size() > 1 && own[1] == ':'));
    const std::size_t slash = own.find_last_of("/\\");
    if (absolute)
      name = path;
    else if (slash != std::string::npos)
      name = own.substr(0, slash + 1) + name;
  }
  record.bHasFileName = 1;
  record.file_name = name;
  record.bHasFileType = 1;
  record.file_type = 0;
}
