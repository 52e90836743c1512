#pragma once
// The character sets of the file lists. Lists declare Shift_JIS and are
// written in the Windows form of it (CP932), as the programs that share
// them read them. A character CP932 cannot hold is written in an XML list as
// a character reference, so that it reads back unchanged.
#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 to CP932; characters without a CP932 form become "&#N;". Invalid
// UTF-8 bytes become '?'.
std::string Utf8ToCp932ForXml(std::string_view utf8);
// Bytes of the named character set to UTF-8; false, with the byte offset of
// the first sequence that is not valid in it, when the text does not
// convert (or the character set is unknown: offset 0).
bool ConvertToUtf8(std::string_view bytes, const std::string& charset, std::string& out, std::size_t* badOffset);
// True for the names under which lists declare CP932 text.
bool IsShiftJisName(const std::string& charset);
