/*
 * Turns a folder of recorder files into file lists, continuous spans and rows of common time
 * windows whose samples can be read across file boundaries. Build comes first: it fills the units,
 * the sorted index lists and the spans. BuildTable then walks the spans of the chosen recorders
 * with the iterator kept in their span arrays and stores the windows as cells. Cell queries and
 * reads go through Cell, which refuses a row or recorder outside the current table. Spans and
 * cells hold positions in the lists, so a new Build discards them together.
 */
#include "filelist/recorders/oska_time_table.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "filelist/recorders/mt_file_find.h"

namespace oska_time_table_detail {

std::string Identifier(const COskaInfoHeaderEx& h) {
  // The length is capped at 6, so a name filling all six bytes needs no terminator and a shorter
  // one ends at its zero byte.
  return std::string(h.m_szDeviceName, strnlen(h.m_szDeviceName, 6));
}

// Duration of a file in whole milliseconds (interval in ms as a float, times the samples).
std::int64_t FileDurationMs(const COskaInfoHeaderEx& h) {
  // For example 10000 us gives 10 ms, and 6000 samples give 60000 ms.
  const float intervalMs = GetSamplingTimeUs(h) / 1000.0f;
  return static_cast<std::int64_t>(intervalMs * static_cast<float>(h.m_nDataLength));
}

// Whether the file after `a` continues its span.
bool Continues(const COskaInfoHeaderEx& a, const COskaInfoHeaderEx& b) {
  // The match is exact: after a file starting at second 100 with 60000 ms of data only a start of
  // 160 continues it; 159 or 161 begins a new span. Start times are whole seconds, so a file
  // lasting 60500 ms is never continued.
  return a.m_iSamplingCode == b.m_iSamplingCode && a.m_iDataFormat == b.m_iDataFormat && a.m_iGainX == b.m_iGainX &&
         a.m_iGainY == b.m_iGainY && a.m_iGainZ == b.m_iGainZ &&
         (b.m_tStartTime - a.m_tStartTime) * 1000 == FileDurationMs(a);
}

double IntervalMs(const COskaInfoHeader& h) { return static_cast<double>(GetSamplingTimeUs(h)) / 1000.0; }

}  // namespace oska_time_table_detail

void CMTOskaTimeTable::Clear() {
  m_units.clear();
  m_lists.clear();
  m_spans.clear();
  m_cells.clear();
  m_chosen.clear();
  m_skipped.clear();
  m_nRowCapacity = 0;
  m_nRows = 0;
}

// Checks against m_spans, not the lists, so an unknown recorder counts as having no spans.
int CMTOskaTimeTable::NumberOfSpans(int recorder) const {
  return recorder >= 0 && recorder < static_cast<int>(m_spans.size())
             ? static_cast<int>(m_spans[static_cast<std::size_t>(recorder)].groups.size())
             : 0;
}

int CMTOskaTimeTable::NumberOfFiles(int recorder) const {
  return recorder >= 0 && recorder < NumberOfRecorders()
             ? static_cast<int>(m_lists[static_cast<std::size_t>(recorder)].units.size())
             : 0;
}

// Goes from list position to unit index to unit without range checks; callers must pass a valid
// recorder and position. The reference points into m_units and ends with the next Build or Clear.
const SearchUnit& CMTOskaTimeTable::UnitAt(int recorder, int position) const {
  return m_units[static_cast<std::size_t>(
      m_lists[static_cast<std::size_t>(recorder)].units[static_cast<std::size_t>(position)])];
}

int CMTOskaTimeTable::Build(const std::string& folder) {
  namespace d = oska_time_table_detail;
  Clear();
  try {
    std::vector<std::string> paths;
    CMTFileFindEx find("mtn");
    if (!find.FindAll(folder, paths)) return 0;
    // What the walk passed over is listed with the files it could not use.
    m_skipped = find.PassedOver();
    for (const std::string& path : paths) {
      SearchUnit unit;
      if (ReadHeader(path, unit.header) < 1) {
        m_skipped.push_back(path + (unit.header.m_iDataFormat == 0 ? ": not a recorder file" : ": no whole record"));
        continue;
      }
      // A file without a sampling interval cannot be placed in time.
      if (!(GetSamplingTimeUs(unit.header) > 0.0f)) {
        // The negated comparison also brings a NaN interval here. Later code divides by the
        // interval, so such a file must not become a unit.
        m_skipped.push_back(path + ": no sampling interval");
        continue;
      }
      unit.path = path;
      m_units.push_back(std::move(unit));
    }
    std::vector<std::string> ids;
    // ids runs parallel to m_units: entry i names the recorder of unit i.
    for (const SearchUnit& u : m_units) ids.push_back(d::Identifier(u.header));
    std::vector<std::string> distinct = ids;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    m_lists.resize(distinct.size());
    for (std::size_t i = 0; i < m_units.size(); ++i) {
      // Every identifier is in the sorted list, so the search finds it exactly and its index is
      // the recorder number. Identifiers B, A, B give recorder 0 the unit 1 and recorder 1 the
      // units 0 and 2.
      const auto k = std::lower_bound(distinct.begin(), distinct.end(), ids[i]) - distinct.begin();
      m_lists[static_cast<std::size_t>(k)].units.push_back(static_cast<int>(i));
    }
    for (CSearchArray& list : m_lists) {
      // Ascending start; of files that start together the first found stays.
      std::stable_sort(list.units.begin(), list.units.end(), [this](int a, int b) {
        return m_units[static_cast<std::size_t>(a)].header.m_tStartTime <
               m_units[static_cast<std::size_t>(b)].header.m_tStartTime;
      });
      // Only neighbours are compared, which is why the sort has to come first. A file dropped here
      // stays in m_units, so the total file count can exceed the sum over the recorders.
      list.units.erase(std::unique(list.units.begin(), list.units.end(),
                                   [this](int a, int b) {
                                     return m_units[static_cast<std::size_t>(a)].header.m_tStartTime ==
                                            m_units[static_cast<std::size_t>(b)].header.m_tStartTime;
                                   }),
                       list.units.end());
    }
    // Spans, cells and choice marks get one entry per list, so a recorder number valid for m_lists
    // is valid for all of them.
    m_spans.resize(m_lists.size());
    m_cells.resize(m_lists.size());
    m_chosen.assign(m_lists.size(), 0);
    for (int r = 0; r < NumberOfRecorders(); ++r) BuildSpans(r);
  } catch (const std::bad_alloc&) {
    Clear();
    return -1;
  }
  return NumberOfRecorders();
}

// Extends a span as long as each file continues the one before it. Files of 6000 samples at 10 ms
// starting at 0, 60 and 200 s give the spans {0, 12000, 0} and {2, 6000, 0}.
bool CMTOskaTimeTable::BuildSpans(int recorder) {
  namespace d = oska_time_table_detail;
  const CSearchArray& list = m_lists[static_cast<std::size_t>(recorder)];
  CTimeGroupArray& spans = m_spans[static_cast<std::size_t>(recorder)];
  spans.groups.clear();
  const int n = static_cast<int>(list.units.size());
  for (int p = 0; p < n;) {
    CTimeGroup span{p, UnitAt(recorder, p).header.m_nDataLength, 0};
    int q = p + 1;
    // A span's samples stay within an int: a longer run starts a new span.
    while (q < n && d::Continues(UnitAt(recorder, q - 1).header, UnitAt(recorder, q).header) &&
           span.samples <= INT_MAX - UnitAt(recorder, q).header.m_nDataLength) {
      // The limit was tested by subtraction from INT_MAX, so this sum cannot overflow.
      span.samples += UnitAt(recorder, q).header.m_nDataLength;
      ++q;
    }
    spans.groups.push_back(span);
    p = q;
  }
  return true;
}

// Loads the times of the next span and moves the index past it, so the current span is at
// nextIndex - 1. When none is left the iterator stays as it was.
bool CMTOskaTimeTable::AdvanceSpan(int recorder) {
  CTimeGroupArray& spans = m_spans[static_cast<std::size_t>(recorder)];
  if (spans.nextIndex >= static_cast<int>(spans.groups.size())) return false;
  const CTimeGroup& g = spans.groups[static_cast<std::size_t>(spans.nextIndex)];
  const COskaInfoHeaderEx& h = UnitAt(recorder, g.first).header;
  spans.start = h.m_tStartTime;
  // The end is cut to whole seconds: 6050 samples of 10000 us last 60.5 s and end 60 s after the
  // start.
  spans.end = spans.start + static_cast<std::int64_t>(static_cast<double>(GetSamplingTimeUs(h)) * g.samples / 1e6);
  ++spans.nextIndex;
  return true;
}

// Converts the window to samples and finds the file it begins in. With a span from second 100, 10
// ms samples and files of 2000, the window 130 to 150 lies 3000 samples in and is 2000 long: it
// starts at offset 1000 of the second file and ends in the third.
bool CMTOskaTimeTable::ComputeCell(int recorder, const CTimeGroup& span, std::int64_t start, std::int64_t end,
                                   CTimeGroup& cell) const {
  namespace d = oska_time_table_detail;
  const COskaInfoHeaderEx& first = UnitAt(recorder, span.first).header;
  const double intervalMs = d::IntervalMs(first);
  if (start < first.m_tStartTime || !(intervalMs > 0.0)) return false;
  const double m = std::trunc(static_cast<double>(start - first.m_tStartTime) * 1000.0 / intervalMs);
  const double l = std::trunc(static_cast<double>(end - start) * 1000.0 / intervalMs);
  // Tested while still double, since converting a value outside the integer range is undefined.
  if (m > INT_MAX || l > INT_MAX || l < 0) return false;
  const std::int64_t offset = static_cast<std::int64_t>(m);
  const int files = NumberOfFiles(recorder);
  std::int64_t total = 0;
  int p = span.first;
  for (; p < files; ++p) {
    const int len = UnitAt(recorder, p).header.m_nDataLength;
    // Strictly greater: an offset equal to the end of a file belongs to sample 0 of the next.
    if (total + len > offset) break;
    total += len;
  }
  if (p >= files) return false;
  cell.first = p;
  cell.offset = static_cast<int>(offset - total);
  cell.samples = static_cast<int>(l);
  // Counts what the first file still holds after the offset, then adds following files until the
  // cell is covered.
  std::int64_t available = UnitAt(recorder, p).header.m_nDataLength - cell.offset;
  for (int q = p + 1; available < cell.samples; ++q) {
    if (q >= files) return false;
    available += UnitAt(recorder, q).header.m_nDataLength;
  }
  return true;
}

// Sweeps over the chosen recorders with one current span each. The window runs from the latest
// start to the earliest end, and the recorder whose span ends first moves on. Spans 0-100 and
// 200-300 against 50-250 give the rows 50-100 and 200-250. The old table is dropped before the
// arguments are checked, so a failure leaves no rows.
int CMTOskaTimeTable::BuildTable(const int* recorders, int count) {
  for (CTimeGroupArray& column : m_cells) column.groups.clear();
  std::fill(m_chosen.begin(), m_chosen.end(), 0);
  m_nRows = 0;
  m_nRowCapacity = 0;
  if (m_spans.empty() || !recorders || count < 1 || count > NumberOfRecorders()) return -1;
  for (int j = 0; j < count; ++j) {
    const int r = recorders[j];
    if (r < 0 || r >= NumberOfRecorders() || m_chosen[static_cast<std::size_t>(r)]) {
      std::fill(m_chosen.begin(), m_chosen.end(), 0);
      return -1;  // out of range, or chosen twice
    }
    m_chosen[static_cast<std::size_t>(r)] = 1;
  }
  auto fail = [this] {
    for (CTimeGroupArray& column : m_cells) column.groups.clear();
    std::fill(m_chosen.begin(), m_chosen.end(), 0);
    m_nRows = 0;
    return -1;
  };
  try {
    int capacity = 1;
    // After the first window each further one needs a span advance, and a recorder with n spans
    // can advance n - 1 times. Two spans and one span allow 1 + 1 + 0 = 2 rows.
    for (int j = 0; j < count; ++j) capacity += std::max(NumberOfSpans(recorders[j]) - 1, 0);
    m_nRowCapacity = capacity;
    for (int j = 0; j < count; ++j) {
      m_cells[static_cast<std::size_t>(recorders[j])].groups.reserve(static_cast<std::size_t>(capacity));
      m_spans[static_cast<std::size_t>(recorders[j])].Reset();
      if (!AdvanceSpan(recorders[j])) return fail();
    }
    for (;;) {
      const CTimeGroupArray& s0 = m_spans[static_cast<std::size_t>(recorders[0])];
      std::int64_t windowStart = s0.start, windowEnd = s0.end;
      int earliest = recorders[0];
      for (int j = 1; j < count; ++j) {
        const CTimeGroupArray& s = m_spans[static_cast<std::size_t>(recorders[j])];
        if (s.start > windowStart) windowStart = s.start;
        // On equal ends the recorder listed first advances; the other follows in a later round,
        // whose window is empty if the new span starts no earlier than that end.
        if (s.end < windowEnd) {
          windowEnd = s.end;
          earliest = recorders[j];
        }
      }
      if (windowEnd > windowStart) {
        for (int j = 0; j < count; ++j) {
          const int r = recorders[j];
          const CTimeGroupArray& s = m_spans[static_cast<std::size_t>(r)];
          CTimeGroup cell;
          // AdvanceSpan has already moved the index on, hence the - 1.
          if (!ComputeCell(r, s.groups[static_cast<std::size_t>(s.nextIndex - 1)], windowStart, windowEnd, cell))
            return fail();
          m_cells[static_cast<std::size_t>(r)].groups.push_back(cell);
        }
        // Counted after all chosen columns got their cell, so one row index fits every chosen
        // column.
        ++m_nRows;
        if (m_nRows >= m_nRowCapacity) return m_nRows;
      }
      // Without a further span of this recorder no later window can include it, so the table is
      // complete.
      if (!AdvanceSpan(earliest)) return m_nRows;
    }
  } catch (const std::bad_alloc&) {
    return fail();
  }
}

// The pointer refers into the column and is valid until the table is rebuilt or cleared.
const CTimeGroup* CMTOskaTimeTable::Cell(int row, int recorder) const {
  if (row < 0 || row >= m_nRows || recorder < 0 || recorder >= NumberOfRecorders() ||
      !m_chosen[static_cast<std::size_t>(recorder)])
    return nullptr;
  const auto& column = m_cells[static_cast<std::size_t>(recorder)].groups;
  return row < static_cast<int>(column.size()) ? &column[static_cast<std::size_t>(row)] : nullptr;
}

void CMTOskaTimeTable::StretchHeader(int recorder, const CTimeGroup& g, COskaInfoHeaderEx& header) const {
  header = UnitAt(recorder, g.first).header;
  header.m_nDataLength = g.samples;
  // The offset becomes whole seconds plus a rest: 12345 samples of 10000 us are 123450000 us, so
  // the start moves by 123 s and the milliseconds become 450.
  const double us = static_cast<double>(g.offset) * GetSamplingTimeUs(header);
  const std::int64_t seconds = static_cast<std::int64_t>(us / 1e6);
  header.m_tStartTime += seconds;
  header.m_iStartMilliseconds = static_cast<int>(static_cast<std::int64_t>(us / 1000.0) - seconds * 1000);
}

bool CMTOskaTimeTable::GetSpanHeader(int span, int recorder, COskaInfoHeaderEx& header) const {
  if (span < 0 || span >= NumberOfSpans(recorder)) return false;
  StretchHeader(recorder, m_spans[static_cast<std::size_t>(recorder)].groups[static_cast<std::size_t>(span)], header);
  return true;
}

bool CMTOskaTimeTable::GetCellHeader(int row, int recorder, COskaInfoHeaderEx& header) const {
  const CTimeGroup* cell = Cell(row, recorder);
  if (!cell) return false;
  StretchHeader(recorder, *cell, header);
  return true;
}

std::int64_t CMTOskaTimeTable::GetCellStartTime(int row, int recorder) const {
  COskaInfoHeaderEx h;
  return GetCellHeader(row, recorder, h) ? h.m_tStartTime : 0;
}

int CMTOskaTimeTable::GetCellLength(int row, int recorder) const {
  const CTimeGroup* cell = Cell(row, recorder);
  return cell ? cell->samples : 0;
}

float CMTOskaTimeTable::GetCellSamplingTimeUs(int row, int recorder) const {
  const CTimeGroup* cell = Cell(row, recorder);
  return cell ? GetSamplingTimeUs(UnitAt(recorder, cell->first).header) : 0.0f;
}

// Turns the requested time into a sample of the cell, locates its file and reads on file by file.
// The result headers are written only when at least one sample was stored.
bool CMTOskaTimeTable::ReadCell(int row, int recorder, int component, COskaInfoHeader* headers[3], float* out[3],
                                int maxSamples, std::int64_t start, int extraMs, int limitSeconds, int skip) {
  namespace d = oska_time_table_detail;
  const CTimeGroup* cell = Cell(row, recorder);
  if (!cell) return false;
  COskaInfoHeaderEx ch;
  StretchHeader(recorder, *cell, ch);
  const double intervalMs = d::IntervalMs(ch);
  if (!(intervalMs > 0.0) || skip < 0) return false;
  int want = maxSamples;
  if (limitSeconds > 0) {
    // 10 s at 10 ms ask for 1000 samples; a smaller buffer fails instead of shortening the read.
    const double n = std::trunc(limitSeconds * 1000.0 / intervalMs);
    if (n > INT_MAX || maxSamples < n) return false;
    want = static_cast<int>(n);
  }
  if (start == 0) start = ch.m_tStartTime;
  if (start < ch.m_tStartTime) return false;
  const double h = static_cast<double>(start - ch.m_tStartTime) * 1000.0 + extraMs;
  if (h < 0) return false;
  // 3 s and 25 ms into the cell make h = 3025, which at 10 ms is sample 302.
  const double k = std::trunc(h / intervalMs);
  if (k >= cell->samples) return false;
  const int first = static_cast<int>(k);
  const int remainderMs = static_cast<int>(h - k * intervalMs);
  // Never past the cell's end (the next file may lie after a gap).
  want = std::min(want, (cell->samples - first + skip) / (skip + 1));
  // With 10 samples left and skip 2 the count is (10 + 2) / 3 = 4, for samples 0, 3, 6 and 9.
  // Since at least one sample is left, only a request for none ends here.
  if (want <= 0) return false;

  // Sample `first` of the cell: its file and the position inside it.
  std::int64_t position = static_cast<std::int64_t>(cell->offset) + first;
  const int files = NumberOfFiles(recorder);
  int p = cell->first;
  for (int walked = 0; p < files && walked < 999999; ++p, ++walked) {
    const int len = UnitAt(recorder, p).header.m_nDataLength;
    if (position < len) break;
    position -= len;
  }
  if (p >= files) return false;

  // File after file from the located record on. `position` is the record of
  // the next wanted sample in file q: it carries the skip count over file
  // boundaries. A file that gives fewer samples than its header promised
  // (cut after the scan) ends the read, so that no hole is closed up.
  int stored = 0;
  for (int q = p; q < files && stored < want; ++q) {
    const int len = UnitAt(recorder, q).header.m_nDataLength;
    if (position >= len) {
      position -= len;  // the skip passes over this whole file
      continue;
    }
    // Rounded up like the count for the cell, and used to notice a file that delivers too little.
    const int expected = static_cast<int>(std::min<std::int64_t>(want - stored, (len - position + skip) / (skip + 1)));
    COskaInfoHeaderEx fh;
    float* o[3];
    for (int c = 0; c < 3; ++c) o[c] = out[c] ? out[c] + stored : nullptr;
    const std::string& path = UnitAt(recorder, q).path;
    const int startRecord = static_cast<int>(position);
    const int n = component == 0 ? ReadPath3(path, fh, o[0], o[1], o[2], want - stored, startRecord, skip)
                                 : ReadPath1(path, component, fh, o[0], want - stored, startRecord, skip);
    if (n > 0) stored += n;
    if (n < expected) break;
    // With 100 records, position 95 and skip 2, records 95 and 98 are read and 95 + 6 - 100 = 1 is
    // the next record in the following file.
    position += static_cast<std::int64_t>(n) * (skip + 1) - len;
  }
  if (stored > 0) {
    const bool one = ch.m_iDataFormat == 1;
    // A one-channel file has its data under the Z gain, so all three entries take it.
    const int gains[3] = {one ? ch.m_iGainZ : ch.m_iGainX, one ? ch.m_iGainZ : ch.m_iGainY, ch.m_iGainZ};
    for (int c = 0; c < 3; ++c) {
      if (!headers[c]) continue;
      COskaInfoHeader r;
      r.m_nDataLength = stored;
      r.m_tStartTime = start;
      r.m_iStartMilliseconds = extraMs + remainderMs;
      r.m_iSamplingCode = ch.m_iSamplingCode;
      r.m_dLatitude = ch.m_dLatitude;
      r.m_dLongitude = ch.m_dLongitude;
      if (component == 0) {
        r.m_iADGain = gains[c];
      } else {
        r.m_iADGain = one || component < 1 || component > 3 ? ch.m_iGainZ : gains[component - 1];
      }
      *headers[c] = r;
    }
  }
  // The count was already limited to the cell's end, so true can mean fewer samples than
  // maxSamples; m_nDataLength holds the number. After a partial read the result is false, though
  // samples and headers were delivered.
  return stored == want;
}

bool CMTOskaTimeTable::ReadCell3(int row, int recorder, COskaInfoHeader& hx, float* x, COskaInfoHeader& hy, float* y,
                                 COskaInfoHeader& hz, float* z, int maxSamples, std::int64_t start, int extraMs,
                                 int limitSeconds, int skip) {
  COskaInfoHeader* headers[3] = {&hx, &hy, &hz};
  float* out[3] = {x, y, z};
  return ReadCell(row, recorder, 0, headers, out, maxSamples, start, extraMs, limitSeconds, skip);
}

bool CMTOskaTimeTable::ReadCell1(int row, int recorder, int component, COskaInfoHeader& header, float* out,
                                 int maxSamples, std::int64_t start, int extraMs, int limitSeconds, int skip) {
  // Null entries make ReadCell leave out the other two headers and buffers.
  COskaInfoHeader* headers[3] = {&header, nullptr, nullptr};
  float* outs[3] = {out, nullptr, nullptr};
  // Component 0 would mean all three here: read record offset 0 with the Z gain, as any other value does.
  return ReadCell(row, recorder, component == 0 ? 4 : component, headers, outs, maxSamples, start, extraMs,
                  limitSeconds, skip);
}
