#include "formats/recorders/data_loggers/accelerometer_log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string_view>

#include "core/arrays.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/reader_text.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "formats/seg2/seg2_file.h"
#include "formats/text/text_formats_scan.h"
#include "formats/text/text_imports_support.h"
#include "platform/files/file.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

// Seconds west of UTC of the local standard time (no daylight saving).
long StandardOffsetSeconds() {
  static const long offset = [] {
    tzset();
    return timezone;
  }();
  return offset;
}

// The two digits at `at` of a date word ("24/05/31"); 0 when they are not.
// Fields of a measurement line: the date, six whole numbers, three values.
constexpr int kLogFields = 10;

int TwoDigits(std::string_view token, std::size_t at) {
  if (at >= token.size()) return 0;
  return imports::FieldInt(token, at, 2).value_or(0);
}

double RecordSeconds(const CLogRecord& r, std::int64_t base) {
  return static_cast<double>(r.tTime - base) + r.nMillisecond / 1000.0;
}

}  // namespace

std::int64_t LogCalendarSeconds(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * 86400 + static_cast<std::int64_t>(hour) * 3600 +
         static_cast<std::int64_t>(minute) * 60 + second + StandardOffsetSeconds();
}

void CLogRecord::ParseText(const char* line, std::size_t length) {
  length = std::min<std::size_t>(length, sizeof szLine - 1);
  std::memcpy(szLine, line, length);
  szLine[length] = '\0';
  // The fields are read in order; the first that does not parse ends the
  // reading and it and the fields after it keep their values.
  imports::CTextScanner scan(std::string_view(szLine, length));
  std::string_view date;
  nFieldsRead = 0;
  if (scan.Word(date)) {
    nFieldsRead = 1;
    nYear = 2000 + TwoDigits(date, 0);
    nMonth = std::clamp(TwoDigits(date, 3), 1, 12);
    nDay = std::clamp(TwoDigits(date, 6), 1, 31);
    std::int32_t* whole[] = {&nHour, &nMinute, &nSecond, &nMillisecond, &nExtra1, &nExtra2};
    float* real[] = {&fAx, &fAy, &fAz};
    int v = 0;
    float f = 0.0f;
    bool reading = true;
    for (std::int32_t* field : whole)
      if (reading && (reading = scan.Int(v))) {
        *field = v;
        ++nFieldsRead;
      }
    for (float* field : real)
      if (reading && (reading = scan.Float(f))) {
        *field = f;
        ++nFieldsRead;
      }
  }
  tTime = LogCalendarSeconds(nYear, std::clamp(nMonth, 1, 12), std::clamp(nDay, 1, 31), nHour, nMinute, nSecond);
}

int CLogRecord::ParseLine(std::FILE* stream) {
  if (!stream) return 0;
  char buffer[sizeof szLine];
  if (!std::fgets(buffer, sizeof buffer, stream)) return 0;
  std::size_t length = std::strlen(buffer);
  const bool complete = length > 0 && buffer[length - 1] == '\n';
  // The rest of a line longer than the record keeps is passed over.
  if (!complete) {
    int c;
    while ((c = std::fgetc(stream)) != EOF && c != '\n') {
    }
  }
  while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r')) --length;
  ParseText(buffer, length);
  return 1;
}

CLogRecordList::CLogRecordList(int maxCount) : m_maxCount(std::max(maxCount, 1)) {}

int CLogRecordList::Append(const CLogRecord& record) {
  m_records.push_back(record);
  if (Count() > m_maxCount) {
    ++m_head;
    // The dropped records are released in bulk, which keeps appends constant in time on average.
    if (m_head > 4096 && m_head * 2 > m_records.size()) {
      m_records.erase(m_records.begin(), m_records.begin() + static_cast<std::ptrdiff_t>(m_head));
      m_head = 0;
    }
  }
  return Count();
}

int ReadAccelerometerLogFile(const std::string& path, float** rows, CHeader* headers, CReadReport& report) {
  const int maxSamples = imports::MaxSamples();
  if (!rows || !headers || imports::MaxTraces() < 3 || maxSamples < 1) {
    report.Refuse("The trace store cannot hold the three components of an accelerometer log.");
    return 0;
  }
  const std::int64_t base = LogCalendarSeconds(2013, 1, 1, 0, 0, 0);

  CLogRecordList list(100000000);
  std::FILE* fp = path.empty() ? nullptr : platform::OpenStreamForReading(path, "r");
  if (!fp) {
    report.Refuse("error in opening file");
    return 0;
  }
  CLogRecord record;
  int line = 0;
  while (record.ParseLine(fp) == 1) {
    ++line;
    // A blank line holds no measurement; any other line holds all ten
    // fields, or the log is refused, naming the line and the field.
    if (imports::CTextScanner(record.szLine).AtEnd()) continue;
    if (record.nFieldsRead < kLogFields) {
      std::fclose(fp);
      const std::string_view word = WordOf(record.szLine, record.nFieldsRead);
      if (word.empty())
        report.Refuse(TextLinePrefix(path, line) + Format("the line holds %d of the %d fields of a measurement.",
                                                          record.nFieldsRead, kLogFields));
      else
        report.Refuse(RefusalMessage({{path, line, {}}, std::string(word),
                                      record.nFieldsRead < 7 ? platform::NumberForm<int>() : platform::NumberForm<float>()}));
      return 0;
    }
    list.Append(record);
  }
  std::fclose(fp);

  const int count = list.Count();
  if (count < 2) {
    report.Refuse("The accelerometer log holds fewer than two measurements.");
    return 0;
  }
  const double t0 = RecordSeconds(list.At(0), base);
  const double length = RecordSeconds(list.At(count - 1), base) - t0;
  // Whole seconds only, at 100 Hz.
  const double whole = std::trunc(length);
  const double resampled = whole > 0.0 ? std::trunc(whole / 0.01) : 0.0;
  report.Say(Format(" Data length = %f(sec) \n Number of data =%d \n Number of re-sampled (Hz) data =%d", length,
                       count, static_cast<int>(std::clamp(resampled, 0.0, 2147483647.0))));
  if (resampled < 1.0) {
    report.Refuse("The accelerometer log covers less than one second.");
    return 0;
  }
  int K = static_cast<int>(std::min<double>(resampled, 2147483647.0));
  if (K > maxSamples) {
    imports::ShowSamplesCut(report, K, maxSamples);
    K = maxSamples;
  }

  imports::CLogFile log("AndroidAccelerometer_Read.txt");
  std::vector<float> trace[3];
  for (auto& t : trace) t.assign(static_cast<std::size_t>(K), 0.0f);
  const CLogRecord& first = list.At(0);
  trace[0][0] = first.fAx;
  trace[1][0] = first.fAy;
  trace[2][0] = first.fAz;

  // The record before the target time (time tp, values vp) and the record
  // reached, both carried from one sample to the next.
  double tp = 0.0;
  float vp[3] = {first.fAx, first.fAy, first.fAz};
  int j = 1;
  for (int k = 1; k < K; ++k) {
    const double T = k * 0.01;
    const int jStart = j;
    double tj = 0.0;
    for (;;) {
      tj = RecordSeconds(list.At(j), base) - t0;
      if (T <= tj || j == count - 1) break;
      const CLogRecord& r = list.At(j);
      vp[0] = r.fAx;
      vp[1] = r.fAy;
      vp[2] = r.fAz;
      tp = tj;
      ++j;
    }
    const CLogRecord& r = list.At(j);
    const float vj[3] = {r.fAx, r.fAy, r.fAz};
    const double span = tj - tp;
    for (int c = 0; c < 3; ++c) {
      // Two records with the same time: the later one's value.
      trace[c][k] = span > 0.0 ? static_cast<float>(vp[c] + (T - tp) * (vj[c] - vp[c]) / span) : vj[c];
    }
    log.Printf("i=%d jStart=%d j=%d %f %f %f \n", k, jStart, j, T, tp, tj);
  }
  log.Close();

  parameter.f_sampling_ms = 10.0f;
  parameter.i_max_samples = K;
  const bool maxima = parameter.pf_max_amplitude && parameter.i_capacity >= 3;
  for (int c = 0; c < 3; ++c) {
    CSeg2File::RemoveMean(trace[c].data(), K);
    CSeg2File::RemoveLinearTrend(trace[c].data(), K);
    std::memcpy(rows[c], trace[c].data(), static_cast<std::size_t>(K) * sizeof(float));
    CHeader& h = headers[c];
    h.i_channel = c + 1;
    h.i_receiver = c * 100;
    h.i_source = 0;
    h.i_gain = 1;
    h.i_component = c + 1;
    h.f_delay = 1.0f;
    h.f_sampling = 10000.0f;
    h.i_samples = K;
  }
  parameter.f_max_amplitude = MaxAbsAmplitudes(3, maxima ? parameter.pf_max_amplitude : nullptr, rows, K);
  return 3;
}
