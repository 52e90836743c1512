#pragma once
// Where each channel a recorder records lies on the spread. The recorder's
// inputs (or the networked recorder's slabs) 0, 1, 2 ... are taken by the
// cables in order: 12 inputs per cable of 12 channels, 24 per module of 24
// channels. A cable laid from the far end holds its receivers in reverse,
// so its first input lies at its last receiver. A channel count that ends
// inside a reversed cable therefore records the far receivers of that cable
// and leaves the near ones unrecorded: with 16 channels and the second
// cable reversed, inputs 13-16 lie at receivers 24-21 and receivers 13-20
// are not recorded.
//
// This one layout serves the noise monitor, the record's conversion, the
// gain map, the channel boxes and the measuring-conditions dialog, so that
// what the crew sees live is what is saved: every recorded input becomes
// one trace at its receiver, traces in receiver order, and no receiver that
// no input records gets a trace.
#include <string>
#include <vector>

// The channels a recorder's per-channel tables hold (gains, holds, receiver
// distances, signal-trigger flags): inputs 0 to 49.
inline constexpr int kAcquisitionChannels = 50;

// The cable layout of a spread: the cable type and the direction of each
// 12-channel section and each 24-channel module (0 normal, 1 reversed).
struct CSpreadSettings {
  int iCableChannel = 0;
  int iDirectionFirst = 0, iDirectionSecond = 1, iDirectionThird = 0, iDirectionFourth = 1;
  int iDirectionFirst24 = 0, iDirectionSecond24 = 0;
  bool operator==(const CSpreadSettings&) const = default;
};

class CChannelLayout {
 public:
  // One recorded channel: the recorder's input (raw row, slab) and the
  // receiver it lies at (0 the first receiver).
  struct Channel {
    int input = 0;
    int receiver = 0;
  };

  // The inputs 0 .. count - 1 laid out by the spread (cable type 1: modules
  // of 24 channels; any other: cables of 12).
  CChannelLayout(int count, const CSpreadSettings& spread);

  // The recorded channels in receiver order: trace t of a record is
  // Channels()[t].
  const std::vector<Channel>& Channels() const { return m_channels; }
  int Count() const { return static_cast<int>(m_channels.size()); }
  // Receivers from the first to the last one recorded: the rows of the
  // acquisition screen (a receiver in a gap keeps its row, empty).
  int ReceiverRows() const { return m_rows; }
  // The receiver of an input (its own index beyond the cables).
  static int ReceiverOfInput(int input, const CSpreadSettings& spread);
  // What the measuring conditions say about a layout that leaves receivers
  // unrecorded: the cables recorded only in part, where their recorded
  // channels lie, and the receivers not recorded. Empty when there are none.
  std::string UnrecordedNote() const;

 private:
  std::vector<Channel> m_channels;
  int m_rows = 0;
  int m_cableChannels = 12;
  CSpreadSettings m_spread;
};
