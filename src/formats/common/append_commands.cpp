// File > Option > Append files: the traces of further files, whatever
// their formats, go behind the traces in memory and the whole set is
// sorted by receiver position. The importers write only behind the traces
// in memory; the undo snapshot is taken once they have appended something
// (before the count changes and the traces are sorted), so Undo brings back
// the set as it was.
#include "app/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "filelist/batch_append.h"
#include "filelist/file_group.h"
#include "formats/seg2/seg2_file.h"

namespace {

// Makes `total` the trace count after an append; false when nothing was appended.
bool TakeAppended(int before, int total) {
  if (total <= before) return false;
  if (before > 0) SaveUndoSnapshot();
  parameter.i_number_of_traces = total;
  return true;
}

void FinishAppend(CMarlock95View& view, int total) {
  CTraceStore& s = g_TraceStore;
  parameter.f_max_amplitude = CSeg2File::MaxAbsAmplitudes(total, parameter.pf_max_amplitude, s.ppData, s.pHeaders);
  CSeg2File::SortTracesByReceiver(total, s.pHeaders, s.ppData, parameter.pf_max_amplitude);
  view.UpdateDataExtents(1);
}

}  // namespace

void CMarlock95View::OnAppendFiles() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  CBatchProcessing batch;
  CSeg2File seg2;
  const int before = parameter.i_number_of_traces;
  const int total = AppendSelectedFiles(batch, s.ppData, s.pHeaders, nullptr, s.pHeadersXY, g_FileGroup, iCoordinate);
  if (!TakeAppended(before, total)) return;
  FinishAppend(*this, total);
  g_fSourcePosition = s.pHeaders[0].i_source / 100.0f;
  Invalidate();
}

void CMarlock95View::OnAppendFolderFiles() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  CBatchProcessing batch;
  CSeg2File seg2;
  CFolderChooser chooser;
  chooser.SetPath(g_csDataFolder);
  if (chooser.Browse() != 1) return;
  const int before = parameter.i_number_of_traces;
  const int total =
      AppendFolderFiles(chooser.GetPath(), s.ppData, s.pHeaders, nullptr, nullptr, s.pHeadersXY, iCoordinate);
  if (!TakeAppended(before, total)) return;
  FinishAppend(*this, total);
  g_fSourcePosition = s.pHeaders[0].i_receiver / 100.0f;
  Invalidate();
}
