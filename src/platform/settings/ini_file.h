#pragma once
// The INI text of a settings file, read and edited as bytes. The dialect is
// the one the settings files have always had (Qt's INI form): values of the
// root section live under "[General]" (or before any section), names are
// compared without case, texts that need it are quoted, escaped ("\n",
// "\\", "\x..") or, when they start with '@', doubled to "@@". Editing one
// value changes only its own line; every other line, section and comment
// stays as another program wrote it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace platform {

// True when two names are equal without case (Unicode case folding).
bool SameNameNoCase(std::string_view a, std::string_view b);

// The INI text with the root value set to `value`, or removed when `value`
// is null. A name already stored under another case keeps its spelling.
std::string IniWithValue(std::string_view ini, std::string_view name, const std::string* value);

// One "name=value" line as written (without the line end).
std::string IniLine(std::string_view name, std::string_view value);

// Values to set, in order; a value of nothing removes the name.
using IniValueList = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The INI text with each value of the list set (or removed) in turn: the
// very text IniWithValue gives applied value by value, from one reading of
// the text instead of one per value.
std::string IniWithValues(std::string_view ini, const IniValueList& values);

// Positions of names, looked up without case as SameNameNoCase compares
// them: an ASCII name through a table of its lower case, and the names
// that are not ASCII (which an ASCII name may still equal in Unicode case
// folding) one by one.
class NameIndex {
 public:
  // The name at position `pos` (positions given in rising order).
  void Add(std::string_view name, std::size_t pos);
  // The last position whose name equals `name`, or npos; nameAt(k) gives
  // the name at position k, `count` the number of positions given.
  template <class NameAt>
  std::size_t Find(std::string_view name, std::size_t count, const NameAt& nameAt) const {
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t found = kNone;
    if (!IsAscii(name)) {
      for (std::size_t k = count; k-- > 0;)
        if (SameNameNoCase(nameAt(k), name)) return k;
      return kNone;
    }
    if (auto it = m_lastAscii.find(ToLowerAscii(name)); it != m_lastAscii.end()) found = it->second;
    for (auto k = m_otherNames.rbegin(); k != m_otherNames.rend() && (found == kNone || *k > found); ++k)
      if (SameNameNoCase(nameAt(*k), name)) return *k;
    return found;
  }

 private:
  std::unordered_map<std::string, std::size_t> m_lastAscii;  // the last position of each ASCII name
  std::vector<std::size_t> m_otherNames;
};

// The root values of one INI text, found once: each read of a name is a
// lookup instead of a reading of the whole text.
class IniValues {
 public:
  explicit IniValues(std::string text);
  const std::string& Text() const { return m_text; }
  // The text of a root value, or nullopt when the name is missing. When the
  // name occurs more than once, the last occurrence counts.
  std::optional<std::string> Value(std::string_view name) const;

 private:
  struct Entry {
    std::string key;  // unescaped
    std::size_t value = 0, length = 0;
  };
  std::string m_text;
  std::vector<Entry> m_entries;
  NameIndex m_names;
};

}  // namespace platform
