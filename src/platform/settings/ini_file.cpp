#include "platform/settings/ini_file.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace platform {

namespace ini_file_detail {

bool IsIniSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One logical line: [start, start + length); `equals` is the offset of the
// first '=' outside quotes, or npos. `open` when the line runs to the end
// of the text where a line end would not end it (inside quotes, or just
// after a backslash that would take it).
struct LineSpan {
  std::size_t start = 0;
  std::size_t length = 0;
  std::size_t equals = std::string_view::npos;
  bool open = false;
};

// The next logical line from `pos`: blanks and comment lines (';' first)
// are skipped; a quoted text may run over line ends; a ';' outside quotes
// ends the line; a backslash takes the next character with it.
bool NextLine(std::string_view d, std::size_t& pos, LineSpan& line) {
  const std::size_t n = d.size();
  bool inQuotes = false;
  bool takesLineEnd = false;  // the last character was a backslash that takes a line end
  line.equals = std::string_view::npos;
  line.open = false;
  std::size_t start = pos;
  while (start < n && IsIniSpace(d[start])) ++start;
  std::size_t i = start;
  while (i < n) {
    const char ch = d[i++];
    takesLineEnd = false;
    if (ch == '=') {
      if (!inQuotes && line.equals == std::string_view::npos) line.equals = i - 1;
    } else if (ch == '\n' || ch == '\r') {
      if (!inQuotes) {
        --i;
        break;
      }
    } else if (ch == '\\') {
      takesLineEnd = true;
      if (i < n) {
        const char next = d[i++];
        takesLineEnd = next == '\n' || next == '\r';
        if (i < n && ((next == '\n' && d[i] == '\r') || (next == '\r' && d[i] == '\n'))) ++i;
      }
    } else if (ch == '"') {
      inQuotes = !inQuotes;
    } else if (ch == ';') {
      if (i == start + 1) {
        // A comment line: skip it and what blanks follow, then go on.
        while (i < n && d[i] != '\n' && d[i] != '\r') ++i;
        while (i < n && IsIniSpace(d[i])) ++i;
        start = i;
        line.equals = std::string_view::npos;
      } else if (!inQuotes) {
        --i;
        break;
      }
    }
  }
  if (i == n) line.open = inQuotes || takesLineEnd;
  pos = i;
  line.start = start;
  line.length = i - start;
  return line.length > 0;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The code points of a UTF-8 text; a byte that does not start a valid
// sequence counts as one code point of its own value.
std::vector<std::uint32_t> CodePoints(std::string_view s) {
  std::vector<std::uint32_t> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t extra = b >= 0xC2 && b < 0xE0 ? 1 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xF0 && b < 0xF5 ? 3 : 0;
    bool ok = extra > 0 && i + extra < s.size();
    std::uint32_t cp = b & (extra == 1 ? 0x1Fu : extra == 2 ? 0x0Fu : 0x07u);
    for (std::size_t k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    if (!ok) {
      out.push_back(b);
      ++i;
    } else {
      out.push_back(cp);
      i += extra + 1;
    }
  }
  return out;
}

bool IsHexDigit(std::uint32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Names: letters, digits, '_', '-' and '.' as they are; '/' as '\'; other
// characters as %XX (up to 0xFF) or %UXXXX (UTF-16 units).
bool IsPlainKeyChar(std::uint32_t ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' ||
         ch == '.';
}

std::string EscapeKey(std::string_view name) {
  if (std::all_of(name.begin(), name.end(), [](char c) { return IsPlainKeyChar(static_cast<unsigned char>(c)); }))
    return std::string(name);
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  auto unit = [&](std::uint32_t u) {
    out += "%U";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(hex[(u >> shift) & 0xF]);
  };
  for (std::uint32_t ch : CodePoints(name)) {
    if (ch == '/') {
      out.push_back('\\');
    } else if (IsPlainKeyChar(ch)) {
      out.push_back(static_cast<char>(ch));
    } else if (ch <= 0xFF) {
      out.push_back('%');
      out.push_back(hex[ch / 16]);
      out.push_back(hex[ch % 16]);
    } else if (ch <= 0xFFFF) {
      unit(ch);
    } else {
      unit(0xD800 + ((ch - 0x10000) >> 10));
      unit(0xDC00 + ((ch - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string UnescapeKey(std::string_view key) {
  if (key.find_first_of("%\\") == std::string_view::npos) return std::string(key);  // nothing escaped
  std::string out;
  std::uint32_t pendingHigh = 0;
  auto putCode = [&](std::uint32_t cp) {
    if (pendingHigh) {
      if (cp >= 0xDC00 && cp <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (cp - 0xDC00));
        pendingHigh = 0;
        return;
      }
      AppendUtf8(out, pendingHigh);
      pendingHigh = 0;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      pendingHigh = cp;
      return;
    }
    AppendUtf8(out, cp);
  };
  std::size_t i = 0;
  while (i < key.size()) {
    const char ch = key[i];
    if (ch == '\\') {
      putCode('/');
      ++i;
      continue;
    }
    if (ch != '%' || i + 1 == key.size()) {
      if (static_cast<unsigned char>(ch) < 0x80) {
        putCode(static_cast<unsigned char>(ch));
      } else {
        if (pendingHigh) AppendUtf8(out, pendingHigh);
        pendingHigh = 0;
        out.push_back(ch);  // UTF-8 bytes stay as they are
      }
      ++i;
      continue;
    }
    std::size_t first = i + 1;
    std::size_t digits = 2;
    if (key[first] == 'U') {
      ++first;
      digits = 4;
    }
    std::uint32_t v = 0;
    bool ok = first + digits <= key.size();
    for (std::size_t k = 0; ok && k < digits; ++k) {
      const int h = HexValue(key[first + k]);
      if (h < 0) ok = false;
      v = v * 16 + static_cast<std::uint32_t>(h < 0 ? 0 : h);
    }
    if (!ok) {
      putCode('%');
      ++i;
      continue;
    }
    putCode(v);
    i = first + digits;
  }
  if (pendingHigh) AppendUtf8(out, pendingHigh);
  return out;
}

// A value text as stored: control characters, quotes and backslashes
// escaped; quoted when it holds ';', ',' or '=' or starts or ends with a
// blank. A text starting with '@' gets a second '@'; one holding a NUL is
// wrapped in "@String(...)".
std::string EscapeValue(std::string_view text) {
  std::string s(text);
  if (s.find('\0') != std::string::npos)
    s = "@String(" + s + ")";
  else if (!s.empty() && s[0] == '@')
    s.insert(s.begin(), '@');
  std::string out;
  bool needsQuotes = false;
  bool escapeNextIfDigit = false;
  for (char c : s) {
    const auto ch = static_cast<unsigned char>(c);
    if (ch == ';' || ch == ',' || ch == '=') needsQuotes = true;
    if (escapeNextIfDigit && IsHexDigit(ch)) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out.push_back(hex[ch >> 4]);
      out.push_back(hex[ch & 0xF]);
      continue;
    }
    escapeNextIfDigit = false;
    switch (ch) {
      case '\0': out += "\\0"; escapeNextIfDigit = true; break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      case '"':
      case '\\':
        out.push_back('\\');
        out.push_back(c);
        break;
      default:
        if (ch <= 0x1F) {
          static const char* hex = "0123456789abcdef";
          out += "\\x";
          if (ch >> 4) out.push_back(hex[ch >> 4]);
          out.push_back(hex[ch & 0xF]);
          escapeNextIfDigit = true;
        } else {
          out.push_back(c);  // UTF-8 bytes as they are
        }
    }
  }
  if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = "\"" + out + "\"";
  return out;
}

// The text of a stored value: quotes and escapes resolved; blanks around
// unquoted text dropped; unquoted commas separate the items of a list,
// which reads as its items joined by ','.
std::string UnescapeValue(std::string_view str) {
  static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                  {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
  std::vector<std::string> items;
  std::string current;
  bool isList = false, inQuotes = false, quoted = false;
  std::size_t chopLimit = 0;
  std::size_t i = 0;
  const std::size_t n = str.size();
  auto skipSpaces = [&] {
    while (i < n && (str[i] == ' ' || str[i] == '\t')) ++i;
    chopLimit = current.size();
  };
  auto chopTrailing = [&] {
    while (current.size() > chopLimit && (current.back() == ' ' || current.back() == '\t')) current.pop_back();
  };
  skipSpaces();
  while (i < n) {
    const char ch = str[i];
    if (ch == '\\') {
      ++i;
      if (i >= n) break;
      const char e = str[i++];
      bool done = false;
      for (const auto& code : codes) {
        if (e == code[0]) {
          current.push_back(code[1]);
          done = true;
          break;
        }
      }
      if (!done) {
        if (e == 'x') {
          // As many digits as follow, kept to one UTF-16 unit.
          std::uint32_t v = 0;
          bool any = false;
          while (i < n && HexValue(str[i]) >= 0) {
            v = ((v << 4) + static_cast<std::uint32_t>(HexValue(str[i]))) & 0xFFFF;
            ++i;
            any = true;
          }
          if (any) AppendUtf8(current, v);
        } else if (e >= '0' && e <= '7') {
          std::uint32_t v = static_cast<std::uint32_t>(e - '0');
          while (i < n && str[i] >= '0' && str[i] <= '7') {
            v = ((v << 3) + static_cast<std::uint32_t>(str[i] - '0')) & 0xFFFF;
            ++i;
          }
          AppendUtf8(current, v);
        } else if (e == '\n' || e == '\r') {
          if (i < n && (str[i] == '\n' || str[i] == '\r') && str[i] != e) ++i;
        }
      }
      chopLimit = current.size();
      continue;
    }
    if (ch == '"') {
      ++i;
      quoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) skipSpaces();
      continue;
    }
    if (ch == ',' && !inQuotes) {
      if (!quoted) chopTrailing();
      isList = true;
      items.push_back(current);
      current.clear();
      quoted = false;
      ++i;
      skipSpaces();
      continue;
    }
    std::size_t j = i + 1;
    while (j < n && str[j] != '\\' && str[j] != '"' && str[j] != ',') ++j;
    current.append(str.substr(i, j - i));
    i = j;
  }
  if (!quoted) chopTrailing();
  auto fromStored = [](const std::string& s) {
    // "@@x" is the text "@x"; "@String(...)" and "@ByteArray(...)" their
    // contents; "@Invalid()" an empty text.
    if (s.size() > 1 && s[0] == '@') {
      if (s.back() == ')') {
        if (s.rfind("@ByteArray(", 0) == 0) return s.substr(11, s.size() - 12);
        if (s.rfind("@String(", 0) == 0) return s.substr(8, s.size() - 9);
        if (s == "@Invalid()") return std::string();
      }
      if (s[1] == '@') return s.substr(1);
    }
    return s;
  };
  if (!isList) return fromStored(current);
  items.push_back(current);
  std::string joined;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k) joined.push_back(',');
    joined += fromStored(items[k]);
  }
  return joined;
}

// A name=value line of the root section.
struct RootEntry {
  LineSpan line;
  std::size_t keyEnd = 0;  // end of the stored name (blanks before '=' excluded)
  std::string key;         // the name, unescaped
};

struct Scan {
  std::vector<RootEntry> entries;
  // Where a new root value goes (after the last root line); npos when the
  // text has no root section.
  std::size_t anchor = std::string_view::npos;
  // Past the last root section's heading (npos when there is none).
  std::size_t lastRootHeading = std::string_view::npos;
  // The last line runs to the end of the text open (see LineSpan).
  bool openAtEnd = false;
};

// Offset just past the line end that follows `pos`.
std::size_t PastLineEnd(std::string_view d, std::size_t pos) {
  while (pos < d.size() && d[pos] != '\n' && d[pos] != '\r') ++pos;
  if (pos < d.size() && d[pos] == '\r') ++pos;
  if (pos < d.size() && d[pos] == '\n') ++pos;
  return pos;
}

Scan ScanIni(std::string_view d) {
  Scan scan;
  std::size_t pos = 0;
  if (d.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  bool inRoot = true;
  LineSpan line;
  while (NextLine(d, pos, line)) {
    if (line.open) scan.openAtEnd = true;
    if (d[line.start] == '[') {
      std::string_view body = d.substr(line.start + 1, line.length - 1);
      if (std::size_t close = body.find(']'); close != std::string_view::npos) body = body.substr(0, close);
      while (!body.empty() && IsIniSpace(body.front())) body.remove_prefix(1);
      while (!body.empty() && IsIniSpace(body.back())) body.remove_suffix(1);
      inRoot = body.size() == 7 && SameNameNoCase(body, "general");
      if (inRoot) scan.anchor = scan.lastRootHeading = PastLineEnd(d, line.start + line.length);
      continue;
    }
    if (line.equals == std::string_view::npos || !inRoot) continue;
    RootEntry e;
    e.line = line;
    e.keyEnd = line.equals;
    while (e.keyEnd > line.start && (d[e.keyEnd - 1] == ' ' || d[e.keyEnd - 1] == '\t')) --e.keyEnd;
    e.key = UnescapeKey(d.substr(line.start, e.keyEnd - line.start));
    scan.entries.push_back(std::move(e));
    scan.anchor = PastLineEnd(d, line.start + line.length);
  }
  return scan;
}

std::string StoredName(std::string_view d, const RootEntry& e) {
  return std::string(d.substr(e.line.start, e.keyEnd - e.line.start));
}

// How much of the text a removed line takes: the line and its line end.
std::size_t ErasedLength(std::string_view d, const LineSpan& line) {
  std::size_t erase = line.length;
  if (line.start + erase < d.size() && d[line.start + erase] == '\r') ++erase;
  if (line.start + erase < d.size() && d[line.start + erase] == '\n') ++erase;
  return erase;
}

}  // namespace ini_file_detail

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin())) return true;
  // Plain ASCII names fold as ASCII (what Unicode case folding does to
  // them) without building texts; only other names take the long way.
  if (IsAscii(a) && IsAscii(b)) return EqualsNoCase(a, b);
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

std::string IniLine(std::string_view name, std::string_view value) {
  return ini_file_detail::EscapeKey(name) + "=" + ini_file_detail::EscapeValue(value);
}

std::string IniWithValue(std::string_view ini, std::string_view name, const std::string* value) {
  using namespace ini_file_detail;
  const Scan scan = ScanIni(ini);
  struct Edit {
    std::size_t pos, erase;
    std::string insert;
  };
  std::vector<Edit> edits;
  bool replaced = false;
  for (const RootEntry& e : scan.entries) {
    if (!SameNameNoCase(e.key, name)) continue;
    if (value && !replaced) {
      // The stored spelling of the name stays.
      edits.push_back({e.line.start, e.line.length, StoredName(ini, e) + "=" + EscapeValue(*value)});
      replaced = true;
    } else {
      edits.push_back({e.line.start, ErasedLength(ini, e.line), std::string()});
    }
  }
  std::string out(ini);
  if (value && !replaced) {
    std::string line = IniLine(name, *value) + "\n";
    if (scan.anchor != std::string_view::npos) {
      if (scan.anchor > 0 && ini[scan.anchor - 1] != '\n' && ini[scan.anchor - 1] != '\r') line = "\n" + line;
      edits.push_back({scan.anchor, 0, line});
    } else {
      std::string head;
      if (!out.empty() && out.back() != '\n') head = "\n";
      if (!out.empty()) head += "\n";
      edits.push_back({out.size(), 0, head + "[General]\n" + line});
    }
  }
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.pos > b.pos; });
  for (const Edit& e : edits) out.replace(e.pos, e.erase, e.insert);
  return out;
}

namespace ini_file_detail {

constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

// A root line while a list of values is applied in one reading of the
// text: a name=value line of the text, or one the list adds.
struct Row {
  std::size_t at = 0;  // where it starts in the text read (an added line: where it goes)
  bool added = false;
  bool alive = true;
  bool changed = false;  // `text` stands for the line of the text
  std::string key;       // unescaped, as a reading of the result gives it
  std::string stored;    // the name as it stands in the line
  std::string text;      // an added or changed line, without line end
  std::size_t length = 0, erased = 0, anchor = 0;  // lines of the text read
  std::size_t nextSame = kNoRow;                    // the next row of the same ASCII name
};

// True when `line`, on a line of its own, reads back as one name=value line
// with the name `stored` that a line end after it ends.
bool ReadsAsOneValue(std::string_view line, std::size_t nameLength) {
  std::size_t pos = 0;
  LineSpan l;
  return !line.empty() && line[0] != '[' && NextLine(line, pos, l) && l.start == 0 && l.length == line.size() &&
         l.equals == nameLength && !l.open;
}

// The rows of a text and the list's values applied to them as IniWithValue
// applies each in turn. Where the text would read otherwise after a change
// (a line that would not read back alone, a line end missing where a line
// is added), it refuses and the caller goes value by value.
class RowEdit {
 public:
  RowEdit(std::string_view ini, const Scan& scan, std::size_t values)
      : m_ini(ini), m_lastRootHeading(scan.lastRootHeading) {
    m_rows.reserve(scan.entries.size() + values);
    m_ascii.reserve(scan.entries.size() + values);
    for (const RootEntry& e : scan.entries) {
      Row r;
      r.at = e.line.start;
      r.key = e.key;
      r.stored = StoredName(ini, e);
      r.length = e.line.length;
      r.erased = ErasedLength(ini, e.line);
      r.anchor = PastLineEnd(ini, e.line.start + e.line.length);
      Index(std::move(r));
    }
  }

  // False when the text would read otherwise than the rows say.
  bool Apply(const std::string& name, const std::optional<std::string>& value) {
    const std::vector<std::size_t> same = Matches(name);
    bool replaced = false;
    for (std::size_t k : same) {
      Row& r = m_rows[k];
      if (value && !replaced) {
        r.text = r.stored + "=" + EscapeValue(*value);
        r.changed = replaced = true;
        if (!ReadsAsOneValue(r.text, r.stored.size())) return false;
      } else {
        r.alive = false;
      }
    }
    if (!value || replaced) return true;
    Row r;
    r.added = true;
    r.stored = EscapeKey(name);
    r.key = UnescapeKey(r.stored);
    r.text = r.stored + "=" + EscapeValue(*value);
    if (!ReadsAsOneValue(r.text, r.stored.size())) return false;
    const std::optional<std::size_t> at = Anchor();
    if (!at) return false;
    r.at = *at;
    Index(std::move(r));
    return true;
  }

  std::string Result() const {
    std::vector<std::size_t> order(m_rows.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    // Added lines go before a removed line that starts where they go.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const Row& x = m_rows[a];
      const Row& y = m_rows[b];
      return x.at != y.at ? x.at < y.at : x.added && !y.added;
    });
    std::string out;
    out.reserve(m_ini.size() + m_ini.size() / 4 + 64);
    std::size_t copied = 0;
    for (std::size_t k : order) {
      const Row& r = m_rows[k];
      if (r.added && !r.alive) continue;
      if (!r.added && r.alive && !r.changed) continue;
      out.append(m_ini.substr(copied, r.at - copied));
      copied = r.at;
      if (r.added) {
        out += r.text;
        out.push_back('\n');
      } else if (r.alive) {
        out += r.text;
        copied += r.length;
      } else {
        copied += r.erased;
      }
    }
    out.append(m_ini.substr(copied));
    return out;
  }

 private:
  void Index(Row r) {
    const std::size_t k = m_rows.size();
    if (IsAscii(r.key)) {
      // Rows of one ASCII name are chained, first to last.
      auto [it, first] = m_ascii.try_emplace(ToLowerAscii(r.key), Chain{k, k});
      if (!first) m_rows[std::exchange(it->second.last, k)].nextSame = k;
    } else {
      m_otherNames.push_back(k);
    }
    m_rows.push_back(std::move(r));
  }

  // The living rows of the name, in the order of the text.
  std::vector<std::size_t> Matches(const std::string& name) const {
    std::vector<std::size_t> out;
    const auto add = [&](std::size_t k) {
      if (m_rows[k].alive && SameNameNoCase(m_rows[k].key, name)) out.push_back(k);
    };
    if (!IsAscii(name)) {
      for (std::size_t k = 0; k < m_rows.size(); ++k) add(k);
      return out;
    }
    if (auto it = m_ascii.find(ToLowerAscii(name)); it != m_ascii.end())
      for (std::size_t k = it->second.first; k != kNoRow; k = m_rows[k].nextSame)
        if (m_rows[k].alive) out.push_back(k);
    for (std::size_t k : m_otherNames) add(k);
    std::sort(out.begin(), out.end());
    return out;
  }

  // Where a new line goes: past the last living root line, or the last
  // root section's heading when that comes later. Living rows stand in the
  // order of the text (an added one goes past every living one). Nothing
  // when the text would have no root section left.
  std::optional<std::size_t> Anchor() const {
    for (std::size_t k = m_rows.size(); k-- > 0;) {
      const Row& r = m_rows[k];
      if (!r.alive) continue;
      if (r.added) return r.at;
      if (m_lastRootHeading != std::string_view::npos && m_lastRootHeading > r.anchor) return m_lastRootHeading;
      return r.anchor;
    }
    if (m_lastRootHeading != std::string_view::npos) return m_lastRootHeading;
    return std::nullopt;
  }

  std::string_view m_ini;
  std::size_t m_lastRootHeading;
  std::vector<Row> m_rows;
  struct Chain {
    std::size_t first, last;
  };
  std::unordered_map<std::string, Chain> m_ascii;
  std::vector<std::size_t> m_otherNames;
};

// The values applied in one reading of a text with a root section; nothing
// where that would not give what value by value gives.
std::optional<std::string> WithValuesInOneReading(std::string_view ini, const Scan& scan, const IniValueList& values,
                                                  std::size_t first) {
  // A line added at the end of a text whose last line is open, or right
  // after a line without line end, would read otherwise.
  if (scan.openAtEnd) return std::nullopt;
  if (scan.anchor != std::string_view::npos && scan.anchor > 0 && ini[scan.anchor - 1] != '\n' &&
      ini[scan.anchor - 1] != '\r')
    return std::nullopt;
  RowEdit edit(ini, scan, values.size() - first);
  for (std::size_t k = first; k < values.size(); ++k)
    if (!edit.Apply(values[k].first, values[k].second)) return std::nullopt;
  return edit.Result();
}

}  // namespace ini_file_detail

std::string IniWithValues(std::string_view ini, const IniValueList& values) {
  using namespace ini_file_detail;
  std::string text(ini);
  Scan scan = ScanIni(text);
  std::size_t next = 0;
  // Without a root section a removal finds nothing, and the first value
  // set makes the section.
  for (; next < values.size() && scan.anchor == std::string_view::npos; ++next) {
    if (!values[next].second) continue;
    text = IniWithValue(text, values[next].first, &*values[next].second);
    scan = ScanIni(text);
  }
  if (next == values.size()) return text;
  if (std::optional<std::string> out = WithValuesInOneReading(text, scan, values, next)) return *out;
  for (; next < values.size(); ++next) {
    const auto& [name, value] = values[next];
    text = IniWithValue(text, name, value ? &*value : nullptr);
  }
  return text;
}

void NameIndex::Add(std::string_view name, std::size_t pos) {
  if (IsAscii(name))
    m_lastAscii[ToLowerAscii(name)] = pos;
  else
    m_otherNames.push_back(pos);
}

IniValues::IniValues(std::string text) : m_text(std::move(text)) {
  using namespace ini_file_detail;
  Scan scan = ScanIni(m_text);
  m_entries.reserve(scan.entries.size());
  for (RootEntry& e : scan.entries) {
    m_names.Add(e.key, m_entries.size());
    const std::size_t value = e.line.equals + 1;
    m_entries.push_back({std::move(e.key), value, e.line.start + e.line.length - value});
  }
}

std::optional<std::string> IniValues::Value(std::string_view name) const {
  const std::size_t found =
      m_names.Find(name, m_entries.size(), [&](std::size_t k) -> const std::string& { return m_entries[k].key; });
  if (found == std::string_view::npos) return std::nullopt;
  const Entry& e = m_entries[found];
  return ini_file_detail::UnescapeValue(std::string_view(m_text).substr(e.value, e.length));
}

}  // namespace platform
