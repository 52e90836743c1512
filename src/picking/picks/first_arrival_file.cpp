/*
 * Turns picks into lines of three numbers and reads such lines back; the caller's list is replaced
 * only after the last line has been read, so a refused file leaves it unchanged.
 */
#include "picking/picks/first_arrival_file.h"

#include "core/globals.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "picking/common/text_number_lines.h"
#include "platform/text.h"

std::string FormatFirstArrivalFile(const CHeader* headers, int count, const float* picks, const float* thirds,
                                   int dataKind) {
  std::string out;
  if (!headers || !picks) return out;
  for (int i = 0; i < count; ++i) {
    // The small tolerance keeps a pick of -0.0005, which is zero but for rounding, and drops one
    // of -1.
    if (picks[i] < -0.001f) continue;
    const float receiver = dataKind == kDataPhaseVelocity ? headers[i].f_receiver / 100.0f : CmToMetres(headers[i].i_receiver);
    const float third = thirds ? thirds[i] : 0.0f;
    // Below 1 the pick is written with an exponent to keep its digits: 0.0000123 gives
    // 1.230000e-05, where %f would leave 0.000012.
    out += platform::Format(picks[i] < 1.0f ? " %f %e %f \n" : " %f %f %f \n", receiver, picks[i], third);
  }
  return out;
}

bool ReadFirstArrivalFile(const std::string& path, std::vector<CFirstArrivalLine>& lines, std::string* error) {
  std::vector<CTextNumberLine> text;
  if (!ReadTextNumberLines(path, kMaxFirstArrivalLines, text, error)) return false;
  std::vector<CFirstArrivalLine> read;
  read.reserve(text.size());
  for (const CTextNumberLine& line : text) {
    CFirstArrivalLine values;
    if (!ReadLineField(path, line, 0, values.receiver, error) || !ReadLineField(path, line, 1, values.pick, error) ||
        !ReadLineField(path, line, 2, values.third, error))
      return false;
    read.push_back(values);
  }
  lines = std::move(read);
  return true;
}
