// The pick text file of the traveltime program: writing and reading.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "picking/common/text_number_lines.h"
#include "picking/geometry/geometry_key_file.h"
#include "picking/pick_data_set.h"
#include "platform/text.h"

namespace pick_file_detail {

// The blanks around %f keep neighbouring values apart. An empty row still gives a line of its own,
// holding just a blank.
void AppendValueLine(std::string& out, const std::vector<float>& values) {
  for (float v : values) out += platform::Format(" %f ", v);
  out += " \n";
}

// Lines of the file as numbers; reading keeps the line of every value so
// that a refusal names it.
class PickFileCursor {
 public:
  // Both arguments are held by reference, so the path and the lines must outlive the cursor.
  PickFileCursor(const std::string& path, const std::vector<CTextNumberLine>& lines) : m_path(path), m_lines(lines) {}

  bool AtEnd() const { return m_line >= m_lines.size(); }
  // Past the end there is no current line, so a refusal names the one after the last: 12 when the
  // last line was number 11, or 1 for an empty file.
  int LineNumber() const { return AtEnd() ? (m_lines.empty() ? 1 : m_lines.back().number + 1) : m_lines[m_line].number; }
  std::string Refuse(const char* english, const char* japanese) const {
    return TextLinePrefix(m_path, LineNumber()) + Tr(english, japanese);
  }

  // The next whole line (with at least `need` fields).
  bool TakeLine(std::size_t need, const CTextNumberLine*& line, std::string* error) {
    // m_field is above 0 when single values were taken from the current line. What is left of that
    // line is skipped, so the caller gets a whole one.
    if (m_field != 0) { ++m_line; m_field = 0; }
    // At the end the error stays untouched, while a short line sets it. Callers tell the two apart
    // by whether the error is empty, so it must be empty on entry.
    if (AtEnd()) return false;
    if (m_lines[m_line].fields.size() < need) {
      *error = MissingColumnMessage(m_path, m_lines[m_line], m_lines[m_line].fields.size());
      return false;
    }
    line = &m_lines[m_line];
    // m_line moves on below, so the number is kept for refusals of a value found bad after its
    // line was taken.
    m_lastTaken = m_lines[m_line].number;
    ++m_line;
    return true;
  }
  const std::string& Path() const { return m_path; }
  // A refusal of the line TakeLine gave last.
  std::string RefuseTaken(const char* english, const char* japanese) const {
    return RefuseTakenText(Tr(english, japanese));
  }
  std::string RefuseTakenText(const std::string& why) const { return TextLinePrefix(m_path, m_lastTaken) + why; }
  // The next value wherever it stands. False at the end (error empty) or
  // on a field that is not a number (error set).
  bool TakeReal(float& value, std::string* error) { return Take(value, error); }
  // Accepts 0 to limit, both included, which also bounds the loops and allocations that the count
  // drives.
  bool TakeCount(int limit, int& value, std::string* error) { return Take(value, error, 0, limit); }

 private:
  const std::string* NextField() {
    // Steps over used-up lines and lines without fields. The values of a block may therefore be
    // broken into lines differently from the way FormatPickFile writes them.
    while (!AtEnd() && m_field >= m_lines[m_line].fields.size()) { ++m_line; m_field = 0; }
    if (AtEnd()) return nullptr;
    return &m_lines[m_line].fields[m_field++];
  }
  template <typename T>
  bool Take(T& value, std::string* error, T lowest = std::numeric_limits<T>::lowest(),
            T highest = std::numeric_limits<T>::max()) {
    const std::string* field = NextField();
    if (!field) return false;
    // NextField has moved m_field past the field but left m_line on its line, so the field just
    // taken is m_field - 1.
    return ReadLineField(m_path, m_lines[m_line], m_field - 1, value, error, lowest, highest);
  }
  const std::string& m_path;
  const std::vector<CTextNumberLine>& m_lines;
  std::size_t m_line = 0;
  std::size_t m_field = 0;
  int m_lastTaken = 1;
};

// Reads `count` values; false at the end of the file or on an error.
bool TakeValues(PickFileCursor& in, int count, std::vector<float>& values, std::string* error) {
  // A negative count would become a huge size here. Callers pass counts that TakeCount accepted,
  // or a column count less one that is guarded against 0 columns.
  values.assign(static_cast<std::size_t>(count), 0.0f);
  for (float& v : values)
    if (!in.TakeReal(v, error)) return false;
  return true;
}

// The three blocks after the shots. Reading ends quietly at the end of the
// file; what was read stays.
bool ReadCarriedBlocks(PickFileCursor& in, int version, int formatLevel, CPickCarriedBlocks& blocks,
                       std::string* error) {
  // A failed take returns error->empty(): true at the plain end of the file, false when a field
  // was refused. A row or curve is stored only once complete, so the one being read at that moment
  // is dropped.
  int rows = 0, columns = 0;
  if (!in.TakeCount(CPickDataSet::kMaxBlockRows, rows, error) ||
      !in.TakeCount(CPickDataSet::kMaxBlockColumns, columns, error))
    return error->empty();
  blocks.iGridColumns = columns;
  for (int r = 0; r < rows; ++r) {
    CPickGridRow row;
    // version is 0 for a file without a version line and at least 1000 otherwise. The older form
    // has one value for the whole row, repeated over the columns: 2.5 with 4 columns becomes 2.5
    // four times.
    if (version < 1000) {
      float value = 0.0f;
      if (!in.TakeReal(value, error)) return error->empty();
      row.fLine1.assign(static_cast<std::size_t>(columns), value);
    } else if (!TakeValues(in, columns, row.fLine1, error)) {
      return error->empty();
    }
    if (!TakeValues(in, columns, row.fLine2, error)) return error->empty();
    blocks.grid.push_back(std::move(row));
  }
  int curves = 0;
  if (!in.TakeCount(CPickDataSet::kMaxCurves, curves, error)) return error->empty();
  for (int c = 0; c < curves; ++c) {
    CPickCurve curve;
    int points = 0;
    if (!in.TakeCount(CPickDataSet::kMaxCurvePoints, points, error) || !in.TakeReal(curve.fValue1, error) ||
        !in.TakeReal(curve.fValue2, error) || !in.TakeReal(curve.fValue3, error))
      return error->empty();
    for (int p = 0; p < points; ++p) {
      float x = 0.0f, y = 0.0f;
      if (!in.TakeReal(x, error) || !in.TakeReal(y, error)) return error->empty();
      curve.fX.push_back(x);
      curve.fY.push_back(y);
    }
    blocks.curves.push_back(std::move(curve));
  }
  if (!in.TakeCount(CPickDataSet::kMaxBlockRows, rows, error) ||
      !in.TakeCount(CPickDataSet::kMaxBlockColumns, columns, error))
    return error->empty();
  blocks.iLayerColumns = columns;
  for (int r = 0; r < rows; ++r) {
    CPickLayerRow row;
    if (!in.TakeReal(row.fValue, error)) return error->empty();
    // FormatPickFile writes the second value under the same test on the level. Both must change
    // together, or the values after it are taken one place off.
    if (formatLevel >= 9 && !in.TakeReal(row.fValue2, error)) return error->empty();
    // The first list is one value shorter than the second: 5 columns give 4 values, then 5. The
    // test keeps 0 columns from asking for -1 values.
    if (!TakeValues(in, columns > 0 ? columns - 1 : 0, row.fLine1, error) ||
        !TakeValues(in, columns, row.fLine2, error))
      return error->empty();
    blocks.layers.push_back(std::move(row));
  }
  return true;
}

}  // namespace pick_file_detail

// Besides building the text this changes the set: phase velocity turns iKind into 20, a spacing
// below 0.01 is taken from the first shot's receivers, and the shots' columns are evened. The
// order of the blocks and the optional columns must stay as ReadPickLines and ReadCarriedBlocks
// expect them.
std::string CPickDataSet::FormatPickFile(int seconds, int phaseVelocity) {
  using pick_file_detail::AppendValueLine;
  if (phaseVelocity == 1) iKind = 20;
  // Version 2000 adds fExtra as the last column of a pick line; 1996 leaves it out, and reading
  // then sets it to 1. Both numbers are at least 1000, which is how reading recognizes a version
  // line.
  const int version = phaseVelocity == 1 ? 2000 : 1996;
  // The spacing comes from two real picks only.
  if (fSpacing < 0.01f && !shots.empty() && shots[0].fTime.size() >= 2 && shots[0].fReceiver.size() >= 2)
    fSpacing = shots[0].fReceiver[1] - shots[0].fReceiver[0];
  std::string out = platform::Format("%d %d %f\n", version, iFormatLevel, 3.0);
  out += platform::Format("%d %d %f\n", iKind, ShotCount(), fSpacing);
  // With seconds equal to 1 a time of 250 is written as 0.250000. Reading applies no scale.
  const float scale = seconds == 1 ? 0.001f : 1.0f;
  for (CShotPicks& shot : shots) {
    // The loop below runs to the length of fTime and uses the same index in the other columns, so
    // their lengths must agree first.
    shot.EvenColumns();
    out += platform::Format("%f %d %f\n", shot.fSource, static_cast<int>(shot.fTime.size()), shot.fShotValue);
    for (std::size_t k = 0; k < shot.fTime.size(); ++k) {
      const float r = shot.fReceiver[k], t = shot.fTime[k] * scale;
      const int flag = shot.iFlag[k];
      if (version >= 2000)
        out += iKind == 3 ? platform::Format("%f %f %d %f %f\n", r, t, flag, shot.fFifth[k], shot.fExtra[k])
                          : platform::Format("%f %f %d %f\n", r, t, flag, shot.fExtra[k]);
      else
        out += iKind == 3 ? platform::Format("%f %f %d %f \n", r, t, flag, shot.fFifth[k])
                          : platform::Format("%f %f %d \n", r, t, flag);
    }
  }
  out += platform::Format("%d %d \n", static_cast<int>(blocks.grid.size()), blocks.iGridColumns);
  for (const CPickGridRow& row : blocks.grid) {
    AppendValueLine(out, row.fLine1);
    AppendValueLine(out, row.fLine2);
  }
  out += platform::Format(" %d \n", static_cast<int>(blocks.curves.size()));
  for (const CPickCurve& curve : blocks.curves) {
    out += platform::Format(" %d %f %f %f \n", static_cast<int>(curve.fX.size()), curve.fValue1, curve.fValue2,
                            curve.fValue3);
    for (std::size_t p = 0; p < curve.fX.size(); ++p) out += platform::Format(" %f %f \n", curve.fX[p], curve.fY[p]);
  }
  out += platform::Format(" %d %d \n", static_cast<int>(blocks.layers.size()), blocks.iLayerColumns);
  for (const CPickLayerRow& row : blocks.layers) {
    out += iFormatLevel >= 9 ? platform::Format(" %f %f\n", row.fValue, row.fValue2)
                             : platform::Format(" %f \n", row.fValue);
    AppendValueLine(out, row.fLine1);
    AppendValueLine(out, row.fLine2);
  }
  return out;
}

bool CPickDataSet::WritePickFile(const std::string& path, int seconds, int phaseVelocity, std::string* error) {
  return WriteTextFileSafely(path, FormatPickFile(seconds, phaseVelocity), error);
}

// Returns the number of shots kept. 0 stands for a refused file as well as for one without shots,
// and the error text tells which; a caller that passes no error string can't tell them apart.
int CPickDataSet::ReadPickFile(const std::string& path, std::string* errorOut, int keepEmptyShots,
                               const CPickTimeRange* range) {
  std::string ignored;
  std::string& error = errorOut ? *errorOut : ignored;
  error.clear();
  std::vector<CTextNumberLine> lines;
  const int maxLines = kMaxShots * (kMaxPicksPerShot + 1) + 4 * kMaxBlockRows + kMaxCurves * (kMaxCurvePoints + 1) + 16;
  if (!ReadTextNumberLines(path, maxLines, lines, &error)) return 0;
  return ReadPickLines(path, lines, &error, keepEmptyShots, range);
}

// Takes text already in memory. Shots without picks are kept and no time range is applied, so a
// merge sees the shots as the text has them.
int CPickDataSet::ReadPickText(const std::string& name, const std::string& text, std::string* errorOut) {
  std::string ignored;
  std::string& error = errorOut ? *errorOut : ignored;
  std::vector<CTextNumberLine> lines;
  if (!SplitTextNumberLines(name, text, lines, &error)) return 0;
  return ReadPickLines(name, lines, &error, 1, nullptr);
}

// Collects shots and blocks in locals and assigns the members at the very end, so a refusal on the
// way leaves the set as it was.
int CPickDataSet::ReadPickLines(const std::string& path, const std::vector<CTextNumberLine>& lines, std::string* errorOut,
                                int keepEmptyShots, const CPickTimeRange* range) {
  using pick_file_detail::PickFileCursor;
  std::string& error = *errorOut;
  error.clear();
  PickFileCursor in(path, lines);
  const CTextNumberLine* f = nullptr;
  if (!in.TakeLine(3, f, &error)) {
    if (error.empty()) error = in.Refuse("the file is empty !", "ファイルが空です！");
    return 0;
  }
  // Every value is a number of its field's form: counts and flags whole
  // numbers in their ranges, positions and times numbers a float holds.
  auto read = [&](const CTextNumberLine& line, std::size_t k, auto& value, auto lowest, auto highest) {
    using T = std::remove_reference_t<decltype(value)>;
    return ReadLineField(path, line, k, value, &error, static_cast<T>(lowest), static_cast<T>(highest));
  };
  constexpr float kAny = std::numeric_limits<float>::max();
  int first = 0, second = 0;
  float spacing = 0.0f;
  // The first line may be a version line or already the line of kind, shot count and spacing, so
  // its whole numbers are taken over the full int range for now.
  if (!read(*f, 0, first, INT_MIN, INT_MAX) || !read(*f, 1, second, INT_MIN, INT_MAX) ||
      !read(*f, 2, spacing, -kAny, kAny))
    return 0;
  int version = 0, kind = 0, count = 0;
  // The format level of an older file without a version line is 7: its
  // second number is the shot count.
  int level = 7;
  // "1996 9 3.0" is a version line with level 9, and the next line is fetched. "3 12 5.0" has no
  // version: it is kind 3 with 12 shots at spacing 5, and the level stays 7.
  if (first >= 1000) {
    version = std::min(first, 100000);
    // A level below 7 is raised to 7, so 3 becomes 7 while 9 stays 9.
    level = second > 7 ? std::min(second, 100000) : 7;
    if (!in.TakeLine(3, f, &error)) {
      if (error.empty()) error = in.Refuse("the file ends too early !", "ファイルが途中で終わっています！");
      return 0;
    }
  }
  // f points at the line of kind, count and spacing in both forms. Without a version line that is
  // the first line, read again under the tighter limits.
  if (!read(*f, 0, kind, -100000, 100000) || !read(*f, 1, count, 0, kMaxShots) || !read(*f, 2, spacing, -kAny, kAny))
    return 0;
  // For kinds 10 to 19 the time column may be negative, so the sign and range checks below are
  // skipped.
  const bool amplitudes = kind >= 10 && kind <= 19;
  // A pick line needs 3 fields, 4 with one optional column, and 5 for kind 3 at version 2000 or
  // later.
  const std::size_t pickFields = 3 + (kind == 3 ? 1 : 0) + (version >= 2000 ? 1 : 0);
  std::vector<CShotPicks> shotsRead;
  for (int s = 0; s < count; ++s) {
    CShotPicks shot;
    int picks = 0;
    if (!in.TakeLine(3, f, &error)) {
      if (error.empty()) error = in.Refuse("the file ends before the last shot !", "最後のショットの前でファイルが終わっています！");
      return 0;
    }
    if (!read(*f, 0, shot.fSource, -kAny, kAny) || !read(*f, 1, picks, 0, kMaxPicksPerShot) ||
        !read(*f, 2, shot.fShotValue, -kAny, kAny))
      return 0;
    for (int k = 0; k < picks; ++k) {
      if (!in.TakeLine(pickFields, f, &error)) {
        if (error.empty()) error = in.Refuse("the file ends before the last pick !", "最後のピックの前でファイルが終わっています！");
        return 0;
      }
      float receiver = 0.0f, time = 0.0f, fifth = 0.0f, extra = 1.0f;
      int flag = 0;
      std::size_t next = 3;
      // next++ runs for kind 3 alone, so the extra value is field 4 there and field 3 otherwise.
      // This rests on the left-to-right order of the conditions.
      if (!read(*f, 0, receiver, -kAny, kAny) || !read(*f, 1, time, -kAny, kAny) || !read(*f, 2, flag, -100000, 100000) ||
          (kind == 3 && !read(*f, next++, fifth, -kAny, kAny)) || (version >= 2000 && !read(*f, next, extra, -kAny, kAny)))
        return 0;
      if (!amplitudes && time < 0.0f) {
        error = in.RefuseTaken("a pick time is negative !", "ピック時刻が負です！");
        return 0;
      }
      // A null range turns this check off; times equal to either limit pass.
      if (!amplitudes && range && (time < range->low || time > range->high)) {
        error = in.RefuseTakenText(platform::Format(
            Tr("the pick time %g lies beyond the record's time range by more than the record's length (%g to %g) !",
               "ピック時刻 %g が記録の時間範囲から記録長以上離れています (%g から %g)！"),
            static_cast<double>(time), static_cast<double>(range->low), static_cast<double>(range->high)));
        return 0;
      }
      shot.fReceiver.push_back(receiver);
      shot.fTime.push_back(time);
      shot.iFlag.push_back(flag);
      shot.fExtra.push_back(extra);
      shot.fFifth.push_back(fifth);
    }
    // The result can be smaller than the count in the file: 5 shots of which 2 have no picks give
    // 3, unless empty shots are to be kept.
    if (picks > 0 || keepEmptyShots == 1) shotsRead.push_back(std::move(shot));
  }
  CPickCarriedBlocks carried;
  if (!pick_file_detail::ReadCarriedBlocks(in, version, level, carried, &error)) return 0;
  shots = std::move(shotsRead);
  blocks = std::move(carried);
  iFormatLevel = level;
  iKind = kind;
  fSpacing = spacing;
  bHasData = 1;
  return ShotCount();
}
