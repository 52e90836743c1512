// Reading SU files: trace records of a 240-byte trace header and float
// samples, with or without a SEG-Y file header in front.
//
// A standard SU file has no file header and holds IEEE floats in the byte
// order of the machine that wrote it; its trace headers tell the number of
// samples (offset 114) and the interval (offset 116). The reader takes the
// byte order in which that number of samples tiles the file; the counts
// entered by the user serve only when the trace headers do not describe
// the file. "Convert to IEEE format ?" answered Yes reads IBM floats (and
// converts them); No reads IEEE floats as they are.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_input.h"
#include "formats/segy/segy_gather_files.h"
#include "formats/segy/segy_layout.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::Format;
using platform::IDOK;

namespace {

int RefuseSu(CReadReport& report, const std::string& reason) {
  report.Refuse(Format("%s\n%s", Tr("Cannot read this SU file.", "このSUファイルは読めません。"), reason.c_str()),
                platform::MB_OK | platform::MB_ICONERROR);
  return 0;
}

// Writes the traces in memory in groups of P as "SU_WaveformData_Shot_%d.sg2"
// (segy_gather_files.h: only once the file read is accepted).
void SplitIntoShotFiles(CSeg2File& reader, float** rows, const CHeader* headers, int first, int count, int p,
                        CReadReport& report) {
  if (p < 1 || count < 1) return;
  const std::string folder = g_csDataFolder.empty() ? platform::CurrentFolder() : g_csDataFolder;
  segy::CGatherFiles files({folder, false, false, false});
  const int groupRows = std::min(p, count);
  std::vector<CHeader> gather(static_cast<std::size_t>(groupRows));
  std::vector<float*> gatherRows(static_cast<std::size_t>(groupRows));
  for (int h = 0; h <= count / p; ++h) {
    int c = 0;
    for (; c < p && static_cast<std::int64_t>(h) * p + c < count; ++c) {
      const int k = first + h * p + c;
      gather[static_cast<std::size_t>(c)] = headers[k];
      gather[static_cast<std::size_t>(c)].i_channel = c;
      gather[static_cast<std::size_t>(c)].i_receiver = c * 100;
      gather[static_cast<std::size_t>(c)].f_receiver = static_cast<float>(c * 100);
      gatherRows[static_cast<std::size_t>(c)] = rows[k];
    }
    if (c == 0) continue;
    if (!files.Write(reader, Format("SU_WaveformData_Shot_%d.sg2", h), h, gatherRows.data(), gather.data(), c)) break;
  }
  files.Finish(report);
}

int ReadSuInput(CSeg2File& reader, CSeg2Input& input, float** rows, CHeader* headers, int fileList, int first,
                int traces, int samples, float samplingMs, CReadReport& report) {
  if (!rows || !headers || first < 0 || first > g_TraceStore.nMaxTraces) return 0;
  segy::Layout layout;
  std::string reason;
  bool fileHeader = traces == 0 && samples == 0 && samplingMs == 0.0f;
  bool described = false;
  if (fileHeader) {
    if (!segy::LayoutFromFileHeader(input, layout, reason)) return RefuseSu(report, reason);
  } else {
    layout.i_format_code = 5;
    layout.i_traces_per_gather = layout.i_traces_per_gather_stored = std::max(traces, 1);
    layout.i_interval_us = static_cast<int>(std::clamp(samplingMs * 1000.0f, 0.0f, 2.0e9f));
    described = segy::LayoutFromTraceHeader(input, samples, true, layout);
    if (!described) {
      // A file that is a SEG-Y file after all is read by its file header.
      segy::Layout withHeader;
      std::string unused;
      if (segy::LayoutFromFileHeader(input, withHeader, unused) &&
          segy::DeclaredTraces(withHeader, input.Size()) == withHeader.i_trace_count) {
        layout = withHeader;
        fileHeader = true;
      }
    }
  }

  platform::SafeStream logFile;
  std::FILE* log = segy::OpenLog(reader, "segy_su_read.txt", logFile);
  // Yes: IBM floats, converted; No: IEEE floats as stored.
  const bool floats = layout.i_format_code == 1 || layout.i_format_code == 5;
  if (floats || !fileHeader) {
    const bool ibm =
        report.Ask("Convert to IEEE format ?", layout.i_format_code == 1 && fileHeader ? 0u : platform::MB_DEFBUTTON2);
    layout.i_decoding = ibm ? 0 : 1;
    if (!fileHeader && !described) layout.b_little_endian = ibm ? 0 : 1;
  }
  if (!fileHeader && !described) {
    layout.i_samples = samples;
    layout.u_header_bytes = 0;
    if (layout.i_samples <= 0 || !segy::CompleteLayout(layout, input.Size())) {
      logFile.Commit();
      return RefuseSu(report, Tr("The file holds no complete trace of the given number of samples.",
                                 "指定のサンプル数の完全なトレースがありません。"));
    }
  }
  if (log) std::fprintf(log, "trace_per_rec=%d \n", layout.i_traces_per_gather);
  report.Say(Format(fileHeader ? "Number of traces in one shot= %d" : "Number of total traces = %d",
                    layout.i_traces_per_gather));
  report.Say(Format("Number of samples = %d", layout.i_samples));

  segy::GatherJob job;
  job.suHeaders = true;
  int splitBy = 0;
  if (!fileHeader) {
    if (report.Ask("Are there many shots in a file? ") && report.Ask("Save each shot gather to SEG2 file? ")) {
      CSettingsSection settings;
      int value = 24;
      const auto exchange = [&](CSettingsExchange& x) { x.Int("SU_nTraceInShot", value); };
      ReadSettings(settings, exchange);
      CDlgIntegerInput prompt;
      prompt.SetCaption("Number of traces in a shot");
      prompt.m_csPrompt = "Number of traces in a shot";
      prompt.m_nValue = value;
      if (prompt.DoModal() != IDOK) {
        logFile.Commit();
        return 0;
      }
      value = prompt.m_nValue;
      WriteSettings(settings, exchange);
      splitBy = std::max(prompt.m_nValue, 1);
    }
  } else if (report.Ask("Save each shot gather to SEG2 file? ")) {
    job.saveGathers = true;
    job.newList = report.Ask("Make new file list ?");
  }

  const int count = segy::ReadGathers(reader, input, layout, rows, headers, first, fileList, job, report);
  logFile.Commit();
  if (splitBy > 0) SplitIntoShotFiles(reader, rows, headers, first, count, splitBy, report);
  return count;
}

}  // namespace

int CSeg2File::ReadSu(platform::CFile& file, float** rows, CHeader* headers, int fileList, int first, int traces,
                      int samples, float samplingMs, CReadReport& report) {
  CSeg2FileInput input(file);
  if (!input.Ok()) return RefuseSu(report, Tr("The file cannot be read.", "ファイルを読めません。"));
  return ReadSuInput(*this, input, rows, headers, fileList, first, traces, samples, samplingMs, report);
}

int CSeg2File::OpenSuFile(const std::string& path, float** rows, CHeader* headers, int fileList, int first,
                          int traces, int samples, float samplingMs, CReadReport& report) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return -1;
  return ReadSu(file, rows, headers, fileList, first, traces, samples, samplingMs, report);
}
