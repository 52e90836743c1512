#pragma once
// The records acquisition saved, read back with the program's SEG-2 reader,
// and where a recorder's input lies on a spread as the crew lays the cables.
#include <algorithm>
#include <string>
#include <vector>

#include "acquisition/backend/channel_layout.h"
#include "core/header.h"
#include "formats/seg2/seg2_file.h"
#include "platform/text.h"
#include "support/user_report.h"

namespace acqtest {

struct SavedRecord {
  int count = 0;
  std::vector<std::vector<float>> rows;
  std::vector<CHeader> headers;
};

inline SavedRecord ReadSaved(const std::string& path) {
  SavedRecord r;
  const int capacity = 64, samples = 16400;
  std::vector<std::vector<float>> storage(capacity, std::vector<float>(samples + 1, 0.0f));
  std::vector<float*> rows;
  for (auto& row : storage) rows.push_back(row.data());
  r.headers.resize(capacity);
  CSeg2File file;
  r.count = file.ReadSeg2(path, rows.data(), r.headers.data(), {}, UserReport());
  for (int i = 0; i < r.count; ++i)
    r.rows.emplace_back(storage[i].begin(), storage[i].begin() + r.headers[i].i_samples);
  r.headers.resize(std::max(0, r.count));
  return r;
}

// The receiver (first 0) that input i records: the inputs fill the cables
// of 12 (or modules of 24) in turn, and a cable laid from the far end has
// its first input at its last receiver.
inline int ReceiverOfInput(int input, const CSpreadSettings& s) {
  const int size = s.iCableChannel == 1 ? 24 : 12;
  const int cable = input / size, first = cable * size;
  const int flags12[4] = {s.iDirectionFirst, s.iDirectionSecond, s.iDirectionThird, s.iDirectionFourth};
  const int flags24[2] = {s.iDirectionFirst24, s.iDirectionSecond24};
  const bool reversed = size == 12 ? cable < 4 && flags12[cable] == 1 : cable < 2 && flags24[cable] == 1;
  return reversed ? first + size - 1 - (input - first) : input;
}

// The spreads of a channel count: each direction of every cable of 12 and
// every module of 24 that the channels reach (the others keep theirs).
inline std::vector<CSpreadSettings> SpreadsOf(int channels) {
  std::vector<CSpreadSettings> spreads;
  const int cables = std::clamp((channels + 11) / 12, 1, 4), modules = std::clamp((channels + 23) / 24, 1, 2);
  for (int bits = 0; bits < (1 << cables); ++bits) {
    CSpreadSettings s;
    int* flags[4] = {&s.iDirectionFirst, &s.iDirectionSecond, &s.iDirectionThird, &s.iDirectionFourth};
    for (int k = 0; k < cables; ++k) *flags[k] = (bits >> k) & 1;
    spreads.push_back(s);
  }
  for (int bits = 0; bits < (1 << modules); ++bits) {
    CSpreadSettings s;
    s.iCableChannel = 1;
    s.iDirectionFirst24 = bits & 1;
    s.iDirectionSecond24 = (bits >> 1) & 1;
    spreads.push_back(s);
  }
  return spreads;
}

inline std::string SpreadName(int channels, const CSpreadSettings& s) {
  return s.iCableChannel == 1
             ? platform::Format("%d channels, modules %d%d", channels, s.iDirectionFirst24, s.iDirectionSecond24)
             : platform::Format("%d channels, cables %d%d%d%d", channels, s.iDirectionFirst, s.iDirectionSecond,
                                s.iDirectionThird, s.iDirectionFourth);
}

}  // namespace acqtest
