/*
 * Loads a list into memory behind a size check and builds the texts that the list readers show
 * when they refuse a list, leave entries out or quote a bad line.
 */
#include "filelist/lists/list_reading.h"

#include "core/globals.h"
#include "platform/files/file.h"
#include "platform/text.h"
#include "platform/ui.h"

bool ReadListFileBytes(const std::string& path, std::string& bytes, std::string& problem) {
  platform::CFile file;
  std::string error;
  if (!file.Open(path, platform::CFile::modeRead, &error)) {
    problem = platform::Format("%s\n\n%s", Tr("The file list cannot be read.", "ファイルリストを読めません。"),
                               error.c_str());
    return false;
  }
  // Checked before the bytes are loaded: 64 << 20 is 67,108,864 bytes, and a file of exactly that
  // length still passes.
  const std::int64_t length = file.GetLength();
  if (length > kLargestListFile) {
    problem = platform::Format("%s (%lld bytes)",
                               Tr("The file is far larger than any file list", "ファイルリストとしては大きすぎます"),
                               static_cast<long long>(length));
    return false;
  }
  file.Close();
  if (!platform::ReadWholeFile(path, bytes, &error)) {
    problem = platform::Format("%s\n\n%s", Tr("The file list cannot be read.", "ファイルリストを読めません。"),
                               error.c_str());
    return false;
  }
  return true;
}

const char* NoFileInListText() {
  return Tr("The file list names no file.", "ファイルリストにファイルがありません。");
}

void ReportListEntriesLeftOut(const std::string& path, int leftOut) {
  platform::AfxMessageBox(platform::Format(
      Tr("%s\n\nA file list holds at most 2000 files: the last %d entries of this list were not read.",
         "%s\n\nファイルリストは2000ファイルまでです。このリストの最後の %d 件は読み込みませんでした。"),
      path.c_str(), leftOut));
}

std::string QuotedListLine(const std::string& line) {
  constexpr std::size_t kShown = 60;
  // Judged over the whole line, so one invalid byte turns its other non-ASCII bytes into '?' as
  // well.
  const bool utf8 = platform::IsValidUtf8(line);
  std::size_t end = line.size();
  while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == '\n')) --end;
  std::string out;
  std::size_t characters = 0, i = 0;
  for (; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls
    // between characters: 60 three-byte kana come out as 180 bytes.
    const bool continuation = utf8 && (c & 0xC0) == 0x80;
    if (!continuation && characters == kShown) break;
    if (!continuation) ++characters;
    out.push_back(utf8 && c >= 0x80 ? static_cast<char>(c) : c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
  }
  // A line of exactly 60 characters ends the loop with i == end and gets no dots.
  if (i < end) out += "...";
  return out;
}
