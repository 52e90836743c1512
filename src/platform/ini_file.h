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

namespace platform {

// True when two names are equal without case (Unicode case folding).
bool SameNameNoCase(std::string_view a, std::string_view b);

// The text of a root value, or nullopt when the name is missing. When the
// name occurs more than once, the last occurrence counts.
std::optional<std::string> IniReadValue(std::string_view ini, std::string_view name);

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

// The root values of one INI text, found once: each read of a name is a
// lookup instead of a reading of the whole text, with what IniReadValue
// gives.
class IniValues {
 public:
  explicit IniValues(std::string text);
  const std::string& Text() const { return m_text; }
  std::optional<std::string> Value(std::string_view name) const;

 private:
  struct Entry {
    std::string key;  // unescaped
    std::size_t value = 0, length = 0;
  };
  std::string m_text;
  std::vector<Entry> m_entries;
  // The last entry of each ASCII name (in ASCII lower case), and the
  // entries whose names are not ASCII (which an ASCII name may still match
  // in Unicode case folding).
  std::unordered_map<std::string, std::size_t> m_lastAscii;
  std::vector<std::size_t> m_otherNames;
};

}  // namespace platform
