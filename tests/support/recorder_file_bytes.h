#pragma once
// Files as other programs write them, built byte by byte (never with the
// program's own writers, so that a fixture is what another recorder or
// program wrote): SEG-2 files in every data format and either byte order,
// with the zero space recorders leave in their descriptors, more traces or
// samples than a store holds, odd date strings and bytes after the last
// trace; and 8-header files with bytes after the last record.
//
// A fixture can be built with some traces reversed: the bytes another
// program writes for the same file with those traces' samples of the
// opposite sign (a sample of value zero keeps its word), which is what a
// faithful reversal gives back.
#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

struct Seg2FileMaking {
  const char* name = "";
  int format = 4;  // 1 int16, 2 int32, 3 20-bit packed, 4 float32, 5 float64
  bool bigEndian = false;
  int traces = 4;
  int samples = 32;
  const char* descaling = "1";        // DESCALING_FACTOR of integer formats
  std::size_t descriptorSpace = 0;    // zero bytes after each descriptor's strings
  std::size_t trailing = 0;           // bytes after the last trace
  std::vector<std::string> fileStrings;  // empty: a recorder's usual strings
};

// A string sub-block as recorders write it: each string with a length word
// counting itself, the text and one zero; a zero word after the last;
// padded to four bytes.
void AppendSeg2Strings(std::string& out, const std::vector<std::string>& strings, bool bigEndian);

// Trace c's receiver is at 2 c metres, its channel number c + 1.
std::string Seg2FileBytes(const Seg2FileMaking& file, const std::vector<int>& reversed = {});

// The parts of a SEG-2 file: its head (up to the first trace) and, by
// place, each trace's descriptor and data block.
struct Seg2FileParts {
  bool bigEndian = false;
  std::string head;
  std::vector<std::string> descriptors, data;
  std::vector<std::vector<std::string>> strings;  // each trace's strings
  std::string tail;  // after the last trace
};
Seg2FileParts SplitSeg2File(const std::string& bytes);

struct EightHeaderFileMaking {
  int traces = 4;
  int samples = 32;
  float delayUs = 12.3456789f;
  float samplingUs = 333.33334f;
  std::size_t trailing = 0;
};
std::string EightHeaderFileBytes(const EightHeaderFileMaking& file, const std::vector<int>& reversed = {});

}  // namespace testsupport
