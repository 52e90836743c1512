/*
 * Places each recorded input at its receiver and sorts the channels by receiver, from the cable
 * type and direction flags of the spread. The constructor sends each input through
 * ReceiverOfInput, which mirrors its place within a reversed cable and otherwise returns it
 * unchanged. UnrecordedNote goes over the same cables with the same flags and words the gap that a
 * partly filled reversed cable leaves.
 */
#include "acquisition/backend/channel_layout.h"

#include <algorithm>

#include "core/globals.h"
#include "platform/text.h"

namespace channel_layout_detail {

// Cables of 12 channels take the four section flags, modules of 24 the two
// module flags; inputs beyond them lie at their own receivers.
int CableChannels(const CSpreadSettings& s) { return s.iCableChannel == 1 ? 24 : 12; }

bool CableReversed(const CSpreadSettings& s, int cable) {
  if (s.iCableChannel == 1) {
    const int flags[2] = {s.iDirectionFirst24, s.iDirectionSecond24};
    return cable >= 0 && cable < 2 && flags[cable] == 1;
  }
  const int flags[4] = {s.iDirectionFirst, s.iDirectionSecond, s.iDirectionThird, s.iDirectionFourth};
  return cable >= 0 && cable < 4 && flags[cable] == 1;
}

// "21-24", or "21" for one receiver (receivers counted from 1).
std::string Receivers(int first, int last) {
  return first == last ? platform::Format("%d", first + 1) : platform::Format("%d-%d", first + 1, last + 1);
}

}  // namespace channel_layout_detail

int CChannelLayout::ReceiverOfInput(int input, const CSpreadSettings& spread) {
  using namespace channel_layout_detail;
  const int size = CableChannels(spread);
  const int cable = input / size;
  // Division truncates toward zero, so -1 / 12 is cable 0; the test for a negative input has to
  // stand on its own.
  if (input < 0 || !CableReversed(spread, cable)) return input;
  // Input 13 in a reversed second cable of 12: 12 * 1 + 11 - (13 - 12) = 22, so the cable's second
  // input lies at its second-last receiver (both counted from 0).
  return size * cable + size - 1 - (input - size * cable);
}

CChannelLayout::CChannelLayout(int count, const CSpreadSettings& spread)
    : m_cableChannels(channel_layout_detail::CableChannels(spread)), m_spread(spread) {
  count = std::max(count, 0);
  m_channels.reserve(static_cast<std::size_t>(count));
  for (int input = 0; input < count; ++input) m_channels.push_back({input, ReceiverOfInput(input, spread)});
  // Mirroring within a cable gives no receiver twice, so the order is unambiguous and back() below
  // is the highest receiver.
  std::sort(m_channels.begin(), m_channels.end(),
            [](const Channel& a, const Channel& b) { return a.receiver < b.receiver; });
  m_rows = m_channels.empty() ? 0 : m_channels.back().receiver + 1;
}

std::string CChannelLayout::UnrecordedNote() const {
  using namespace channel_layout_detail;
  static const char* kOrdinals[4] = {"first", "second", "third", "fourth"};
  const int count = Count();
  std::string note;
  for (int cable = 0; cable * m_cableChannels < count; ++cable) {
    const int first = cable * m_cableChannels, end = first + m_cableChannels;
    // With 16 channels and the second cable of 12 reversed, first is 12 and end 24: recordedFrom
    // becomes 24 - (16 - 12) = 20, printed as receivers 21-24 recorded and 13-20 not. A full cable
    // or one laid normally leaves no gap and is skipped.
    if (count >= end || !CableReversed(m_spread, cable)) continue;
    // The cable's recorded channels lie at its far end.
    const int recordedFrom = end - (count - first);
    const std::string order = platform::Format("%d to %d", end, first + 1);
    if (!note.empty()) note += "\n";
    if (g_iLanguage == 1)
      note += platform::Format("%dチャンネルでは逆向きの第%d%s（%s）は一部だけが収録されます: 収録されるチャンネルは受振点%sにあり、"
                               "受振点%sは収録されません。",
                               count, cable + 1, m_cableChannels == 24 ? "モジュール" : "ケーブル", order.c_str(),
                               Receivers(recordedFrom, end - 1).c_str(), Receivers(first, recordedFrom - 1).c_str());
    else
      note += platform::Format("With %d channels the reversed %s %s (%s) is recorded only in part: its recorded "
                               "channels lie at receivers %s; receivers %s are not recorded.",
                               count, kOrdinals[std::min(cable, 3)], m_cableChannels == 24 ? "module" : "cable",
                               order.c_str(), Receivers(recordedFrom, end - 1).c_str(),
                               Receivers(first, recordedFrom - 1).c_str());
  }
  return note;
}
