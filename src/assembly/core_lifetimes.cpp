// Whose the core's state is: the view's own members, the program-wide
// globals, the trace store and the record's description (core/
// state_lifetimes.h says what each lifetime means).
#include "app/document.h"
#include "app/view.h"
#include "app/view_state.h"
#include "assembly/application.h"
#include "core/file_type.h"
#include "core/globals.h"
#include "core/state_lifetimes.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "surfacewave/array/mam_array.h"

namespace core_lifetimes_detail {
// The first trace of the record shown, or null.
const CHeader* FirstTrace() {
  return parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders ? g_TraceStore.pHeaders : nullptr;
}
int Nanoseconds() { return FirstTrace() && FirstTrace()->i_component == 1000 ? 1 : 0; }
float TriggerOffset() { return FirstTrace() ? FirstTrace()->f_delay / 1000.0f : 0.0f; }
int CmpData() { return parameter.cs_data_title.find("cmp") != std::string::npos ? 1 : 0; }
}  // namespace core_lifetimes_detail

void CMarlock95View::DeclareCoreState(CStateRegistry& r) {
  using L = Lifetime;
  namespace d = core_lifetimes_detail;
  // The record shown.
  r.Declare(L::kRecord, "m_bTracesDeleted", m_bTracesDeleted, 0);
  // Taken from the record shown: radar time axes, long units, the trigger
  // offset, CMP data (its title names it).
  r.Declare(
      L::kRecord, {"g_bNanoseconds"}, [] { g_bNanoseconds = d::Nanoseconds(); },
      [] { return g_bNanoseconds == d::Nanoseconds(); });
  r.Declare(
      L::kRecord, {"g_bLongUnits"}, [] { g_bLongUnits = parameter.i_long_units; },
      [] { return g_bLongUnits == parameter.i_long_units; });
  r.Declare(
      L::kRecord, {"g_fTriggerOffset"}, [] { g_fTriggerOffset = d::TriggerOffset(); },
      [] { return g_fTriggerOffset == d::TriggerOffset(); });
  r.Declare(
      L::kRecord, {"g_bCmpData"}, [] { g_bCmpData = d::CmpData(); }, [] { return g_bCmpData == d::CmpData(); });
  // Carried by the traces and their levels (the record's description in
  // `parameter` holds what its file said of it: its path, type, folder,
  // acquisition time and held header).
  r.Declare(L::kCarried, {"g_TraceStore", "parameter", "parameterUndo1", "parameterUndo2", "g_TraceFilePlace"});
  // The undo levels belong to the job: Undo and Redo bring back no record
  // of a job that ended (the job's first record, read as it begins, may
  // take its own level at once, so freshness is not told).
  r.Declare(
      L::kJob, {"g_TraceStore.nUndoSnapshots", "g_TraceStore.bRedoAvailable"},
      [] {
        g_TraceStore.nUndoSnapshots = 0;
        g_TraceStore.bRedoAvailable = 0;
      },
      nullptr);
  DeclareDocumentState(r);
  // The session: the window, its plumbing, the drawing state each paint
  // makes, the tool in hand, the start's switches.
  r.Declare(L::kSession, {"m_commands",
                          "m_nParallelThreads",
                          "m_pDocument",
                          "m_pFrame",
                          "m_bSettingsSaved",
                          "m_lifetimes",
                          "m_recordLeaveQuestions",
                          "m_iLeaveStepDepth",
                          "m_bBitMapAllowed",
                          "MAX_X_SIZE",
                          "m_bFitRequest",
                          "m_bPrinting",
                          "m_bInitialScalesSet",
                          "m_csProgramFolder",
                          "m_bOwnsProgramState",
                          "XORG_0",
                          "YORG_0",
                          "g_iFirstTrace",
                          "g_iFirstSample",
                          "g_bOnScreen",
                          "g_nMouseMode",
                          "g_pPointBuffer",
                          "g_bShiftDown",
                          "g_bCtrlDown",
                          "g_pTheApp",
                          "g_pMessageBus",
                          "g_bProgramStateReady",
                          "g_bAcquisitionMode",
                          "g_bRK9000MenuMode",
                          "g_bMicrotremorMode",
                          "g_bKVDInstrument",
                          "g_bKVDXP",
                          "g_bKVDXP24",
                          "g_bNetworkedRecorder",
                          "g_bHalbrookMode",
                          "g_bCompleteMenu",
                          "g_bOpenFileListAtStart",
                          "g_csDataFolder",
                          "g_nLoadCount",
                          "g_populator",
                          "g_interfaceWaits",
                          "t_insideLoop",
                          "g_retryTimerOwner",
                          "g_kept",
                          "g_imaginaryParts",
                          "g_samples",
                          "g_acquisitionStatusText",
                          "g_bGivenUpAtClose"});
  // The axes of the last paint, which a configuration applied or a fixed
  // range keeps from paint to paint: a run starts without any (the stored
  // configuration is read after, when the user applies it).
  r.Declare(L::kSession, "g_fTimeAxisStart", g_fTimeAxisStart, 0.0f);
  r.Declare(L::kSession, "g_fTimeAxisEnd", g_fTimeAxisEnd, 0.0f);
  r.Declare(L::kSession, "g_fTimeStep", g_fTimeStep, 0.0f);
  r.Declare(L::kSession, "g_fDistanceStep", g_fDistanceStep, 0.0f);
  // The platform's plumbing: the user interface, its message boxes, the
  // message bus.
  r.Declare(L::kSession, {"g_ui", "g_messageBoxes", "g_busHandlerOnce", "t_busGuard", "t_nesting", "g_japaneseMessages",
                         "g_terminateBefore"});
  // The user's choices.
  r.Declare(L::kPreference, {"bColoring",
                             "bBitMap",
                             "ShowAmplitude",
                             "fAmplitudeConstant",
                             "I_SENSE",
                             "ITriggerPlot",
                             "iAxisLabelMode",
                             "m_fDeflection",
                             "m_bShowComponent",
                             "MIGRATION_VELOCITY",
                             "NSkip",
                             "bApplyCurrentConfiguration",
                             "bApplyCurrentConfigurationDistance",
                             "bManualSymbol",
                             "iTraveltimeSymbol",
                             "bDynamicFunctions",
                             "bExtensionSeg2",
                             "bChangeDataLength",
                             "bSQRT_in_AutoCorrelation",
                             "bTouchPanel",
                             "bNeglectReceiverLocationInTraceHeader",
                             "bMaximumDataLength",
                             "nMaximumDataLength",
                             "bUseCoherenceInSulvat",
                             "bShowPellowController",
                             "cMODrive",
                             "m_csDremlinPath",
                             "m_csGastrelPath",
                             "m_csSulvatPath",
                             "m_csQuintarPath",
                             "m_AutoPickParams",
                             "m_csAmplitudeUnit",
                             "g_iClip",
                             "i_color",
                             "iCoordinate",
                             "contour",
                             "g_iLanguage",
                             "g_csUnit",
                             "g_iShowMouseLocation",
                             "g_iContinuousPicking"});
}

namespace core_lifetimes_detail {
// What the document says of the record shown follows that record: its
// file (the name Save As offers), the type it was read or saved as, and
// whether it is a microtremor recorder's.
std::string RecordFile() { return parameter.cs_record_path; }
int RecordType() { return parameter.cs_record_path.empty() ? kFileSeg2 : parameter.i_record_type; }
int RecorderRecord() { return !parameter.cs_record_path.empty() && parameter.i_record_type == kFileMicrotremorRecorder; }
}  // namespace core_lifetimes_detail

void CMarlock95View::DeclareDocumentState(CStateRegistry& r) {
  using L = Lifetime;
  namespace d = core_lifetimes_detail;
  CMarlock95View* v = this;
  auto doc = [v] { return v->m_pDocument; };
  // The record shown: taken from it at every install, Undo and Redo.
  r.Declare(
      L::kRecord, {"m_pDocument.m_strPathName", "m_pDocument.m_iFileType", "m_pDocument.m_bOskaRecord"},
      [doc] {
        if (CMarlock95Doc* p = doc()) {
          p->SetPathName(d::RecordFile());
          p->m_iFileType = d::RecordType();
          p->m_bOskaRecord = d::RecorderRecord();
        }
      },
      [doc] {
        const CMarlock95Doc* p = doc();
        return !p || (p->GetPathName() == d::RecordFile() && p->m_iFileType == d::RecordType() &&
                      p->m_bOskaRecord == d::RecorderRecord());
      });
  // The microtremor array is the file list's: a list that carries an array
  // geometry brings one, any other list and Start new processing have none.
  r.Declare(
      L::kFileList, {"m_pDocument.pMamArray"},
      [doc] {
        if (CMarlock95Doc* p = doc()) p->pMamArray.reset();
      },
      [doc] { return !doc() || !doc()->pMamArray; });
  // The session: the document's commands, its view, the GPS receiver's
  // port, reader and last fix, the origin it made.
  r.Declare(L::kSession, {"m_pDocument.m_commands", "m_pDocument.m_pView", "m_pDocument.m_GpsPoint",
                          "m_pDocument.m_pSerialPortReader", "m_pDocument.m_pGpsPortSettings",
                          "m_pDocument.m_bOwnsCorollaryOrigin"});
  // The user's choices of the recorder formats.
  r.Declare(L::kPreference, {"m_pDocument.bMtoskaRemoveDcAndTrend", "m_pDocument.iWinFormatMode",
                             "m_pDocument.iWinFormatChannelToUse"});
}
