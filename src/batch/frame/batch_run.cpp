/*
 * Carries a batch from its input files to the closing message: files are read into reusable
 * buffers, outputs are written to temporary files, and one commit at the end puts them in place.
 * An operation calls NextFile before each file, ReadBatchInput to fill the buffers, WriteOutput or
 * one of its wrappers for the result, and Finish last. Cancel is a flag in the progress window
 * that NextFile and Pump copy into m_bCancelled, which makes Commit abandon the outputs. An input
 * that cannot be read or named is only listed, while a failed write ends the run.
 */
#include "batch/frame/batch_run.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/globals.h"
#include "core/output_report.h"
#include "batch/frame/batch_processing.h"
#include "core/arrays.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/store/trace_store.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_file.h"
#include "platform/drawing/canvas.h"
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
  // Stays set once pressed and lives in the object, so the run can read it even when the window
  // itself is gone.
  bool m_bCancelPressed = false;
};

CBatchRun::CBatchRun(platform::Canvas* dc, int files) : m_pDC(dc), m_nFiles(std::max(files, 0)) {
  // With no files m_pWindow stays null, which is why the other methods test it before use.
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
    // The bar counts finished files, so the first call does not step it: with 3 files it steps on
    // the second and third calls. The flag is read after the step so that a press handled during
    // it stops the run before the next file.
    if (m_nStarted > 0) m_pWindow->StepIt();  // pumps messages: Cancel can be pressed
    if (m_pWindow->m_bCancelPressed) m_bCancelled = true;
  }
  if (m_bCancelled || Failed()) return false;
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

const CBatchRun::Output* CBatchRun::WriteOutput(const std::string& input, const std::string& target,
                                                const std::function<bool(const std::string&)>& write) {
  // An empty target only lists the input and the run goes on; a failed write instead makes
  // Failed() true, and the next NextFile returns false.
  if (target.empty()) {
    Skip(input, Tr("no output name can be made from this name", "この名前から出力ファイル名を作れません"));
    return nullptr;
  }
  const Output* out = m_outputs.AddPath(target);
  return m_outputs.Write(out, write) ? out : nullptr;
}

bool CBatchRun::Commit() {
  // Marked as tried before any work, so a later call, such as the one in Finish, neither commits
  // again nor repeats the actions.
  if (m_bCommitTried) return Committed();
  m_bCommitTried = true;
  if (m_bCancelled) {
    m_outputs.Abandon();
    return false;
  }
  if (!m_outputs.Commit()) return false;
  for (const auto& action : m_afterCommit) action();
  return true;
}

namespace batch_run_detail {

// A heading with the number of names, then the first 30 names, one a line.
void AppendNames(std::string& text, const char* heading, const std::vector<std::string>& names) {
  text += platform::Format(heading, static_cast<int>(names.size()));
  // With 42 names, 30 are listed and the last line reads "... (12)".
  const std::size_t shown = std::min<std::size_t>(names.size(), 30);
  for (std::size_t i = 0; i < shown; ++i) text += "\n  " + names[i];
  if (shown < names.size()) text += platform::Format("\n  ... (%d)", static_cast<int>(names.size() - shown));
}

}  // namespace batch_run_detail

std::string CBatchRun::Summary() const {
  namespace d = batch_run_detail;
  std::string text;
  if (m_bCancelled) {
    text += platform::Format(Tr("Stopped by Cancel after %d of %d files: nothing was written.",
                                "キャンセルにより %d / %d ファイルで中止しました。何も書き込んでいません。"),
                             m_nStarted, m_nFiles);
  } else {
    text += OutputRunReport(m_outputs);
  }
  if (!m_skipped.empty()) {
    if (!text.empty()) text += "\n";
    d::AppendNames(text, Tr("%d files were not processed:", "処理できなかったファイル（%d）:"), m_skipped);
  }
  return text;
}

void CBatchRun::Finish(const std::string& closing) {
  // Commit comes first because both the summary and the choice of closing words depend on its
  // outcome.
  Commit();
  if (m_pWindow && m_pWindow->HasWindow()) m_pWindow->DestroyWindow();
  const std::string summary = Summary();
  // The closing words say the run's outputs are done: never after a run
  // that wrote nothing (a failed write, a Cancel), whose summary says why.
  std::string text = Committed() ? closing : std::string();
  if (!summary.empty()) text += (text.empty() ? "" : "\n\n") + summary;
  if (!text.empty()) platform::AfxMessageBox(text);
}

// ---------------------------------------------------------------- buffers

CBatchBuffers::~CBatchBuffers() {
  // The bounds are inclusive and must match those of the allocation: rows 0 to m_nTraces - 1, each
  // of m_nSamples + 1 floats.
  if (m_rows) FreeFloatMatrix(m_rows, 0, m_nTraces - 1, 0, m_nSamples);
}

bool CBatchBuffers::Allocate(int maxTraces, int maxSamples) {
  const int traces = std::max(maxTraces, g_TraceStore.nMaxTraces);
  const int samples = std::max(maxSamples, g_TraceStore.nMaxSamples);
  std::string reason;
  // Checked before the old matrix is freed, so a refused size leaves the present buffers as they
  // were.
  if (!CheckTraceStoreCapacity(traces, samples, &reason)) {
    platform::AfxMessageBox(platform::Format(Tr("The batch cannot work on %d traces of %d samples: %s",
                                                "%d トレース x %d サンプルでは一括処理できません: %s"),
                                             maxTraces, maxSamples, reason.c_str()));
    return false;
  }
  // Needs the old m_nTraces and m_nSamples, hence the members take the new sizes only after the
  // allocation has succeeded.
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
    // Clears only the block the last file used, not the whole capacity: 24 traces of 1000 samples
    // cost 24 x 1000 floats however large the matrix is.
    std::memset(m_rows[i], 0, sizeof(float) * static_cast<std::size_t>(m_nUsedSamples));
    m_headers[static_cast<std::size_t>(i)] = CHeader();
    m_coordinates[static_cast<std::size_t>(i)] = CHeaderXY();
  }
  m_nUsedTraces = m_nUsedSamples = 0;
}

void CBatchBuffers::MarkUsed(int n) {
  // A reader's -1 becomes 0 here and marks nothing. The maxima let several calls between two
  // clears add up to the largest extent, and the limit of m_nSamples + 1 keeps the later memset
  // inside a row.
  n = std::clamp(n, 0, m_nTraces);
  m_nUsedTraces = std::max(m_nUsedTraces, n);
  for (int i = 0; i < n; ++i)
    m_nUsedSamples = std::max(m_nUsedSamples, std::clamp(m_headers[static_cast<std::size_t>(i)].i_samples, 0, m_nSamples + 1));
}

// ---------------------------------------------------------------- inputs and outputs

int ReadBatchInput(CBatchRun& run, CBatchBuffers& buffers, const std::string& path) {
  // Must precede the read: the used extents still describe the file before, whose longer traces
  // would otherwise remain behind a shorter file.
  buffers.ClearUsed();
  const int n = CBatchProcessing::OpenBatchFile(path, buffers.Rows(), buffers.Headers());
  buffers.MarkUsed(n);
  if (n > 0) return std::min(n, buffers.Traces());
  // Both 0 (a type the batch does not read) and -1 (a failed read) end here, so callers need only
  // test for a positive count.
  run.Skip(path, Tr("could not be read", "読めませんでした"));
  return 0;
}

const CBatchRun::Output* WriteBatchSeg2(CBatchRun& run, const std::string& input, const std::string& target,
                                        float** rows, const CHeader* headers, int count) {
  return run.WriteOutput(input, target, [&](const std::string& temporary) {
    CReadReport report;
    // Only a result of exactly 1 counts as written; any other fails the whole run through
    // WriteOutput. The report is shown in both cases.
    const bool written = CSeg2File().WriteSeg2File(temporary, rows, headers, count, report) == 1;
    report.Show();
    return written;
  });
}

const CBatchRun::Output* WriteBatch8hd(CBatchRun& run, const std::string& input, const std::string& target,
                                       float** rows, const CHeader* headers, int count) {
  return run.WriteOutput(input, target, [&](const std::string& temporary) {
    CReadReport report;
    const bool written = CSeg2File().Write8hdFile(temporary, rows, headers, count, report) == 1;
    report.Show();
    return written;
  });
}

std::vector<std::string> BatchFolderFiles(const std::string& folder) {
  std::vector<std::string> paths;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception. Sub-folders are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError)) paths.push_back(entry.path().string());
  }
  // Directory order is unspecified, so sorting makes runs repeatable. The order is by character,
  // not by number: "f10.dat" comes before "f2.dat".
  std::sort(paths.begin(), paths.end());
  return paths;
}
