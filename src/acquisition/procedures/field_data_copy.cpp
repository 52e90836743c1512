#include "acquisition/procedures/field_data_copy.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <cctype>

#include "core/globals.h"
#include "platform/file.h"
#include "platform/output_gate.h"
#include "platform/paths.h"
#include "platform/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"

namespace fs = std::filesystem;

namespace field_data_copy {

// Whether the files at a and b hold the same bytes (both readable).
bool SameBytes(const std::string& a, const std::string& b) {
  platform::CFile x, y;
  if (!x.Open(a, platform::CFile::modeRead, nullptr) || !y.Open(b, platform::CFile::modeRead, nullptr) ||
      x.GetLength() != y.GetLength())
    return false;
  std::vector<char> p(1 << 16), q(1 << 16);
  try {
    for (;;) {
      const std::size_t n = x.Read(p.data(), p.size());
      if (n == 0) return y.Read(q.data(), 1) == 0;
      std::size_t m = 0;
      while (m < n) {
        const std::size_t got = y.Read(q.data() + m, n - m);
        if (got == 0) return false;
        m += got;
      }
      if (std::memcmp(p.data(), q.data(), n) != 0) return false;
    }
  } catch (const platform::CFileException&) {
    return false;
  }
}

}  // namespace field_data_copy

bool CopyFieldFile(const std::string& source, const std::string& folder, std::string* error, std::string* copied) {
  // A file of the same name with the same bytes is this record copied
  // before: counted as copied, not copied again under the next free name.
  const std::string there = platform::JoinPath(folder, platform::FileNameOf(source));
  if (platform::FileExists(there) && field_data_copy::SameBytes(source, there)) {
    if (copied) *copied = there;
    return true;
  }
  platform::CFile in;
  if (!in.Open(source, platform::CFile::modeRead, error)) return false;
  const std::int64_t size = in.GetLength();
  // Through the output gate: written beside its place, checked, and put in
  // place by a rename that never replaces a file (the next free name).
  platform::OutputRun copy;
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
    if (bytes != size) {
      why = "the copy of " + source + " is incomplete";
      return false;
    }
    return out.Commit(&why);
  });
  if (written && copy.Commit()) {
    if (copied) *copied = copy.Outputs().front()->Path();
    return true;
  }
  if (error) *error = why.empty() ? copy.Error() : why;
  return false;
}

bool MoveFieldFile(const std::string& source, const std::string& folder, std::string* error, bool allowRename) {
  // A rename that never replaces a file, when both are on one file system.
  if (allowRename && platform::RenameWithoutReplacing(source, platform::JoinPath(folder, platform::FileNameOf(source))) == 0)
    return true;
  std::string copy;
  if (!CopyFieldFile(source, folder, error, &copy)) return false;
  if (platform::SameFile(source, copy)) return true;  // already in that folder
  if (platform::RemoveMovedSource(source, copy)) return true;
  if (error) *error = source + " was copied but not removed";
  return false;
}

bool IsFileOfDay(const std::string& path, std::time_t now) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  std::tm a{}, b{};
  const std::time_t written = info.st_mtime;
  localtime_r(&written, &a);
  localtime_r(&now, &b);
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

std::string DatedFieldFolderName(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  return platform::Format("KVDData_%4d_%02d_%02d_%02d_%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                          t.tm_min);
}

bool MakeDatedCopyFolders(std::time_t now, const std::string& externalRoot, const std::string& dataFolder,
                          std::string& externalFolder, std::string& localFolder) {
  const std::string dated = DatedFieldFolderName(now);
  externalFolder = platform::JoinPath(externalRoot, dated);
  localFolder = platform::JoinPath(dataFolder, dated);
  if (platform::FolderExists(externalFolder) || !platform::MakeFolders(externalFolder) ||
      platform::FolderExists(localFolder) || !platform::MakeFolders(localFolder)) {
    platform::AfxMessageBox(Tr("Failed to create new directory", "新しいフォルダを作成できません"));
    return false;
  }
  return true;
}

std::string ExternalDriveFolder(const std::string& root) {
  if (root.size() == 2 && root[1] == ':')
    return platform::JoinPath(platform::JoinPath(platform::HomeFolder(), "Removable"),
                              std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(root[0])))));
  return platform::MapWindowsPath(root);
}

int CFieldDataCopy::CopyRecords(const std::vector<std::string>& names) {
  // Cancel stops before the next record: every record is either copied and
  // archived whole or left in the data folder as it was.
  CCommandProgress progress(nullptr, static_cast<int>(names.size()),
                            Tr("Copying SEG2 files", "SEG2ファイルをコピーしています"));
  int handled = 0;
  for (const std::string& name : names) {
    if (handled > 0 && !progress.Step()) break;
    ++handled;
    const std::string source = platform::JoinPath(dataFolder, name);
    std::string error;
    bool done = CopyFieldFile(source, externalFolder, &error);
    while (!done && platform::AfxMessageBox(Tr("Disk full!  Enter a new disk.", "ディスクが一杯です！  新しいディスクを入れてください。"),
                                            platform::MB_OKCANCEL) == platform::IDOK) {
      if (!platform::FolderExists(externalFolder) && !platform::MakeFolders(externalFolder)) {
        platform::AfxMessageBox(Tr("Failed to create new directory", "新しいフォルダを作成できません"));
        return -1;
      }
      done = CopyFieldFile(source, externalFolder, &error);
    }
    if (done) ++copied;
    else notCopied.push_back(name);
    if (MoveFieldFile(source, localFolder, &error, allowRename)) ++moved;
    else notMoved.push_back(name);
  }
  return handled;
}

std::string CancelledCopyText(int left) {
  if (left <= 0) return std::string();
  return platform::Format(Tr("\n\nCancelled: %d files were not copied and are still in the data folder.",
                             "\n\n中止しました：%d個のファイルはコピーされず、データフォルダに残っています。"),
                          left);
}

std::vector<std::string> CFieldDataCopy::TodayRecords() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (name.find(".sg2") != std::string::npos && IsFileOfDay(it->path().string(), now)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int CFieldDataCopy::CopyTodayRecords() {
  const std::vector<std::string> names = TodayRecords();
  counted = static_cast<int>(names.size());
  copied = moved = 0;
  notCopied.clear();
  notMoved.clear();
  if (platform::AfxMessageBox(platform::Format(Tr("The number of today files is %d.\u3000Are you copy them ?",
                                                  "今日のファイル数は%dです。\u3000コピーしますか？"),
                                               counted),
                              platform::MB_YESNO) != platform::IDYES ||
      names.empty())
    return 0;
  if (!MakeDatedCopyFolders(now, externalRoot, dataFolder, externalFolder, localFolder)) return 0;
  const int handled = CopyRecords(names);
  if (handled < 0) return copied;
  std::string report = platform::Format(Tr("%d/%d files have been copied to MO(%s).", "%d/%d個のファイルを%sにコピーしました。"),
                                        copied, counted, externalFolder.c_str());
  if (!notCopied.empty()) {
    report += Tr("\n\nNot copied:", "\n\nコピーされなかったファイル:");
    for (const std::string& n : notCopied) report += "\n" + n;
  }
  report += CancelledCopyText(counted - handled);
  platform::AfxMessageBox(report);
  std::string moves = platform::Format(Tr("%d files have been moved to %s.", "%d個のファイルを%sに移動しました。"), moved,
                                       localFolder.c_str());
  if (!notMoved.empty()) {
    moves += Tr("\n\nNot moved (still in the data folder):", "\n\n移動されなかったファイル（データフォルダに残っています）:");
    for (const std::string& n : notMoved) moves += "\n" + n;
  }
  platform::AfxMessageBox(moves);
  return copied;
}
