/*
 * Splits a recording that stores three receivers level by level into one SEG-2 file per receiver.
 * SetNames has to run before Convert, which takes its input and output paths from the members set
 * there. Convert gets the depth range from ParseHeader, limits the number of levels, sorts the
 * samples into one block per receiver and writes the three files in a single output run. The level
 * and record counts stay 0 unless that run is committed.
 */
#include "core/read_report.h"
#include "formats/recorders/velocity_logging/sonic_log_converter.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "core/header.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/recorders/recorder_traces.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_layout.h"
#include "platform/number_reader.h"
#include "platform/files/file.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"

namespace {

constexpr int kLevelHeader = 64;
constexpr int kSamples = 512;
constexpr int kLevelBytes = kLevelHeader + 3 * kSamples * 2;
constexpr int kMaxLevels = seg2::kMaxTraces;  // traces a SEG-2 file can hold

// A dot before the last slash belongs to a folder name: "a.b/rec" stays whole, while "a.b/rec.LGX"
// becomes "a.b/rec".
std::string Stem(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// Reads on to the count-th further "=" and the whole number the word after
// it holds (0 when the word is not one).
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Holds a reference, so the text has to outlive the cursor. The position is kept between calls,
// and each call counts on from the last "=" found.
class CHeaderCursor {
 public:
  explicit CHeaderCursor(const std::string& text) : m_text(text) {}
  bool IntegerAfter(int count, long& value) {
    for (int k = 0; k < count; ++k) {
      const std::size_t at = m_text.find('=', m_pos);
      if (at == std::string::npos) return false;
      m_pos = at + 1;
    }
    std::size_t begin = m_pos;
    while (begin < m_text.size() && IsBlank(m_text[begin])) ++begin;
    // A word also ends at the next "=", so "=12=5" gives 12 and then 5.
    std::size_t end = begin;
    while (end < m_text.size() && m_text[end] != '=' && !IsBlank(m_text[end])) ++end;
    value = platform::NumberOf<long>(std::string_view(m_text).substr(begin, end - begin)).value_or(0);
    return true;
  }

 private:
  const std::string& m_text;
  std::size_t m_pos = 0;
};

}  // namespace

CSonicLogConverter::CSonicLogConverter() = default;

std::string CSonicLogConverter::SetNames(const std::string& lgxPath) {
  cs_lgx_path = lgxPath;
  const std::string stem = Stem(lgxPath);
  cs_hed_path = stem + ".hed";
  cs_near_path = stem + "_near.sg2";
  cs_middle_path = stem + "_middle.sg2";
  cs_far_path = stem + "_far.sg2";
  return cs_hed_path;
}

// The position of the three values depends on where 11 or 12 is found. At the 7th "=" they follow
// the 8th to 10th, at the 9th they follow the 10th to 12th; otherwise the search moves on to the
// 13th, whose number is not tested, and they follow the 14th to 16th. After false, step and start
// may already be set.
bool CSonicLogConverter::ParseHeader(const std::string& text, long& step, long& start, long& end) {
  CHeaderCursor cursor(text);
  long v = 0;
  if (!cursor.IntegerAfter(7, v)) return false;
  if (v != 11 && v != 12) {
    if (!cursor.IntegerAfter(2, v)) return false;
    if (v != 11 && v != 12 && !cursor.IntegerAfter(4, v)) return false;
  }
  return cursor.IntegerAfter(1, step) && cursor.IntegerAfter(1, start) && cursor.IntegerAfter(1, end);
}

int CSonicLogConverter::Convert() {
  i_levels = 0;
  i_records = 0;
  std::string text;
  long step = 0, start = 0, end = 0;
  if (!platform::ReadWholeFile(cs_hed_path, text) || !ParseHeader(text, step, start, end) || step == 0) return 0;
  // The sign of the step follows the direction of the run, whatever the header gives: start 5000,
  // end 1000 and step 50 make it -50.
  if (start > end) step = -std::labs(step);
  else step = std::labs(step);
  f_depth_step = step * 0.001f;
  f_start_depth = start * 0.001f;
  f_end_depth = end * 0.001f;
  // Both ends count as levels: 4000 mm at 50 mm gives 81. The step cannot be 0 here, as that
  // returned above.
  const long long declared = std::llabs(static_cast<long long>(end) - start) / std::labs(step) + 1;

  platform::CFile data;
  if (!data.Open(cs_lgx_path, platform::CFile::modeRead)) return 0;
  const std::int64_t length = recorder::FileLength(data);
  // An incomplete last level is dropped: 10000 bytes hold 3 levels of 3136.
  const long long held = length > 0 ? length / kLevelBytes : 0;
  const int levels = static_cast<int>(std::min<long long>({declared, held, kMaxLevels}));
  if (levels < 1) return 0;

  std::vector<std::vector<CHeader>> headers(3, std::vector<CHeader>(static_cast<std::size_t>(levels)));
  std::vector<std::vector<float>> samples(3, std::vector<float>(static_cast<std::size_t>(levels) * kSamples));
  std::vector<unsigned char> level(kLevelBytes);
  data.Seek(0, platform::CFile::begin);
  for (int c = 0; c < levels; ++c) {
    if (data.Read(level.data(), level.size()) != level.size()) return 0;
    const long long depth = static_cast<long long>(c) * step + start;
    for (int u = 0; u < 3; ++u) {
      CHeader& h = headers[u][static_cast<std::size_t>(c)];
      h.i_channel = c + 1;
      h.i_source = 0;
      // Millimetres become centimetres, cut toward zero: level 2 of the run from 5000 by -50 lies
      // at 4900 mm and is stored as 490.
      h.i_receiver = static_cast<std::int32_t>(std::clamp<long long>(depth / 10, INT32_MIN, INT32_MAX));
      h.f_sampling = 4.0f;
      h.i_samples = kSamples;
      h.i_component = u + 1;
      // The receivers follow one another within a level, at bytes 64, 1088 and 2112.
      const unsigned char* p = level.data() + kLevelHeader + static_cast<std::size_t>(u) * kSamples * 2;
      float* row = samples[u].data() + static_cast<std::size_t>(c) * kSamples;
      for (int j = 0; j < kSamples; ++j) row[j] = recorder::LoadI16(p + 2 * j);
    }
  }
  // The three files go through the output gate: never over a file that is
  // there (the next free name, which the path then names), all or none.
  std::string* paths[3] = {&cs_near_path, &cs_middle_path, &cs_far_path};
  platform::OutputRun run;
  const platform::OutputRun::Output* files[3] = {};
  for (int u = 0; u < 3; ++u) {
    std::vector<float*> rows(static_cast<std::size_t>(levels));
    // The rows point into the receiver's sample block, which therefore must not be resized before
    // the file is written.
    for (int c = 0; c < levels; ++c) rows[c] = samples[u].data() + static_cast<std::size_t>(c) * kSamples;
    files[u] = run.WriteNew(platform::FolderOf(*paths[u]), platform::FileNameOf(*paths[u]), [&](const std::string& temporary) {
      CReadReport report;
      const bool written = CSeg2File().WriteSeg2File(temporary, rows.data(), headers[u].data(), levels, report) == 1;
      report.Show();
      return written;
    });
    if (!files[u]) return 0;
  }
  if (!run.Commit()) return 0;
  // The paths take the names really used, and only after the commit; a failed run leaves them as
  // they were.
  for (int u = 0; u < 3; ++u) *paths[u] = files[u]->Path();
  i_levels = levels;
  i_records = 3 * levels;
  return i_records;
}
