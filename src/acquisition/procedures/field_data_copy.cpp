#include "acquisition/procedures/field_data_copy.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <cctype>

#include "app/globals.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace field_data_copy_detail {

std::string ReasonOf(const std::error_code& ec) { return ec ? ec.message() : std::string("unknown error"); }

// Writes the source's bytes into temporary; false with the reason.
bool WriteCopy(const std::string& source, const std::string& temporary, std::string* error) {
  platform::CFile in;
  if (!in.Open(source, platform::CFile::modeRead)) {
    if (error) *error = "cannot read " + source;
    return false;
  }
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) {
    if (error) *error = "cannot write " + temporary;
    return false;
  }
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  for (std::size_t n = buffer.size(); ok && n == buffer.size();) {
    n = in.Read(buffer.data(), buffer.size());
    if (n > 0 && std::fwrite(buffer.data(), 1, n, out) != n) ok = false;
  }
  if (std::ferror(in.Stream())) ok = false;
  if (std::fflush(out) != 0) ok = false;
  if (std::fclose(out) != 0) ok = false;
  if (!ok && error) *error = "cannot write " + temporary + " (disk full?)";
  return ok;
}

}  // namespace field_data_copy_detail

bool CopyFieldFile(const std::string& source, const std::string& folder, std::string* error) {
  using namespace field_data_copy_detail;
  std::error_code ec;
  const fs::path target = fs::path(folder) / fs::path(source).filename();
  const auto size = fs::file_size(source, ec);
  if (ec) {
    if (error) *error = source + ": " + ReasonOf(ec);
    return false;
  }
  const std::string temporary = target.string() + ".copying";
  bool ok = WriteCopy(source, temporary, error);
  if (ok && fs::file_size(temporary, ec) != size) {
    if (error) *error = "the copy of " + source + " is incomplete";
    ok = false;
  }
  if (ok) {
    fs::rename(temporary, target, ec);
    if (ec) {
      if (error) *error = target.string() + ": " + ReasonOf(ec);
      ok = false;
    }
  }
  if (!ok) fs::remove(temporary, ec);
  return ok;
}

bool MoveFieldFile(const std::string& source, const std::string& folder, std::string* error, bool allowRename) {
  std::error_code ec;
  const fs::path target = fs::path(folder) / fs::path(source).filename();
  if (allowRename) {
    fs::rename(source, target, ec);
    if (!ec) return true;
  }
  if (!CopyFieldFile(source, folder, error)) return false;
  fs::remove(source, ec);
  if (ec && error) *error = source + " was copied but not removed: " + ec.message();
  return !ec;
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
  for (const std::string& name : names) {
    const std::string source = platform::JoinPath(dataFolder, name);
    std::string error;
    bool done = CopyFieldFile(source, externalFolder, &error);
    while (!done && platform::AfxMessageBox(Tr("Disk full!  Enter a new disk.", "ディスクが一杯です！  新しいディスクを入れてください。"),
                                            platform::MB_OKCANCEL) == platform::IDOK) {
      if (!platform::FolderExists(externalFolder) && !platform::MakeFolders(externalFolder)) {
        platform::AfxMessageBox(Tr("Failed to create new directory", "新しいフォルダを作成できません"));
        return copied;
      }
      done = CopyFieldFile(source, externalFolder, &error);
    }
    if (done) ++copied;
    else notCopied.push_back(name);
    if (MoveFieldFile(source, localFolder, &error, allowRename)) ++moved;
    else notMoved.push_back(name);
  }
  std::string report = platform::Format(Tr("%d/%d files have been copied to MO(%s).", "%d/%d個のファイルを%sにコピーしました。"),
                                        copied, counted, externalFolder.c_str());
  if (!notCopied.empty()) {
    report += Tr("\n\nNot copied:", "\n\nコピーされなかったファイル:");
    for (const std::string& n : notCopied) report += "\n" + n;
  }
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
