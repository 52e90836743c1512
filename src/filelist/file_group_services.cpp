#include "filelist/file_group_services.h"

#include "batch/frame/batch_processing.h"

#include "core/globals.h"
#include "filelist/group/file_group.h"
#include "filelist/lists/list_file_writer.h"
#include "filelist/lists/xml_file_list.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

void FileGroupStartNewList(CFileGroup& group, const std::string& folder) {
  group.nFiles = 0;
  group.iCurrentFile = 0;
  group.SetCurrentFolder(folder);
}

int FileGroupAddDownholeDepthFile(CFileGroup& group, const std::string& name, float position, float value1,
                                  float value2, int value3) {
  const int before = group.nFiles;
  const int after = group.AddDownholeDepthFile(name, position, value1, value2, value3);
  return after > before ? after : -1;
}

void FileGroupApplyHeaderPositions(CFileGroup& group, int fileTypeEntry) { group.ApplyHeaderPositions(fileTypeEntry); }

int OpenTraceTableDocument(platform::CFile& file, float** rows, CHeader* headers, int capacity) {
  CFileGroup& g = g_FileGroup;
  const int cells = g.ReadTraceTable(file);
  if (cells < 1) return 0;
  g.bTracesLoaded = 1;
  g.bGroupBrowsing = 1;
  g.iGatherKind = 0;
  g.iCurrentFile = 0;
  return g.GetShotGather(rows, headers, 0, capacity);
}

bool SaveTraceTableDocument(const std::string& path) {
  CFileGroup& g = g_FileGroup;
  if (g.bTracesLoaded != 1) {
    platform::AfxMessageBox(Tr("The trace table holds no traces read from the files of the list: nothing was saved.",
                               "トレーステーブルに波形が読み込まれていないため、保存しませんでした。"));
    return false;
  }
  std::string error;
  const bool ok = WriteListFileWith(path, [&](platform::CFile& f) { g.WriteTraceTable(f); }, &error);
  if (!ok)
    platform::AfxMessageBox(platform::Format("%s\n\n%s", Tr("The file cannot be saved.", "ファイルを保存できません。"),
                                             error.c_str()));
  return ok;
}

int FileGroupWriteLineList(CFileGroup& group, const std::string& path, const CLineListRecord& line,
                           CMarlock95Doc* doc) {
  CXmlFileList list(line.lineName, line.lineIndex, line.procedureType, line.procedureName.c_str(),
                    line.procedureStep);
  if (line.bHasPickFile == 1) {
    list.bHasDatafile = 1;
    list.datafile = line.pickFile;
  }
  return list.Write(&group, path, doc, nullptr);
}

void FileGroupSetGeometryReady(CFileGroup& group) { group.bGeometryReady = 1; }

std::string MakeProcessedFileName(const std::string& path, const std::string& tag, int mode) {
  return CBatchProcessing::MakeProcessedFileName(path, tag, mode);
}
