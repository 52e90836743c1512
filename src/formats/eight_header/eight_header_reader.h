#pragma once
// The reading of the binary 8-header layouts, shared by the current layout
// and the oldest one: every record is planned (header words, where its
// samples are, how many are there) before a single row or header changes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/header.h"

class CReadReport;
class CSeg2Input;

namespace eighthd {

inline constexpr int kRecordBytes = 32;

// The header of a record from its eight little-endian words. intTimes: the
// delay and the sampling interval are 32-bit integers (oldest layout).
CHeader HeaderFromRecord(const unsigned char record[kRecordBytes], bool intTimes);
// The record of a header in the current layout.
void RecordFromHeader(const CHeader& header, unsigned char record[kRecordBytes]);

struct CRecordPlan {
  CHeader header;              // as stored (i_samples: the stored count)
  std::uint64_t dataOffset = 0;
  std::int64_t present = 0;    // samples present in the file (fewer when cut short)
};

struct CPlan {
  std::vector<CRecordPlan> records;
  bool moreRecords = false;     // records remain beyond the capacity
  bool negativeCount = false;   // reading stopped at a record with a negative sample count
  int negativeRecord = 0;       // its number (from 1)
};

// Plans at most maxRecords records from offset start on.
CPlan PlanRecords(CSeg2Input& input, std::uint64_t start, int maxRecords, bool intTimes);

struct CReadOptions {
  int step = 1;
  bool intTimes = false;
  // Say "The number of traces was too large ! ..." when records remain.
  bool fullMessage = true;
};

// Reads the records from offset start into rows[first ...] and
// headers[first ...] (capacity nMaxTraces x nMaxSamples of the trace
// store). Nothing is stored unless the whole plan is sound. Returns the
// number of traces stored; what was left out is said into the report.
int ReadRecords(CSeg2Input& input, std::uint64_t start, float** rows, CHeader* headers, int first,
                const CReadOptions& options, std::vector<unsigned char>& scratch, CReadReport& report);

}  // namespace eighthd
