#pragma once
// The geometry key file: a text file with one line per channel that gives
// the channel's receiver position and, in the full form, its source
// position and component. Short form "%d %d \n": channel number (from 1)
// and receiver position (cm). Full form "%d %d %d %d %d %d \n": 1, 1,
// channel number, receiver (cm), source (cm), component.
#include <string>
#include <vector>

class CHeader;

struct CGeometryKeyLine {
  int channel = 0;
  int receiver = 0;   // cm
  int source = 0;     // cm (full form only)
  int component = 1;  // (full form only)
  bool full = false;
  int lineNumber = 0;
};

// Lines read from one file (at most this many lines).
inline constexpr int kMaxGeometryKeyLines = 100000;
// The component codes a full-form line may give: 0 (none) to the radar
// code 1000 that the program itself gives radar traces.
inline constexpr int kMinKeyComponent = 0;
inline constexpr int kMaxKeyComponent = 1000;

// Reads a key file. A line of six whole numbers is the full form, a line of
// two the short form; any other line (missing or extra columns, a field
// that is not a whole number, a position beyond the centimetre range of a
// header, a component that is no component code) refuses the whole file: false with a message naming the line in
// *error. Blank lines are skipped.
bool ReadGeometryKeyFile(const std::string& path, std::vector<CGeometryKeyLine>& lines, std::string* error);

// The first line of a channel (from 1), or null when the file has none.
const CGeometryKeyLine* FindGeometryKeyLine(const std::vector<CGeometryKeyLine>& lines, int channel);

// The channels of 1..count that the lines name, in channel order.
std::vector<int> GeometryKeyChannels(const std::vector<CGeometryKeyLine>& lines, int count);

// What a key file that leaves channels out did: "<file> names 1 of the 12
// channels: channel 1 is kept; channels 2-12 are dropped." followed by
// `howBack` (how the user gets them back); empty when every channel of
// 1..count is kept.
std::string GeometryKeyDropNotice(const std::string& path, const std::vector<int>& kept, int count,
                                  const std::string& howBack);

// The text of a key file for count headers: channel j = 1..count with its
// receiver (receiverOnly) or the full form.
std::string FormatGeometryKeyFile(const CHeader* headers, int count, bool receiverOnly);

// Writes text to path through a temporary file renamed over it; false with
// the reason in *error.
bool WriteTextFileSafely(const std::string& path, const std::string& text, std::string* error);
