// Reading the recorder, radar and logging files by name: open the named
// file, call the reader of the file object, close it.
#include <cstdio>

#include "core/header.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"

namespace {

template <typename Reader>
int WithOpenFile(const std::string& path, Reader read) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return -1;
  return read(file);
}

// The suspension forms first try the path with a C stream, as the old
// readers did; when that fails the reason is said and the result is 0.
bool SuspensionFileOpens(const std::string& path, CReadReport& report) {
  std::FILE* fp = platform::OpenStreamForReading(path, "rb");
  if (!fp) return report.Refuse("Cannot open a QEL suspension file");
  std::fclose(fp);
  return true;
}

}  // namespace

int CSeg2File::OpenOrgFile(const std::string& path, float** rows, CHeader* headers, int first, CReadReport& report) {
  return WithOpenFile(path, [&](platform::CFile& f) { return ReadOrg(f, rows, headers, first, report); });
}

int CSeg2File::OpenOrgHeaders(const std::string& path, CHeader* headers) {
  const int n = WithOpenFile(path, [&](platform::CFile& f) { return ReadOrgHeaders(f, headers); });
  if (n > 0 && (path.find("ifp") != std::string::npos || path.find("IFP") != std::string::npos)) return n - 1;
  return n;
}

int CSeg2File::OpenSeg1File(const std::string& path, float** rows, CHeader* headers, int first, CReadReport& report) {
  return WithOpenFile(path, [&](platform::CFile& f) { return ReadSeg1(f, rows, headers, first, report); });
}

int CSeg2File::OpenVelocityLogFile(const std::string& path, float** rows, CHeader* headers, int first,
                                   CReadReport& report) {
  return WithOpenFile(path, [&](platform::CFile& f) { return ReadVelocityLogFile(f, rows, headers, first, report); });
}

int CSeg2File::OpenVelocityLogHeaders(const std::string& path, CHeader* headers) {
  // The header form fills no header; the count is what the file list needs.
  (void)headers;
  return WithOpenFile(path, [&](platform::CFile& f) { return ReadVelocityLogHeader(f); });
}

int CSeg2File::OpenSuspensionFile(const std::string& path, float** rows, CHeader* headers, int ask, int first,
                                  CReadReport& report) {
  if (!SuspensionFileOpens(path, report)) return 0;
  const int n =
      WithOpenFile(path, [&](platform::CFile& f) { return ReadSuspensionFile(f, rows, headers, ask, first, report); });
  return n < 0 ? 0 : n;
}

int CSeg2File::OpenSuspensionHeaders(const std::string& path, CHeader* headers, int ask, CReadReport& report) {
  if (!SuspensionFileOpens(path, report)) return 0;
  const int n = WithOpenFile(path, [&](platform::CFile& f) { return ReadSuspensionHeaders(f, headers, ask, report); });
  return n < 0 ? 0 : n;
}

int CSeg2File::OpenDztFile(const std::string& path, float** rows, int first, CHeader* headers, CReadReport& report) {
  return WithOpenFile(path, [&](platform::CFile& f) { return ReadDzt(f, rows, first, headers, report); });
}
