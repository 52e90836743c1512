// Option > Batch processing > Source-receiver location: every chosen file
// gets its source and receiver positions from the "Make trace header key"
// dialog (a source, a first receiver and an interval, kept from file to
// file) or from a key file, and is written as "<name>_key.8hd" beside it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "batch/frame/batch_processing.h"
#include "batch/frame/batch_run.h"
#include "core/header.h"
#include "formats/common/dlg_key_make.h"
#include "formats/seg2/seg2_file.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace batch_key_geometry_detail {

// 100 x metres + 0.01, truncated toward zero to whole centimetres; none
// beyond what a header holds.
std::optional<int> Centimetres(float metres) {
  const float cm = MetresToCm(metres) + 0.01f;
  if (!(std::fabs(cm) < 2.0e9f)) return std::nullopt;
  return static_cast<int>(std::trunc(cm));
}

const char* PositionReason() { return Tr("a position is beyond what a trace header holds", "位置がトレースヘッダーの範囲を超えます"); }

}  // namespace batch_key_geometry_detail

int CBatchProcessing::BatchSetSourceReceiverPositions(int fileByFile, BatchOutputFormat outputFormat, int keySource) {
  namespace d = batch_key_geometry_detail;
  (void)fileByFile;
  const std::vector<std::string> paths = ChooseFiles();
  if (paths.empty()) return 0;
  std::string keyFile;
  if (keySource == 0) {
    platform::FileDialogSpec spec;
    spec.filter = "Key file(*.*)|*.*||";
    spec.initialName = "*.*";
    spec.overwritePrompt = false;
    keyFile = platform::GetUi().GetOpenFileName(spec).value_or(std::string());
  }
  CBatchBuffers buffers, scratch;
  if (!buffers.Allocate(0, 0) || !scratch.Allocate(0, 0)) return 0;
  float** rows = buffers.Rows();
  CHeader* headers = buffers.Headers();
  float source = 0.0f, firstReceiver = 0.0f, interval = 5.0f;
  CBatchRun run(nullptr, static_cast<int>(paths.size()));
  run.ProtectInputs(paths);
  if (!keyFile.empty()) run.ProtectInputs({keyFile});
  int files = 0;
  for (const std::string& path : paths) {
    if (keySource != 0 && keySource != 1) break;
    if (!run.NextFile(path)) break;
    ++files;
    buffers.ClearUsed();
    int n = 0;
    const std::string proposed = OpenFileAndMakeOutputName(path, "_key", rows, headers, outputFormat, n);
    buffers.MarkUsed(n);
    if (n < 1) {
      run.Skip(path, n < 0 ? Tr("could not be read", "読めませんでした") : Tr("holds no traces", "トレースがありません"));
      continue;
    }
    n = std::min(n, buffers.Traces());
    if (keySource == 0) {
      std::string refusal;
      const int applied = CSeg2File::ApplyKeyFile(rows, scratch.Rows(), headers, n, keyFile, &refusal);
      // A damaged key file ends the batch: it would key no file.
      if (applied < 0) {
        platform::AfxMessageBox(refusal);
        break;
      }
      n = std::clamp(applied, 0, n);
      if (n < 1) {
        run.Skip(path, Tr("the key file names none of its traces", "キーファイルにこのファイルのトレースがありません"));
        continue;
      }
    }
    CDlgKeyMake dlg;
    dlg.m_fSourcePosition = source;
    dlg.m_fFirstReceiver = keySource == 1 ? firstReceiver : CmToMetres(headers[0].i_receiver);
    dlg.m_fReceiverInterval =
        keySource == 1 ? interval
                       : (n > 1 ? CmToMetres(headers[1].i_receiver - static_cast<float>(headers[0].i_receiver)) : 0.0f);
    dlg.m_nDataLength = headers[0].i_samples;
    dlg.m_nTraces = n;
    dlg.m_csInputFile = path;
    dlg.m_csOutputFile = proposed;
    if (dlg.DoModal() != platform::IDOK) continue;
    // The output name is the user's: one that names the input is the user's choice.
    const std::string output = dlg.m_csOutputFile;
    source = dlg.m_fSourcePosition;
    const std::optional<int> sourceCm = d::Centimetres(source);
    if (!sourceCm) {
      run.Skip(path, d::PositionReason());
      continue;
    }
    bool sound = true;
    if (keySource == 1) {
      firstReceiver = dlg.m_fFirstReceiver;
      interval = dlg.m_fReceiverInterval;
      const int samples = std::clamp(dlg.m_nDataLength, 0, buffers.Samples());
      for (int i = 0; i < n && sound; ++i) {
        const std::optional<int> receiverCm = d::Centimetres(firstReceiver + interval * static_cast<float>(i));
        if (!receiverCm) {
          sound = false;
          break;
        }
        headers[i].i_receiver = *receiverCm;
        headers[i].f_receiver = static_cast<float>(*receiverCm);
        headers[i].i_source = *sourceCm;
        headers[i].i_samples = samples;
      }
    } else {
      for (int i = 0; i < n; ++i) headers[i].i_source = *sourceCm;
    }
    if (!sound) {
      run.Skip(path, d::PositionReason());
      continue;
    }
    CSeg2File::SortTracesByReceiverWithScratch(rows, scratch.Rows(), headers, n);
    // A name the user typed that names a file there (the input too) gives
    // the next free name: the output gate replaces nothing.
    if (outputFormat == kOutput8Header) WriteBatch8hd(run, path, output, rows, headers, n);
    platform::AfxMessageBox(platform::Format(" %d %d %s", files, n, output.c_str()));
  }
  run.Finish(std::string());
  return run.Committed() ? files : 0;
}
