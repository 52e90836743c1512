// File > Option > Append files: the traces of further files, whatever
// their formats, go behind the traces in memory and the whole set is
// sorted by receiver position. The importers read under a trace-store load:
// when they appended something the set before becomes undo level 1, so Undo
// brings it back; when nothing was appended memory stays as it was.
// Strong-motion records of an append go into the program's strong-motion
// data set (the importers' own when given none), which is then in use; its
// records stay with their traces through the sort.
#include "core/globals.h"
#include "app/record_install.h"
#include "app/view.h"
#include "app/view_state.h"
#include "batch/append/batch_append_services.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/record_values.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "platform/drawing/canvas.h"
#include "platform/window.h"

namespace {

// Makes the `total` traces the record after an append (a new record when
// memory held none) and keeps the load; false (the load given up) when
// nothing was appended.
bool TakeAppended(CMarlock95View& view, CTraceStoreLoad& load, int before, int total) {
  const CTraceStore& s = g_TraceStore;
  if (total == before || total < 1 ||
      !AdmitRecordValues(Tr("The appended files", "追加したファイル"), s.pHeaders + before, s.ppData + before,
                         total - before, s.pHeadersXY ? s.pHeadersXY + before : nullptr)) {
    load.Abandon();
    return false;
  }
  CNewRecord record;
  record.origin = before > 0 ? RecordOrigin::kAppended : RecordOrigin::kFile;
  record.first = before;
  record.count = total;
  record.coordinatesGiven = true;
  // Strong-motion files appended are read into the set in use (its reader
  // marks it in use).
  record.strongMotion = g_bStrongMotion == 1;
  view.InstallRecord(record);
  load.Commit();
  return true;
}

// The traces are sorted by receiver position, each whole: strong-motion
// records shown as traces (station labels, time offsets) move with their
// traces too.
void FinishAppend(CMarlock95View& view, int total) {
  SortTraceRowsByReceiver(total);
  view.UpdateDataExtents(1);
}

}  // namespace

void CMarlock95View::OnAppendFiles() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  CTraceStoreLoad load(true);
  const int before = parameter.i_number_of_traces;
  const int total = AppendSelectedFilesWithBatch(s.ppData, s.pHeaders, nullptr, s.pHeadersXY, iCoordinate);
  if (!TakeAppended(*this, load, before, total)) return;
  FinishAppend(*this, total);
  Invalidate();
}

void CMarlock95View::OnAppendFolderFiles() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  CFolderChooser chooser;
  chooser.SetPath(g_csDataFolder);
  if (chooser.Browse() != 1) return;
  std::unique_ptr<platform::Canvas> dc = Host() ? Host()->GetClientCanvas() : nullptr;
  CTraceStoreLoad load(true);
  const int before = parameter.i_number_of_traces;
  const int total =
      AppendFolderFiles(chooser.GetPath(), s.ppData, s.pHeaders, nullptr, dc.get(), s.pHeadersXY, iCoordinate);
  if (!TakeAppended(*this, load, before, total)) return;
  FinishAppend(*this, total);
  Invalidate();
}
