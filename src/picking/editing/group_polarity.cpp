// Edit > Selected traces > Reverse(group files): the polarity of the
// channels selected on the screen is reversed in every file of the file
// group, each trace found by its channel number. Over the files themselves
// each file is written back in its own format (SEG-2 or 8-header) as a
// patch of itself: only the samples of the reversed channels change (the
// samples beyond those read reversed with them), every other byte stays; a
// file changed since it was read is not rewritten; a file the list names
// twice (by a link too) is reversed once; a file of a format that cannot
// be written back is left as it is and named in the report. Otherwise a
// "Reverse_" SEG-2 copy is written beside each file (the next free name
// when one is taken) and the file's record in the list
// names the copy from then on. Everything goes through the output gate and
// is put in place at the end: a Cancel, or a file that cannot be written,
// leaves every file and the list as they were. The traces shown are not
// changed.
#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/arrays.h"
#include "core/header.h"
#include "core/kept_file.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "picking/editing/selected_channels.h"
#include "downhole/downhole_services.h"
#include "batch/frame/output_name_services.h"
#include "core/group/file_group.h"
#include "formats/seg2/seg2_file.h"
#include "picking/common/trace_set.h"
#include "picking/editing/trace_editing.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/output_report.h"
#include "core/read_report.h"

namespace group_polarity_detail {

// File types the group reads that can be written back in their own format.
constexpr int kSeg2Type = 0;
constexpr int kEightHeaderType = 2;

// Rows of the store's shape for one file at a time.
class CFileRows {
 public:
  CFileRows() : m_traces(g_TraceStore.nMaxTraces), m_samples(g_TraceStore.nMaxSamples) {
    m_rows = AllocFloatMatrix(0, m_traces - 1, 0, m_samples - 1);
    m_headers.resize(static_cast<std::size_t>(m_traces));
  }
  ~CFileRows() { FreeFloatMatrix(m_rows, 0, m_traces - 1, 0, m_samples - 1); }
  CFileRows(const CFileRows&) = delete;
  CFileRows& operator=(const CFileRows&) = delete;
  float** Rows() { return m_rows; }
  CHeader* Headers() { return m_headers.data(); }
  CHeaderXY* Coordinates() { return m_coordinates.data(); }
  int Capacity() const { return m_traces; }

 private:
  int m_traces, m_samples;
  float** m_rows = nullptr;
  std::vector<CHeader> m_headers;
  std::vector<CHeaderXY> m_coordinates = std::vector<CHeaderXY>(static_cast<std::size_t>(m_traces));
};

// Reads the file at path itself (its own headers and coordinates, all its
// channels, in its own order) in the format of type; the traces read. The
// reader keeps what a rewrite gives back.
int ReadOwnTraces(CSeg2File& reader, int type, const std::string& path, CFileRows& file) {
  try {
    CReadReport report;
    int n = 0;
    if (type == kSeg2Type)
      n = reader.ReadSeg2(path, file.Rows(), file.Headers(), {.coordinates = file.Coordinates()}, report);
    else if (type == kEightHeaderType)
      n = reader.Open8hdFile(path, file.Rows(), file.Headers(), 0, 1, report);
    report.Show();
    return n;
  } catch (const std::exception&) {
  }
  return 0;
}

}  // namespace group_polarity_detail

bool CMarlock95View::CanReverseGroupFiles() const {
  return parameter.i_data_kind == kDataWaveform && picking_traces::Count() > 0 && g_FileGroup.nFiles > 0 &&
         DownholeDisplayMode() != 1 && parameter.AnySelected() == 1;
}

void CMarlock95View::OnReverseGroupFiles() {
  using namespace group_polarity_detail;
  if (!CanReverseGroupFiles()) return;
  const bool overwrite = platform::AfxMessageBox(Tr("Overwrite current files?", "現在のファイルに上書きしますか?"),
                                                 platform::MB_YESNO) == platform::IDYES;
  const std::set<int> selected = SelectedChannels(picking_traces::Count());
  CFileRows file;
  std::vector<std::int32_t> flags(static_cast<std::size_t>(file.Capacity()), 0);
  CSeg2File writer;
  platform::OutputRun outputs;
  std::vector<std::pair<int, const platform::OutputRun::Output*>> copies;
  int written = 0;
  std::vector<std::string> skipped;
  const int files = g_FileGroup.nFiles;
  CCommandProgress progress(this, files);
  bool cancelled = false;
  // A file the list names twice (by a link too) is reversed once.
  std::set<platform::FileIdentity> seen;
  for (int k = 0; k < files && !outputs.Failed(); ++k) {
    std::string path;
    const int n = g_FileGroup.ReadGroupFile(file.Rows(), file.Headers(), k, {.path = &path});
    platform::FileIdentity identity;
    if (overwrite && n > 0 && platform::IdentityOf(path, identity) && !seen.insert(identity).second) {
      if (!progress.Step()) return;
      continue;
    }
    // The auxiliary channels at the end of the file are written back too.
    int traces = std::clamp(n + g_FileGroup.AuxiliaryChannels(k), 0, file.Capacity());
    const int type = g_FileGroup.iCurrentFileType;
    bool done = false;
    if (n > 0 && (!overwrite || CSeg2File::CanRewriteInOwnFormat(type))) {
      progress.DrawText(platform::Format(" Reverse polarity : file = %d ", k + 1));
      CSeg2File reader;
      if (overwrite) traces = std::clamp(ReadOwnTraces(reader, type, path, file), 0, file.Capacity());
      // The traces of the selected channels, found by their channel numbers.
      const std::vector<int> channels =
          overwrite ? std::vector<int>() : reader.FileChannelNumbers(path, type);
      for (int t = 0; t < traces; ++t) {
        const int channel = overwrite && reader.m_keptFile ? CSeg2File::KeptChannelNumber(*reader.m_keptFile, t)
                            : t < static_cast<int>(channels.size()) ? channels[static_cast<std::size_t>(t)]
                                                                     : file.Headers()[t].i_channel;
        flags[static_cast<std::size_t>(t)] = selected.count(channel) ? 1 : 0;
      }
      if (reader.m_keptFile) SetKeptBaseline(*reader.m_keptFile, traces, file.Headers(), file.Coordinates());
      ReverseSelectedTraces(traces, flags.data(), file.Headers(), file.Rows());
      if (!overwrite) {
        const std::string target = MakeProcessedFileName(path, "Reverse_", 1);
        const platform::OutputRun::Output* copy = target.empty() ? nullptr : outputs.AddPath(target);
        done = copy && outputs.Write(copy, [&](const std::string& temporary) {
          CReadReport report;
          const bool written = writer.WriteSeg2File(temporary, file.Rows(), file.Headers(), traces, report) == 1;
          report.Show();
          return written;
        });
        // The list goes on with the reversed copy.
        if (done) copies.emplace_back(k, copy);
      } else if (traces > 0 && reader.m_keptFile) {
        // Each file in its own order with its own strings, only the
        // samples of the reversed channels changed; refused when the file
        // changed since it was read.
        const CKeptFile& kept = *reader.m_keptFile;
        std::vector<int> places(static_cast<std::size_t>(traces));
        std::iota(places.begin(), places.end(), 0);
        done = outputs.Write(outputs.Rewrite(path, &kept.state), [&](const std::string& temporary) {
          CReadReport report;
          const bool rewritten = writer.RewriteKeptFile(kept, temporary, file.Rows(), file.Headers(), places.data(),
                                                        traces, type == kSeg2Type ? file.Coordinates() : nullptr,
                                                        report) == 1;
          report.Show();
          return rewritten;
        });
      }
    }
    if (done)
      ++written;
    else if (!outputs.Failed())
      skipped.push_back(path.empty() ? platform::Format("#%d", k + 1) : platform::FileNameOf(path));
    if (!progress.Step()) {
      cancelled = true;
      break;
    }
  }
  if (cancelled) return;  // the run is abandoned: nothing was written
  if (!outputs.Commit()) {
    platform::AfxMessageBox(OutputRunReport(outputs));
    return;
  }
  for (const auto& [k, copy] : copies) g_FileGroup.SwitchRecordToFile(k, copy->Path());
  std::string report = platform::Format(Tr("%d files were processed", "%d ファイルを処理しました"), written);
  if (!skipped.empty()) {
    report += Tr("\n\nNot processed (not read, or a format that cannot be written back):",
                 "\n\n処理しなかったファイル(読めない、または書き戻せない形式):");
    for (const std::string& name : skipped) report += "\n" + name;
  }
  if (const std::string renamed = OutputRunReport(outputs); !renamed.empty()) report += "\n\n" + renamed;
  platform::AfxMessageBox(report);
}
