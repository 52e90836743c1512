#include "acquisition/procedures/today_list_copy.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "acquisition/procedures/field_data_copy.h"
#include "acquisition/procedures/file_list_copy.h"
#include "core/globals.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"

int CTodayListCopy::CopyLines(const std::vector<CLineFiles>& lines) {
  // Cancel stops before the next line: every line is copied and archived
  // with all its files, or left in the data folder as it was.
  CCommandProgress progress(nullptr, filesCounted, Tr("Copying file lists", "ファイルリストをコピーしています"));
  int handled = 0;
  for (const CLineFiles& f : lines) {
    if (progress.Cancelled()) break;
    ++handled;
    const std::string external = platform::JoinPath(externalFolder, f.lineId);
    const std::string local = platform::JoinPath(localFolder, f.lineId);
    if (!platform::FolderExists(external)) platform::MakeFolders(external);
    if (!platform::FolderExists(local)) platform::MakeFolders(local);
    // Each file: a checked copy on the drive, then archived locally.
    auto handle = [&](const std::string& source, int* copiedCount, int* movedCount) {
      std::string error;
      if (CopyFieldFile(source, external, &error)) ++*copiedCount;
      else notCopied.push_back(platform::FileNameOf(source));
      if (MoveFieldFile(source, local, &error, allowRename)) ++*movedCount;
      else notMoved.push_back(platform::FileNameOf(source));
    };
    handle(f.listPath, &listsCopied, &listsMoved);
    for (const std::string& record : f.records) {
      handle(record, &filesCopied, &filesMoved);
      progress.Step();
    }
    int resultsCopied = 0, resultsMoved = 0;
    for (const std::string& result : f.results) handle(result, &resultsCopied, &resultsMoved);
  }
  return handled;
}

std::vector<std::string> CTodayListCopy::TodayLists() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (name.find(".xml") != std::string::npos && IsFileOfDay(it->path().string(), now)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int CTodayListCopy::CopyTodayLists() {
  const std::vector<std::string> names = TodayLists();
  listsCounted = filesCounted = 0;
  listsCopied = listsMoved = filesCopied = filesMoved = 0;
  notCopied.clear();
  notMoved.clear();
  std::vector<CLineFiles> lines;
  for (const std::string& name : names) {
    CLineFiles f = ReadLineFiles(platform::JoinPath(dataFolder, name));
    if (!f.read) continue;  // refused with its message
    filesCounted += static_cast<int>(f.records.size());
    ++listsCounted;
    lines.push_back(std::move(f));
  }
  if (platform::AfxMessageBox(
          platform::Format(Tr("The number of today file lists is %d and waveform files is %d.\u3000Are you copy them ?",
                              "今日のファイルリスト数は%d、波形ファイル数は%dです。\u3000コピーしますか？"),
                           listsCounted, filesCounted),
          platform::MB_YESNO) != platform::IDYES ||
      lines.empty())
    return 0;
  if (!MakeDatedCopyFolders(now, externalRoot, dataFolder, externalFolder, localFolder)) return 0;
  const int linesHandled = CopyLines(lines);
  int recordsLeft = 0;
  for (std::size_t i = static_cast<std::size_t>(linesHandled); i < lines.size(); ++i)
    recordsLeft += static_cast<int>(lines[i].records.size());
  std::string report = platform::Format(
      Tr("%d/%d file lists and %d/%d SEG2 files have been copied to MO(%s).",
         "%d/%d個のファイルリストと%d/%d個のSEG2ファイルを%sにコピーしました。"),
      listsCopied, listsCounted, filesCopied, filesCounted, externalFolder.c_str());
  if (!notCopied.empty()) {
    report += Tr("\n\nNot copied:", "\n\nコピーされなかったファイル:");
    for (const std::string& n : notCopied) report += "\n" + n;
  }
  report += CancelledCopyText(recordsLeft + listsCounted - linesHandled);
  platform::AfxMessageBox(report);
  std::string moves = platform::Format(
      Tr("%d/%d file lists and %d/%d SEG2 files have been moved to %s.",
         "%d/%d個のファイルリストと%d/%d個のSEG2ファイルを%sに移動しました。"),
      listsMoved, listsCounted, filesMoved, filesCounted, localFolder.c_str());
  if (!notMoved.empty()) {
    moves += Tr("\n\nNot moved (still in the data folder):", "\n\n移動されなかったファイル（データフォルダに残っています）:");
    for (const std::string& n : notMoved) moves += "\n" + n;
  }
  platform::AfxMessageBox(moves);
  return filesCopied;
}
