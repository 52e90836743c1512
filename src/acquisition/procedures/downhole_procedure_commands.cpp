#include "acquisition/procedures/downhole_procedure_commands.h"

#include "acquisition/acquisition.h"
#include "acquisition/procedures/downhole_procedures.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "app/view.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"

using platform::CCmdUI;

namespace downhole_procedure_commands_detail {

// The current procedure when it is a downhole procedure of a downhole line.
CKVDProcedureDownhole* CurrentDownholeProcedure() {
  if (!g_pSurveyLine || g_pSurveyLine->m_iType != 6) return nullptr;
  return dynamic_cast<CKVDProcedureDownhole*>(g_pSurveyLine->m_pProcedure.get());
}

bool DownholeLine() { return g_bAcquisitionMode == 1 && CurrentDownholeProcedure() != nullptr; }

// The receiver depth is the back-end's source position.
void FollowDepth(float depth) {
  if (g_pAcquisition) g_pAcquisition->fSourcePosition = depth;
}

}  // namespace downhole_procedure_commands_detail

void RegisterDownholeProcedureCommands(CMarlock95View& view, platform::CommandTable& c) {
  namespace d = downhole_procedure_commands_detail;
  g_FileListHooks.downholeRecordPlace = [](const std::string& path, int& side, float& depth) {
    CKVDProcedureDownhole* procedure = d::CurrentDownholeProcedure();
    if (!procedure) return false;
    procedure->FileRecord(path, side, depth);
    return true;
  };
  CMarlock95View* v = &view;
  auto line = [](CCmdUI& ui) { ui.Enable(d::DownholeLine()); };
  c.On(ID_DOWNHOLE_ACQ_GEOMETRY, [v] {
    CFileList& g = g_FileList;
    if (v->BuildGroupGeometry() != 1) return;
    v->LoadGroupGathers(1);
    if (g.bGeometryReady == 1) g.bGeometryBuilt = 1;
    v->ShowPreprocessedDownholeFiles();
    v->Invalidate();
  }, [](CCmdUI& ui) { ui.Enable(d::DownholeLine() && g_FileGroup.nFiles > 0); });
  c.On(ID_DOWNHOLE_ACQ_SETTING, [v] {
    if (CKVDProcedureDownhole* p = d::CurrentDownholeProcedure(); p && p->ConfigureLine(v)) v->Invalidate();
  }, line);
  const int directions[3] = {ID_DOWNHOLE_ACQ_LEFT, ID_DOWNHOLE_ACQ_RIGHT, ID_DOWNHOLE_ACQ_VERTICAL};
  for (int direction = 0; direction < 3; ++direction) {
    c.On(directions[direction], [v, direction] {
      if (CKVDProcedureDownhole* p = d::CurrentDownholeProcedure()) p->SetDirection(direction);
      v->Invalidate();
    }, [direction](CCmdUI& ui) {
      const CKVDProcedureDownhole* p = d::CurrentDownholeProcedure();
      ui.Enable(d::DownholeLine() && g_FileGroup.processing_mode == 1);
      ui.SetCheck(p && p->GetDirection() == direction ? 1 : 0);
    });
  }
  c.On(ID_DOWNHOLE_ACQ_DEEPER, [v] {
    if (CKVDProcedureDownhole* p = d::CurrentDownholeProcedure()) d::FollowDepth(p->Deeper());
    v->Invalidate();
  }, line);
  c.On(ID_DOWNHOLE_ACQ_SHALLOWER, [v] {
    if (CKVDProcedureDownhole* p = d::CurrentDownholeProcedure()) d::FollowDepth(p->Shallower());
    v->Invalidate();
  }, line);
}
