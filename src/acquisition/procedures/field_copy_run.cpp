/*
 * Copies a list of field files to the external drive, moves them into local archive folders where
 * one is given, and words the result. Run takes the files in order, copying each before archiving
 * it, since archiving takes the source out of the data folder. What happened is written into the
 * flags and reasons of each CFieldCopyFile, and the later verification, counts and report work
 * from these alone. The drive is looked for again at each copy, as it can be pulled out at any
 * time.
 */
#include "acquisition/procedures/field_copy_run.h"

#include <algorithm>

#include "acquisition/procedures/field_data_copy.h"
#include "platform/files/output_gate.h"
#include "core/commands/command_progress.h"
#include "core/globals.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace field_copy_run_detail {

// The most files a group of the report names; the rest are counted.
constexpr int kNamedFiles = 20;

std::string NameWithReason(const std::string& name, const std::string& why) {
  return why.empty() ? name : name + " (" + why + ")";
}

// An empty group adds nothing, not even its title. With 25 lines, 20 are named and the last line
// says "... and 5 more".
void AppendGroup(std::string& report, const std::string& title, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  report += "\n\n" + title;
  const int named = std::min(static_cast<int>(lines.size()), kNamedFiles);
  for (int i = 0; i < named; ++i) report += "\n" + lines[static_cast<std::size_t>(i)];
  if (static_cast<int>(lines.size()) > named)
    report += platform::Format(Tr("\n... and %d more", "\n...ほか%d個"), static_cast<int>(lines.size()) - named);
}

}  // namespace field_copy_run_detail

CFieldCopyFile FieldCopyFile(const std::string& path, CFieldCopyFile::Kind kind, const std::string& drive,
                             const std::string& archive) {
  CFieldCopyFile f;
  f.source = path;
  f.name = platform::FileNameOf(path);
  f.kind = kind;
  f.drive = drive;
  f.archive = archive;
  // Decided once, here. Copy, Archive and the reports go by this flag and do not look for the
  // source again.
  f.found = platform::FileExists(path);
  return f;
}

// Has to run before the copying, because Archive goes by the cleared folder. A file that had no
// archive folder is not marked, as it would have stayed anyway.
void KeepFilesInUse(std::vector<CFieldCopyFile>& files, const std::vector<std::string>& inUse) {
  for (CFieldCopyFile& f : files) {
    const bool used = std::any_of(inUse.begin(), inUse.end(),
                                  [&](const std::string& path) { return platform::SameFile(path, f.source); });
    if (!used || f.archive.empty()) continue;
    f.archive.clear();
    f.keptForLine = true;
  }
}

bool CFieldCopyRun::MakeDriveFolder(const std::string& folder) const {
  if (!m_drive.Found()) return false;
  return platform::FolderExists(folder) || platform::MakeFolders(folder);
}

bool CFieldCopyRun::Copy(CFieldCopyFile& f, bool retry) {
  // A missing file is no reason to stop: it returns true with copied still false, and the report
  // lists it as not found.
  if (!f.found) return true;
  std::string error;
  // The drive's folder of this copy, made again when it went (it is this
  // copy's own); a drive that is not there is never made.
  bool done = false;
  // A failure here only fills in the reason; whether to ask the user is left to the loop below.
  if (!m_drive.Found()) error = Tr("the drive was not found", "ドライブが見つかりません");
  else if (!MakeDriveFolder(f.drive)) error = Tr("its folder on the drive cannot be made", "ドライブにフォルダを作成できません");
  else done = CopyFieldFile(f.source, f.drive, &error, &f.copy);
  while (!done && retry &&
         platform::AfxMessageBox(std::string(Tr("Disk full!  Enter a new disk.", "ディスクが一杯です！  新しいディスクを入れてください。")) +
                                     "\n\n" + field_copy_run_detail::NameWithReason(f.name, error),
                                 platform::MB_OKCANCEL) == platform::IDOK) {
    // Tested apart from the folder so that a drive still absent brings the question back, while a
    // folder that cannot be made on a drive that is present ends the command.
    if (!m_drive.Found()) {
      error = Tr("the drive was not found", "ドライブが見つかりません");
      continue;
    }
    if (!MakeDriveFolder(f.drive)) {
      platform::AfxMessageBox(Tr("Failed to create new directory", "新しいフォルダを作成できません"));
      f.whyNotCopied = Tr("its folder on the drive cannot be made", "ドライブにフォルダを作成できません");
      return false;
    }
    done = CopyFieldFile(f.source, f.drive, &error, &f.copy);
  }
  f.copied = done;
  if (!done) f.whyNotCopied = error;
  return true;
}

// Does not look at f.copied; whether a file may be archived after a failed copy is decided in Run.
void CFieldCopyRun::Archive(CFieldCopyFile& f, bool allowRename) {
  if (!f.found || f.archive.empty()) return;
  std::string error;
  if (!platform::FolderExists(f.archive) && !platform::MakeFolders(f.archive)) {
    f.whyNotArchived = Tr("its archive folder cannot be made", "保管フォルダを作成できません");
    return;
  }
  f.archived = MoveFieldFile(f.source, f.archive, &error, allowRename, &f.archivedPath);
  if (!f.archived) f.whyNotArchived = error;
}

void CFieldCopyRun::Verify(std::vector<CFieldCopyFile>& files) const {
  for (CFieldCopyFile& f : files) {
    if (!f.copied) continue;
    // An archived file has left its source path, so its bytes are read from where it is now.
    const std::string now = f.archived ? f.archivedPath : f.source;
    if (!platform::FileExists(f.copy)) {
      // Verification only ever withdraws a copied mark. Files that failed earlier are skipped and
      // keep their first reason, and archived is not touched.
      f.copied = false;
      f.whyNotCopied = Tr("not on the drive at the end", "最後にドライブにありませんでした");
    } else if (!SameFileBytes(f.copy, now)) {
      f.copied = false;
      f.whyNotCopied = Tr("the drive holds another version", "ドライブにあるものは別の版です");
    }
  }
}

int CFieldCopyRun::Run(std::vector<CFieldCopyFile>& files, const std::string& text, const Options& options) {
  // Both flags false count every record, copied or not; the progress window is sized by records
  // because only they step it.
  const int records = Count(files, CFieldCopyFile::kRecord, false, false);
  CCommandProgress progress(nullptr, records, text);
  int units = 0;
  bool givenUp = false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    CFieldCopyFile& f = files[i];
    // A unit starts where the number differs from the file before, so files of one unit must stand
    // next to each other. Unit numbers 0, 0, 1, 1, 0 would count as three units.
    if (i == 0 || f.unit != files[i - 1].unit) {
      // Cancel comes between units: a line is copied whole or left whole.
      if (i > 0 && progress.Cancelled()) break;
      ++units;
    }
    f.handled = true;
    // The remaining files are still marked handled, so the report names them with this reason.
    if (givenUp) {
      f.whyNotCopied = Tr("not tried after Cancel", "キャンセル後は試していません");
      continue;
    }
    // Leaves at once: later files stay unhandled and Verify is not run.
    if (!Copy(f, options.retry)) return -1;
    // A missing file does not count as given up. With stopWhenGivenUp off this stays false, and
    // archiving goes ahead whatever became of the copy.
    givenUp = options.stopWhenGivenUp && f.found && !f.copied;
    if (!givenUp) Archive(f, options.allowRename);
    if (f.kind == CFieldCopyFile::kRecord) progress.Step();
  }
  // Also reached after Cancel, so the units finished before it are checked too.
  Verify(files);
  return units;
}

int CFieldCopyRun::Count(const std::vector<CFieldCopyFile>& files, CFieldCopyFile::Kind kind, bool copied,
                         bool archived) {
  return static_cast<int>(std::count_if(files.begin(), files.end(), [&](const CFieldCopyFile& f) {
    // A false flag means "either way", not "must not be": (true, false) counts the copied files
    // whether archived or not.
    return f.kind == kind && (!copied || f.copied) && (!archived || f.archived);
  }));
}

int CFieldCopyRun::NoteNotDone(const std::vector<CFieldCopyFile>& files, std::vector<std::string>& notCopied,
                               std::vector<std::string>& notMoved) {
  int left = 0;
  for (const CFieldCopyFile& f : files) {
    if (!f.handled) ++left;
    else if (f.found && !f.copied) notCopied.push_back(f.name);
    // A file can be in both lists. Files without an archive folder are listed here as well, unlike
    // in FileReport; missing ones are in neither list.
    if (f.handled && f.found && !f.archived) notMoved.push_back(f.name);
  }
  return left;
}

std::string CFieldCopyRun::FileReport(const std::vector<CFieldCopyFile>& files, bool archives) {
  using field_copy_run_detail::NameWithReason;
  std::vector<std::string> notCopied, notArchived, notFound, along, kept;
  for (const CFieldCopyFile& f : files) {
    // Files the run did not reach are left out here; NoteNotDone counts them.
    if (!f.handled) continue;
    if (!f.found) {
      notFound.push_back(f.name);
      continue;
    }
    // The tests from here on are independent, so one file can appear in several groups, whereas a
    // missing file appears only as not found.
    if (!f.copied) notCopied.push_back(NameWithReason(f.name, f.whyNotCopied));
    if (archives && !f.archive.empty() && !f.archived) notArchived.push_back(NameWithReason(f.name, f.whyNotArchived));
    if (f.takenAlong) along.push_back(f.name);
    if (f.keptForLine) kept.push_back(f.name);
  }
  std::string report;
  field_copy_run_detail::AppendGroup(report, Tr("Not copied:", "コピーされなかったファイル:"), notCopied);
  field_copy_run_detail::AppendGroup(
      report, Tr("Not moved (still in the data folder):", "移動されなかったファイル（データフォルダに残っています）:"),
      notArchived);
  field_copy_run_detail::AppendGroup(
      report, Tr("Listed but not in the data folder (neither copied nor moved):", "リストにあるがデータフォルダにないファイル（コピーも移動もしていません）:"),
      notFound);
  field_copy_run_detail::AppendGroup(
      report, Tr("Taken along with the records (their line lists):", "記録とともに扱ったファイル（測線のファイルリスト）:"), along);
  field_copy_run_detail::AppendGroup(
      report, Tr("Kept in the data folder (the line in progress uses them):", "データフォルダに残したファイル（測定中の測線が使用中）:"),
      kept);
  return report;
}
