#pragma once
// Recorder files made from their parts, for the tool that makes the sample
// recorder folder, the tests and the benchmarks (the program itself only
// reads recorder files). The layout is the one oska_header.h describes.
#include <cstdint>
#include <string>
#include <vector>

struct COskaFileSpec {
  std::string identifier = "000100";  // six characters
  int dataFormat = 3;                 // digit at offset 46: 1 one channel, else three
  int fullScale = 0;
  int bits = 24;
  int intervalCode = 10;  // 101: 250 us, 102: 500 us, n: n ms
  int gainX = 1, gainY = 1, gainZ = 1;
  int amplifier = 1;
  int year = 2024, month = 1, day = 1, hour = 0, minute = 0, second = 0;  // local time
  std::string latitude = "N3500.000000";                                  // "N"/"S", 2 digits, 8 characters of minutes
  std::string longitude = "E13900.000000";                                // "E"/"W", 3 digits, 8 characters of minutes
  // Raw samples: one per record (one channel) or X, Y, Z of each record in turn.
  std::vector<std::int32_t> raw;
  // Bytes added after the last whole record (a cut record).
  std::string tail;
};

// The 512 header bytes of a file.
std::string OskaHeaderBytes(const COskaFileSpec& spec);
// The whole file.
std::string OskaFileBytes(const COskaFileSpec& spec);
// Writes the file (making its folder); false when it cannot be written.
bool WriteOskaFile(const std::string& path, const COskaFileSpec& spec);
