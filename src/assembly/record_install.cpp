// Installing a record: the one function every open path and every command
// that builds a new trace set calls once the rows and headers are written
// (the paths are listed in app/record_install.h). Each block below is one
// state that belongs to the record shown.
#include "app/record_install.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/arrays.h"
#include "core/globals.h"
#include "core/header.h"
#include "core/kept_file.h"
#include "core/record_facts.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "filelist/group/file_list.h"
#include "picking/amplitude/amp_read.h"
#include "picking/pick_data_set.h"
#include "picking/traveltime/theoretical_traveltime.h"
#include "platform/command.h"
#include "processing/filters/interactive_bpf.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "platform/paths.h"
#include "processing/transforms/fk_domain.h"

namespace record_install_detail {

bool ReadFromFile(RecordOrigin origin) {
  return origin == RecordOrigin::kFile || origin == RecordOrigin::kListFile || origin == RecordOrigin::kGather;
}

// Values of rows first .. last - 1 kept across the clearing of the new rows.
template <class T>
std::vector<T> Keep(const T* values, int first, int last, bool keep) {
  if (!keep || !values || first >= last) return {};
  return std::vector<T>(values + first, values + last);
}
template <class T>
void Put(T* values, int first, const std::vector<T>& kept) {
  if (values && !kept.empty()) std::copy(kept.begin(), kept.end(), values + first);
}

// Rows first .. count - 1 are new traces: nothing of a trace that was in
// them before stays; what the reader filled itself (picks, coordinates) is
// theirs, and so are the maxima a command found by its own rule (a made
// record). A record read gets the maxima of every trace of the set.
void ClearNewRows(const CNewRecord& r, int first, int count) {
  CTraceStore& s = g_TraceStore;
  const bool made = r.origin == RecordOrigin::kMade;
  const auto picks = Keep(parameter.pf_pick, first, count, r.picksGiven);
  const auto flags = Keep(parameter.pi_pick_flag, first, count, r.picksGiven);
  const auto coordinates = Keep(s.pHeadersXY, first, count, r.coordinatesGiven);
  const auto maxima = Keep(parameter.pf_max_amplitude, first, count, made);
  const auto maximaIm = Keep(parameter.pf_max_amplitude_im, first, count, made);
  ClearTraceRowValues(first, count);
  Put(parameter.pf_pick, first, picks);
  Put(parameter.pi_pick_flag, first, flags);
  Put(s.pHeadersXY, first, coordinates);
  Put(parameter.pf_max_amplitude, first, maxima);
  Put(parameter.pf_max_amplitude_im, first, maximaIm);
  if (made || !parameter.pf_max_amplitude || !s.ppData || !s.pHeaders) return;
  const int added = std::max(count - first, 0);
  if (r.peaks)
    std::copy_n(r.peaks, added, parameter.pf_max_amplitude + first);
  else
    MaxAbsAmplitudes(added, parameter.pf_max_amplitude + first, s.ppData + first, s.pHeaders + first);
  const bool imaginary = parameter.i_data_domain >= kDomainFk && parameter.pf_max_amplitude_im;
  if (imaginary && s.ppDataStack)
    MaxAbsAmplitudes(added, parameter.pf_max_amplitude_im + first, s.ppDataStack + first, s.pHeaders + first);
  parameter.f_max_amplitude = LargestOf(parameter.pf_max_amplitude, count);
  if (imaginary)
    parameter.f_max_amplitude = std::max(parameter.f_max_amplitude, LargestOf(parameter.pf_max_amplitude_im, count));
}

// From the first to the last receiver of the traces (m).
float SpreadMetres(const CHeader* headers, int count) {
  if (count < 1) return 0.0f;
  const auto [low, high] = std::minmax_element(headers, headers + count, [](const CHeader& a, const CHeader& b) {
    return a.i_receiver < b.i_receiver;
  });
  return CmToMetres(static_cast<float>(high->i_receiver) - static_cast<float>(low->i_receiver));
}

void SetKind(const CRecordKind& kind) {
  parameter.i_data_kind = kind.dataKind;
  parameter.i_data_domain = kind.dataDomain;
  parameter.i_display_variant = kind.displayVariant;
}

}  // namespace record_install_detail

CRecordKind KindOfTag(const std::string& note) {
  CRecordKind kind;
  if (note.find("PHASEVELOCITY") != std::string::npos) kind = {kDataPhaseVelocity, kDomainFrequency, 2};
  else if (note.find("COHERENCE") != std::string::npos) kind = {kDataCoherence, kDomainFk, 0};
  else if (note.find("SPECTRUM") != std::string::npos) kind = {kDataSpectrum, kDomainFrequency, 0};
  return kind;
}

void CMarlock95View::InstallRecord(const CNewRecord& r) {
  namespace d = record_install_detail;
  CTraceStore& s = g_TraceStore;
  if (!s.pHeaders || parameter.i_arrays_allocated != 1) return;
  const int count = std::clamp(r.count, 0, std::min(s.nMaxTraces, parameter.i_capacity));
  const bool appended = r.origin == RecordOrigin::kAppended;
  const int first = appended ? std::clamp(r.first, 0, count) : 0;
  const bool fromFile = d::ReadFromFile(r.origin);
  // A record read from a file or a list's file replaces the record shown
  // only through the leave step, which asked the questions about leaving
  // it before anything was read.
  const bool fileRead = r.origin == RecordOrigin::kFile || r.origin == RecordOrigin::kListFile;
  if (fileRead && !r.recorded && count > 0) RequireLeaveStep("a record read from a file was installed");

  // A record a command made in place of the one shown is drawn fitted to
  // the window, as the first record is, when it was generated (it asks for
  // scales of its own) or turns out of another kind or domain than the
  // record drawn before it (a transform); so is a record read from a file
  // of another kind or domain than the one drawn (a waveform file after an
  // F-K plane), unless the user keeps the current configuration: the paint
  // decides.
  if (r.origin == RecordOrigin::kMade && count > 0 && !g_bAcquisitionMode) m_iMadeRecordFit = r.scales ? 2 : 1;
  else if (!appended && fromFile && count > 0 && !g_bAcquisitionMode && bApplyCurrentConfiguration != 1)
    m_iMadeRecordFit = 3;

  // Leaving the record shown: a record read, cut or made in its place
  // files the picks shown on it first (with picking on). Then the new
  // record is another record than any an undo level holds, of the job in
  // progress.
  if (!appended) {
    if (!r.recordLeft) LeaveRecord(RecordBeforeLevel());
    static std::int32_t serial = 0;
    parameter.i_record_serial = ++serial;
    parameter.i_job = s.nJob;
  }

  // The rows and their count.
  parameter.i_number_of_traces = count;

  // What the record is.
  if (r.kind) d::SetKind(*r.kind);
  else if (fromFile) d::SetKind(CRecordKind{});

  // The file of the record shown: only a file opened or shown from the
  // list, as it was read, is one file's record.
  const bool ownFile = r.origin == RecordOrigin::kFile || r.origin == RecordOrigin::kListFile;
  parameter.cs_record_path = ownFile && count > 0 ? r.path : std::string();
  parameter.i_record_type = ownFile ? r.fileType : kFileSeg2;
  // The folder its results and logs go into: its file's own (a file of a
  // list may lie outside the list's folder), the folder of the files of a
  // record read from several; for a gather of the list's trace table, the
  // folder of the file it shows (the list's, when it shows several files');
  // a record made by a command keeps the folder of the record it came from,
  // an empty one has none.
  if (ownFile) parameter.cs_data_folder = r.path.empty() ? r.folder : platform::FolderOf(r.path);
  else if (r.origin == RecordOrigin::kGather)
    parameter.cs_data_folder = r.folder.empty() ? g_FileGroup.CurrentFolder() : r.folder;
  else if (!appended && count == 0) parameter.cs_data_folder.clear();
  // Records of the strong-motion data set: read from the set's formats, or
  // shown from the set by the earthquake views.
  const bool strongMotion =
      r.strongMotion || (ownFile && (r.fileType == kFileStrongMotionSet || r.fileType == kFileStrongMotionText));
  if (!appended || strongMotion) parameter.i_strong_motion = strongMotion ? 1 : 0;
  // Its title: the caption, the title pane and the printed page name the
  // record shown.
  if (!appended) {
    if (r.title) {
      parameter.cs_data_title = *r.title;
      parameter.cs_data_title2.clear();
    } else if (ownFile && !r.path.empty()) {
      parameter.cs_data_title = platform::FileNameOf(r.path);
      parameter.cs_data_title2.clear();
    }
  }

  // Per-trace values of the new rows (selection, picks, flags, display
  // factors, gains, readings, shifts, coordinates) and the maxima.
  d::ClearNewRows(r, first, count);
  // What the file keeps for a rewrite, and each trace's place in it.
  std::shared_ptr<CKeptFile> kept = TakeKeptFile(ownFile && count > 0 ? r.path : std::string(), count);
  if (kept && kept->type != r.fileType) kept.reset();
  parameter.kept_file = kept;
  if (!appended) InstallKeptFile(kept, count, s.pHeaders, r.coordinatesGiven ? s.pHeadersXY : nullptr);
  // What its file said of the record (its time, a shuttle header): only a
  // file's own record has it; traces appended join the record's.
  std::shared_ptr<const CRecordFacts> facts = TakeRecordFacts(ownFile && count > 0 ? r.path : std::string());
  if (!appended) parameter.record_facts = std::move(facts);
  if (appended) {
    // The traces appended show the picks of their own shot (the others
    // none, as new traces hold).
    if (!r.picksGiven && count > first && parameter.i_data_kind == kDataWaveform && g_bAmplitudePicks != 1)
      LoadShotPicks(g_PickDataSet, s.pHeaders + first, count - first, parameter.i_data_kind,
                    parameter.i_positions_exchanged, parameter.pf_pick + first, parameter.pi_pick_flag + first, true);
    FinishAppendedRecord(count);
    return;
  }

  // Where its traces stand: at their receivers, or (a common-receiver
  // gather) at their shots; each trace's picks are filed under its own shot.
  parameter.i_positions_exchanged = r.positionsExchanged ? 1 : 0;
  if (r.origin == RecordOrigin::kFile) ++g_nLoadCount;
  // A file's record shows the picks of its shot (from the second file
  // read on, and at every step through the file list, with picking on or
  // off); a made record has none of its own.
  if (!r.picksGiven && count > 0 && fromFile && (r.origin != RecordOrigin::kFile || g_nLoadCount > 1))
    LoadShotPicksIntoTraces();

  // What the record's file says of its units and labels: a microtremor
  // recorder's record is in Gal, its distances in km and its traces
  // labelled its own way; any other record has the user's unit and labels,
  // and km only for a spread longer than 5 km.
  // A record made by a command keeps the units of the record it came from.
  if (fromFile) {
    const int fileType = r.origin == RecordOrigin::kGather ? g_FileGroup.iCurrentFileType : r.fileType;
    const bool recorder = fileType == kFileMicrotremorRecorder;
    parameter.cs_amplitude_unit = recorder ? std::string("Gal") : m_csAmplitudeUnit;
    parameter.i_axis_label_mode = recorder ? 1 : -1;
    parameter.i_long_units = recorder || d::SpreadMetres(s.pHeaders, count) > 5000.0f ? 1 : 0;
  }

  // Display: scales the record asks for, and the state of the record before.
  if (r.scales) {
    parameter.plotscale = r.scales->plotscale;
    parameter.hscale = r.scales->hscale;
    parameter.StoreDisplaySet(parameter.DisplaySetForData());
  }
  // No F-K set to transform back (a file also forgets the one an Undo could
  // bring back).
  if (fromFile) ForgetFkDomain(m_FkDomainStamp);
  else g_nTracesBeforeFk = 0;
  if (fromFile) {
    // Waveforms are drawn as waveforms are; phase-velocity images normalised.
    if (parameter.i_data_kind == kDataWaveform) parameter.i_normalize = m_iWaveformNormalize;
    if (parameter.i_data_kind == kDataPhaseVelocity) parameter.i_normalize = 1;
    s.bDataModified = 0;
    s.bTransformedByDft = 0;
  }
  // A record read in is no gather of the trace table.
  if (r.origin == RecordOrigin::kFile) g_FileGroup.bGatherBrowsing = 0;

  // Everything else of the record before goes, and what is taken from the
  // record follows the new one (the registry's record lifetime: the deleted
  // traces' mark, radar time axes, long units, trigger offset, CMP data, the
  // amplitude reading's arrival times, the model's curves, the stepped
  // band-pass, the strong-motion view, the image's picking, ...).
  m_lifetimes.Reset(Lifetime::kRecord);
  ShowRecordTitle();
}

void CMarlock95View::ShowRecordTitle() {
  // The window names the record shown: its file, or its title.
  const std::string& named = parameter.cs_record_path.empty() ? parameter.cs_data_title : parameter.cs_record_path;
  if (named.empty()) SetWindowTitleOfMadeRecord();
  else SetWindowTitleFromPath(named);
}

int CMarlock95View::RecordBeforeLevel() const {
  // A file read keeps the set it replaces aside until it is kept; a record
  // cut from the list in memory, or made by a command, replaces the record
  // whose snapshot the command took before writing (an undo level of the
  // record shown).
  if (const CTraceStoreLoad* load = CTraceStoreLoad::Current()) {
    const int level = load->LevelBefore();
    if (level >= 0) return level;
  }
  const bool snapshot = g_TraceStore.nUndoSnapshots > 0 &&
                        parameterUndo1.i_record_serial == parameter.i_record_serial &&
                        parameter.i_record_serial != 0;
  return snapshot ? kUndoLevel1 : -1;
}

void CMarlock95View::AddRecordLeaveQuestion(std::function<bool()> mayLeave, std::function<void()> stayed) {
  if (mayLeave) m_recordLeaveQuestions.push_back({std::move(mayLeave), std::move(stayed)});
}

bool CMarlock95View::MayLeaveRecord() {
  // With no record shown there is nothing to ask about.
  if (parameter.i_number_of_traces < 1) return true;
  for (std::size_t i = 0; i < m_recordLeaveQuestions.size(); ++i) {
    if (m_recordLeaveQuestions[i].mayLeave()) continue;
    // The record stays: what the questions before gave up is taken back.
    for (std::size_t j = 0; j < i; ++j)
      if (m_recordLeaveQuestions[j].stayed) m_recordLeaveQuestions[j].stayed();
    return false;
  }
  return true;
}

bool CMarlock95View::CommandLeavesRecord(int id) const {
  const std::int32_t shown = parameter.i_record_serial;
  if (id == ID_EDIT_UNDO_TRACES) return g_TraceStore.nUndoSnapshots > 0 && parameterUndo1.i_record_serial != shown;
  if (id == ID_EDIT_REDO_TRACES) return g_TraceStore.bRedoAvailable == 1 && parameterUndo2.i_record_serial != shown;
  return true;
}

void CMarlock95View::RunReplacingCommand(int id, const std::function<void()>& run) {
  if (CommandLeavesRecord(id)) ReplaceRecordShown(run);
  else run();
}

bool CMarlock95View::ReplaceRecordShown(const std::function<void()>& replace) {
  struct CInside {
    int& depth;
    explicit CInside(int& d) : depth(d) { ++depth; }
    ~CInside() { --depth; }
  };
  // A step of a command that has left the record already asks nothing.
  if (m_iLeaveStepDepth > 0) {
    CInside inside(m_iLeaveStepDepth);
    replace();
    return true;
  }
  if (!MayLeaveRecord()) return false;
  // The record shown is left when another is installed (or brought back)
  // or its job ends (a list opened in place of the one in memory).
  const std::int32_t record = parameter.i_record_serial;
  const std::int32_t job = g_TraceStore.nJob;
  const int count = parameter.i_number_of_traces;
  {
    CInside inside(m_iLeaveStepDepth);
    replace();
  }
  if (parameter.i_record_serial == record && g_TraceStore.nJob == job && parameter.i_number_of_traces == count)
    for (const CRecordLeaveQuestion& q : m_recordLeaveQuestions)
      if (q.stayed) q.stayed();
  return true;
}

void CMarlock95View::RequireLeaveStep(const char* what) const {
  // The release build goes on with the record it has read.
  if (m_iLeaveStepDepth == 0)
    platform::ProgramFault(std::string(what) +
                           " outside the leave step: the command must be registered as replacing the record shown");
}

void CMarlock95View::LeaveRecord(int level) {
  // The picks shown are merged into the pick data set, each under its own
  // trace's shot, when picking is on and they are picks of the data shown
  // (the downhole table keeps a downhole depth's: its browsing stores them).
  // A record of a job that has ended is no record of this job's pick set.
  if (level < 0 || g_nMouseMode != kMouseFirstArrivalPicking || IsDownholeComponentMode() == 1) return;
  if (!RecordOfThisJob(level)) return;
  CTraceParams& p = TraceLevelParams(level);
  CHeader* headers = TraceLevelHeaders(level);
  const int n = TraceLevelCount(level);
  if (n < 1 || !headers || !p.pf_pick || p.i_data_domain != m_iPickDomain) return;
  g_PickDataSet.MergePicks(headers, n, p.pf_pick, p.pi_pick_flag, p.i_data_kind, p.i_positions_exchanged);
}

bool CMarlock95View::RecordOfThisJob(int level) const {
  const std::int32_t job = TraceLevelParams(level).i_job;
  return job == 0 || job == g_TraceStore.nJob;
}

void CMarlock95View::ClearShownRecord() {
  // Nothing is written over the record shown yet: it is left from the
  // current set, then none is shown.
  LeaveRecord(kCurrentLevel);
  CNewRecord none;
  none.origin = RecordOrigin::kMade;
  none.recordLeft = true;
  InstallRecord(none);
}

void HandOverRecord(CMarlock95View* view, const CNewRecord& record) {
  if (view) view->InstallRecord(record);
  else parameter.i_number_of_traces = record.count;
}

void HandOverMadeSet(CMarlock95View* view, CTraceParams& p, int count, std::optional<CRecordKind> kind) {
  if (&p != &parameter) {
    p.i_number_of_traces = count;
    return;
  }
  CNewRecord record;
  record.origin = RecordOrigin::kMade;
  record.count = count;
  record.kind = kind;
  HandOverRecord(view, record);
}

void CMarlock95View::FinishAppendedRecord(int count) {
  // Appended traces join the record in memory: its kind, shot and flags
  // stay; the new traces' arrival times are asked again.
  if (m_AmplitudeReadings) m_AmplitudeReadings->Reset();
  FollowRecordWithTraveltimeCurves(count);
  g_interactiveBpf.ResetForNewData();
}

void CMarlock95View::FollowRecordWithTraveltimeCurves(int count) {
  // The model's curves follow the traces of a time-domain record; other
  // data (and the VSP reflector, fitted to one record) drop them.
  CTheoreticalTraveltime* model = m_pTheoreticalTraveltime.get();
  if (!model || model->computed != 1) return;
  const bool waveforms = parameter.i_data_kind == kDataWaveform && parameter.i_data_domain == kDomainTime;
  if (waveforms && (model->nCurves == 3 || model->mode == 1)) model->ComputeAll(count);
  else model->computed = 0;
}

void CMarlock95View::FollowRestoredRecord(std::int32_t recordBefore) {
  // Undo and Redo bring a record back with its traces and what it carries
  // (its title, units, the shots its picks are filed under): when it is
  // another record than the one shown before, what belongs to the record
  // shown follows it as after an install.
  if (parameter.i_record_serial != recordBefore) m_lifetimes.Reset(Lifetime::kRecord);
  ShowRecordTitle();
  // The scales it was drawn at become those of its display set again.
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
  FollowRecordWithTraveltimeCurves(parameter.i_number_of_traces);
}
