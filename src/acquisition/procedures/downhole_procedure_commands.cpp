/*
 * Connects the downhole acquisition commands to the procedure of the current survey line, which is
 * looked up again at each command and never kept. Commands that can change the depth or direction
 * first settle the unsaved shots, then change the procedure, then repaint. The depth is held
 * twice, in the procedure and as the back-end's source position, so a step deeper or shallower is
 * copied from the first to the second. Registration also installs the hook through which a saved
 * record gets its side and depth.
 */
#include "acquisition/procedures/downhole_procedure_commands.h"

#include "acquisition/acquisition.h"
#include "acquisition/procedures/downhole_procedures.h"
#include "acquisition/recording_services.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "app/view.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

namespace downhole_procedure_commands_detail {

// The current procedure when it is a downhole procedure of a downhole line.
CKVDProcedureDownhole* CurrentDownholeProcedure() {
  if (!g_pSurveyLine || g_pSurveyLine->m_iType != 6) return nullptr;
  // A line without a procedure, or with one of another class, gives null here, so callers have one
  // test to make.
  return dynamic_cast<CKVDProcedureDownhole*>(g_pSurveyLine->m_pProcedure.get());
}

bool DownholeLine() { return g_bAcquisitionMode == 1 && CurrentDownholeProcedure() != nullptr; }

// The receiver depth is the back-end's source position.
void FollowDepth(float depth) {
  if (g_pAcquisition) g_pAcquisition->fSourcePosition = depth;
}

// Shots stacked at one depth and direction are not carried to another: they
// are saved or discarded first (false: Cancel, nothing changes).
bool MayLeaveDepthAndDirection(CMarlock95View& view) {
  return MayEndUnsavedRecording(view, RecordingBoundary::kDepth);
}

using View = CMarlock95View;

void OnDownholeLine(View&, CCmdUI& ui) { ui.Enable(DownholeLine()); }

// The shot direction (0 left, 1 right, 2 vertical) of the procedure.
template <int Direction>
void ChooseDirection(View& v) {
  CKVDProcedureDownhole* p = CurrentDownholeProcedure();
  // Choosing the direction already set asks nothing, so a stack in progress can go on.
  if (p && p->GetDirection() != Direction && !MayLeaveDepthAndDirection(v)) return;
  if (p) p->SetDirection(Direction);
  v.Invalidate();
}
template <int Direction>
void DirectionRule(View&, CCmdUI& ui) {
  const CKVDProcedureDownhole* p = CurrentDownholeProcedure();
  // EditSettings puts the file group into this processing mode; in any other mode the three
  // directions stay disabled.
  ui.Enable(DownholeLine() && g_FileGroup.processing_mode == kDownholeProcessing);
  ui.SetCheck(p && p->GetDirection() == Direction ? 1 : 0);
}

const platform::CommandRow<View> kCommands[] = {
    {ID_DOWNHOLE_ACQ_GEOMETRY, [](View& v) {
       CFileList& g = g_FileList;
       if (v.BuildGroupGeometry() != 1) return;
       v.LoadGroupGathers(1);
       // The flag is looked at only after LoadGroupGathers has run.
       if (g.bGeometryReady == 1) g.bGeometryBuilt = 1;
       v.ShowPreprocessedDownholeFiles();
       v.Invalidate();
     }, [](View&, CCmdUI& ui) { ui.Enable(DownholeLine() && g_FileGroup.nFiles > 0); }, platform::kReplacesRecord},
    {ID_DOWNHOLE_ACQ_SETTING, [](View& v) {
       // The dialog can set another depth and direction, so the stack is settled before it opens.
       if (!MayLeaveDepthAndDirection(v)) return;
       if (CKVDProcedureDownhole* p = CurrentDownholeProcedure(); p && p->ConfigureLine(&v)) v.Invalidate();
     }, OnDownholeLine},
    {ID_DOWNHOLE_ACQ_LEFT, ChooseDirection<0>, DirectionRule<0>},
    {ID_DOWNHOLE_ACQ_RIGHT, ChooseDirection<1>, DirectionRule<1>},
    {ID_DOWNHOLE_ACQ_VERTICAL, ChooseDirection<2>, DirectionRule<2>},
    {ID_DOWNHOLE_ACQ_DEEPER, [](View& v) {
       if (!MayLeaveDepthAndDirection(v)) return;
       // At 5.0 with an interval of 1.0, Deeper returns 6.0 and the source position becomes 6.0
       // too.
       if (CKVDProcedureDownhole* p = CurrentDownholeProcedure()) FollowDepth(p->Deeper());
       v.Invalidate();
     }, OnDownholeLine},
    {ID_DOWNHOLE_ACQ_SHALLOWER, [](View& v) {
       if (!MayLeaveDepthAndDirection(v)) return;
       if (CKVDProcedureDownhole* p = CurrentDownholeProcedure()) FollowDepth(p->Shallower());
       v.Invalidate();
     }, OnDownholeLine},
};

}  // namespace downhole_procedure_commands_detail

void RegisterDownholeProcedureCommands(CMarlock95View& view, platform::CommandTable& c) {
  namespace d = downhole_procedure_commands_detail;
  // Captures nothing and finds the procedure at each call, so it follows a change of line. On
  // false, side and depth are left as they were.
  g_FileListHooks.downholeRecordPlace = [](const std::string& path, int& side, float& depth) {
    CKVDProcedureDownhole* procedure = d::CurrentDownholeProcedure();
    if (!procedure) return false;
    procedure->FileRecord(path, side, depth);
    return true;
  };
  platform::AddCommands<CMarlock95View>(c, view, d::kCommands);
}
