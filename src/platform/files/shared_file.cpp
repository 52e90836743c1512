/*
 * Writes a file that several programs change by merging into its current bytes instead of
 * overwriting it. WriteSharedFile holds the file's write lock while it reads the bytes, passes
 * them to the caller's merge together with the version remembered from the last write, and commits
 * the result through an OutputRun. The remembered versions sit in one map behind a mutex and
 * change only after a commit succeeded.
 */
#include "platform/files/shared_file.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/files/file.h"
#include "platform/files/file_lock.h"
#include "platform/files/output_gate.h"
#include "platform/files/safe_file.h"

namespace platform {

namespace shared_file_detail {

// This program's version of each shared file at its last write, by the
// file's canonical path (for the whole run of the program: a line resumed
// later in the same session merges against what this program wrote).
std::mutex& VersionsMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::string>& Versions() {
  // Allocated and not deleted, so the map still exists for code that runs while static objects are
  // destroyed.
  static auto* versions = new std::map<std::string, std::string>;
  return *versions;
}

bool ReadWhole(const std::string& path, std::string& bytes, std::string& why) {
  CFile file;
  if (!file.Open(path, CFile::modeRead, &why)) return false;
  try {
    char buffer[1 << 16];
    for (std::size_t n; (n = file.Read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  } catch (const std::exception& e) {
    why = e.what();
    return false;
  }
  return true;
}

}  // namespace shared_file_detail

// A part this program no longer holds (ours null) gives false; one without a base gives true.
bool OursChanged(const std::string* ours, const std::string* base) { return ours && !(base && *base == *ours); }

SharedFileWrite WriteSharedFile(const std::string& path, const std::string& ours, int lockWaitMs, bool ownVersion,
                                const SharedFileMerge& merge) {
  namespace d = shared_file_detail;
  SharedFileWrite result;
  result.path = path;
  FileWriteLock lock(path);
  if (!lock.Acquire(lockWaitMs)) {
    result.why = path + ": the file is held by another program";
    return result;
  }
  FileState state;
  const bool there = StateOf(path, state);
  std::string bytes = ours;
  if (there && state.size > 0) {
    std::string current, why;
    std::optional<std::string> base;
    {
      std::lock_guard<std::mutex> guard(d::VersionsMutex());
      const auto it = d::Versions().find(CanonicalPath(path));
      if (it != d::Versions().end()) base = it->second;
    }
    if (!d::ReadWhole(path, current, why) || !merge(current, base ? &*base : nullptr, bytes, why)) {
      result.setAside = true;
      result.unreadable = why;
      // The merge may have filled part of bytes before it failed, so start again from ours.
      bytes = ours;
    }
  }
  OutputRun run(OutputRun::Commits::Own);
  const OutputRun::Output* out =
      there && !result.setAside ? run.Rewrite(path, &state) : run.AddPath(path);
  std::string error;
  const bool written =
      run.Write(out, [&](const std::string& temporary) { return WriteFileAtomically(temporary, bytes, &error); }) &&
      run.Commit();
  if (!written) {
    result.why = error.empty() ? run.Error() : error;
    return result;
  }
  result.written = true;
  result.path = out->Path();
  if (!ownVersion && !result.setAside) return result;
  std::lock_guard<std::mutex> guard(d::VersionsMutex());
  // Keep ours, not the merged bytes. If ours has "a" where the file has "b", remembering "b" would
  // make the unchanged "a" look changed next time and overwrite the other program's part.
  d::Versions()[CanonicalPath(result.path)] = ours;
  return result;
}

}  // namespace platform
