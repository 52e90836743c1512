#pragma once
// The INI text of a settings file, read and edited as bytes. The dialect is
// the one the settings files have always had (Qt's INI form): values of the
// root section live under "[General]" (or before any section), names are
// compared without case, texts that need it are quoted, escaped ("\n",
// "\\", "\x..") or, when they start with '@', doubled to "@@". Editing one
// value changes only its own line; every other line, section and comment
// stays as another program wrote it.
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace platform
