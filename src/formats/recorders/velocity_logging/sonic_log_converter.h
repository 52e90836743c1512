#pragma once
// CSonicLogConverter: converts a sonic logging tool's recording (".LGX"
// binary data with its ".hed" text header) into three SEG-2 files, one per
// receiver (near, middle, far). Each depth level of the data holds a
// 64-byte level header and three traces of 512 int16 samples at 4 us.
//
// The header is searched for its "=" signs up to the end of the file
// only; a header without the depth step, start and end depth, a step of 0
// or a data file that holds no complete level convert nothing. The number
// of levels is bounded by the levels the data file really holds (and by the
// SEG-2 trace count).
#include <cstdint>
#include <string>

class CSonicLogConverter {
 public:
  CSonicLogConverter();

  // Stores the ".LGX" path and derives the others; returns the ".hed" path.
  std::string SetNames(const std::string& lgxPath);
  // Reads both files and writes the three SEG-2 files; returns i_records
  // (3 x the levels converted), 0 when nothing was converted.
  int Convert();

  std::string cs_lgx_path;
  std::string cs_hed_path;
  std::string cs_near_path;
  std::string cs_middle_path;
  std::string cs_far_path;
  float f_depth_step = 0.0f;   // m
  float f_start_depth = 0.0f;  // m
  float f_end_depth = 0.0f;    // m
  std::int32_t i_levels = 0;
  std::int32_t i_records = 0;

  // The three header values (mm) of a ".hed" text; false when the text
  // ends before all three were found.
  static bool ParseHeader(const std::string& text, long& step, long& start, long& end);
};
