#pragma once
// The time table of a folder of microtremor recorder files. Build finds
// every recorder file under the folder (headers only), groups the files by
// recorder (the six identifier characters; recorders numbered in ascending
// byte order of their identifiers), orders each recorder's files by start
// time and merges files that follow each other without a gap into
// continuous spans. BuildTable then computes, for a chosen set of
// recorders, the rows of the table: the windows (whole seconds) during
// which all of them recorded at once. A cell of a row says where one
// recorder's data for that window begin (file and sample offset) and how
// many samples it holds; reading a cell delivers the samples across file
// boundaries. No messages are shown here; failures are return values.
#include <cstdint>
#include <string>
#include <vector>

#include "filelist/recorders/oska_header.h"
#include "filelist/recorders/oska_import_file.h"

// One recorder file found: its header and full path.
struct SearchUnit {
  COskaInfoHeaderEx header;
  std::string path;
};

// The files of one recorder in ascending order of start time (indices into
// the table's units); a later file with the start time of one already listed
// is left out.
class CSearchArray {
 public:
  virtual ~CSearchArray() = default;
  std::vector<int> units;
};

// A stretch of one recorder's data: the position (in its CSearchArray) of
// the file where it begins, the number of samples and the offset in samples
// into that first file. A span has offset 0; a cell is a window in a span.
struct CTimeGroup {
  int first = 0;
  int samples = 0;
  int offset = 0;
};

// The spans (or cells) of one recorder, with an iterator over the spans.
class CTimeGroupArray {
 public:
  virtual ~CTimeGroupArray() = default;
  std::vector<CTimeGroup> groups;
  // Iterator: the current span's start and end (seconds since 1970) and the
  // index of the next span.
  std::int64_t start = 0;
  std::int64_t end = 0;
  int nextIndex = 0;
  void Reset() { start = end = 0, nextIndex = 0; }
};

class CMTOskaTimeTable : public CMTOskaInportFile {
 public:
  CMTOskaTimeTable() = default;
  ~CMTOskaTimeTable() override = default;

  // Finds the recorder files under the folder (down to level 4) and builds
  // the recorders' spans, replacing everything built before. Returns the
  // number of recorders (0 when none was found or the folder cannot be
  // listed, -1 when memory ran out).
  int Build(const std::string& folder);
  // The rows of the chosen recorders (numbers below NumberOfRecorders());
  // -1 for bad arguments, a recorder without spans, a window its files do
  // not cover, or memory. Replaces the previous table.
  int BuildTable(const int* recorders, int count);
  void Clear();

  int NumberOfRecorders() const { return static_cast<int>(m_lists.size()); }
  int NumberOfRows() const { return m_nRows; }
  int NumberOfSpans(int recorder) const;
  int NumberOfFiles() const { return static_cast<int>(m_units.size()); }
  int NumberOfFiles(int recorder) const;
  // The files under the folder that Build passed over, each as "path:
  // reason" (not a recorder file, no whole record, no sampling interval).
  const std::vector<std::string>& SkippedFiles() const { return m_skipped; }
  // The header record of a span of a recorder (the first file's header with
  // the span's samples); false when the span does not exist.
  bool GetSpanHeader(int span, int recorder, COskaInfoHeaderEx& header) const;
  // Start (seconds since 1970), samples and interval (us) of a cell; 0 when
  // the row or the cell does not exist.
  std::int64_t GetCellStartTime(int row, int recorder) const;
  int GetCellLength(int row, int recorder) const;
  float GetCellSamplingTimeUs(int row, int recorder) const;
  // The window of a cell in samples from the start of its span's first file.
  bool GetCellHeader(int row, int recorder, COskaInfoHeaderEx& header) const;

  // Reads the three channels (ReadCell3) or one component 1 to 3 (ReadCell1)
  // of a cell into at most maxSamples samples from `start` on (0: the
  // cell's start; a start before it fails) plus extraMs milliseconds. With
  // a duration limit above 0 exactly limit x 1000 / interval (ms) samples
  // are asked for (failing when maxSamples is smaller). The read never
  // passes the cell's end. The result headers get the samples stored, the
  // start used, the milliseconds, the interval code, the coordinates and the
  // gain of the channel. True when every sample asked for was read.
  bool ReadCell3(int row, int recorder, COskaInfoHeader& hx, float* x, COskaInfoHeader& hy, float* y,
                 COskaInfoHeader& hz, float* z, int maxSamples, std::int64_t start, int extraMs, int limitSeconds,
                 int skip);
  bool ReadCell1(int row, int recorder, int component, COskaInfoHeader& header, float* out, int maxSamples,
                 std::int64_t start, int extraMs, int limitSeconds, int skip);

 private:
  // The cell read of both forms: channel c (0 to 2) of component / X, Y, Z.
  bool ReadCell(int row, int recorder, int component, COskaInfoHeader* headers[3], float* out[3], int maxSamples,
                std::int64_t start, int extraMs, int limitSeconds, int skip);
  const SearchUnit& UnitAt(int recorder, int position) const;
  // Header of a stretch (first file, samples, offset) of a recorder.
  void StretchHeader(int recorder, const CTimeGroup& g, COskaInfoHeaderEx& header) const;
  const CTimeGroup* Cell(int row, int recorder) const;
  bool BuildSpans(int recorder);
  bool AdvanceSpan(int recorder);
  bool ComputeCell(int recorder, const CTimeGroup& span, std::int64_t start, std::int64_t end, CTimeGroup& cell) const;

  std::vector<SearchUnit> m_units;
  std::vector<CSearchArray> m_lists;     // one per recorder
  std::vector<CTimeGroupArray> m_spans;  // one per recorder
  std::vector<CTimeGroupArray> m_cells;  // one column per recorder (chosen ones filled)
  std::vector<std::string> m_skipped;
  std::vector<char> m_chosen;  // 1 for the recorders of the current table
  int m_nRowCapacity = 0;
  int m_nRows = 0;
};
