// Where a job ends: the boundaries of app/job_boundaries.h.
#include "app/job_boundaries.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/globals.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "picking/pick_data_set.h"
#include "platform/text.h"
#include "platform/ui.h"

void BeginNewFileList(CMarlock95View& view) { EndJob(view); }

void EndJob(CMarlock95View& view) {
  CTraceStore& s = g_TraceStore;
  // What the registry says belongs to the list and to the job goes: the
  // trace table, the GPS track, the values kept per file, the picks of the
  // job's shots and the downhole table's, the tuned SPAC curve, the stack
  // of shots and whether it is shown, the undo levels (Undo and Redo bring
  // back no record of the ended job), ... (core/state_lifetimes.h).
  view.m_lifetimes.Reset(Lifetime::kFileList);
  view.m_lifetimes.Reset(Lifetime::kJob);
  ++s.nJob;
  // A record being read when its list begins the job (a file whose gathers
  // the read lists) is the new job's first record; any other record shown
  // is the ended job's: its picks are filed nowhere when it is left.
  if (CTraceStoreLoad::Current()) parameter.i_job = s.nJob;
}

void ClearRecordAndList(CMarlock95View& view) {
  CFileGroup& g = g_FileGroup;
  // The list and its browsing.
  g.nFiles = 0;
  g.iCurrentFile = 0;
  g.bGroupBrowsing = 0;
  BeginNewFileList(view);
  // The record shown: none, with nothing of it left, the new job's.
  CNewRecord none;
  none.origin = RecordOrigin::kMade;
  none.kind = CRecordKind{};
  view.InstallRecord(none);
  parameter.cs_data_title.clear();
  parameter.cs_data_title2.clear();
}

void BeginNewSurveyLine(CMarlock95View& view) {
  ClearRecordAndList(view);
  // The processing mode of the line before: the downhole procedure sets
  // its own when it starts.
  g_FileGroup.processing_mode = kGeneralProcessing;
}

void StartNewProcessing(CMarlock95View& view) {
  if (platform::AfxMessageBox(Tr("Are you sure you want to clear current all data?",
                                 "現在作業中のデータは全て消去されますが、続けますか?"),
                              platform::MB_OKCANCEL) != platform::IDOK)
    return;
  // All data of the job, as the question says: the record, the list, its
  // trace table and the picks. The processing mode is a choice of the
  // user's, not data: it stays.
  ClearRecordAndList(view);
  view.Invalidate();
}
