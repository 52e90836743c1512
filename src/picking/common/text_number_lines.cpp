#include "picking/common/text_number_lines.h"

#include <string_view>


#include "core/globals.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace text_number_lines_detail {

// Splits one line into its fields; false when it holds a zero byte (not text).
bool SplitLine(const std::string& text, int number, std::vector<CTextNumberLine>& lines) {
  if (text.find('\0') != std::string::npos) return false;
  CTextNumberLine line;
  line.number = number;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t\r\f\v", at);
    if (start == std::string::npos) break;
    const std::size_t end = text.find_first_of(" \t\r\f\v", start);
    line.fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    at = end == std::string::npos ? text.size() : end;
  }
  if (!line.fields.empty()) lines.push_back(std::move(line));
  return true;
}

}  // namespace text_number_lines_detail

bool SplitTextNumberLines(const std::string& name, const std::string& text, std::vector<CTextNumberLine>& lines,
                          std::string* error) {
  lines.clear();
  int number = 0;
  for (std::size_t from = 0; from < text.size();) {
    std::size_t eol = text.find('\n', from);
    if (eol == std::string::npos) eol = text.size();
    if (!text_number_lines_detail::SplitLine(text.substr(from, eol - from), ++number, lines)) {
      if (error) *error = TextLinePrefix(name, number) + Tr("the file is not a text file !", "テキストファイルではありません！");
      lines.clear();
      return false;
    }
    from = eol + 1;
  }
  if (lines.empty() && error) *error = TextLinePrefix(name, 1) + Tr("the file is empty !", "ファイルが空です！");
  return !lines.empty();
}

bool ReadTextNumberLines(const std::string& path, int maxLines, std::vector<CTextNumberLine>& lines,
                         std::string* error) {
  namespace d = text_number_lines_detail;
  lines.clear();
  // Only a regular file is read: a folder, a FIFO or a device is refused
  // with the reason, before anything waits on it.
  platform::CFile file;
  std::string reason;
  if (!file.Open(path, platform::CFile::modeRead, &reason)) {
    if (error) *error = "error in opening file\n" + reason;
    return false;
  }
  std::string pending;
  char buffer[65536];
  int number = 0;
  bool ended = false;
  while (number < maxLines && !ended) {
    const std::size_t n = file.Read(buffer, sizeof buffer);
    ended = n < sizeof buffer;
    pending.append(buffer, n);
    std::size_t from = 0;
    for (std::size_t eol; number < maxLines && (eol = pending.find('\n', from)) != std::string::npos; from = eol + 1) {
      if (!d::SplitLine(pending.substr(from, eol - from), ++number, lines)) {
        if (error) *error = TextLinePrefix(path, number) + Tr("the file is not a text file !", "テキストファイルではありません！");
        lines.clear();
        return false;
      }
    }
    pending.erase(0, from);
  }
  if (std::ferror(file.Stream())) {
    if (error) *error = Tr("error in reading file", "ファイルの読み込みエラー") + ("\n" + path);
    lines.clear();
    return false;
  }
  // Lines beyond the most a file of this kind holds are not read past in
  // silence: a file that goes on is refused.
  if (number >= maxLines) {
    bool more = pending.find_first_not_of(" \t\r\n\f\v") != std::string::npos;
    while (!more && !ended) {
      const std::size_t n = file.Read(buffer, sizeof buffer);
      ended = n < sizeof buffer;
      more = std::string_view(buffer, n).find_first_not_of(" \t\r\n\f\v") != std::string_view::npos;
    }
    if (more) {
      if (error)
        *error = platform::FileNameOf(path) +
                 platform::Format(Tr(": the file holds more than %d lines, the most a file of this kind holds !",
                                     ": ファイルの行数が上限の %d 行を超えています！"),
                                  maxLines);
      lines.clear();
      return false;
    }
  }
  // A last line without a line end.
  if (number < maxLines && !pending.empty() && !d::SplitLine(pending, ++number, lines)) {
    if (error) *error = TextLinePrefix(path, number) + Tr("the file is not a text file !", "テキストファイルではありません！");
    lines.clear();
    return false;
  }
  // A file without a value is no file of values: whatever its reader would
  // do with nothing (a snapshot, a mode, a message that it was read) it
  // does not do.
  if (lines.empty()) {
    if (error)
      *error = platform::FileNameOf(path) + ": " +
               Tr("the file is empty: it holds no line of values !", "ファイルが空です。値の行がありません！");
    return false;
  }
  return true;
}

std::string MissingColumnMessage(const std::string& path, const CTextNumberLine& line, std::size_t k) {
  return TextLinePrefix(path, line.number) +
         platform::Format(Tr("column %d is missing !", "%d 列目がありません！"), static_cast<int>(k) + 1);
}
