#pragma once
// The first-arrival file: one line per trace with the receiver position
// (m), the pick and a third value (the amplitude value of amplitude
// reading). No shots; the file belongs to the record in memory.
#include <string>
#include <vector>

class CHeader;

struct CFirstArrivalLine {
  float receiver = 0.0f;
  float pick = 0.0f;
  float third = 0.0f;
};

// The file's text for count traces: every trace whose pick is -0.001 or
// more (cleared picks included). The position is the rounded receiver
// position / 100, or for phase-velocity data (data kind 1) the unrounded one.
std::string FormatFirstArrivalFile(const CHeader* headers, int count, const float* picks, const float* thirds,
                                   int dataKind);
// Reads at most 100,000 lines of three numbers (any white space between
// them). False with a message naming the line when the file cannot be
// opened or a line lacks a column or holds something that is not a number.
bool ReadFirstArrivalFile(const std::string& path, std::vector<CFirstArrivalLine>& lines, std::string* error);

inline constexpr int kMaxFirstArrivalLines = 100000;
