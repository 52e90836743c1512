/*
 * Reads and writes text files that tie channel numbers, counted from 1, to receiver positions and
 * optionally to source and component. ReadGeometryKeyFile turns a file into key lines, which
 * FindGeometryKeyLine and GeometryKeyChannels match against the channels in memory;
 * GeometryKeyDropNotice words the message about channels left out. FormatGeometryKeyFile produces
 * the same two line layouts the reader accepts, and WriteTextFileSafely puts the text on disk.
 */
#include "picking/geometry/geometry_key_file.h"

#include <climits>

#include "core/globals.h"
#include "core/header.h"
#include "formats/seg2/seg2_safe_file.h"
#include "picking/common/text_number_lines.h"
#include "platform/paths.h"
#include "platform/text.h"

// All or nothing: lines is emptied at once and filled only when the whole file was read, so after
// a failure it is empty, not partly filled.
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
    // Whole numbers a trace header holds (positions in centimetres); the
    // component a component code.
    int v[6] = {};
    for (std::size_t k = 0; k < n; ++k) {
      // Only the sixth value of a full line has the narrower component range; the others may be
      // any int.
      const bool component = n == 6 && k == 5;
      if (!ReadLineField(path, line, k, v[k], error, component ? kMinKeyComponent : INT_MIN,
                         component ? kMaxKeyComponent : INT_MAX))
        return false;
    }
    CGeometryKeyLine key;
    key.lineNumber = line.number;
    // The two leading values must be readable numbers but are not kept. "1 1 7 1200 -500" plus a
    // component gives channel 7, receiver 1200 and source -500.
    if (n == 6) {
      key.full = true;
      key.channel = v[2];
      key.receiver = v[3];
      key.source = v[4];
      key.component = v[5];
    } else {
      key.channel = v[0];
      key.receiver = v[1];
    }
    read.push_back(key);
  }
  lines = std::move(read);
  return true;
}

// The first line wins when a channel is listed twice. The pointer leads into the vector, so it
// holds only while lines is left unchanged.
const CGeometryKeyLine* FindGeometryKeyLine(const std::vector<CGeometryKeyLine>& lines, int channel) {
  for (const CGeometryKeyLine& line : lines)
    if (line.channel == channel) return &line;
  return nullptr;
}

// Walks the channels rather than the lines, so the result is ascending and free of duplicates
// whatever the file's order. Lines for 5, 2, 2 and 9 with count 6 give 2 and 5.
std::vector<int> GeometryKeyChannels(const std::vector<CGeometryKeyLine>& lines, int count) {
  std::vector<int> kept;
  for (int channel = 1; channel <= count; ++channel)
    if (FindGeometryKeyLine(lines, channel)) kept.push_back(channel);
  return kept;
}

namespace geometry_key_file_detail {

// Channel numbers in runs: "1, 3-5, 9".
std::string ChannelRuns(const std::vector<int>& channels) {
  std::string text;
  for (std::size_t i = 0; i < channels.size();) {
    // j runs to the end of the consecutive stretch that starts at i, and the next run begins
    // behind it. The list must be ascending for runs to be found.
    std::size_t j = i;
    while (j + 1 < channels.size() && channels[j + 1] == channels[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += j == i ? platform::Format("%d", channels[i]) : platform::Format("%d-%d", channels[i], channels[j]);
    i = j + 1;
  }
  return text;
}

}  // namespace geometry_key_file_detail

std::string GeometryKeyDropNotice(const std::string& path, const std::vector<int>& kept, int count,
                                  const std::string& howBack) {
  using geometry_key_file_detail::ChannelRuns;
  // An empty string tells the caller that no channel was dropped and no message is due.
  if (static_cast<int>(kept.size()) >= count) return {};
  std::vector<int> dropped;
  // One pass is enough because kept is ascending: k moves on only at a match. Kept 2 and 5 of 6
  // leaves 1, 3, 4 and 6 as dropped.
  for (int channel = 1, k = 0; channel <= count; ++channel) {
    if (k < static_cast<int>(kept.size()) && kept[static_cast<std::size_t>(k)] == channel)
      ++k;
    else
      dropped.push_back(channel);
  }
  const std::string name = platform::FileNameOf(path);
  const int n = static_cast<int>(kept.size());
  std::string text;
  if (g_iLanguage == 1) {
    text = platform::Format("%s は %d チャンネルのうち %d チャンネルを指定しています: チャンネル %s を残し、チャンネル %s "
                            "を除きました。",
                            name.c_str(), count, n, ChannelRuns(kept).c_str(), ChannelRuns(dropped).c_str());
  } else {
    const bool oneKept = n == 1, oneDropped = dropped.size() == 1;
    text = platform::Format("%s names %d of the %d channels: %s %s %s kept; %s %s %s dropped.", name.c_str(), n, count,
                            oneKept ? "channel" : "channels", ChannelRuns(kept).c_str(), oneKept ? "is" : "are",
                            oneDropped ? "channel" : "channels", ChannelRuns(dropped).c_str(),
                            oneDropped ? "is" : "are");
  }
  return text + "\n\n" + howBack;
}

std::string FormatGeometryKeyFile(const CHeader* headers, int count, bool receiverOnly) {
  std::string text;
  // The channel written is the trace's place in memory, not its i_channel, which matches how the
  // open command looks channels up.
  for (int j = 1; j <= count; ++j) {
    const CHeader& h = headers[j - 1];
    text += receiverOnly ? platform::Format("%d %d \n", j, h.i_receiver)
                         : platform::Format("%d %d %d %d %d %d \n", 1, 1, j, h.i_receiver, h.i_source, h.i_component);
  }
  return text;
}

// Returns false with the reason in error, which may be null. A write that throws is abandoned and
// turned into that same result, so callers need no handler for it.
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
  // Committing can fail as well, so its result decides whether the file counts as written.
  return safe.Commit(error);
}
