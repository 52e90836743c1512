// The text file list: one file per line, "id shot first interval aux" (or
// without the auxiliary channels, asked once for the whole list). It holds
// no names: the files are named from the naming table by their id.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.h"
#include "core/reader_text.h"
#include "core/store/trace_store.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/list_file_writer.h"
#include "filelist/lists/list_reading.h"
#include "platform/files/file.h"
#include "platform/number_scanner.h"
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

  // One line: the id (a whole number), the shot, the first receiver and the
  // interval (numbers within 1e7 m) and, in five columns, the auxiliary
  // channels (a whole number of 0 up to the traces a record holds), each
  // token whole and nothing after them. False with the refusal naming the
  // line and the text.
  auto scan = [&](std::size_t k, const std::string& line, bool five, CGroupFileRecord& r) {
    if (line.find('\0') != std::string::npos) {  // binary data
      refuseLine(k, line);
      return false;
    }
    platform::CNumberScanner fields(line, path, static_cast<int>(k) + 1);
    int id = 0, aux = r.number_of_auxiliary;
    float shot = 0.0f, firstReceiver = 0.0f, interval = 0.0f;
    const bool read = fields.Int(id) && fields.Number(shot, -1e7f, 1e7f) && fields.Number(firstReceiver, -1e7f, 1e7f) &&
                      fields.Number(interval, -1e7f, 1e7f) && (!five || fields.Number(aux, 0, kLimitMaxTraces));
    if (!read || !fields.AtEnd()) {
      if (fields.Refused())
        refuse(RefusalMessage(fields.Refusal()));
      else
        refuseLine(k, line);
      return false;
    }
    r.id = id;
    r.shot_distance = shot;
    r.first_receiver = firstReceiver;
    r.receiver_interval = interval;
    r.number_of_auxiliary = aux;
    return true;
  };
  // The first line decides the form (five columns, or four); one that is no
  // list line is refused before anything is asked.
  const bool fiveColumns = [&] {
    platform::CNumberScanner words(lines.front());
    std::string_view word;
    int count = 0;
    while (words.Word(word)) ++count;
    return count == 5;
  }();
  CGroupFileRecord probe;
  if (!scan(0, lines.front(), fiveColumns, probe)) return -1;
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
    // A blank line ends the list; lines after it are said, not dropped
    // without a word.
    if (d::Blank(line)) {
      const auto more = std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(k), lines.end(),
                                     [](const std::string& l) { return !d::Blank(l); });
      if (more != lines.end())
        platform::AfxMessageBox(platform::Format(
            Tr("%s: the list ends at its blank line %zu; the %d lines after it are not read.",
               "%s: リストは空行 %zu で終わります。その後の %d 行は読みません。"),
            platform::FileNameOf(path).c_str(), k + 1,
            static_cast<int>(std::count_if(more, lines.end(), [](const std::string& l) { return !d::Blank(l); }))));
      break;
    }
    if (start + static_cast<int>(records.size()) >= kMaxFiles) {
      ++leftOut;
      continue;
    }
    CGroupFileRecord r;
    if (const CGroupFileRecord* old = FindRecord(start + static_cast<int>(records.size()))) r = *old;
    r.number_of_auxiliary = auxiliary;
    if (!scan(k, line, fiveColumns, r)) return -1;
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
  parameter.cs_data_title = platform::Format("%s-%s", GetFilePath(0).c_str(), GetFilePath(nFiles - 1).c_str());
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
