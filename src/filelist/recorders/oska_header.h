#pragma once
// The header record of a microtremor recorder ("mtn") file. A file is a
// 512-byte text header followed by fixed-size records of signed 32-bit
// little-endian samples up to the end of the file:
//
//   offset length  field
//        0      6  magic "MT_OSK" (anything else is not a recorder file)
//       38      6  recorder identifier (its decimal value: the recorder number)
//       46      1  data format: 1 one channel in 8-byte records, otherwise
//                  three channels (X, Y, Z at record offsets 0, 4, 8) in
//                  16-byte records
//       49      1  full-scale flag: non-zero leaves the amplifier out of the scaling
//       52      2  bit depth (8, 16 or 24; anything else counts as 32)
//       56      5  header number (5000 when not positive)
//       63      3  sample-interval code: 101 = 250 us, 102 = 500 us, n = n ms
//   68, 73, 78  3  gains of X (H1), Y (H2) and Z (V): divisors of the channels
//   88 .. 106      year (4), month, day, hour, minute, second (2 each), local time
//      246     11  latitude  "N"/"S", 2 digits of degrees, 8 of decimal minutes
//      259     12  longitude "E"/"W", 3 digits of degrees, 8 of decimal minutes
//      317      3  amplifier factor (0 counts as 8)
//
// Numeric fields are decimal text read as the C library's atoi and atof read
// them (leading blanks, stop at the first character that does not fit, 0
// without digits). A sample's value is raw x s / g with s = 5 / 2^32 (full
// scale) or s = (1 / amplifier) x 5 / 2^32, and g the channel's gain (0
// counts as 1).
#include <cstdint>

class COskaInfoHeader {
 public:
  COskaInfoHeader() = default;
  COskaInfoHeader(const COskaInfoHeader&) = default;
  COskaInfoHeader& operator=(const COskaInfoHeader&) = default;
  virtual ~COskaInfoHeader() = default;

  int m_nDataLength = 0;          // number of samples
  std::int64_t m_tStartTime = 0;  // start, seconds since 1970
  int m_iSamplingCode = 0;        // sample-interval code
  int m_iStartMilliseconds = 0;   // milliseconds to add to the start time
  int m_iADGain = 0;              // gain of the channel this record describes
  double m_dLatitude = 0.0;       // degrees, south negative
  double m_dLongitude = 0.0;      // degrees, west negative
  int m_iFullScaleFlag = 0;
  int m_iHeaderNumber = 5000;
  int m_iBits = 32;
  double m_dAmpReciprocal = 0.125;  // 1 / amplifier factor
};

class COskaInfoHeaderEx : public COskaInfoHeader {
 public:
  int m_iGainX = 0;
  int m_iGainY = 0;
  int m_iGainZ = 0;
  char m_szDeviceName[10] = {};  // the six identifier characters
  int m_iDataFormat = 0;         // 1 or 3
};

inline constexpr int kOskaHeaderSize = 512;
inline constexpr char kOskaMagic[] = "MT_OSK";

// The sample interval in microseconds: 250 for code 101, 500 for code 102,
// code x 1000 otherwise.
float GetSamplingTimeUs(const COskaInfoHeader& header);
// Bytes of one sample record of a data format (8 for format 1, else 16).
int OskaRecordSize(int dataFormat);
// The recorder number: the identifier read as a whole number (0 when it is
// not one).
int OskaRecorderNumber(const COskaInfoHeaderEx& header);

// Reads a coordinate field (at least 11 characters for N/S, 12 for E/W):
// degrees from the two (N, S) or three (E, W) characters after the letter,
// decimal minutes from the eight after them; (degrees + minutes / 60),
// negated for S and W, goes to *value and 1 is returned (a part that is not
// a number counts as 0). Another first character returns 0 and leaves
// *value as it was.
int ParseCoordinate(const char* field, double* value);

// Fills the members that the 512 header bytes give (everything but
// m_nDataLength, m_iStartMilliseconds and m_iADGain). False when the magic
// differs (nothing is changed then).
bool ParseOskaHeaderBytes(const unsigned char* bytes, COskaInfoHeaderEx& header);
// The number of samples of a file of fileLength bytes: its whole records,
// at most 6000 when the interval is exactly 10 ms and the file holds fewer
// than 7000 records.
int OskaSampleCount(const COskaInfoHeaderEx& header, std::int64_t fileLength);
