/*
 * Copies the day's line lists with their records and results to the external drive and archives
 * them locally. CopyTodayLists reads the lists, asks once, has the dated folders made, lets
 * FilesToCopy plan the files and hands the plan to a CFieldCopyRun. The run leaves its outcome in
 * the plan's entries, from which the counts and the report are taken. The members hold the result
 * of the latest call.
 */
#include "acquisition/procedures/today_list_copy.h"

#include <algorithm>
#include <set>

#include "acquisition/procedures/field_copy_run.h"
#include "acquisition/procedures/field_data_copy.h"
#include "acquisition/procedures/file_list_copy.h"
#include "core/globals.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

// Needs externalFolder and localFolder to be set already, as the line folders are built from them.
std::vector<CFieldCopyFile> CTodayListCopy::FilesToCopy(const std::vector<CLineFiles>& lines) const {
  // One unit per line: its list, its records and its result files, in the
  // line's folder (named by its line ID) of both dated folders.
  std::vector<CFieldCopyFile> files;
  // Shared by all lines, so a file named by two lists is planned once, in the folder and unit of
  // the first line that names it. Canonical paths make different spellings of one path count as
  // the same file.
  std::set<std::string> taken;
  int unit = 0;
  for (const CLineFiles& line : lines) {
    ++unit;
    const std::string external = platform::JoinPath(externalFolder, line.lineId);
    const std::string local = platform::JoinPath(localFolder, line.lineId);
    auto add = [&](const std::string& path, CFieldCopyFile::Kind kind) {
      if (!taken.insert(platform::CanonicalPath(path)).second) return;
      CFieldCopyFile f = FieldCopyFile(path, kind, external, local);
      f.unit = unit;
      files.push_back(std::move(f));
    };
    add(line.listPath, CFieldCopyFile::kList);
    for (const std::string& record : line.records) add(record, CFieldCopyFile::kRecord);
    for (const std::string& result : line.results) add(result, CFieldCopyFile::kResult);
  }
  return files;
}

// Uses the stored start time, as the dated folders do, so a command that runs past midnight keeps
// to one day.
std::vector<std::string> CTodayListCopy::TodayLists() const { return FilesOfDay(dataFolder, ".xml", now); }

int CTodayListCopy::CopyTodayLists() {
  const std::vector<std::string> names = TodayLists();
  listsCounted = filesCounted = 0;
  listsCopied = listsMoved = filesCopied = filesMoved = 0;
  notCopied.clear();
  notMoved.clear();
  files.clear();
  // The drive is looked for before anything is asked.
  if (!drive.Found()) {
    SayFieldDriveNotFound(drive.root);
    return 0;
  }
  std::vector<CLineFiles> lines;
  for (const std::string& name : names) {
    CLineFiles f = ReadLineFiles(platform::JoinPath(dataFolder, name));
    // Skipped before counting, so the numbers in the question and the report cover readable lists
    // only.
    if (!f.read) continue;  // refused with its message
    filesCounted += static_cast<int>(f.records.size());
    ++listsCounted;
    lines.push_back(std::move(f));
  }
  // The question also appears when no list was found, showing zeros; the empty check then ends the
  // command whatever the answer.
  if (platform::AfxMessageBox(
          platform::Format(Tr("The number of today file lists is %d and waveform files is %d.\u3000Are you copy them ?",
                              "今日のファイルリスト数は%d、波形ファイル数は%dです。\u3000コピーしますか？"),
                           listsCounted, filesCounted),
          platform::MB_YESNO) != platform::IDYES ||
      lines.empty())
    return 0;
  // Must come before FilesToCopy, which joins each line ID to the two folders passed here.
  if (!MakeDatedCopyFolders(now, drive, dataFolder, externalFolder, localFolder)) return 0;
  files = FilesToCopy(lines);
  KeepFilesInUse(files, inUse);
  CFieldCopyRun run(drive);
  CFieldCopyRun::Options options;
  options.retry = false;  // a failed copy is reported, not tried again
  options.allowRename = allowRename;
  const int linesHandled = run.Run(files, Tr("Copying file lists", "ファイルリストをコピーしています"), options);
  // A negative result ends the command without counts or a report.
  if (linesHandled < 0) return 0;
  // Copied and moved are counted apart because a file in use is copied but stays in the data
  // folder: with three lists, one of them in use, a full success reads 3/3 copied and 2/3 moved.
  listsCopied = CFieldCopyRun::Count(files, CFieldCopyFile::kList, true, false);
  listsMoved = CFieldCopyRun::Count(files, CFieldCopyFile::kList, false, true);
  filesCopied = CFieldCopyRun::Count(files, CFieldCopyFile::kRecord, true, false);
  filesMoved = CFieldCopyRun::Count(files, CFieldCopyFile::kRecord, false, true);
  const int left = CFieldCopyRun::NoteNotDone(files, notCopied, notMoved);
  const std::string report =
      platform::Format(Tr("%d/%d file lists and %d/%d SEG2 files have been copied to MO(%s).",
                          "%d/%d個のファイルリストと%d/%d個のSEG2ファイルを%sにコピーしました。"),
                       listsCopied, listsCounted, filesCopied, filesCounted, externalFolder.c_str()) +
      platform::Format(Tr("\n%d/%d file lists and %d/%d SEG2 files have been moved to %s.",
                          "\n%d/%d個のファイルリストと%d/%d個のSEG2ファイルを%sに移動しました。"),
                       listsMoved, listsCounted, filesMoved, filesCounted, localFolder.c_str()) +
      CFieldCopyRun::FileReport(files, true) + CancelledCopyText(left);
  platform::AfxMessageBox(report);
  return filesCopied;
}
