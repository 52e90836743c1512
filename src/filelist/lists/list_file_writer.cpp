/*
 * Hands the caller's writer a temporary file and commits it once opening and writing have
 * succeeded; the byte-string form is the same path with a one-call writer.
 */
#include "filelist/lists/list_file_writer.h"

#include "formats/seg2/seg2_safe_file.h"
#include "platform/files/file.h"

bool WriteListFileWith(const std::string& path, const std::function<void(platform::CFile&)>& write,
                       std::string* error) {
  CSeg2SafeFile out;
  std::string reason;
  bool ok = out.Begin(path, &reason);
  try {
    if (ok) write(out.File());
  } catch (const std::exception& e) {
    ok = false;
    reason = e.what();
  }
  // After a failed Begin or a throw Commit is skipped, which keeps their reason.
  ok = ok && out.Commit(&reason);
  if (!ok && error) *error = reason;
  return ok;
}

bool WriteListFile(const std::string& path, const std::string& bytes, std::string* error) {
  return WriteListFileWith(path, [&](platform::CFile& f) { f.Write(bytes.data(), bytes.size()); }, error);
}
