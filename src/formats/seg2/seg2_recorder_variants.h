#pragma once
// Readers of two SEG-2 variants of particular recorders: the Tamsel 20-bit
// files (every trace packed as data format 3, geometry taken from the trace
// keywords) and files of 32-bit integer samples whose interval sits at fixed
// places of the trace descriptor. Each reads a whole file into scratch and
// says into a CReadReport why it refused it; memory is the caller's to fill.
#include <string>
#include <vector>

#include "core/read_report.h"
#include "platform/files/file.h"

namespace seg2 {

// The traces a variant read gives: at most the store's samples per trace.
struct CVariantTraces {
  std::vector<std::vector<float>> rows;
  // One entry per row: the keywords of a Tamsel file (receiver by index when
  // no trace gives one); empty for the integer files.
  std::vector<float> source, receiver;
  std::vector<int> component;
  int samples = 0;           // the last trace's sample count, at most maxSamples
  double intervalS = 0.0;    // the last trace's interval (s); 0 when not given
};

// A Tamsel 20-bit file whose traces go to slots first, first+1, ... of a
// store of maxTraces slots; writes its log seg2_20Bit.txt. False with the
// reason in the report when the file ends before its traces do, or when a
// trace's SAMPLE_INTERVAL, RECEIVER_LOCATION, SOURCE_LOCATION or
// RECEIVER_COMPONENT is no number within its field's range (as the SEG-2
// reader refuses it; an absent one keeps its default).
bool ReadTamselSeg2(platform::CFile& file, const std::string& path, int first, int maxTraces, int maxSamples,
                    CVariantTraces& out, CReadReport& report);

// A file of 32-bit integer samples (value x -1 / 1000) with the interval as a
// decimal at descriptor offset 338, else 341 (0 when neither holds an
// interval the program samples at). False with the reason in the
// report when the file ends before its traces do.
bool ReadSeg2IntegerData(platform::CFile& file, const std::string& path, int maxTraces, int maxSamples,
                         CVariantTraces& out, CReadReport& report);

}  // namespace seg2
