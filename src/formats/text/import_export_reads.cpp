/*
 * Turns whitespace-style text into scratch structures for the import commands, and writes the
 * frequency-domain format back. Each reader clears its output, pulls values through a token reader
 * and, once reading stops, asks that reader whether a bad value or merely the end of the text
 * stopped it. The first refuses the whole file; the second keeps the complete records or traces,
 * provided there is at least one. Faults and cuts go to the caller's report, and the output is
 * meant for use only when the result is true.
 */
#include "formats/text/import_export_reads.h"

#include <algorithm>
#include <climits>
#include <limits>

#include "core/read_report.h"
#include "core/reader_text.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/seg2/seg2_safe_file.h"
#include "formats/text/import_export_text.h"
#include "platform/files/file.h"
#include "platform/text.h"

using platform::Format;

namespace {

// Ceilings that hold whatever the store could take: too many keys refuse the file, while surplus
// traces or laboratory samples are cut off.
constexpr int kMaxKeyRecords = 100000;
constexpr long kMaxFileTraces = 100000;
constexpr long kMaxLabSamples = 5000000;

// A fault of the file after which what was read is kept: said with its path.
void SayFault(CReadReport& report, const std::string& path, const std::string& reason) {
  report.Say(recorder::RefusalText(path, reason));
}

// The largest magnitude a float holds.
constexpr double kFloatMost = std::numeric_limits<float>::max();

}  // namespace

bool ReadKeyFile(std::FILE* fp, const std::string& path, std::vector<CKeyRecord>& records, CReadReport& report) {
  records.clear();
  CTextTokens tokens(fp, path);
  for (;;) {
    CKeyRecord r;
    long unused1 = 0, unused2 = 0;
    int read = 0;
    for (long* v : {&r.channel, &r.receiver, &r.source, &unused1, &unused2})
      if (tokens.NextLong(*v)) ++read;
    // The factor is tried only after all five integers, so a count of 6 means a complete record
    // and 0 a clean end; 3, say, is a record cut short.
    if (read == 5 && tokens.NextDouble(r.factor)) ++read;
    // A value that is not a number refuses the file: no key is applied
    // from a damaged file. A last record the file cuts short is said.
    if (tokens.Refused()) return report.Refuse(RefusalMessage(tokens.Refusal()));
    if (read > 0 && read < 6)
      SayFault(report, path,
               Format("The file ends within the key record of line %d: the %d complete records are used.",
                      tokens.LineNumber(), static_cast<int>(records.size())));
    if (read < 6) break;
    // Tested before the push, so a file of exactly 100000 records passes and the next complete one
    // refuses it.
    if (static_cast<int>(records.size()) >= kMaxKeyRecords) {
      recorder::ShowRefusal(report, path, "The key file holds more than 100000 records.");
      return false;
    }
    records.push_back(r);
  }
  // A file without one complete record would drop every trace: refused.
  if (records.empty()) {
    recorder::ShowRefusal(report, path, "The key file holds no complete record of six values.");
    return false;
  }
  return true;
}

bool ReadFrequencyDomainFile(std::FILE* fp, const std::string& path, int maxTraces, int maxSamples,
                             CFrequencyDomainData& out, CReadReport& report) {
  out = CFrequencyDomainData();
  CTextTokens tokens(fp, path);
  long declaredTraces = 0, declaredSamples = 0;
  // The sampling and the values are the record's floats.
  if (!tokens.Number(declaredTraces, 1L, static_cast<long>(INT_MAX)) ||
      !tokens.Number(declaredSamples, 1L, static_cast<long>(INT_MAX)) ||
      !tokens.Number(out.sampling, -kFloatMost, kFloatMost) || !tokens.NextDouble(out.spacing)) {
    recorder::ShowRefusal(report, path,
                          tokens.Refused() ? RefusalMessage(tokens.Refusal())
                                           : std::string("The first line does not give the number of traces and samples."));
    return false;
  }
  // The smallest limit wins: 50 declared traces with room for 24 give 24, and the rest of the file
  // is not read.
  const long traces = std::min<long>({declaredTraces, kMaxFileTraces, maxTraces});
  if (declaredTraces > maxTraces) recorder::ShowTooManyTraces(report, maxTraces);
  const int m = static_cast<int>(std::min<long>(declaredSamples, maxSamples));
  if (m < declaredSamples) recorder::ShowTooManySamples(report, maxSamples);
  for (long t = 0; t < traces; ++t) {
    std::vector<float> r(static_cast<std::size_t>(m)), i(static_cast<std::size_t>(m));
    bool complete = true;
    // Runs over the declared count, not the kept one, because the surplus must be consumed for the
    // next block to start at its own first value. With 5000 declared and room for 4096, the last
    // 904 are read and dropped, and the imaginary part begins at value 5001.
    for (long j = 0; j < declaredSamples && complete; ++j) {
      double v = 0.0;
      complete = tokens.Number(v, -kFloatMost, kFloatMost);
      if (complete && j < m) r[static_cast<std::size_t>(j)] = static_cast<float>(v);
    }
    for (long j = 0; j < declaredSamples && complete; ++j) {
      double v = 0.0;
      complete = tokens.Number(v, -kFloatMost, kFloatMost);
      if (complete && j < m) i[static_cast<std::size_t>(j)] = static_cast<float>(v);
    }
    // Leaving before either push keeps the real and imaginary lists equally long, which the caller
    // relies on when it indexes both by one trace number.
    if (!complete) break;
    out.real.push_back(std::move(r));
    out.imaginary.push_back(std::move(i));
  }
  // A value that is not a number refuses the file; one that ends before
  // the traces it declares gives the complete ones and says so.
  if (tokens.Refused()) return report.Refuse(RefusalMessage(tokens.Refusal()));
  const int n = static_cast<int>(out.real.size());
  if (n < 1) {
    recorder::ShowRefusal(report, path, "The file holds no complete trace.");
    return false;
  }
  // Compared with the limited count, so a file cut only by the trace limit is not also reported as
  // ending early.
  if (n < traces)
    SayFault(report, path,
             Format("The file holds %d complete traces of the %ld it declares: the %d are read.", n, declaredTraces, n));
  out.samples = m;
  return true;
}

// Writes the header line and then, trace by trace, all real values followed by all imaginary ones,
// the order ReadFrequencyDomainFile expects. File exceptions end in Abandon and a refusal.
bool WriteFrequencyDomainFile(const std::string& path, const float* const* real, const float* const* imaginary, int n,
                              int m, double sampling, double spacing, CReadReport& report) {
  CSeg2SafeFile safe;
  std::string reason;
  try {
    if (!safe.Begin(path, &reason)) {
      recorder::ShowRefusal(report, path, std::string("error in opening file\n\n") + reason);
      return false;
    }
    std::string text = Format(" %d %d %f %f \n", n, m, sampling, spacing);
    // Gathers the text and writes it once it exceeds 65536 characters, instead of once per value.
    auto flush = [&](bool force) {
      if (force || text.size() > (1u << 16)) {
        safe.File().Write(text.data(), text.size());
        text.clear();
      }
    };
    for (int i = 0; i < n; ++i) {
      for (const float* row : {real[i], imaginary[i]})
        for (int j = 0; j < m; ++j) {
          text += Format(" %f \n", static_cast<double>(row[j]));
          flush(false);
        }
    }
    // The remainder below the threshold is still in memory here and must be written before Commit.
    flush(true);
    if (!safe.Commit(&reason)) {
      recorder::ShowRefusal(report, path, reason);
      return false;
    }
  } catch (const platform::CFileException& e) {
    safe.Abandon();
    recorder::ShowRefusal(report, path, e.m_strReason);
    return false;
  }
  return true;
}

// Starts a new row whenever the trace number differs from the record before, so records of one
// trace must stand together: numbers 1, 1, 2, 1 give three rows.
bool ReadLabFile(std::FILE* fp, const std::string& path, int maxTraces, int maxSamples, CLabTraces& out,
                 CReadReport& report) {
  out = CLabTraces();
  const int traceLimit = static_cast<int>(std::min<long>(kMaxFileTraces, maxTraces));
  const long sampleLimit = std::min<long>(kMaxLabSamples, maxSamples);
  CTextTokens tokens(fp, path);
  long current = 0;
  bool samplesCut = false, tracesCut = false;
  for (;;) {
    long id = 0;
    double time = 0.0, amplitude = 0.0;
    if (!tokens.NextLong(id)) break;
    // A time whose milliseconds a float holds (the interval is the last
    // time over its records), an amplitude a float holds.
    if (!tokens.Number(time, -kFloatMost / 1000.0, kFloatMost / 1000.0) ||
        !tokens.Number(amplitude, -kFloatMost, kFloatMost)) {
      if (!tokens.Refused())
        SayFault(report, path, Format("The file ends within the record of line %d.", tokens.LineNumber()));
      break;
    }
    // The empty test is needed because current starts at 0, and a first trace numbered 0 would
    // otherwise find no row.
    if (out.rows.empty() || id != current) {
      // Stops before lastCount is reset, so the count and time still belong to the last row kept.
      if (static_cast<int>(out.rows.size()) >= traceLimit) {
        tracesCut = true;
        break;
      }
      out.rows.emplace_back();
      current = id;
      out.lastCount = 0;
    }
    // Counts records beyond the sample limit too, in step with lastTime, so the caller's interval
    // stays right: 2000 records ending at 2.0 s give 1 ms even if only 1000 are kept.
    ++out.lastCount;
    out.lastTime = time;
    // Amplitudes are stored with their sign reversed.
    if (static_cast<long>(out.rows.back().size()) < sampleLimit)
      out.rows.back().push_back(static_cast<float>(-amplitude));
    else
      samplesCut = true;
  }
  if (tokens.Refused()) return report.Refuse(RefusalMessage(tokens.Refusal()));
  if (tracesCut) recorder::ShowTooManyTraces(report, maxTraces);
  if (samplesCut) recorder::ShowTooManySamples(report, maxSamples);
  if (out.rows.empty()) {
    recorder::ShowRefusal(report, path, "The file holds no (trace, time, amplitude) record.");
    return false;
  }
  // The last row sets the length for the whole set: with rows of 1000 and 800 records it is 800,
  // and the caller cuts longer rows and pads shorter ones with zeros.
  out.samples = static_cast<int>(std::min<long>(out.lastCount, sampleLimit));
  return true;
}
