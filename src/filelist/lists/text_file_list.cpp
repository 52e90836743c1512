// The text file list: one file per line, "id shot first interval aux" (or
// without the auxiliary channels, asked once for the whole list). It holds
// no names: the files are named from the naming table by their id.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/globals.h"
#include "core/trace_store.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/list_file_writer.h"
#include "filelist/lists/list_reading.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace text_file_list_detail {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

bool Blank(const std::string& line) { return line.find_first_not_of(" \t\r\f\v") == std::string::npos; }

}  // namespace text_file_list_detail

int CFileList::ReadTextFileList(const std::string& path, int start) {
  namespace d = text_file_list_detail;
  start = std::clamp(start, 0, kMaxFiles);
  auto refuse = [&](const std::string& why) {
    platform::AfxMessageBox(platform::Format("%s\n\n%s\n%s",
                                             Tr("The file list was not read.", "ファイルリストを読み込みませんでした。"),
                                             path.c_str(), why.c_str()));
    return -1;
  };
  auto refuseLine = [&](std::size_t k, const std::string& line) {
    return refuse(platform::Format("%s %zu: %s", Tr("line", "行"), k + 1, QuotedListLine(line).c_str()));
  };
  std::string text, problem;
  if (!ReadListFileBytes(path, text, problem)) return refuse(problem);
  const std::vector<std::string> lines = d::Lines(text);
  if (lines.empty() || d::Blank(lines.front())) return refuse(NoFileInListText());

  // One line, "%d%f%f%f%d" (five columns) or "%d%f%f%f"; false when it is
  // no list line or a value is beyond what a list holds.
  auto scan = [](const std::string& line, bool five, CGroupFileRecord& r) {
    if (line.find('\0') != std::string::npos) return false;  // binary data
    int id = 0, aux = r.number_of_auxiliary;
    float shot = 0.0f, firstReceiver = 0.0f, interval = 0.0f;
    const int got = five ? std::sscanf(line.c_str(), "%d%f%f%f%d", &id, &shot, &firstReceiver, &interval, &aux)
                         : std::sscanf(line.c_str(), "%d%f%f%f", &id, &shot, &firstReceiver, &interval);
    const bool sane = std::isfinite(shot) && std::isfinite(firstReceiver) && std::isfinite(interval) &&
                      std::fabs(shot) <= 1e7f && std::fabs(firstReceiver) <= 1e7f && std::fabs(interval) <= 1e7f &&
                      aux >= 0 && aux <= kLimitMaxTraces;
    if (got != (five ? 5 : 4) || !sane) return false;
    r.id = id;
    r.shot_distance = shot;
    r.first_receiver = firstReceiver;
    r.receiver_interval = interval;
    r.number_of_auxiliary = aux;
    return true;
  };
  // The first line decides the form; one that is no list line is refused
  // before anything is asked.
  int v1 = 0, v5 = 0;
  float v2 = 0.0f, v3 = 0.0f, v4 = 0.0f;
  const std::string first = lines.front().substr(0, 200);
  const bool fiveColumns = std::sscanf(first.c_str(), "%d%f%f%f%d", &v1, &v2, &v3, &v4, &v5) == 5;
  CGroupFileRecord probe;
  if (!scan(lines.front(), fiveColumns, probe)) return refuseLine(0, lines.front());
  int auxiliary = 0;
  if (!fiveColumns) {
    CDlgNOfAux dlg;
    dlg.m_nAuxiliary = 0;
    if (dlg.DoModal() != platform::IDOK) return -1;  // the list in memory stays
    auxiliary = dlg.m_nAuxiliary;
  }

  // The list is read whole and checked before the group changes; lines
  // beyond the 2000 files a group holds are left out with a message.
  std::vector<CGroupFileRecord> records;
  int leftOut = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (d::Blank(line)) break;
    if (start + static_cast<int>(records.size()) >= kMaxFiles) {
      ++leftOut;
      continue;
    }
    CGroupFileRecord r;
    if (const CGroupFileRecord* old = FindRecord(start + static_cast<int>(records.size()))) r = *old;
    r.number_of_auxiliary = auxiliary;
    if (!scan(line, fiveColumns, r)) return refuseLine(k, line);
    r.bHasFileName = 0;
    r.file_name.clear();
    r.bHasFileType = 0;
    records.push_back(r);
  }
  if (records.empty()) {
    ReportListEntriesLeftOut(path, leftOut);
    return -1;
  }
  SetCurrentFolder(platform::FolderOf(path));
  for (std::size_t k = 0; k < records.size(); ++k) Record(start + static_cast<int>(k)) = records[k];
  nFiles = start + static_cast<int>(records.size());
  if (leftOut > 0) ReportListEntriesLeftOut(path, leftOut);
  g_csDataTitle = platform::Format("%s-%s", GetFilePath(0).c_str(), GetFilePath(nFiles - 1).c_str());
  return nFiles;
}

int CFileList::WriteTextFileList(const std::string& path) {
  std::string text;
  for (int i = 0; i < nFiles; ++i) {
    const CGroupFileRecord* r = FindRecord(i);
    if (!r) break;
    text += platform::Format(" %d %f %f %f %d\n", r->id, r->shot_distance, r->first_receiver, r->receiver_interval,
                             r->number_of_auxiliary);
  }
  std::string error;
  if (WriteListFile(path, text, &error)) return 1;
  platform::AfxMessageBox(platform::Format("%s\n\n%s", Tr("The file list cannot be saved.", "ファイルリストを保存できません。"),
                                           error.c_str()));
  return 0;
}
