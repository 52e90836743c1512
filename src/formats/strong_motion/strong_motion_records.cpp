// Strong-motion records: date-times, the record form of the set file, the
// samples of one component, stations and the set header.
#include "formats/strong_motion/strong_motion_records.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstring>

#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "platform/files/file.h"
#include "platform/number_scanner.h"
#include "platform/text.h"

// Samples are moved between memory and the file as they lie in memory.
static_assert(std::endian::native == std::endian::little, "the set file's samples are little-endian floats");

namespace {

// C++ division truncates toward zero, so one is taken off when there is a remainder and the signs
// differ: FloorDiv(-1, 12) is -1, where plain -1 / 12 gives 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Each call stores at m_p and moves it on without any bounds check, so the buffer must have room
// for everything the caller puts.
class Writer {
 public:
  explicit Writer(unsigned char* p) : m_p(p) {}
  void Int(std::int32_t v) {
    const auto w = static_cast<std::uint32_t>(v);
    // Shifting the unsigned value puts the lowest byte first whatever the byte order of the
    // machine.
    for (int k = 0; k < 4; ++k) *m_p++ = static_cast<unsigned char>(w >> (8 * k));
  }
  void Float(float v) {
    std::int32_t w;
    std::memcpy(&w, &v, 4);
    Int(w);
  }
  void Time(const CSmDateTime& t) {
    for (std::int32_t v : {t.year, t.month, t.day, t.hour, t.minute, t.second}) Int(v);
  }
  void Text(const char* field) {
    // All 512 bytes go out, including what lies behind the text's NUL; the last byte is forced to
    // 0, so a full field loses its last character.
    std::memcpy(m_p, field, kSmTextSize);
    m_p[kSmTextSize - 1] = 0;
    m_p += kSmTextSize;
  }

 private:
  unsigned char* m_p;
};

class Reader {
 public:
  explicit Reader(const unsigned char* p) : m_p(p) {}
  std::int32_t Int() {
    std::uint32_t w = 0;
    // The byte is widened to unsigned before the shift, because a byte of 128 or more shifted by
    // 24 would not fit a signed int.
    for (int k = 0; k < 4; ++k) w |= std::uint32_t(*m_p++) << (8 * k);
    return static_cast<std::int32_t>(w);
  }
  float Float() {
    const std::int32_t w = Int();
    float v;
    std::memcpy(&v, &w, 4);
    return v;
  }
  void Time(CSmDateTime& t) {
    for (std::int32_t* v : {&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second}) *v = Int();
  }
  void Text(char* field) {
    std::memcpy(field, m_p, kSmTextSize);
    field[kSmTextSize - 1] = 0;
    m_p += kSmTextSize;
  }

 private:
  const unsigned char* m_p;
};

void PutInt(platform::CFile& file, std::int32_t v) {
  unsigned char b[4];
  Writer(b).Int(v);
  file.Write(b, 4);
}

// On a short read v keeps its old value.
bool GetInt(platform::CFile& file, std::int32_t& v) {
  unsigned char b[4];
  if (file.Read(b, 4) != 4) return false;
  v = Reader(b).Int();
  return true;
}

}  // namespace

std::int64_t CSmDateTime::ToSeconds() const {
  const std::int64_t m0 = static_cast<std::int64_t>(month) - 1;
  // Whole years are carried out of the month first. Month 0 of 2000 gives m0 = -1, a carry of -1,
  // and so month 12 of 1999; month 14 gives month 2 of the next year.
  const std::int64_t y = static_cast<std::int64_t>(year) + FloorDiv(m0, 12);
  const std::int64_t m = m0 - FloorDiv(m0, 12) * 12 + 1;
  // Only the first of the month is converted and the day is added as an offset, so day 0 is the
  // last day of the month before. 1970-01-02 00:01:00 gives 1 day and 60 seconds, 86460.
  const std::int64_t days = DaysFromCivil(y, m, 1) + (static_cast<std::int64_t>(day) - 1);
  return days * 86400 + static_cast<std::int64_t>(hour) * 3600 + static_cast<std::int64_t>(minute) * 60 + second;
}

void CopySmText(char* field, std::size_t size, const std::string& text) {
  // With size 0 the size - 1 below would wrap round to a huge number.
  if (size == 0) return;
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  // n is at most size - 1, so at least one zero is written. Clearing the whole rest keeps old text
  // out of the record bytes, which ToBytes copies at full width.
  std::memset(field + n, 0, size - n);
}

std::string SmText(const char* field, std::size_t size) {
  // The search stops at size, so a field without a NUL is not read past its end.
  const void* end = std::memchr(field, 0, size);
  return std::string(field, end ? static_cast<const char*>(end) - field : size);
}

const char* SmComponentLabel(int component) {
  static const char* const labels[kSmComponents] = {"ns", "ew", "ud", "ns-d", "ew-d", "ud-d"};
  return component >= 1 && component <= kSmComponents ? labels[component - 1] : "";
}

// The text arrays have no default initialisers in the class, so without these calls they would
// hold indeterminate bytes.
CStrongGroundMotionTraceHeader::CStrongGroundMotionTraceHeader() {
  std::memset(sz_station_code, 0, sizeof sz_station_code);
  std::memset(sz_sm_text1, 0, sizeof sz_sm_text1);
  std::memset(sz_sm_text2, 0, sizeof sz_sm_text2);
  std::memset(sz_component_label, 0, sizeof sz_component_label);
  std::memset(sz_raw_header, 0, sizeof sz_raw_header);
}

// The order of the calls is the file layout and must match FromBytes one for one. 46 four-byte
// values (184 bytes) and 4 texts of 512 (2048) make kSmRecordBytes, 2232; a field added here
// changes that sum.
void CStrongGroundMotionTraceHeader::ToBytes(unsigned char* bytes) const {
  Writer w(bytes);
  w.Int(i_channel);
  w.Int(i_receiver);
  w.Int(i_source);
  w.Int(i_gain);
  w.Int(i_component);
  w.Float(f_delay);
  w.Float(f_sampling);
  w.Int(i_samples);
  w.Int(i_sm_reserved);
  w.Time(dt_reserved1);
  w.Float(f_epicentre_latitude);
  w.Float(f_epicentre_longitude);
  w.Float(f_sm_reserved1);
  w.Float(f_sm_reserved2);
  w.Text(sz_station_code);
  w.Float(f_station_latitude);
  w.Float(f_station_longitude);
  w.Float(f_sm_reserved3);
  w.Time(dt_record_start);
  w.Int(i_sampling_frequency);
  w.Int(i_duration);
  w.Text(sz_sm_text1);
  w.Float(f_scale_factor);
  w.Float(f_max_acceleration);
  w.Time(dt_reserved2);
  w.Text(sz_sm_text2);
  w.Text(sz_component_label);
  w.Float(f_time_offset);
  w.Float(f_source_offset);
  w.Float(f_source_x);
  w.Float(f_source_y);
  w.Float(f_station_x);
  w.Float(f_station_y);
  w.Float(f_angle);
  w.Int(i_sm_reserved2);
}

void CStrongGroundMotionTraceHeader::FromBytes(const unsigned char* bytes) {
  Reader r(bytes);
  i_channel = r.Int();
  i_receiver = r.Int();
  i_source = r.Int();
  i_gain = r.Int();
  i_component = r.Int();
  f_delay = r.Float();
  f_sampling = r.Float();
  i_samples = r.Int();
  i_sm_reserved = r.Int();
  r.Time(dt_reserved1);
  f_epicentre_latitude = r.Float();
  f_epicentre_longitude = r.Float();
  f_sm_reserved1 = r.Float();
  f_sm_reserved2 = r.Float();
  r.Text(sz_station_code);
  f_station_latitude = r.Float();
  f_station_longitude = r.Float();
  f_sm_reserved3 = r.Float();
  r.Time(dt_record_start);
  i_sampling_frequency = r.Int();
  i_duration = r.Int();
  r.Text(sz_sm_text1);
  f_scale_factor = r.Float();
  f_max_acceleration = r.Float();
  r.Time(dt_reserved2);
  r.Text(sz_sm_text2);
  r.Text(sz_component_label);
  f_time_offset = r.Float();
  f_source_offset = r.Float();
  f_source_x = r.Float();
  f_source_y = r.Float();
  f_station_x = r.Float();
  f_station_y = r.Float();
  f_angle = r.Float();
  i_sm_reserved2 = r.Int();
}

int CStrongGroundMotionTraceHeader::Write(platform::CFile& file) {
  unsigned char bytes[kSmRecordBytes];
  ToBytes(bytes);
  file.Write(bytes, sizeof bytes);
  return 1;
}

int CStrongGroundMotionTraceHeader::Read(platform::CFile& file) {
  unsigned char bytes[kSmRecordBytes];
  // The bytes go to a local buffer first, so a short read never reaches FromBytes.
  if (file.Read(bytes, sizeof bytes) != sizeof bytes) return -1;
  FromBytes(bytes);
  return 0;
}

int CStrongMotionSamples::Set(int count, const float* values) {
  // A null pointer counts as no samples even when count is positive.
  if (count <= 0 || !values) {
    m_values.clear();
    m_values.shrink_to_fit();
    i_count = 0;
    return 0;
  }
  // i_count must stay equal to the size of m_values, since CopyTo and the station's Write rely on
  // it. The values must not point into m_values itself.
  m_values.assign(values, values + count);
  i_count = count;
  return count;
}

int CStrongMotionSamples::CopyTo(float* row) const {
  // row needs room for nMaxSamples values at most; a negative limit copies nothing.
  const int n = std::max(0, std::min(i_count, g_TraceStore.nMaxSamples));
  if (row && n > 0) std::copy(m_values.begin(), m_values.begin() + n, row);
  return row ? n : 0;
}

CStrongMotionStation::CStrongMotionStation() { std::memset(sz_name, 0, sizeof sz_name); }

CStrongMotionStation::CStrongMotionStation(const std::string& name) { CopySmText(sz_name, name); }

int CStrongMotionStation::UsedSlots() const {
  int n = 0;
  for (int s = 0; s < kSmComponents; ++s) n += SlotUsed(s) ? 1 : 0;
  return n;
}

bool CStrongMotionStation::SetComponent(const CStrongGroundMotionTraceHeader& record, int count, const float* values) {
  // Codes start at 1 and slots at 0: code 4 goes to slot 3. A refused code leaves the station
  // unchanged.
  const int slot = record.i_component - 1;
  if (slot < 0 || slot >= kSmComponents) return false;
  records[slot] = record;
  samples[slot].Set(count, values);
  b_slot_used[slot] = 1;
  // Counted afresh, because a second record of the same component replaces the first and adds no
  // slot.
  i_components = UsedSlots();
  return true;
}

void CStrongMotionStation::Write(platform::CFile& file) const {
  // Every used slot is written, wherever it lies among the six.
  PutInt(file, UsedSlots());
  char name[kSmTextSize];
  std::memcpy(name, sz_name, sizeof name);
  name[kSmTextSize - 1] = 0;
  file.Write(name, sizeof name);
  for (int s = 0; s < kSmComponents; ++s) {
    if (!SlotUsed(s)) continue;
    // The record's Write is not const but this method is, so a copy is written.
    CStrongGroundMotionTraceHeader record = records[s];
    record.Write(file);
    const CStrongMotionSamples& v = samples[s];
    PutInt(file, v.i_count);
    if (v.i_count > 0) file.Write(v.Values(), static_cast<std::size_t>(v.i_count) * sizeof(float));
  }
}

bool CStrongMotionStation::Read(platform::CFile& file, std::int64_t& bytesLeft, std::string& reason) {
  std::int32_t n = 0;
  // The byte budget is tested before anything is read.
  if (bytesLeft < 4 + kSmTextSize || !GetInt(file, n) || file.Read(sz_name, sizeof sz_name) != sizeof sz_name) {
    reason = "a station block is cut short";
    return false;
  }
  bytesLeft -= 4 + kSmTextSize;
  sz_name[kSmTextSize - 1] = 0;
  if (n < 0 || n > kSmComponents) {
    reason = platform::Format("a station holds %d records (at most %d)", n, kSmComponents);
    return false;
  }
  std::vector<float> values;
  for (int k = 0; k < n; ++k) {
    CStrongGroundMotionTraceHeader record;
    std::int32_t m = 0;
    if (bytesLeft < static_cast<std::int64_t>(kSmRecordBytes) + 4 || record.Read(file) != 0 || !GetInt(file, m)) {
      reason = "a record is cut short";
      return false;
    }
    bytesLeft -= static_cast<std::int64_t>(kSmRecordBytes) + 4;
    // The product is taken in 64 bits, as 600,000,000 samples need 2,400,000,000 bytes, more than
    // an int holds. Testing before the resize keeps a damaged count from causing a huge
    // allocation.
    if (m < 0 || static_cast<std::int64_t>(m) * 4 > bytesLeft) {
      reason = platform::Format("a record states %d samples, more than the file holds", m);
      return false;
    }
    values.resize(static_cast<std::size_t>(m));
    if (m > 0 && file.Read(values.data(), static_cast<std::size_t>(m) * 4) != static_cast<std::size_t>(m) * 4) {
      reason = "the samples of a record are cut short";
      return false;
    }
    bytesLeft -= static_cast<std::int64_t>(m) * 4;
    int slot = record.i_component - 1;
    // A second entry with code 2 goes to the lowest free slot and keeps its code. Starting from a
    // station with no used slots, the limit of six entries guarantees that a free one is found.
    if (slot < 0 || slot >= kSmComponents || SlotUsed(slot)) {
      slot = 0;
      while (slot < kSmComponents && SlotUsed(slot)) ++slot;
    }
    records[slot] = record;
    samples[slot].Set(m, values.data());
    b_slot_used[slot] = 1;
  }
  i_components = UsedSlots();
  return true;
}

void CStrongMotionSetHeader::Write(platform::CFile& file) {
  // Cleared first so that nothing of a longer earlier text remains behind the new counts in the
  // file.
  psz_text.fill('\0');
  std::snprintf(psz_text.data(), psz_text.size(), "%d %d", i_stations, i_traces);
  file.Write(psz_text.data(), psz_text.size());
  for (std::int32_t v : {dt_earthquake.year, dt_earthquake.month, dt_earthquake.day, dt_earthquake.hour,
                         dt_earthquake.minute, dt_earthquake.second})
    PutInt(file, v);
}

bool CStrongMotionSetHeader::Read(platform::CFile& file) {
  std::array<char, 1024> text;
  if (file.Read(text.data(), text.size()) != text.size()) return false;
  // The view built below looks for a NUL, which the file need not contain.
  text.back() = '\0';
  CSmDateTime t;
  for (std::int32_t* v : {&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second})
    if (!GetInt(file, *v)) return false;
  // "<stations> <traces>": two whole numbers of 0 or more and nothing else.
  int stations = 0, traces = 0;
  platform::CNumberScanner counts(std::string_view(text.data()));
  // Members are assigned only after this last test, so a refused header leaves them as they were.
  if (!counts.Number(stations, 0, INT_MAX) || !counts.Number(traces, 0, INT_MAX) || !counts.AtEnd()) return false;
  psz_text = text;
  i_stations = stations;
  i_traces = traces;
  dt_earthquake = t;
  return true;
}

std::int32_t StationCentimetres(double metres) {
  const double cm = std::trunc(MetresToCm<double>(metres));
  // Only NaN differs from itself. It must be caught here, since clamp would let it through and
  // converting it to an integer is undefined.
  if (!(cm == cm)) return 0;
  // Both bounds are exact as doubles, so the cast is in range: 12.349 m gives 1234, and 30,000,000
  // m is held at 2147483647.
  return static_cast<std::int32_t>(std::clamp(cm, -2147483648.0, 2147483647.0));
}
