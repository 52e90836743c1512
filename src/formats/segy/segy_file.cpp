// Reading SEG-Y files into the trace store, gather by gather.
//
// The file headers are checked first (format code, byte order, samples,
// complete traces against the file's size); a file that fails is refused,
// with the reason in the report, before any row or header changes. Trace records are found
// by 64-bit offsets, so files beyond 2 GB read like small ones.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/globals.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/sample_scan.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_input.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/seg2/seg2_layout.h"
#include "formats/segy/segy_layout.h"
#include "platform/files/file.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::Format;

namespace {

// Trace records read with one call (at least one record): small enough
// that the records are still in the cache when they are decoded.
constexpr std::uint64_t kSegyChunkBytes = 256u << 10;

int RefuseSegy(CReadReport& report, const std::string& reason) {
  report.Refuse(Format("%s\n%s", Tr("Cannot read this SEG-Y file.", "このSEG-Yファイルは読めません。"), reason.c_str()),
                platform::MB_OK | platform::MB_ICONERROR);
  return 0;
}

void LogFileHeader(std::FILE* log, CSeg2Input& input) {
  if (!log) return;
  unsigned char text[segy::kTextHeaderBytes];
  std::fprintf(log, "int=%d short=%d \n", 4, 2);
  if (input.ReadAt(0, text, sizeof text)) std::fprintf(log, "%s\n", segy::TextHeaderAsText(text, sizeof text).c_str());
}

// The questions of an interactive read about the samples and the counts.
void AskAboutSamples(segy::Layout& layout, int interactive, CReadReport& report) {
  if (!interactive) return;
  const bool ibmCode = layout.i_format_code == 1;
  bool askDecoding = layout.i_format_code == 5;
  if (ibmCode) {
    // Code 1 (IBM floats): No keeps the code and reads the samples as IBM
    // floats without a further question; Yes takes the code as 5 and lets
    // the next answer choose the decoding.
    if (report.Ask("Convert header from IEEE format ?")) {
      layout.i_format_code = 5;
      askDecoding = true;
    }
  }
  if (askDecoding) {
    // The code says IBM (1) or IEEE (5); the answer may overrule it for
    // files whose code is wrong.
    layout.i_decoding =
        report.Ask("Convert data from IEEE format ?", ibmCode ? platform::MB_DEFBUTTON2 : 0u) ? 1 : 0;
  }
  report.Say(Format("Data sample format code = %d IEEE = %d", layout.i_format_code, layout.b_little_endian));
  report.Say(Format("Number of traces in one shot= %d (%d)", layout.i_traces_per_gather,
                    layout.i_traces_per_gather_stored));
  report.Say(Format("Number of samples = %d Sampling time = %d (micro sec)", layout.i_samples, layout.i_interval_us));
}

int ReadSegyInput(CSeg2File& reader, CSeg2Input& input, const std::string& path, float** rows, CHeader* headers,
                  int fileList, int first, int interactive, CReadReport& report) {
  segy::Layout layout;
  std::string reason;
  if (!segy::LayoutFromFileHeader(input, layout, reason)) return RefuseSegy(report, reason);
  platform::SafeStream logFile;
  std::FILE* log = segy::OpenLog(reader, "segy_read.txt", logFile);
  LogFileHeader(log, input);
  if (log)
    std::fprintf(log, "Number of tracesr in one shot = %d (%d)\n", layout.i_traces_per_gather,
                 layout.i_traces_per_gather_stored);
  AskAboutSamples(layout, interactive, report);
  segy::GatherJob job;
  if (interactive && report.Ask("Save each shot gather to SEG2 file? ")) {
    job.saveGathers = true;
    job.newList = report.Ask("Make new file list ?");
  }
  reader.m_traceScans.clear();
  const int count = segy::ReadGathers(reader, input, layout, rows, headers, first, fileList, job, report);
  if (reader.m_traceScans.size() > static_cast<std::size_t>(count)) reader.m_traceScans.resize(count);
  logFile.Commit();
  // A file cut inside a trace, or holding fewer traces than it declares.
  recorder::ShowTracesMissing(report, path, segy::DeclaredTraces(layout, input.Size()), count,
                              std::max(g_TraceStore.nMaxTraces - std::max(first, 0), 0));
  return count;
}

}  // namespace

namespace segy_file_detail {

// The byte just past trace record t.
std::uint64_t RecordEnd(const segy::Layout& layout, std::int64_t t) {
  return segy::TraceOffset(layout, t) + segy::kTraceHeaderBytes +
         std::uint64_t(layout.i_bytes_per_sample) * std::uint64_t(std::max(segy::TraceSamples(layout, t), 0));
}

// The positions and interval a trace header gives a gather's header.
void GatherHeader(const unsigned char* record, bool bigEndian, CHeader& h) {
  h.i_source = static_cast<std::int32_t>(seg2::LoadU32(record + segy::kTraceSourceX, bigEndian));
  h.i_receiver = static_cast<std::int32_t>(seg2::LoadU32(record + segy::kTraceReceiverX, bigEndian));
  h.f_receiver = static_cast<float>(h.i_receiver);
  h.f_sampling = static_cast<float>(seg2::LoadU16(record + segy::kTraceSampleInterval, bigEndian));
}

}  // namespace segy_file_detail

int CSeg2File::ReadSegyShot(int g, CHeader* gatherHeaders, float** rows, int first, int& runningCount,
                            const CSegyLayout& layout, CSeg2Input& input, int capacity, float** gatherMatrix) {
  using segy_file_detail::RecordEnd;
  const int n = std::max(layout.i_traces_per_gather, 1);
  const std::int64_t t0 = static_cast<std::int64_t>(g) * n;
  if (g < 0 || t0 >= layout.i_trace_count || layout.u_trace_bytes < segy::kTraceHeaderBytes) return 0;
  const int traces = static_cast<int>(std::min<std::int64_t>(n, layout.i_trace_count - t0));
  const int maxSamples = std::max(g_TraceStore.nMaxSamples, 0);
  const bool bigEndian = layout.b_little_endian == 0;

  const int before = runningCount;
  int done = 0;
  while (done < traces) {
    // The records that follow each other are read with one call, as many
    // as stay in the cache (one at least), and each decoded, checked and
    // measured into its row in one pass.
    const std::uint64_t start = segy::TraceOffset(layout, t0 + done);
    int m = 1;
    while (done + m < traces && RecordEnd(layout, t0 + done + m) - start <= kSegyChunkBytes) ++m;
    const std::uint64_t bytes = RecordEnd(layout, t0 + done + m - 1) - start;
    if (m_readBuffer.size() < bytes) m_readBuffer.resize(static_cast<std::size_t>(bytes));
    if (!input.ReadAt(start, m_readBuffer.data(), static_cast<std::size_t>(bytes))) break;
    for (int j = 0; j < m; ++j) {
      const int i = done + j;
      const unsigned char* record = m_readBuffer.data() + (segy::TraceOffset(layout, t0 + i) - start);
      if (gatherHeaders) segy_file_detail::GatherHeader(record, bigEndian, gatherHeaders[i]);
      const int samples = std::max(segy::TraceSamples(layout, t0 + i), 0);
      const int kept = std::min(samples, maxSamples);
      const std::int64_t slot = std::int64_t(first) + before + i;
      float* row = rows && slot >= 0 && slot < capacity ? rows[slot] : nullptr;
      const unsigned char* data = record + segy::kTraceHeaderBytes;
      CSampleScan scan;
      if (gatherMatrix) {
        float* gather = gatherMatrix[i];
        scan = DecodeSegySamples(data, gather, samples, layout);
        std::fill(gather + samples, gather + std::max(layout.i_samples, samples), 0.0f);
        if (row && kept) std::memcpy(row, gather, sizeof(float) * kept);
        if (kept < samples) scan = ScanSamples(row, kept);
        for (int k = 0; k < samples; ++k)
          if (std::fabs(gather[k]) <= 1e-16f) gather[k] = 0.0f;
      } else if (row) {
        scan = DecodeSegySamples(data, row, kept, layout);
      }
      if (row && m_bFindPeaks) {
        const std::size_t at = static_cast<std::size_t>(slot - first);
        if (m_traceScans.size() <= at) m_traceScans.resize(at + 1);
        m_traceScans[at] = scan;
      }
    }
    done += m;
  }
  runningCount += done;
  return done;
}

int CSeg2File::ReadSegy(platform::CFile& file, float** rows, CHeader* headers, int fileList, int first,
                        int interactive, CReadReport& report) {
  CSeg2FileInput input(file);
  if (!input.Ok()) return RefuseSegy(report, Tr("The file cannot be read.", "ファイルを読めません。"));
  return ReadSegyInput(*this, input, file.GetFilePath(), rows, headers, fileList, first, interactive, report);
}

int CSeg2File::ReadSegyHeaders(platform::CFile& file, CHeader* headers, int interactive, CReadReport& report) {
  CSeg2FileInput input(file);
  segy::Layout layout;
  std::string reason;
  if (!headers || !input.Ok() || !segy::LayoutFromFileHeader(input, layout, reason))
    return RefuseSegy(report, reason.empty() ? Tr("The file cannot be read.", "ファイルを読めません。") : reason);
  platform::SafeStream logFile;
  std::FILE* log = segy::OpenLog(*this, "segy_header_read.txt", logFile);
  LogFileHeader(log, input);
  if (log) {
    std::fprintf(log, "Number of tracesr in one shot = %d (%d)\n", layout.i_traces_per_gather,
                 layout.i_traces_per_gather_stored);
    logFile.Commit();
  }
  AskAboutSamples(layout, interactive, report);
  const std::int64_t capacity = std::max(g_TraceStore.nMaxTraces, 0);
  const int count = static_cast<int>(std::min<std::int64_t>(layout.i_trace_count, capacity));
  if (layout.i_trace_count > capacity) report.Say("Caution : Could not read all traces into Marlock.");
  segy::DefaultHeaders(headers, 0, count, layout);
  return count;
}

int CSeg2File::OpenSegyFile(const std::string& path, float** rows, CHeader* headers, int fileList, int first,
                            int interactive, CReadReport& report) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return -1;
  return ReadSegy(file, rows, headers, fileList, first, interactive, report);
}

int CSeg2File::OpenSegyHeaders(const std::string& path, CHeader* headers, int interactive, CReadReport& report) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return -1;
  return ReadSegyHeaders(file, headers, interactive, report);
}
