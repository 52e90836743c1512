/*
 * Copies the day's records to a dated folder on an external drive and archives them in a dated
 * folder of the same name inside the data folder. CopyTodayRecords leads: it lists the records,
 * asks, makes both folders, widens the list with line lists in FilesToCopy and hands it to a
 * CFieldCopyRun, whose marks on each file then give the counts and the report. The folders have to
 * be made first, because FilesToCopy builds its entries from externalFolder and localFolder.
 * CopyFieldFile and MoveFieldFile handle a single file and rely on SameFileBytes to decide that a
 * copy holds its source.
 */
#include "acquisition/procedures/field_data_copy.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <cctype>

#include "acquisition/procedures/file_list_copy.h"
#include "core/globals.h"
#include "platform/files/file.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

bool SameFileBytes(const std::string& a, const std::string& b) {
  platform::CFile x, y;
  if (!x.Open(a, platform::CFile::modeRead, nullptr) || !y.Open(b, platform::CFile::modeRead, nullptr) ||
      x.GetLength() != y.GetLength())
    return false;
  std::vector<char> p(1 << 16), q(1 << 16);
  try {
    for (;;) {
      const std::size_t n = x.Read(p.data(), p.size());
      // The lengths were equal at the start, but b may have grown since; asking for one more byte
      // proves that both files end here.
      if (n == 0) return y.Read(q.data(), 1) == 0;
      std::size_t m = 0;
      // A read may give fewer bytes than asked for, so b is read until it has the same n bytes as
      // a. Getting nothing before that means b ended early.
      while (m < n) {
        const std::size_t got = y.Read(q.data() + m, n - m);
        if (got == 0) return false;
        m += got;
      }
      if (std::memcmp(p.data(), q.data(), n) != 0) return false;
    }
  } catch (const platform::CFileException&) {
    // A read error counts as different, so a file that cannot be read through never passes as a
    // finished copy.
    return false;
  }
}

bool CopyFieldFile(const std::string& source, const std::string& folder, std::string* error, std::string* copied) {
  // A file of the same name with the same bytes is this record copied
  // before: counted as copied, not copied again under the next free name.
  const std::string there = platform::JoinPath(folder, platform::FileNameOf(source));
  if (platform::FileExists(there) && SameFileBytes(source, there)) {
    if (copied) *copied = there;
    return true;
  }
  platform::CFile in;
  if (!in.Open(source, platform::CFile::modeRead, error)) return false;
  // Taken before the first read; the byte count at the end of the copy is held against it.
  const std::int64_t size = in.GetLength();
  // Through the output gate: written beside its place, checked, and put in
  // place by a rename that never replaces a file (the next free name).
  platform::OutputRun copy;
  // Filled by the writer below. It stays empty when the writer had nothing to object to and the
  // gate itself failed; the gate's own error is reported then.
  std::string why;
  const bool written = copy.Write(copy.Add(folder, platform::FileNameOf(source)), [&](const std::string& temporary) {
    platform::SafeFile out;
    if (!out.Begin(temporary, &why)) return false;
    std::vector<char> buffer(1 << 16);
    std::int64_t bytes = 0;
    try {
      for (std::size_t n; (n = in.Read(buffer.data(), buffer.size())) > 0; bytes += static_cast<std::int64_t>(n))
        out.File().Write(buffer.data(), n);
    } catch (const platform::CFileException& e) {
      why = std::string(e.what()) + " (disk full?)";
      return false;
    }
    // With a length of 1000 at the start and 1200 bytes read, the source grew during the copy;
    // fewer than 1000 means it shrank. Either way the result is given up.
    if (bytes != size) {
      why = Tr("it changed while it was copied", "コピー中に変更されました");
      return false;
    }
    // Committed before the comparison, because SameFileBytes opens the temporary file again by its
    // name and must find all bytes there.
    if (!out.Commit(&why)) return false;
    // The copy is what the source holds now, byte for byte (a record
    // rewritten in place while it was read is not copied).
    if (!SameFileBytes(temporary, source)) {
      why = Tr("it changed while it was copied", "コピー中に変更されました");
      return false;
    }
    return true;
  });
  // Write only fills the temporary file; Commit gives it its final name. A failed write stops here
  // and is never committed.
  if (written && copy.Commit()) {
    // The final path is asked of the gate, since it differs from the source's own name when that
    // name was taken.
    if (copied) *copied = copy.Outputs().front()->Path();
    return true;
  }
  if (error) *error = why.empty() ? copy.Error() : why;
  return false;
}

bool MoveFieldFile(const std::string& source, const std::string& folder, std::string* error, bool allowRename,
                   std::string* moved) {
  // A rename that never replaces a file, when both are on one file system.
  const std::string there = platform::JoinPath(folder, platform::FileNameOf(source));
  // Any failure of the rename, such as another file system or a name already taken, falls through
  // to the copy below.
  if (allowRename && platform::RenameWithoutReplacing(source, there) == 0) {
    if (moved) *moved = there;
    return true;
  }
  // Else a copy (under the next free name when the name is taken), and the
  // source removed only once the copy holds its bytes.
  std::string copy;
  if (!CopyFieldFile(source, folder, error, &copy)) return false;
  // Set before the source is removed, so the caller learns where the copy is even when the removal
  // fails and the result is false.
  if (moved) *moved = copy;
  // A source already in the folder matches itself in CopyFieldFile and comes back as its own copy.
  // Going on to the removal would delete the only file.
  if (platform::SameFile(source, copy)) return true;  // already in that folder
  if (platform::RemoveMovedSource(source, copy)) return true;
  if (error) *error = Tr("copied, but it changed before it was removed", "コピー後、削除の前に変更されました");
  return false;
}

// Compares calendar dates, not a span of 24 hours: at 00:10 a file written at 23:50 the evening
// before no longer counts. A file that cannot be examined counts as not of the day.
bool IsFileOfDay(const std::string& path, std::time_t now) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  std::tm a{}, b{};
  const std::time_t written = info.st_mtime;
  localtime_r(&written, &a);
  localtime_r(&now, &b);
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

// The marker may stand anywhere in the name, not only at its end. A folder that cannot be opened
// gives an empty list rather than an error.
std::vector<std::string> FilesOfDay(const std::string& folder, const std::string& marker, std::time_t now) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (name.find(marker) != std::string::npos && IsFileOfDay(it->path().string(), now)) names.push_back(name);
  }
  // Directory order is unspecified; sorting gives a repeatable order, which FilesToCopy follows
  // when it numbers its units.
  std::sort(names.begin(), names.end());
  return names;
}

std::string DatedFieldFolderName(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  // tm_year counts from 1900 and tm_mon from 0. Five past nine on 7 March 2024 gives
  // "KVDData_2024_03_07_09_05". Without seconds, a second copy within the same minute gets the
  // same name, and MakeDatedCopyFolders refuses it.
  return platform::Format("KVDData_%4d_%02d_%02d_%02d_%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                          t.tm_min);
}

bool MakeDatedCopyFolders(std::time_t now, const CFieldDrive& drive, const std::string& dataFolder,
                          std::string& externalFolder, std::string& localFolder) {
  const std::string dated = DatedFieldFolderName(now);
  externalFolder = platform::JoinPath(drive.root, dated);
  localFolder = platform::JoinPath(dataFolder, dated);
  if (!drive.Found()) {
    SayFieldDriveNotFound(drive.root);
    return false;
  }
  // Evaluated from left to right: the local folder is neither looked for nor made until the
  // external one has been made.
  if (platform::FolderExists(externalFolder) || !platform::MakeFolders(externalFolder) ||
      platform::FolderExists(localFolder) || !platform::MakeFolders(localFolder)) {
    platform::AfxMessageBox(Tr("Failed to create new directory", "新しいフォルダを作成できません"));
    return false;
  }
  return true;
}

void SayFieldDriveNotFound(const std::string& root) {
  platform::AfxMessageBox(platform::Format(Tr("The drive was not found: %s\nNothing was copied or moved.",
                                              "ドライブが見つかりません: %s\nコピーも移動もしていません。"),
                                           root.c_str()),
                          platform::MB_OK | platform::MB_ICONWARNING);
}

std::string ExternalDriveFolder(const std::string& root) {
  // Only a bare letter and colon is treated as a drive; "e:\data" has more than two characters and
  // goes to MapWindowsPath. The cast to unsigned char is needed because toupper is undefined for
  // negative values.
  if (root.size() == 2 && root[1] == ':')
    return platform::JoinPath(platform::JoinPath(platform::HomeFolder(), "Removable"),
                              std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(root[0])))));
  return platform::MapWindowsPath(root);
}

std::vector<CFieldCopyFile> CFieldDataCopy::FilesToCopy(const std::vector<std::string>& names) const {
  // Each record, and with the first record a line list names, the list
  // with all its records and result files: a list and its records travel
  // together, so that a list is never left behind its records (or its
  // records copied a second time with it).
  std::vector<CFieldCopyFile> files;
  // Canonical paths of what is in the result so far, so a file reached through several lists or
  // spellings is added once.
  std::set<std::string> taken;
  // The first call for a path settles its kind, unit and takenAlong; later calls for it change
  // nothing.
  auto add = [&](const std::string& path, CFieldCopyFile::Kind kind, bool along, int unit) {
    if (!taken.insert(platform::CanonicalPath(path)).second) return;
    CFieldCopyFile f = FieldCopyFile(path, kind, externalFolder, localFolder);
    f.takenAlong = along;
    f.unit = unit;
    files.push_back(std::move(f));
  };
  std::vector<CLineFiles> lists;
  for (const std::string& list : ListsOfDataFolder()) {
    // A file that is no line list is passed by without a word.
    CLineFiles line = ReadLineFiles(platform::JoinPath(dataFolder, list), true);
    if (line.read) lists.push_back(std::move(line));
  }
  // Lets a record reached through a list be told apart: one of today's is not marked as taken
  // along, an older one is.
  std::set<std::string> today;
  for (const std::string& name : names) today.insert(platform::CanonicalPath(platform::JoinPath(dataFolder, name)));
  int unit = 0;
  for (const std::string& name : names) {
    const std::string path = platform::JoinPath(dataFolder, name);
    // Already brought in by the list of an earlier record, so it belongs to that unit and starts
    // none of its own.
    if (taken.count(platform::CanonicalPath(path))) continue;
    // Everything brought in by one record shares its unit. With today's a, b and c and a list
    // naming a and b, unit 1 holds a, b, the list and its results, and unit 2 holds c.
    ++unit;
    add(path, CFieldCopyFile::kRecord, false, unit);
    for (const CLineFiles& line : lists) {
      const bool names = std::any_of(line.records.begin(), line.records.end(),
                                     [&](const std::string& r) { return platform::SameFile(r, path); });
      if (!names || taken.count(platform::CanonicalPath(line.listPath))) continue;
      for (const std::string& record : line.records)
        add(record, CFieldCopyFile::kRecord, !today.count(platform::CanonicalPath(record)), unit);
      add(line.listPath, CFieldCopyFile::kList, true, unit);
      for (const std::string& result : line.results) add(result, CFieldCopyFile::kResult, true, unit);
    }
  }
  return files;
}

std::vector<std::string> CFieldDataCopy::ListsOfDataFolder() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Chosen by extension alone; FilesToCopy reads each one and drops those that are no line list.
    if (it->is_regular_file(ec) && platform::ExtensionOf(name) == "xml") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string CancelledCopyText(int left) {
  // Empty when nothing is left, so the caller can append the result without a test.
  if (left <= 0) return std::string();
  return platform::Format(Tr("\n\nCancelled: %d files were not copied and are still in the data folder.",
                             "\n\n中止しました：%d個のファイルはコピーされず、データフォルダに残っています。"),
                          left);
}

// Uses the stored moment, not the clock, so the records and the dated folder name agree even if
// midnight passes while the question is open.
std::vector<std::string> CFieldDataCopy::TodayRecords() const { return FilesOfDay(dataFolder, ".sg2", now); }

int CFieldDataCopy::CopyTodayRecords() {
  const std::vector<std::string> names = TodayRecords();
  counted = static_cast<int>(names.size());
  // Results of an earlier run are cleared first, so the early returns below leave no old counts or
  // names behind.
  copied = moved = 0;
  notCopied.clear();
  notMoved.clear();
  files.clear();
  // The drive is looked for before anything is asked.
  if (!drive.Found()) {
    SayFieldDriveNotFound(drive.root);
    return 0;
  }
  // The question is shown even for 0 files; answering Yes then ends here as well, before any
  // folder is made.
  if (platform::AfxMessageBox(platform::Format(Tr("The number of today files is %d.\u3000Are you copy them ?",
                                                  "今日のファイル数は%dです。\u3000コピーしますか？"),
                                               counted),
                              platform::MB_YESNO) != platform::IDYES ||
      names.empty())
    return 0;
  if (!MakeDatedCopyFolders(now, drive, dataFolder, externalFolder, localFolder)) return 0;
  files = FilesToCopy(names);
  // Has to come after the list is built and before the run, which acts on the entries as they
  // stand.
  KeepFilesInUse(files, inUse);
  CFieldCopyRun run(drive);
  CFieldCopyRun::Options options;
  options.allowRename = allowRename;
  const int units = run.Run(files, Tr("Copying SEG2 files", "SEG2ファイルをコピーしています"), options);
  // A negative result ends the command without a report; the counts stay as they were set above.
  if (units < 0) return 0;
  // The records counted are today's and those of their lists.
  counted = CFieldCopyRun::Count(files, CFieldCopyFile::kRecord, false, false);
  copied = CFieldCopyRun::Count(files, CFieldCopyFile::kRecord, true, false);
  moved = CFieldCopyRun::Count(files, CFieldCopyFile::kRecord, false, true);
  const int left = CFieldCopyRun::NoteNotDone(files, notCopied, notMoved);
  const std::string report =
      platform::Format(Tr("%d/%d files have been copied to MO(%s).", "%d/%d個のファイルを%sにコピーしました。"), copied,
                       counted, externalFolder.c_str()) +
      platform::Format(Tr("\n%d files have been moved to %s.", "\n%d個のファイルを%sに移動しました。"), moved,
                       localFolder.c_str()) +
      CFieldCopyRun::FileReport(files, true) + CancelledCopyText(left);
  platform::AfxMessageBox(report);
  return copied;
}
