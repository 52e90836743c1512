// Edit > Selected traces > Reverse(group files): the polarity of the
// selected trace positions is reversed in every file of the file group.
// Over the files themselves each file is written back in its own format
// (SEG-2 or 8-header), through a temporary file renamed over it; a file of
// a format that cannot be written back is left as it is and named in the
// report. Otherwise a "Reverse_" SEG-2 copy is written beside each file
// and the file's record in the list names the copy from then on.
// The traces shown are not changed.
#include <algorithm>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/arrays.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "downhole/downhole_services.h"
#include "filelist/file_group_services.h"
#include "formats/seg2/seg2_file.h"
#include "picking/common/trace_set.h"
#include "picking/editing/trace_editing.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"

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
  int Capacity() const { return m_traces; }

 private:
  int m_traces, m_samples;
  float** m_rows = nullptr;
  std::vector<CHeader> m_headers;
};

}  // namespace group_polarity_detail

bool CMarlock95View::CanReverseGroupFiles() const {
  return parameter.i_data_kind == 0 && picking_traces::Count() > 0 && FileGroupFileCount() > 0 &&
         DownholeDisplayMode() != 1 && parameter.AnySelected() == 1;
}

void CMarlock95View::OnReverseGroupFiles() {
  using namespace group_polarity_detail;
  if (!CanReverseGroupFiles()) return;
  const bool overwrite = platform::AfxMessageBox(Tr("Overwrite current files?", "現在のファイルに上書きしますか?"),
                                                 platform::MB_YESNO) == platform::IDYES;
  const int shown = picking_traces::Count();
  std::vector<std::int32_t> selection(parameter.pi_selected, parameter.pi_selected + shown);
  CFileRows file;
  std::vector<std::int32_t> flags(static_cast<std::size_t>(file.Capacity()), 0);
  std::copy(selection.begin(), selection.end(), flags.begin());
  CSeg2File writer;
  int written = 0;
  std::vector<std::string> skipped;
  const int files = FileGroupFileCount();
  CCommandProgress progress(this, files);
  for (int k = 0; k < files; ++k) {
    std::string path;
    const int n = FileGroupReadFileWithPath(file.Rows(), file.Headers(), k, path);
    // The auxiliary channels at the end of the file are written back too.
    const int traces = std::clamp(n + FileGroupAuxiliaryChannels(k), 0, file.Capacity());
    bool done = false;
    if (n > 0) {
      progress.DrawText(platform::Format(" Reverse polarity : file = %d ", k + 1));
      ReverseSelectedTraces(traces, flags.data(), file.Headers(), file.Rows());
      if (!overwrite) {
        const std::string target = MakeProcessedFileName(path, "Reverse_", 1);
        done = !target.empty() && writer.WriteFloatSeg2File(target, file.Rows(), file.Headers(), traces) == 1;
        // The list goes on with the reversed copy.
        if (done) FileGroupSwitchRecordToFile(k, target);
      } else if (FileGroupCurrentFileType() == kSeg2Type) {
        done = writer.WriteFloatSeg2File(path, file.Rows(), file.Headers(), traces) == 1;
      } else if (FileGroupCurrentFileType() == kEightHeaderType) {
        done = writer.Write8hdFile(path, file.Rows(), file.Headers(), traces) == 1;
      }
    }
    if (done)
      ++written;
    else
      skipped.push_back(path.empty() ? platform::Format("#%d", k + 1) : platform::FileNameOf(path));
    if (!progress.Step()) break;
  }
  std::string report = platform::Format(Tr("%d files were processed", "%d ファイルを処理しました"), written);
  if (!skipped.empty()) {
    report += Tr("\n\nNot processed (not read, or a format that cannot be written back):",
                 "\n\n処理しなかったファイル(読めない、または書き戻せない形式):");
    for (const std::string& name : skipped) report += "\n" + name;
  }
  platform::AfxMessageBox(report);
}
