/*
 * Writes the named text results of the analyses into the data folder, either in one call from a
 * finished string or piece by piece through CResultFile. The class prints into a replacement
 * stream and remembers any failure in a flag; Close() commits the replacement, and only then is a
 * failure shown to the user.
 */
#include "processing/core/result_file.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/globals.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace result_file_detail {

void ReportUnwritten(const std::string& path) {
  platform::AfxMessageBox(platform::Format(Tr("Could not write %s !", "%s に書き込めませんでした！"), path.c_str()));
}

}  // namespace result_file_detail

std::string ResultFilePath(const std::string& name) {
  const std::string folder = g_csDataFolder.empty() ? platform::CurrentFolder() : g_csDataFolder;
  return platform::JoinPath(folder, name);
}

bool WriteResultFile(const std::string& name, const std::string& contents) {
  const std::string path = ResultFilePath(name);
  std::string error;
  if (platform::WriteFileAtomically(path, contents, &error)) return true;
  result_file_detail::ReportUnwritten(path);
  return false;
}

CResultFile::CResultFile(const std::string& name, const char* mode) : m_path(ResultFilePath(name)) {
  // Written whole and put in place on Close; appending starts the new file
  // with what the old one holds (read through the platform's open).
  const bool append = mode && mode[0] == 'a';
  std::string earlier;
  std::error_code missing;
  // An old file that exists but cannot be read stops the opening here, before a replacement is
  // made, so its text is not replaced by the new lines alone.
  if (append && std::filesystem::exists(m_path, missing) && !platform::ReadWholeFile(m_path, earlier)) {
    m_bFailed = true;
    return;
  }
  m_replacement = std::make_unique<platform::SafeStream>(m_path);
  // The stream belongs to m_replacement; m_fp is only a borrowed pointer.
  m_fp = m_replacement->get();
  if (m_fp && !earlier.empty() && std::fwrite(earlier.data(), 1, earlier.size(), m_fp) != earlier.size())
    m_bFailed = true;
  if (!m_fp) m_bFailed = true;
}

CResultFile::~CResultFile() {
  if (m_replacement) m_replacement->Commit();
}

void CResultFile::Print(const char* format, ...) {
  if (!m_fp) return;
  va_list args;
  va_start(args, format);
  if (std::vfprintf(m_fp, format, args) < 0) m_bFailed = true;
  va_end(args);
}

bool CResultFile::Close() {
  // A repeated call returns the first outcome without a second message.
  if (m_bClosed) return !m_bFailed;
  m_bClosed = true;
  if (m_fp) {
    // Read before Commit() while the stream is still at hand; it also catches failed writes made
    // directly through fp().
    if (std::ferror(m_fp)) m_bFailed = true;
    if (!m_replacement->Commit()) m_bFailed = true;
    m_fp = nullptr;
  }
  if (m_bFailed) result_file_detail::ReportUnwritten(m_path);
  return !m_bFailed;
}
