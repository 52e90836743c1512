// The field-procedure commands of the Data acquisition menu: a new survey
// line from the procedure menu, the geometry entry commands and the Disk
// dialog.
#include "acquisition/acquisition.h"
#include "acquisition/procedures/disk_dialog.h"
#include "acquisition/procedures/downhole_procedure_commands.h"
#include "acquisition/procedures/geometry_entry_dialogs.h"
#include "acquisition/procedures/procedure_command_ids.h"
#include "acquisition/recording_services.h"
#include "acquisition/start_menus.h"
#include "app/job_boundaries.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "filelist/group/file_list.h"
#include "platform/command.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/command_rows.h"

void CMarlock95View::OnKvdMenu() {
  if (!g_pSurveyLine || RecordWaitsForAnswer()) return;
  if (platform::AfxMessageBox(Tr("Are you sure to go new survey line ?", "新しい測線に移りますか？"),
                              platform::MB_OKCANCEL) != platform::IDOK)
    return;
  // What was recorded on this line and not saved (a record whose save
  // failed, a stack) is saved, discarded or kept with this line.
  if (!MayEndUnsavedRecording(*this, RecordingBoundary::kNewLine)) return;
  CDlgKVDMenu menu;
  menu.m_iChoice = g_pSurveyLine->m_iType;
  menu.DoModal();  // left with Esc, the preset (the current type) stays
  g_pSurveyLine->m_iType = menu.m_iChoice;
  // Nothing of the line before goes on into the new one.
  BeginNewSurveyLine(*this);
  g_pSurveyLine->DeleteProcedure();
  g_pSurveyLine->CreateProcedure();
  g_pSurveyLine->m_pProcedure->ShowWelcome();
  g_bShiftDown = 0;
  Invalidate();
}

void CMarlock95View::OnAcquisitionDisk() {
  if (!g_pAcquisition) return;
  CSettingsSection settings;
  CDlgDisk dialog(this);
  const auto exchange = [&](CSettingsExchange& x) { x.Int("iDiskSelect", dialog.m_iRow); };
  ReadSettings(settings, exchange);
  dialog.m_nID = g_pAcquisition->NextID;
  dialog.m_csLineId = g_pSurveyLine ? g_pSurveyLine->LineIdText() : std::string();
  const int answer = dialog.DoModal();
  // A prompt that names a saved record the dialog moved away goes.
  if (g_pAcquisition->ForgetPromptOfMissingFile()) Invalidate();
  if (answer != platform::IDOK) return;
  WriteSettings(settings, exchange);
  Invalidate();
}

namespace procedure_commands_detail {

using View = CMarlock95View;

void WithProcedure(View&, platform::CCmdUI& ui) { ui.Enable(g_pSurveyLine && g_pSurveyLine->m_pProcedure); }

const platform::CommandRow<View> kProcedureCommands[] = {
    {ID_KVD_MENU, [](View& v) { v.OnKvdMenu(); }, [](View&, platform::CCmdUI& ui) { ui.Enable(g_pSurveyLine != nullptr); }},
    {ID_GEOMETRY_SETUP, [](View& v) {
       if (g_pSurveyLine && g_pSurveyLine->m_pProcedure && g_pSurveyLine->m_pProcedure->EditStep(&v)) v.Invalidate();
     }, WithProcedure},
    {ID_GEOMETRY_NUMBER_OF_RECEIVERS, [](View&) {
       const int n = SetNumberOfReceivers(g_pAcquisition ? g_pAcquisition->ChannelCount() : 24);
       if (n > 0 && g_pSurveyLine && g_pSurveyLine->m_pProcedure) g_pSurveyLine->m_pProcedure->m_nReceivers = n;
     }, WithProcedure},
    {ID_GEOMETRY_FIRST_RECEIVER, [](View&) { SetFirstReceiverPosition(); },
     [](View&, platform::CCmdUI& ui) { ui.Enable(g_pAcquisition != nullptr); }},
    {ID_ACQUISITION_DISK, [](View& v) { v.OnAcquisitionDisk(); }, [](View&, platform::CCmdUI& ui) {
       ui.Enable(g_bKVDInstrument && g_pAcquisition && !g_pAcquisition->bMonitoring);
     }},
};

}  // namespace procedure_commands_detail

void CMarlock95View::RegisterProcedureCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, procedure_commands_detail::kProcedureCommands);
  RegisterDownholeProcedureCommands(*this, m_commands);
}
