// Parsing the complete lines of a text-columns table side by side.
//
// Each piece (cut at line ends) but the first is parsed into a buffer of
// its own: the kept values row after row, the times, and where its first
// irregular line begins (the first piece stores its values directly: its
// rows' numbers are known). Once all pieces are parsed, their rows are numbered in order (a
// piece counts only when every piece before it was regular to its end, and
// no row beyond the limit counts) and each piece copies its rows into the
// traces. The values are those the number reader gives token by token, so
// the rows equal those of a plain reading, and nothing beyond the rows
// taken is stored.
#include "formats/text/text_columns_rows.h"

#include <algorithm>
#include <barrier>
#include <cstring>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "core/parallel/parallel_for.h"
#include "formats/text/text_formats_scan.h"
#include "platform/number_reader.h"

namespace {

// Bytes below which a stretch is parsed by the caller alone.
constexpr std::size_t kBytesPerThread = std::size_t(256) << 10;

[[gnu::always_inline]] inline bool IsSeparator(char c) { return c == ',' || (c != '\n' && IsTextSpace(c)); }

}  // namespace

struct CColumnRowsReader::Piece {
  const char* begin = nullptr;
  const char* end = nullptr;
  // Parsed:
  int rows = 0;
  std::vector<float> values;  // rows x keptTraces
  std::vector<double> times;
  const char* irregular = nullptr;  // start of the first line that is not a row
  // The first piece knows its rows' numbers from the start: it stores its
  // values straight into the traces and parses no row beyond the limit.
  bool direct = false;
  int directFirst = 0, directLimit = 0;
  std::vector<const char*> rowEnds;  // where each row's line ends (for the limit)
  // Numbered:
  int firstRow = 0;
  int taken = 0;
};

namespace {

using Piece = CColumnRowsReader::Piece;

// One line from p: 0 numbers (empty), n + 1 (a row: time and kept values
// appended), or -1 (anything else, nothing appended). p moves past the
// line end.
int ParseLine(const char*& p, const char* end, const CColumnRows& t, bool store, Piece& piece) {
  const int wanted = t.n + 1;
  int count = 0;
  const std::size_t mark = piece.values.size();
  auto refuse = [&] {
    if (count > 0) piece.times.pop_back();
    piece.values.resize(mark);
    return -1;
  };
  for (;;) {
    while (p < end && IsSeparator(*p)) ++p;
    if (p == end || *p == '\n') break;
    if (count == wanted) return refuse();
    if (count == 0) {
      double time;
      if (!platform::ReadNumberToken(p, end, time, true)) return refuse();
      piece.times.push_back(time);
    } else {
      float v;
      if (!platform::ReadNumberToken(p, end, v, true)) return refuse();
      if (store && count <= t.keptTraces) {
        if (!piece.direct)
          piece.values.push_back(v);
        else if (const int row = piece.directFirst + piece.rows; row < t.keptSamples)
          t.rows[t.first + count - 1][row] = v;
      }
    }
    ++count;
  }
  if (count != 0 && count != wanted) return refuse();
  if (p < end) ++p;  // the line end
  return count;
}

void ParsePiece(Piece& piece, const CColumnRows& t) {
  const bool store = t.rows != nullptr && t.keptTraces > 0;
  const char* p = piece.begin;
  while (p < piece.end && !(piece.direct && piece.directFirst + piece.rows >= piece.directLimit)) {
    const char* line = p;
    const int count = ParseLine(p, piece.end, t, store, piece);
    if (count < 0) {
      piece.irregular = line;
      return;
    }
    if (count > 0) {
      ++piece.rows;
      piece.rowEnds.push_back(p);
    }
  }
}

void CopyPiece(const Piece& piece, const CColumnRows& t) {
  if (!t.rows || t.keptTraces <= 0 || piece.direct) return;
  const int stored = std::min(piece.taken, std::max(t.keptSamples - piece.firstRow, 0));
  const float* v = piece.values.data();
  for (int j = 0; j < t.keptTraces; ++j) {
    float* row = t.rows[t.first + j] + piece.firstRow;
    for (int r = 0; r < stored; ++r) row[r] = v[std::size_t(r) * t.keptTraces + j];
  }
}

}  // namespace

CColumnRowsReader::CColumnRowsReader(const CColumnRows& table, int threads) : m_table(table), m_nThreads(threads) {}

CColumnRowsReader::~CColumnRowsReader() = default;

int CColumnRowsReader::Parse(const char* begin, const char* end, int rowIndex, int rowLimit, double& lastTime,
                             const char*& stop) {
  const CColumnRows& t = m_table;
  stop = begin;
  if (begin >= end || rowIndex >= rowLimit) return 0;
  // As many threads as the reader was given (core/parallel/parallel_for.h).
  int threads = ParallelThreads(m_nThreads);
  const std::size_t bytes = static_cast<std::size_t>(end - begin);
  threads = static_cast<int>(std::clamp<std::size_t>(bytes / kBytesPerThread, 1, static_cast<std::size_t>(threads)));

  if (threads > m_capacity) {
    m_pieces = std::make_unique<Piece[]>(static_cast<std::size_t>(threads));
    m_capacity = threads;
  }
  // The length of a line, for the room the pieces need (made here, so
  // that the helpers do not allocate).
  std::size_t lineBytes = bytes;
  if (const void* nl = std::memchr(begin, '\n', bytes)) {
    const char* second = static_cast<const char*>(nl) + 1;
    if (const void* nl2 = std::memchr(second, '\n', static_cast<std::size_t>(end - second)))
      lineBytes = static_cast<std::size_t>(static_cast<const char*>(nl2) - second) + 1;
  }
  const bool store = t.rows != nullptr && t.keptTraces > 0;

  // Pieces of about equal size, cut just after a line end.
  std::span<Piece> pieces;
  int count = 0;
  const char* at = begin;
  for (int k = 0; k < threads && at < end; ++k) {
    const char* cut = k == threads - 1 ? end : begin + bytes * std::size_t(k + 1) / std::size_t(threads);
    if (cut < at) cut = at;
    if (cut < end) {
      const void* nl = std::memchr(cut, '\n', static_cast<std::size_t>(end - cut));
      cut = nl ? static_cast<const char*>(nl) + 1 : end;
    }
    Piece& piece = m_pieces[static_cast<std::size_t>(count++)];
    piece.begin = at;
    piece.end = cut;
    piece.rows = 0;
    piece.irregular = nullptr;
    piece.values.clear();
    piece.times.clear();
    piece.rowEnds.clear();
    piece.direct = count == 1;
    piece.directFirst = rowIndex;
    piece.directLimit = rowLimit;
    const std::size_t lines = static_cast<std::size_t>(cut - at) / std::max<std::size_t>(lineBytes, 1) + 16;
    if (store && !piece.direct) piece.values.reserve(lines * static_cast<std::size_t>(t.keptTraces));
    piece.times.reserve(lines);
    piece.rowEnds.reserve(lines);
    at = cut;
  }
  pieces = std::span<Piece>(m_pieces.get(), static_cast<std::size_t>(count));

  // Numbers the rows of the pieces in order once all are parsed.
  int taken = 0;
  auto number = [&]() noexcept {
    int row = rowIndex;
    bool going = true;
    for (Piece& piece : pieces) {
      piece.firstRow = row;
      piece.taken = going ? std::min(piece.rows, rowLimit - row) : 0;
      if (!going) continue;
      row += piece.taken;
      taken += piece.taken;
      if (piece.taken > 0) lastTime = piece.times[static_cast<std::size_t>(piece.taken - 1)];
      if (piece.taken < piece.rows || (row == rowLimit && piece.taken > 0)) {  // the limit
        stop = piece.taken > 0 ? piece.rowEnds[static_cast<std::size_t>(piece.taken - 1)] : piece.begin;
        going = false;
      } else if (piece.irregular) {
        stop = piece.irregular;
        going = false;
      } else {
        stop = piece.end;
      }
    }
  };

  if (pieces.size() == 1) {
    ParsePiece(pieces[0], t);
    number();
    CopyPiece(pieces[0], t);
    return taken;
  }
  std::barrier sync(static_cast<std::ptrdiff_t>(pieces.size()), number);
  auto work = [&](Piece& piece) {
    ParsePiece(piece, t);
    sync.arrive_and_wait();
    CopyPiece(piece, t);
  };
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(pieces.size() - 1);
    std::size_t started = 1;
    try {
      for (; started < pieces.size(); ++started) helpers.emplace_back(work, std::ref(pieces[started]));
    } catch (const std::system_error&) {
      // No more threads to be had: the pieces left are parsed here, and
      // their places at the barrier taken at once.
      for (std::size_t k = started; k < pieces.size(); ++k) ParsePiece(pieces[k], t);
      (void)sync.arrive(static_cast<std::ptrdiff_t>(pieces.size() - started));
    }
    work(pieces[0]);
    for (std::size_t k = started; k < pieces.size(); ++k) CopyPiece(pieces[k], t);
  }
  return taken;
}
