/*
 * Edits a descriptor block by first indexing its strings, with their offsets and room, and then
 * applying the changes one by one. A change whose text fits is written over its string in a copy
 * of the block; otherwise its bytes are stored with an entry of the index, and the string area is
 * assembled from the entries at the end. The word writers and the string encoder work in the byte
 * order passed in, which has to be the one the block was read in.
 */
#include "formats/seg2/seg2_descriptor_patch.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "formats/seg2/seg2_layout.h"

namespace seg2_descriptor_patch_detail {

// Returns a view into the caller's characters, so it lives no longer than they do. Leading blanks
// are skipped: "  DELAY 0.5" gives "DELAY", and a blank string gives an empty keyword.
std::string_view KeywordOf(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::size_t j = i;
  while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\n' && s[j] != '\r' && s[j] != '\0') ++j;
  return s.substr(i, j - i);
}

// A string of the block: where it is, its room (the length word's count)
// and its text; replaced: the whole new string (length word included).
struct Entry {
  std::size_t at = 0, room = 0;
  // Points into the input block, not the output, so edits to the output leave it unchanged.
  std::string_view text;
  std::string replaced;
  bool own = true;  // false: a string the patch adds
};

std::string StringBytes(const std::string& text, bool be) {
  std::string out(2, '\0');
  const std::size_t n = std::min(text.size(), seg2::kMaxStringText);
  // The count covers its own two bytes, the text and the closing zero: "DELAY 0" has 7 characters
  // and gets 10.
  seg2::Put16At(out, 0, static_cast<unsigned>(n + 3), be);
  out.append(text, 0, n);
  out.push_back('\0');
  return out;
}

}  // namespace seg2_descriptor_patch_detail

namespace seg2 {

void Put16At(std::string& out, std::size_t at, unsigned value, bool be) {
  if (out.size() < at + 2) out.resize(at + 2, '\0');
  // 0x1234 is stored as 12 34 in big-endian order and as 34 12 in little-endian order.
  out[at + (be ? 1 : 0)] = static_cast<char>(value & 0xFF);
  out[at + (be ? 0 : 1)] = static_cast<char>((value >> 8) & 0xFF);
}

void Put32At(std::string& out, std::size_t at, std::uint32_t value, bool be) {
  Put16At(out, at + (be ? 2 : 0), value & 0xFFFF, be);
  Put16At(out, at + (be ? 0 : 2), value >> 16, be);
}

void AppendStringBlock(std::string& out, std::size_t at, const std::vector<std::string>& strings, bool be) {
  for (const std::string& text : strings) out += seg2_descriptor_patch_detail::StringBytes(text, be);
  out.append(2, '\0');
  while ((out.size() - at) % 4 != 0) out.push_back('\0');
}

std::string PatchDescriptor(const std::string& block, bool be, const std::vector<CStringChange>& changes) {
  using namespace seg2_descriptor_patch_detail;
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
  const std::size_t size = block.size();
  std::vector<Entry> entries;
  std::size_t pos = kFixedPartSize;
  while (pos + 2 <= size) {
    const std::size_t length = LoadU16(bytes + pos, be);
    // A length word and a terminator already take 3 bytes, so a smaller count ends the list; this
    // also keeps the loop moving forward.
    if (length < 3) break;
    Entry e;
    e.at = pos;
    // A count running past the block is cut to the bytes left. The loop condition leaves at least
    // 2, so room - 2 cannot wrap around.
    e.room = std::min(length, size - pos);
    std::string_view text(block.data() + pos + 2, e.room - 2);
    e.text = text.substr(0, std::min(text.find('\0'), text.size()));
    entries.push_back(e);
    pos += length;
    if (pos > size) pos = size;
  }
  const std::size_t areaEnd = std::min(pos + 2, size);  // the strings and their closing word

  std::string out = block;
  bool rebuild = false;
  for (const CStringChange& change : changes) {
    const std::string text = change.keyword + " " + change.value;
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const Entry& e) { return e.own && e.replaced.empty() && KeywordOf(e.text) == change.keyword; });
    // The 3 extra bytes are the length word and terminator: a room of 12 takes up to 9 characters.
    // The length word stays, so later strings keep their offsets.
    if (it != entries.end() && text.size() + 3 <= it->room) {
      // In the string's own room, the rest of it zero.
      std::fill(out.begin() + static_cast<std::ptrdiff_t>(it->at + 2),
                out.begin() + static_cast<std::ptrdiff_t>(it->at + it->room), '\0');
      out.replace(it->at + 2, text.size(), text);
      continue;
    }
    rebuild = true;
    if (it != entries.end()) {
      it->replaced = StringBytes(text, be);
      continue;
    }
    // Searched again for each addition because an insert moves entries. Without a NOTE this is
    // end(), and the string goes last.
    auto note = std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return KeywordOf(e.text) == "NOTE"; });
    Entry added;
    added.own = false;
    added.replaced = StringBytes(text, be);
    entries.insert(note, added);
  }
  if (!rebuild) return out;

  // The strings anew, each one not changed with its own bytes.
  std::string area = block.substr(0, kFixedPartSize);
  for (const Entry& e : entries) area += e.replaced.empty() ? block.substr(e.at, e.room) : e.replaced;
  area.append(2, '\0');
  std::string rest;
  // With areaEnd 100, an area of 90 is padded to 100 so that the bytes behind it stay put. One of
  // 110 keeps the block size if bytes 100 to 109 are zero; otherwise the block grows.
  if (area.size() <= areaEnd) {
    area.resize(areaEnd, '\0');
    rest = block.substr(areaEnd);
  } else if (area.size() <= size &&
             std::all_of(block.begin() + static_cast<std::ptrdiff_t>(areaEnd),
                         block.begin() + static_cast<std::ptrdiff_t>(area.size()), [](char c) { return c == '\0'; })) {
    rest = block.substr(area.size());  // the zero space after the strings holds them
  } else {
    rest = block.substr(areaEnd);
  }
  out = area + rest;
  while (out.size() % 4 != 0) out.push_back('\0');
  if (out.size() > static_cast<std::size_t>(kMaxDescriptorSize)) return {};
  // The size field is set after padding so that it counts the padding too.
  Put16At(out, 2, static_cast<unsigned>(out.size()), be);
  return out;
}

}  // namespace seg2
