/*
 * Carries the steps that the guided field procedures share: prompting for records, moving the
 * source after each one, completing the geometry and saving the picks. The plan is held in the
 * object (step, receivers, planned records), but the progress is held in globals: the file group
 * counts the records, g_pAcquisition has the source position and next ID, and g_SurfaceWaveParams
 * has the intervals. StartSpread resets that progress, and RunSpreadStep then leads the line from
 * step 1 to step 3. Code that reads g_pAcquisition tests it first, so these steps also run with no
 * acquisition open.
 */
#include "acquisition/procedures/kvd_procedure.h"

#include <algorithm>
#include <cmath>

#include "acquisition/acquisition.h"
#include "acquisition/procedures/step_dialogs.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "picking/geometry/dlg_receiver_interval.h"
#include "picking/pick_data_set.h"
#include "picking/picks/shared_pick_file.h"
#include "filelist/group/file_list.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "surfacewave/surface_wave_params.h"

using platform::Format;

bool ProcedureInstrumentMode() { return g_bKVDInstrument != 0; }

// A negative count in the group reads as 0, so the comparison with the planned records then starts
// from nothing taken.
int CKVDProcedure::FileCount() { return std::max(0, g_FileGroup.nFiles); }

// Only the counter is changed here; the group's other contents are left as they are.
void CKVDProcedure::SetFileCount(int n) { g_FileGroup.nFiles = n; }

void CKVDProcedure::Repaint(CMarlock95View* view) {
  if (view) view->Invalidate();
}

// Gives an empty path when no acquisition is open. The callers take an empty path to mean that no
// list was saved and choose their message by it.
std::string CKVDProcedure::WriteLineList(CMarlock95Doc* doc) {
  if (!g_pAcquisition) return std::string();
  return g_pAcquisition->WriteLineFileList(g_pAcquisition->m_pView, doc, nullptr);
}

void CKVDProcedure::ShowCompletion(const std::string& listPath) const {
  // Without a list written (none is kept in English) nothing is said saved.
  if (listPath.empty()) {
    platform::AfxMessageBox(Tr("Data acquisition has been completed !", "データ取得が終了しました！"));
    return;
  }
  platform::AfxMessageBox(Format(Tr("Data acquisition has been completed ! \n\n Analysis result was saved into %s!",
                                    "データ取得が終了しました！ \n\n 解析結果は %s に保存されました！"),
                                 listPath.c_str()));
}

// With 5 planned records, counts 0 to 4 prompt and give 1; at 5 the list is written and 0 is
// returned, which RunSpreadStep takes as the sign to go on to step 2. The count is only read here.
int CKVDProcedure::PromptNextRecord(CMarlock95Doc* doc) {
  if (FileCount() < m_nPlannedRecords) {
    platform::AfxMessageBox(Format(Tr("Do the data acquisition \n\n Source location is %f m!",
                                      "データ取得を行ってください \n\n 起振点は %f m です！"),
                                   g_pAcquisition ? g_pAcquisition->fSourcePosition : 0.0f));
    return 1;
  }
  // A line with no data folder yet gets the current one before its list is written; a folder
  // already set is kept.
  if (g_pSurveyLine && g_pSurveyLine->GetDataFolder().empty()) g_pSurveyLine->SetFolder(platform::CurrentFolder());
  ShowCompletion(WriteLineList(doc));
  return 0;
}

// Yes and Back both return 1, so a caller can tell them apart only by m_iStep. Back at step 2
// leaves 1, and at step 0 it stays 0.
int CKVDProcedure::ConfirmStep(CMarlock95View*) {
  CDlgStepConfirmation dialog;
  const int answer = dialog.Ask();
  if (answer == -1) {
    m_iStep = std::max(0, m_iStep - 1);
    return 1;
  }
  return answer == 1 ? 1 : 0;
}

// The new position is added to the old one, so this must run once per record: from 10 m with an
// interval of 2 m, the source goes to 12 m and a second call would make it 14 m. It returns 1 even
// when there is no acquisition to move.
int CKVDProcedure::AdvanceSource(CMarlock95Doc*) {
  if (!g_pAcquisition) return 1;
  g_pAcquisition->fSourcePosition += g_SurfaceWaveParams.SourceInterval;
  // The first receiver moves by the same amount as the source, which keeps the offset between them
  // constant.
  if (g_SurfaceWaveParams.bMoveReceivers == 1) g_pAcquisition->fFirstReceiver += g_SurfaceWaveParams.SourceInterval;
  return 1;
}

// Shows the source position as it stands and does not advance it, so AdvanceSource has to run
// first for the message to name the next shot.
int CKVDProcedure::ShowNextShotLocation(CMarlock95Doc* doc) {
  if (FileCount() < m_nPlannedRecords) {
    platform::AfxMessageBox(Format(Tr("Next shot location is %fm", "次の起振点は %fm です"),
                                   g_pAcquisition ? g_pAcquisition->fSourcePosition : 0.0f));
    return 1;
  }
  ShowCompletion(WriteLineList(doc));
  return 0;
}

std::string CKVDProcedure::GetName() const { return Tr("General data acquisition", "一般的な測定"); }

std::string CKVDProcedure::GetNextIdText() const {
  if (!g_pAcquisition) return std::string();
  return Format(Tr("Next ID=%d(%.1fm)", "次のID=%d(起振点=%.1fm)"), g_pAcquisition->NextID,
                g_pAcquisition->fSourcePosition);
}

// Gathers are loaded only when the geometry build gives 1, but a missing view or another build
// result does not stop the list or the message. The return value is 1 in every case.
int CKVDProcedure::CompleteGeometry(CMarlock95View* view) {
  if (view && view->BuildGroupGeometry() == 1) view->LoadGroupGathers(0);
  Repaint(view);
  const std::string path = WriteLineList(view ? view->GetDocument() : nullptr);
  if (path.empty())
    platform::AfxMessageBox(Tr("Source-receiver geometry is completed", "起振点・受振点の設定が終了しました"));
  else
    platform::AfxMessageBox(Format(Tr("Source-receiver geometry is completed \n\n Analysis result was saved into %s!",
                                      "起振点・受振点の設定が終了しました \n\n 解析結果は %s に保存されました！"),
                                   path.c_str()));
  return 1;
}

// The dialog works on copies of the values, so leaving it without OK changes nothing.
int CKVDProcedure::EditStep(CMarlock95View*) {
  if (!g_pAcquisition) return 0;
  CDlgEditStep dialog;
  dialog.m_nID = g_pAcquisition->NextID;
  dialog.m_fSource = g_pAcquisition->fSourcePosition;
  dialog.m_fInterval = g_SurfaceWaveParams.SourceInterval;
  dialog.m_fReceiver = g_pAcquisition->fFirstReceiver;
  dialog.m_iMove = g_SurfaceWaveParams.bMoveReceivers;
  if (dialog.DoModal() != platform::IDOK) return 0;
  g_pAcquisition->NextID = dialog.m_nID;
  g_pAcquisition->fSourcePosition = dialog.m_fSource;
  g_SurfaceWaveParams.SourceInterval = dialog.m_fInterval;
  g_pAcquisition->fFirstReceiver = dialog.m_fReceiver;
  g_SurfaceWaveParams.bMoveReceivers = dialog.m_iMove;
  // SetDepth does nothing in this base class; a procedure that overrides it receives the edited
  // source position as its depth.
  SetDepth(dialog.m_fSource);
  return 1;
}

bool CKVDProcedure::AskReceiverInterval() {
  CDlgReceiverInterval dialog;
  const float interval = g_SurfaceWaveParams.ReceiverInterval;
  // The free entry is the default and gives way to a preset within 0.1 cm of the current interval,
  // a tolerance that absorbs rounding in the conversion. An interval of 2 m is compared as 200 cm.
  dialog.m_iChoice = CDlgReceiverInterval::kOption;
  for (int k = 0; k < CDlgReceiverInterval::kChoices - 1; ++k)
    if (std::fabs(MetresToCm(interval) - CDlgReceiverInterval::kPresetsCm[k]) < 0.1f) dialog.m_iChoice = k;
  // Filled even when a preset matches, so the free entry starts from the current interval.
  dialog.m_fOption = interval;
  if (dialog.DoModal() != platform::IDOK) return false;
  g_SurfaceWaveParams.ReceiverInterval = dialog.m_iChoice == CDlgReceiverInterval::kOption
                                             ? dialog.m_fOption
                                             : CmToMetres(CDlgReceiverInterval::kPresetsCm[dialog.m_iChoice]);
  return true;
}

void CKVDProcedure::SetShading(int on) { parameter.i_plot_mode = on; }

// "Normalize traces" on: each trace drawn at its own amplitude scale.
void CKVDProcedure::SetNormalize() { parameter.i_normalize = 0; }

// The result tells whether the user agreed, not whether anything was set: with no acquisition
// open, OK still gives true.
bool CKVDProcedure::ApplyRecordingDefaults(const std::string& question, const RecordingDefaults& d) {
  if (platform::AfxMessageBox(question, platform::MB_OKCANCEL) != platform::IDOK) return false;
  CAcquisition* a = g_pAcquisition;
  if (!a) return true;
  // Both limits apply, so a gainChannels above kAcquisitionChannels cannot carry the loop further.
  // Channels from gainChannels on keep their gain.
  for (int i = 0; i < d.gainChannels && i < kAcquisitionChannels; ++i) a->gain_bf[i] = static_cast<unsigned char>(d.gain);
  if (d.clearHolds) a->ClearHolds();
  a->setPRM.rate = static_cast<std::uint8_t>(d.rate);
  a->setPRM.m_size = static_cast<std::uint8_t>(d.length);
  a->setPRM.pre_trig = static_cast<std::uint8_t>(d.preTrigger);
  a->setPRM.zero6 = 0;
  a->setPRM.trig_level = static_cast<std::uint8_t>(d.trigger);
  a->TriggerMode = d.triggerMode;
  // The sign is tested before the cast because -1, which means leave the code alone, would become
  // 255 as a byte.
  if (d.channelCode >= 0) a->setPRM.disp_ch = static_cast<std::uint8_t>(d.channelCode);
  a->setPRM.stk_flg = static_cast<std::uint8_t>(d.stack);
  // Saved last, so that the stored settings include all the values set above.
  a->SaveSettings();
  return true;
}

std::string CKVDProcedure::WriteLinePickFile(int phaseVelocity) {
  // The line's own pick file once it has one (also one set aside beside an
  // unreadable file), else "<name>.pvs" for a named line, "rl<line ID>.pvs"
  // otherwise.
  std::string name = "rlaa.pvs";
  // The order matters: a recorded pick file wins over a name built from the line. Without one, a
  // line with m_iLine -1 and the name "East" gives "East.pvs", while an ID text of "ab" gives
  // "rlab.pvs".
  if (g_pSurveyLine)
    name = !g_pSurveyLine->m_csPickFile.empty() ? g_pSurveyLine->m_csPickFile
           : g_pSurveyLine->m_iLine < 0 && !g_pSurveyLine->m_csLineName.empty()
               ? g_pSurveyLine->m_csLineName + ".pvs"
               : "rl" + g_pSurveyLine->LineIdText() + ".pvs";
  const std::string folder = CAcquisition::DataFolder();
  const std::string path = platform::JoinPath(folder, name);
  std::string written;
  // An existing file counts as the line's own only when m_csPickFile holds exactly this name; its
  // contents are not looked at.
  if (!platform::FileExists(path) || (g_pSurveyLine && g_pSurveyLine->m_csPickFile == name)) {
    // The line's own pick file (or a new one), which the traveltime and
    // dispersion programs write too: only this line's changed shots go
    // into it.
    const platform::SharedFileWrite shared = WriteSharedPickFile(g_PickDataSet, path, phaseVelocity);
    if (!shared.written) {
      platform::AfxMessageBox(Format(Tr("The picks were not saved as %s: %s", "読み取り値を %s に保存できません: %s"),
                                     path.c_str(), shared.why.c_str()));
      return std::string();
    }
    if (shared.setAside)
      platform::AfxMessageBox(Format(Tr("The line's pick file %s could not be read (%s): it was kept as it is, and the "
                                        "picks were saved as %s.",
                                        "測線の読み取りファイル %s を読めませんでした（%s）。そのまま残し、読み取り値を %s に保存しました。"),
                                     name.c_str(), shared.unreadable.c_str(), platform::FileNameOf(shared.path).c_str()));
    // Taken from the result and not from path, since the two differ when an unreadable file was
    // set aside.
    written = shared.path;
  } else {
    // A file of that name this line did not write (an earlier line's of
    // the same ID) stays, and the picks take the next free name.
    platform::OutputRun run(platform::OutputRun::Commits::Own);
    const platform::OutputRun::Output* out = run.Add(folder, name);
    std::string error;
    // The picks go to a temporary file, and Commit is tried only if that write succeeded. The
    // message prefers the pick writer's own error and falls back on the run's.
    if (!run.Write(out, [&](const std::string& temporary) {
          return g_PickDataSet.WritePickFile(temporary, 0, phaseVelocity, &error);
        }) || !run.Commit()) {
      platform::AfxMessageBox(Format(Tr("The picks were not saved as %s: %s", "読み取り値を %s に保存できません: %s"),
                                     path.c_str(), error.empty() ? run.Error().c_str() : error.c_str()));
      return std::string();
    }
    if (out->Renamed())
      platform::AfxMessageBox(Format(Tr("%s is another line's pick file: it was kept, and the picks were saved as %s.",
                                        "%s は別の測線の読み取りファイルのため残し、読み取り値を %s に保存しました。"),
                                     name.c_str(), out->name.c_str()));
    written = out->Path();
  }
  // The line's list names its pick file, so that the line reopened from
  // its list has its picks back.
  if (g_pAcquisition)
    g_pAcquisition->RecordLinePickFile(g_pAcquisition->m_pView ? g_pAcquisition->m_pView->GetDocument() : nullptr,
                                       platform::FileNameOf(written));
  return written;
}

// m_nReceivers must be set before this call, as the length is built from it: 24 receivers at 2 m
// give 48 m.
void CKVDProcedure::StartSpread(float interval, float firstSource) {
  m_fLength = static_cast<float>(m_nReceivers) * interval;
  SetFileCount(0);
  if (g_pAcquisition) g_pAcquisition->fSourcePosition = firstSource;
}

// Each call handles one step at most. The call that finds the last record taken only sets step 2,
// and the geometry is completed on the next call.
bool CKVDProcedure::RunSpreadStep(CMarlock95View* view) {
  if (m_iStep == 1) {
    if (PromptNextRecord(view ? view->GetDocument() : nullptr) == 0) m_iStep = 2;
    return true;
  }
  if (m_iStep == 2) {
    CompleteGeometry(view);
    m_iStep = 3;
    return true;
  }
  return false;
}
