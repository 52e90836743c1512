/*
 * Connects the commands for recorder, logger, radar and frequency-domain files, and for appending
 * files, to their handlers in the view. RegisterRecorderFormatCommands adds the table to the
 * view's command map. Menu state comes from the shared trace count and trace store, except for one
 * option whose check mark comes from the document.
 */
#include "app/document.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/recorders/recorder_command_ids.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

namespace view_recorder_commands_detail {

using View = CMarlock95View;

// Both conditions must hold, so an item stays disabled while the store has no headers, even if the
// count is positive.
void HasTraces(View&, CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr); }

// The suspension and shuttle save ids share one handler, so a change to OnSaveSuspensionFile
// affects both. The key-file command needs traces in memory and is not marked as replacing the
// record, unlike the other opening commands. The append commands do carry that mark.
const platform::CommandRow<View> kCommands[] = {
    {ID_OPEN_QEL_417_FILE, [](View& v) { v.OnOpen417File(); }, nullptr, platform::kReplacesRecord},
    {ID_OPEN_QEL_417F_RL_FILE, [](View& v) { v.OnOpen417fRLFile(); }, nullptr, platform::kReplacesRecord},
    {ID_SAVE_417F_RL_FILE, [](View& v) { v.OnSave417fRLFile(); }, HasTraces},
    {ID_OPEN_QEL_SHUTTLE_FILE, [](View& v) { v.OnOpenShuttleFile(); }, nullptr, platform::kReplacesRecord},
    {ID_OPEN_QEL_SUSPENSION_FILE, [](View& v) { v.OnOpenSuspensionFile(); }, nullptr, platform::kReplacesRecord},
    {ID_SAVE_QEL_SUSPENSION_FILE, [](View& v) { v.OnSaveSuspensionFile(); }, HasTraces},
    {ID_SAVE_QEL_SHUTTLE_FILE, [](View& v) { v.OnSaveSuspensionFile(); }, HasTraces},
    {ID_OPEN_GPR_FILE, [](View& v) { v.OnOpenGprFile(); }, nullptr, platform::kReplacesRecord},
    {ID_OPEN_HIOKI_KEY_FILE, [](View& v) { v.OnOpenHiokiKeyFile(); }, HasTraces},
    {ID_OPEN_FREQUENCY_DOMAIN_DATA, [](View& v) { v.OnOpenFrequencyDomainData(); }, nullptr, platform::kReplacesRecord},
    {ID_SAVE_FREQUENCY_DOMAIN_DATA, [](View& v) { v.OnSaveFrequencyDomainData(); }, HasTraces},
    {ID_READ_DWM_FILE, [](View& v) { v.OnReadDwmFile(); }, nullptr, platform::kReplacesRecord},
    {ID_OPEN_SEGY_FILE, [](View& v) { v.OnOpenSegyFile(); }, nullptr, platform::kReplacesRecord},
    {ID_MTOSKA_REMOVE_DC_AND_TREND, [](View& v) { v.OnMtoskaRemoveDcAndTrend(); }, [](View& v, CCmdUI& ui) {
       // The option can be chosen without traces, so it is always enabled.
       ui.Enable(true);
       // The document is tested before its flag is read; without a document the item shows no
       // check mark.
       ui.SetCheck(v.GetDocument() && v.GetDocument()->bMtoskaRemoveDcAndTrend == 1 ? 1 : 0);
     }},
    {ID_OPEN_OSKA_FILES_MAKE_LIST, [](View& v) { v.OnOpenOskaFilesMakeList(); }, nullptr, platform::kReplacesRecord},
    {ID_APPEND_FILES, [](View& v) { v.OnAppendFiles(); }, nullptr, platform::kReplacesRecord},
    {ID_APPEND_FOLDER_FILES, [](View& v) { v.OnAppendFolderFiles(); }, nullptr, platform::kReplacesRecord},
};

}  // namespace view_recorder_commands_detail

// Commands of the view for the partner-maker recorder, logger, radar formats, imports, exports and appends.
void CMarlock95View::RegisterRecorderFormatCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, view_recorder_commands_detail::kCommands);
}
