/*
 * Converts between UTF-8 and the character sets of lists through iconv. Writing goes character by
 * character, so that one without a CP932 form can be replaced on its own; reading converts the
 * text in buffered runs and stops at the first bad sequence. Both directions use CP932 for the
 * Shift_JIS names.
 */
#include "filelist/lists/list_text_encoding.h"

#include <iconv.h>

#include <cerrno>

#include "platform/text.h"

// Converts UTF-8 to CP932 one non-ASCII character at a time, so that a
// character without a CP932 form can become a character reference.
std::string Utf8ToCp932ForXml(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // When this fails, ASCII still passes through and each valid non-ASCII character becomes a
  // reference.
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    const std::size_t n = platform::Utf8SequenceLength(c);
    unsigned code = 0;
    // Skipping a single byte lets decoding pick up again at the next valid character.
    if (!platform::DecodeUtf8Sequence(utf8, i, n, code)) {
      out.push_back('?');
      ++i;
      continue;
    }
    char buffer[8];
    char* src = const_cast<char*>(utf8.data() + i);
    std::size_t srcLeft = n;
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const bool converted = cd != reinterpret_cast<iconv_t>(-1) &&
                           iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1) && srcLeft == 0;
    if (converted)
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
    else
      out += platform::Format("&#%u;", code);
    // Puts the converter back in its initial state, so a failed character does not affect the
    // next.
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    i += n;
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return out;
}

bool IsShiftJisName(const std::string& charset) {
  const std::string c = platform::ToLowerAscii(charset);
  return c == "shift_jis" || c == "shift-jis" || c == "sjis" || c == "x-sjis" || c == "cp932" ||
         c == "windows-31j" || c == "ms932" || c == "ms_kanji";
}

bool ConvertToUtf8(std::string_view bytes, const std::string& charset, std::string& out, std::size_t* badOffset) {
  if (badOffset) *badOffset = 0;
  const std::string from = IsShiftJisName(charset) ? "CP932" : charset;
  iconv_t cd = iconv_open("UTF-8", from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  out.reserve(bytes.size() * 3 / 2 + 16);
  char* src = const_cast<char*>(bytes.data());
  std::size_t srcLeft = bytes.size();
  char buffer[4096];
  bool ok = true;
  // E2BIG means only that the buffer is full: iconv has moved src and srcLeft on, and the next
  // pass continues from there. Other errors, a sequence cut off at the end included, stop the
  // loop.
  while (srcLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      ok = false;
      // iconv leaves src at the start of the offending sequence; the text before it is already in
      // out.
      if (badOffset) *badOffset = static_cast<std::size_t>(src - bytes.data());
      break;
    }
  }
  iconv_close(cd);
  return ok;
}
