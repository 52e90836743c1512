#include "batch/frame/batch_run.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/globals.h"
#include "batch/frame/batch_processing.h"
#include "core/arrays.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/canvas.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

// The progress window of a batch: the file being worked on, a bar over the
// files, and Cancel.
class CBatchProgressWindow : public CDlgProgress {
 public:
  CBatchProgressWindow() {
    SetCaption(Tr("Batch processing", "一括処理"));
    AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
  }
  void OnCancel() override {
    m_bCancelPressed = true;
    CDlgProgress::OnCancel();
  }
  bool m_bCancelPressed = false;
};

CBatchRun::CBatchRun(platform::Canvas* dc, int files) : m_pDC(dc), m_nFiles(std::max(files, 0)) {
  if (m_nFiles < 1) return;
  m_pWindow = std::make_unique<CBatchProgressWindow>();
  m_pWindow->Create();
  m_pWindow->SetRange(m_nFiles);
}

CBatchRun::~CBatchRun() {
  if (m_pWindow && m_pWindow->HasWindow()) m_pWindow->DestroyWindow();
}

bool CBatchRun::NextFile(const std::string& path) {
  if (m_pWindow) {
    if (m_nStarted > 0) m_pWindow->StepIt();  // pumps messages: Cancel can be pressed
    if (m_pWindow->m_bCancelPressed) m_bCancelled = true;
  }
  if (m_bCancelled) return false;
  ++m_nStarted;
  if (m_pWindow)
    m_pWindow->SetText(platform::Format("%d / %d : %s", m_nStarted, m_nFiles, platform::FileNameOf(path).c_str()));
  return true;
}

void CBatchRun::Pump() {
  platform::GetUi().PumpMessages();
  if (m_pWindow && m_pWindow->m_bCancelPressed) m_bCancelled = true;
}

void CBatchRun::Text(int x, int y, const std::string& text) {
  if (m_pDC) m_pDC->TextOut(x, y, text);
  // The texts come per trace of long files: the window stays painted.
  if (m_pWindow) Pump();
}

void CBatchRun::Skip(const std::string& path, const std::string& reason) {
  m_skipped.push_back(platform::FileNameOf(path) + ": " + reason);
}

std::string BatchTemporaryPath(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const std::string folder = platform::FolderOf(target);
  // Letters only: a name without digits is never taken for a numbered
  // waveform file by the folder scans.
  auto letters = [](unsigned long value) {
    std::string text;
    do {
      text += static_cast<char>('a' + value % 26);
      value /= 26;
    } while (value > 0);
    return text;
  };
  for (;;) {
    const std::string name = ".marlock-batch-" + letters(static_cast<unsigned long>(::getpid())) + "-" +
                             letters(counter++) + ".part";
    const std::string path = folder.empty() ? name : platform::JoinPath(folder, name);
    if (!platform::FileExists(path)) return path;
  }
}

bool BatchIsSameFile(const std::string& a, const std::string& b) {
  std::error_code e1, e2;
  const auto ca = std::filesystem::weakly_canonical(a, e1);
  const auto cb = std::filesystem::weakly_canonical(b, e2);
  if (e1 || e2) return a == b;
  return ca == cb;
}

bool CBatchRun::WriteOutput(const std::string& input, const std::string& target,
                            const std::function<bool(const std::string&)>& write) {
  if (target.empty()) {
    Skip(input, Tr("no output name can be made from this name", "この名前から出力ファイル名を作れません"));
    return false;
  }
  if (!input.empty() && BatchIsSameFile(input, target)) {
    Skip(input, Tr("the output would replace the input", "出力が入力ファイルを上書きします"));
    return false;
  }
  const std::string temporary = BatchTemporaryPath(target);
  bool written = false;
  try {
    written = write(temporary) && platform::FileExists(temporary);
  } catch (const std::exception&) {
    written = false;
  }
  std::error_code ec;
  if (written) {
    std::filesystem::rename(temporary, target, ec);
    if (!ec) {
      m_written.push_back(platform::FileNameOf(target));
      return true;
    }
  }
  std::filesystem::remove(temporary, ec);
  Skip(input.empty() ? target : input, platform::Format(Tr("%s could not be written", "%s を書けませんでした"),
                               platform::FileNameOf(target).c_str()));
  return false;
}

namespace batch_run_detail {

// A heading with the number of names, then the first 30 names, one a line.
void AppendNames(std::string& text, const char* heading, const std::vector<std::string>& names) {
  text += platform::Format(heading, static_cast<int>(names.size()));
  const std::size_t shown = std::min<std::size_t>(names.size(), 30);
  for (std::size_t i = 0; i < shown; ++i) text += "\n  " + names[i];
  if (shown < names.size()) text += platform::Format("\n  ... (%d)", static_cast<int>(names.size() - shown));
}

}  // namespace batch_run_detail

std::string CBatchRun::Summary() const {
  namespace d = batch_run_detail;
  std::string text;
  if (m_bCancelled) {
    text += platform::Format(Tr("Stopped by Cancel after %d of %d files.", "キャンセルにより %d / %d ファイルで中止しました。"),
                             m_nStarted, m_nFiles);
    // What was written before the Cancel stays on disk.
    if (!m_written.empty())
      d::AppendNames(text, Tr("\n%d files were written and are kept:", "\n書き込んだファイル（%d）はそのまま残ります:"),
                     m_written);
  }
  if (!m_skipped.empty()) {
    if (!text.empty()) text += "\n";
    d::AppendNames(text, Tr("%d files were not processed:", "処理できなかったファイル（%d）:"), m_skipped);
  }
  return text;
}

void CBatchRun::Finish(const std::string& closing) {
  if (m_pWindow && m_pWindow->HasWindow()) m_pWindow->DestroyWindow();
  const std::string summary = Summary();
  std::string text = closing;
  if (!summary.empty()) text += (text.empty() ? "" : "\n\n") + summary;
  if (!text.empty()) platform::AfxMessageBox(text);
}

// ---------------------------------------------------------------- buffers

CBatchBuffers::~CBatchBuffers() {
  if (m_rows) FreeFloatMatrix(m_rows, 0, m_nTraces - 1, 0, m_nSamples);
}

bool CBatchBuffers::Allocate(int maxTraces, int maxSamples) {
  const int traces = std::max(maxTraces, g_TraceStore.nMaxTraces);
  const int samples = std::max(maxSamples, g_TraceStore.nMaxSamples);
  std::string reason;
  if (!CheckTraceStoreCapacity(traces, samples, &reason)) {
    platform::AfxMessageBox(platform::Format(Tr("The batch cannot work on %d traces of %d samples: %s",
                                                "%d トレース x %d サンプルでは一括処理できません: %s"),
                                             maxTraces, maxSamples, reason.c_str()));
    return false;
  }
  if (m_rows) FreeFloatMatrix(m_rows, 0, m_nTraces - 1, 0, m_nSamples);
  m_rows = TryAllocFloatMatrix(0, traces - 1, 0, samples);
  if (!m_rows) {
    m_nTraces = m_nSamples = 0;
    platform::AfxMessageBox(platform::Format(Tr("Not enough memory for %d traces of %d samples.",
                                                "%d トレース x %d サンプルのメモリがありません。"),
                                             traces, samples));
    return false;
  }
  m_nTraces = traces;
  m_nSamples = samples;
  m_nUsedTraces = m_nUsedSamples = 0;
  m_headers.assign(static_cast<std::size_t>(traces), CHeader());
  m_coordinates.assign(static_cast<std::size_t>(traces), CHeaderXY());
  return true;
}

void CBatchBuffers::ClearUsed() {
  for (int i = 0; i < m_nUsedTraces; ++i) {
    std::memset(m_rows[i], 0, sizeof(float) * static_cast<std::size_t>(m_nUsedSamples));
    m_headers[static_cast<std::size_t>(i)] = CHeader();
    m_coordinates[static_cast<std::size_t>(i)] = CHeaderXY();
  }
  m_nUsedTraces = m_nUsedSamples = 0;
}

void CBatchBuffers::MarkUsed(int n) {
  n = std::clamp(n, 0, m_nTraces);
  m_nUsedTraces = std::max(m_nUsedTraces, n);
  for (int i = 0; i < n; ++i)
    m_nUsedSamples = std::max(m_nUsedSamples, std::clamp(m_headers[static_cast<std::size_t>(i)].i_samples, 0, m_nSamples + 1));
}

// ---------------------------------------------------------------- inputs and outputs

int ReadBatchInput(CBatchRun& run, CBatchBuffers& buffers, const std::string& path) {
  buffers.ClearUsed();
  const int n = CBatchProcessing::OpenBatchFile(path, buffers.Rows(), buffers.Headers());
  buffers.MarkUsed(n);
  if (n > 0) return std::min(n, buffers.Traces());
  run.Skip(path, Tr("could not be read", "読めませんでした"));
  return 0;
}

bool WriteBatchSeg2(CBatchRun& run, const std::string& input, const std::string& target, float** rows,
                    const CHeader* headers, int count) {
  return run.WriteOutput(input, target, [&](const std::string& temporary) {
    return CSeg2File().WriteFloatSeg2File(temporary, rows, headers, count) == 1;
  });
}

bool WriteBatch8hd(CBatchRun& run, const std::string& input, const std::string& target, float** rows,
                   const CHeader* headers, int count) {
  return run.WriteOutput(input, target, [&](const std::string& temporary) {
    return CSeg2File().Write8hdFile(temporary, rows, headers, count) == 1;
  });
}

std::vector<std::string> BatchFolderFiles(const std::string& folder) {
  std::vector<std::string> paths;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError)) paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}
