/*
 * Bridges the file group and a batch run: a record's traces are read into the shared buffers, or
 * the file is listed as skipped, and a record can be pointed at another file.
 */
#include "batch/group/group_file_output.h"

#include <algorithm>

#include "core/globals.h"
#include "batch/frame/batch_run.h"
#include "filelist/group/file_list.h"
#include "platform/paths.h"

int ReadGroupInput(CBatchRun& run, CBatchBuffers& buffers, CFileGroup& group, int i) {
  buffers.ClearUsed();
  std::string path;
  const int n =
      group.ReadGroupFile(buffers.Rows(), buffers.Headers(), i, {.path = &path, .coordinates = buffers.Coordinates()});
  const CGroupFileRecord* record = group.FindRecord(i);
  // n leaves out the auxiliary channels, but their rows count as used too.
  buffers.MarkUsed(n + (record ? record->number_of_auxiliary : 0));
  if (n > 0) return std::min(n, buffers.Traces());
  run.Skip(path.empty() ? group.GetRecordFileName(i) : path, Tr("could not be read", "読めませんでした"));
  return 0;
}

void SwitchRecordToFile(CFileGroup& group, int i, const std::string& path) { group.SwitchRecordToFile(i, path); }
