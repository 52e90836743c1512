#include "picking/geometry/geometry_key_file.h"

#include <climits>

#include "core/globals.h"
#include "core/header.h"
#include "formats/seg2/seg2_safe_file.h"
#include "picking/common/text_number_lines.h"
#include "platform/text.h"

bool ReadGeometryKeyFile(const std::string& path, std::vector<CGeometryKeyLine>& lines, std::string* error) {
  lines.clear();
  std::vector<CTextNumberLine> text;
  if (!ReadTextNumberLines(path, kMaxGeometryKeyLines, text, error)) return false;
  std::vector<CGeometryKeyLine> read;
  read.reserve(text.size());
  for (const CTextNumberLine& line : text) {
    const std::string prefix = TextLinePrefix(path, line.number);
    const std::size_t n = line.fields.size();
    if (n != 2 && n != 6) {
      if (error)
        *error = prefix + platform::Format(Tr("%d values; a geometry key line holds 2 (channel, receiver in cm) or 6 "
                                              "(1, 1, channel, receiver, source in cm, component) !",
                                              "値が %d 個あります。ジオメトリキーの行は 2 個(チャンネル、受振点 cm)か "
                                              "6 個(1, 1, チャンネル, 受振点, 震源 cm, 成分)です！"),
                                           static_cast<int>(n));
      return false;
    }
    long long v[6] = {};
    for (std::size_t k = 0; k < n; ++k) {
      if (!ParseWholeNumber(line.fields[k], v[k])) {
        if (error)
          *error = prefix + platform::Format(Tr("\"%s\" is not a whole number !", "\"%s\" は整数ではありません！"),
                                             line.fields[k].c_str());
        return false;
      }
      if (v[k] < INT_MIN || v[k] > INT_MAX) {
        if (error)
          *error = prefix + platform::Format(Tr("%s is beyond the range of a trace header (centimetres) !",
                                                "%s はトレースヘッダの範囲(cm)を超えています！"),
                                             line.fields[k].c_str());
        return false;
      }
    }
    if (n == 6 && (v[5] < kMinKeyComponent || v[5] > kMaxKeyComponent)) {
      if (error)
        *error = prefix + platform::Format(Tr("the component %s is not a component code (%d to %d) !",
                                              "成分 %s は成分コード (%d から %d) ではありません！"),
                                           line.fields[5].c_str(), kMinKeyComponent, kMaxKeyComponent);
      return false;
    }
    CGeometryKeyLine key;
    key.lineNumber = line.number;
    if (n == 6) {
      key.full = true;
      key.channel = static_cast<int>(v[2]);
      key.receiver = static_cast<int>(v[3]);
      key.source = static_cast<int>(v[4]);
      key.component = static_cast<int>(v[5]);
    } else {
      key.channel = static_cast<int>(v[0]);
      key.receiver = static_cast<int>(v[1]);
    }
    read.push_back(key);
  }
  lines = std::move(read);
  return true;
}

const CGeometryKeyLine* FindGeometryKeyLine(const std::vector<CGeometryKeyLine>& lines, int channel) {
  for (const CGeometryKeyLine& line : lines)
    if (line.channel == channel) return &line;
  return nullptr;
}

std::string FormatGeometryKeyFile(const CHeader* headers, int count, bool receiverOnly) {
  std::string text;
  for (int j = 1; j <= count; ++j) {
    const CHeader& h = headers[j - 1];
    text += receiverOnly ? platform::Format("%d %d \n", j, h.i_receiver)
                         : platform::Format("%d %d %d %d %d %d \n", 1, 1, j, h.i_receiver, h.i_source, h.i_component);
  }
  return text;
}

bool WriteTextFileSafely(const std::string& path, const std::string& text, std::string* error) {
  CSeg2SafeFile safe;
  if (!safe.Begin(path, error)) return false;
  try {
    safe.File().Write(text.data(), text.size());
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    safe.Abandon();
    return false;
  }
  return safe.Commit(error);
}
