/*
 * Builds a recorder file in memory and then writes it out. The header starts as spaces, and each
 * field is laid over them at its fixed offset. The samples follow as 32-bit words, low byte first,
 * with a marker word closing each record, and the tail comes last.
 */
#include "support/oska_file_maker.h"

#include <cstdio>
#include <cstring>

#include "filelist/recorders/oska_header.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"

namespace oska_file_maker_detail {

// Overwrites in place and drops whatever would pass the end, so the header's length cannot change.
void Put(std::string& header, std::size_t offset, const std::string& text) {
  for (std::size_t i = 0; i < text.size() && offset + i < header.size(); ++i) header[offset + i] = text[i];
}

void PutI32(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                     static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
  out.append(b, 4);
}

}  // namespace oska_file_maker_detail

std::string OskaHeaderBytes(const COskaFileSpec& s) {
  namespace d = oska_file_maker_detail;
  std::string h(kOskaHeaderSize, ' ');
  d::Put(h, 0, kOskaMagic);
  d::Put(h, 38, s.identifier.substr(0, 6));
  // Here and below, the remainder keeps a non-negative value within its field's width: 13 is
  // written as 3.
  d::Put(h, 46, platform::Format("%d", s.dataFormat % 10));
  d::Put(h, 49, platform::Format("%d", s.fullScale % 10));
  d::Put(h, 52, platform::Format("%2d", s.bits % 100));
  d::Put(h, 56, platform::Format("%5d", 100));
  d::Put(h, 63, platform::Format("%3d", s.intervalCode % 1000));
  d::Put(h, 68, platform::Format("%3d", s.gainX % 1000));
  d::Put(h, 73, platform::Format("%3d", s.gainY % 1000));
  d::Put(h, 78, platform::Format("%3d", s.gainZ % 1000));
  d::Put(h, 88, platform::Format("%04d", s.year % 10000));
  d::Put(h, 93, platform::Format("%02d", s.month % 100));
  d::Put(h, 96, platform::Format("%02d", s.day % 100));
  d::Put(h, 100, platform::Format("%02d", s.hour % 100));
  d::Put(h, 103, platform::Format("%02d", s.minute % 100));
  d::Put(h, 106, platform::Format("%02d", s.second % 100));
  d::Put(h, 246, s.latitude.substr(0, 11));
  d::Put(h, 259, s.longitude.substr(0, 12));
  d::Put(h, 317, platform::Format("%3d", s.amplifier % 1000));
  return h;
}

std::string OskaFileBytes(const COskaFileSpec& s) {
  namespace d = oska_file_maker_detail;
  std::string out = OskaHeaderBytes(s);
  const bool one = s.dataFormat == 1;
  const std::size_t perRecord = one ? 1 : 3;
  // A record is its samples plus the marker word, 4 bytes each: 8 bytes for one channel, 16 for
  // three.
  out.reserve(out.size() + s.raw.size() / perRecord * (one ? 8 : 16) + s.tail.size());
  // Samples that do not fill a record are left out: 7 raw values in three channels give two
  // records, and the seventh is not written.
  for (std::size_t r = 0; r + perRecord <= s.raw.size(); r += perRecord) {
    for (std::size_t c = 0; c < perRecord; ++c) d::PutI32(out, s.raw[r + c]);
    d::PutI32(out, 0x5A5A5A5A);  // bytes a reader passes over
  }
  out += s.tail;
  return out;
}

bool WriteOskaFile(const std::string& path, const COskaFileSpec& spec) {
  platform::MakeFolders(platform::FolderOf(path));
  const std::string bytes = OskaFileBytes(spec);
  return platform::WriteFileAtomically(path, bytes, nullptr);
}
