// Content probes of the file-type identification: a few instrument formats
// carry a tag in their first bytes. A probe reads at most the bytes it
// needs, never beyond the end of the file, and searches them as text up to
// the first zero byte.
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"

namespace {

// Where a tag is searched: bytes [from, to) of the file.
struct TagWindow {
  std::size_t from;
  std::size_t to;
};

constexpr TagWindow kOrgWindow{2, 12};         // bytes 2 to 11 (of the first 2816)
constexpr TagWindow kVelocityLogWindow{0, 256};
constexpr TagWindow kSeg1Window{31, 158};      // from byte 31 within the first 158
constexpr TagWindow kSuspensionWindow{0, 13};

// The bytes of the window that the file holds, cut at the first zero byte.
std::string_view WindowText(const char* head, std::size_t got, TagWindow w) {
  if (got <= w.from) return {};
  const std::size_t end = got < w.to ? got : w.to;
  std::string_view text(head + w.from, end - w.from);
  const std::size_t zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> tags) {
  for (std::string_view tag : tags)
    if (text.find(tag) != std::string_view::npos) return true;
  return false;
}

bool HasOrgTag(const char* head, std::size_t got) {
  return ContainsAny(WindowText(head, got, kOrgWindow), {"Tx", "TX"});
}
bool HasVelocityLogTag(const char* head, std::size_t got) {
  return ContainsAny(WindowText(head, got, kVelocityLogWindow), {"PS-LOGG"});
}
bool HasSeg1Tag(const char* head, std::size_t got) {
  return ContainsAny(WindowText(head, got, kSeg1Window), {"Tx416MX", "TX416MX"});
}
bool HasSuspensionTag(const char* head, std::size_t got) {
  return ContainsAny(WindowText(head, got, kSuspensionWindow), {"SUSPENS"});
}

using TagTest = bool (*)(const char*, std::size_t);

// Opens the named file, reads its first bytes and closes it again. A file
// that cannot be opened carries no tag.
int ProbeNamedFile(const std::string& path, std::size_t bytes, TagTest test) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return 0;
  char head[256];
  const std::size_t got = file.Read(head, bytes < sizeof head ? bytes : sizeof head);
  return test(head, got) ? 1 : 0;
}

// Reads the first bytes of an open file; the file is at its start before
// and after.
int ProbeOpenFile(platform::CFile& file, std::size_t bytes, TagTest test) {
  char head[256];
  std::size_t got = 0;
  try {
    file.Seek(0, platform::CFile::begin);
    got = file.Read(head, bytes < sizeof head ? bytes : sizeof head);
    file.Seek(0, platform::CFile::begin);
  } catch (const platform::CFileException&) {
    return 0;
  }
  return test(head, got) ? 1 : 0;
}

}  // namespace

int CSeg2File::IsOrgFile(const std::string& path) { return ProbeNamedFile(path, kOrgWindow.to, HasOrgTag); }

int CSeg2File::IsVelocityLogFile(const std::string& path) {
  return ProbeNamedFile(path, kVelocityLogWindow.to, HasVelocityLogTag);
}

int CSeg2File::IsSeg1File(const std::string& path) { return ProbeNamedFile(path, kSeg1Window.to, HasSeg1Tag); }

int CSeg2File::IsSuspensionFile(const std::string& path) {
  return ProbeNamedFile(path, kSuspensionWindow.to, HasSuspensionTag);
}

int CSeg2File::IsVelocityLogOpenFile(platform::CFile& file) {
  return ProbeOpenFile(file, kVelocityLogWindow.to, HasVelocityLogTag);
}

int CSeg2File::IsSeg1OpenFile(platform::CFile& file) { return ProbeOpenFile(file, kSeg1Window.to, HasSeg1Tag); }

int CSeg2File::IsSuspensionOpenFile(platform::CFile& file) {
  return ProbeOpenFile(file, kSuspensionWindow.to, HasSuspensionTag);
}
