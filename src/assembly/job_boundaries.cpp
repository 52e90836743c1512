// Where a job ends. Three boundaries, one function each, list what belonged
// to the job that ends and reset it; the new record a job starts with is
// installed by InstallRecord (record_install.cpp), the fourth boundary:
//  - a new file list (made, opened or imported, once the user kept it);
//  - a new survey line (Data acquisition > KVD menu);
//  - Start new processing (File menu): the whole job.
#include "acquisition/acquisition.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/globals.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "filelist/group/file_list.h"
#include "picking/pick_data_set.h"
#include "platform/text.h"
#include "platform/ui.h"

void CMarlock95View::BeginNewFileList() { EndJob(); }

void CMarlock95View::EndJob() {
  CTraceStore& s = g_TraceStore;
  // What the registry says belongs to the list and to the job goes: the
  // trace table, the GPS track, the values kept per file, the picks of the
  // job's shots and the downhole table's, the tuned SPAC curve, the stack
  // of shots, ... (core/state_lifetimes.h).
  m_lifetimes.Reset(Lifetime::kFileList);
  m_lifetimes.Reset(Lifetime::kJob);
  ++s.nJob;
  // A record being read when its list begins the job (a file whose gathers
  // the read lists) is the new job's first record; any other record shown
  // is the ended job's: its picks are filed nowhere when it is left.
  if (CTraceStoreLoad::Current()) parameter.i_job = s.nJob;
  // Undo and Redo bring back no record of the ended job.
  s.nUndoSnapshots = 0;
  s.bRedoAvailable = 0;
  // Nor does a stack of its shots go on into the new job's first record.
  if (g_pAcquisition) g_pAcquisition->ResetStack();
  m_bShowingStack = 0;
}

void CMarlock95View::ClearRecordAndList() {
  CFileGroup& g = g_FileGroup;
  // The list and its browsing.
  g.nFiles = 0;
  g.iCurrentFile = 0;
  g.bGroupBrowsing = 0;
  BeginNewFileList();
  // The record shown: none, with nothing of it left, the new job's.
  CNewRecord none;
  none.origin = RecordOrigin::kMade;
  none.kind = CRecordKind{};
  InstallRecord(none);
  parameter.cs_data_title.clear();
  parameter.cs_data_title2.clear();
}

void CMarlock95View::BeginNewSurveyLine() {
  ClearRecordAndList();
  // The processing mode of the line before: the downhole procedure sets
  // its own when it starts.
  g_FileGroup.processing_mode = kGeneralProcessing;
}

void CMarlock95View::OnStartNewProcessing() {
  if (platform::AfxMessageBox(Tr("Are you sure you want to clear current all data?",
                                 "現在作業中のデータは全て消去されますが、続けますか?"),
                              platform::MB_OKCANCEL) != platform::IDOK)
    return;
  // All data of the job, as the question says: the record, the list, its
  // trace table and the picks. The processing mode is a choice of the
  // user's, not data: it stays.
  ClearRecordAndList();
  Invalidate();
}
