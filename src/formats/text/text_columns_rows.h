#pragma once
// The rows of a text-columns table ("time v1 v2 ... vn" a line), parsed on
// several threads.
//
// A table is a stream of numbers: a row is the time and n values, however
// the lines run. The program's own tables hold one row a line, and lines
// are independent, so a stretch of complete lines is cut into pieces that
// are parsed side by side. A line that holds no number is passed over (it
// changes nothing in the stream); the first line that holds anything but
// exactly n + 1 numbers ends the stretch, and the caller reads on from its
// start number by number, as the stream demands.
#include <cstddef>
#include <memory>

#include "core/parallel/parallel_for.h"

struct CColumnRows {
  int n = 0;             // values per row after the time
  int keptTraces = 0;    // values stored per row (the first ones)
  int keptSamples = 0;   // rows stored: those with index below it
  float** rows = nullptr;  // rows[first + j][row index]; null: nothing stored
  int first = 0;
};

// Parses stretches of complete lines of one table on `threads` threads at
// most (every core by default); keeps its scratch space from one stretch to
// the next.
class CColumnRowsReader {
 public:
  explicit CColumnRowsReader(const CColumnRows& table, int threads = kEveryCore);
  ~CColumnRowsReader();
  // Parses the complete lines in [begin, end) (end just after a line end)
  // as rows rowIndex, rowIndex + 1, ... up to but not including rowLimit.
  // Returns the rows taken; lastTime is the time of the last one
  // (unchanged when none). stop is where the reading must go on: end when
  // every line was a plain row or empty, the start of the first other
  // line, or the end of the last row taken when rowLimit was reached.
  int Parse(const char* begin, const char* end, int rowIndex, int rowLimit, double& lastTime, const char*& stop);

  struct Piece;  // one thread's share of a stretch

 private:
  CColumnRows m_table;
  int m_nThreads;
  std::unique_ptr<Piece[]> m_pieces;
  int m_capacity = 0;
};
