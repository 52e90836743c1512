#pragma once
// The readers of microtremor recorder files (layout in oska_header.h). They
// show no messages: a file that cannot be opened, is shorter than its
// header or lacks the magic gives no header and no samples (result 0).
//
// Samples are read from a start record on, taking one record and passing
// over `skip` records, repeatedly, in blocks of whole records; only whole
// records are read, and never more records than the header's sample count
// (the file's whole records, one minute for a short 10 ms file). Each value
// is raw x (s / g) computed in double precision and stored as a float.
#include <cstdint>
#include <string>

#include "filelist/recorders/oska_header.h"

namespace platform {
class CFile;
}

class CMTOskaInportFile {
 public:
  CMTOskaInportFile() = default;
  virtual ~CMTOskaInportFile() = default;

  // Bytes read at a time: whole records of either size (256 KiB).
  static constexpr int kReadBytes = 1 << 18;

  // Reads the 512 header bytes at the file's current position; 0 when
  // fewer come or the magic differs (the header is then left partly filled
  // or untouched, and *problem, when given, says which). Otherwise fills
  // every member but m_iStartMilliseconds and m_iADGain, takes
  // m_nDataLength from the file's length and returns it. The file position
  // ends at the end of the file.
  int ReadOskaHeader(platform::CFile& file, COskaInfoHeaderEx& header, std::string* problem = nullptr);
  // Opens the file read-only, reads its header, closes it; 0 when it cannot
  // be opened (*problem, when given, says why) or as ReadOskaHeader.
  int ReadHeader(const std::string& path, COskaInfoHeaderEx& header, std::string* problem = nullptr);

  // Up to maxSamples samples of the three channels into x, y and z from
  // startRecord on (see above); a one-channel file gives its channel in all
  // three, with the Z gain. Returns the samples stored.
  int ReadSamples3(platform::CFile& file, const COskaInfoHeaderEx& header, float* x, float* y, float* z, int maxSamples,
                   int startRecord, int skip);
  // One channel: component 1 X with the X gain, 2 Y, 3 Z, any other value
  // record offset 0 with the Z gain; a one-channel file always gives its
  // channel with the Z gain.
  int ReadSamples1(platform::CFile& file, int component, const COskaInfoHeaderEx& header, float* out, int maxSamples,
                   int startRecord, int skip);

  // Opens, parses and reads with ReadSamples3; the base members of the
  // parsed header go to the three channel records with m_iADGain the gain
  // of each channel (the Z gain in all three for a one-channel file). With
  // format given it receives the data format (0 when the file is not a
  // recorder file). 0 without touching format when the file cannot be opened.
  int ReadFileAsChannels(const std::string& path, COskaInfoHeader& hx, float* x, COskaInfoHeader& hy, float* y,
                         COskaInfoHeader& hz, float* z, int maxSamples, int startRecord, int skip,
                         int* format = nullptr);
  // Open, parse, read, copy the header out, close; 0 when the file cannot be
  // opened or is not a recorder file.
  int ReadPath3(const std::string& path, COskaInfoHeaderEx& header, float* x, float* y, float* z, int maxSamples,
                int startRecord, int skip);
  int ReadPath1(const std::string& path, int component, COskaInfoHeaderEx& header, float* out, int maxSamples,
                int startRecord, int skip);

  // The scale factor s / g of a gain (0 counts as 1).
  static double ChannelFactor(const COskaInfoHeader& header, int gain);
};
