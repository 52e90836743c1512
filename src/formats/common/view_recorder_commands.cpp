#include "app/document.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "formats/recorders/recorder_command_ids.h"

using platform::CCmdUI;

// Commands of the view for the partner-maker recorder, logger, radar formats, imports, exports and appends.
void CMarlock95View::RegisterRecorderFormatCommands() {
  auto hasTraces = [](CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr); };
  m_commands.On(ID_OPEN_QEL_417_FILE, [this] { OnOpen417File(); });
  m_commands.On(ID_OPEN_QEL_417F_RL_FILE, [this] { OnOpen417fRLFile(); });
  m_commands.On(ID_SAVE_417F_RL_FILE, [this] { OnSave417fRLFile(); }, hasTraces);
  m_commands.On(ID_OPEN_QEL_SHUTTLE_FILE, [this] { OnOpenShuttleFile(); });
  m_commands.On(ID_OPEN_QEL_SUSPENSION_FILE, [this] { OnOpenSuspensionFile(); });
  m_commands.On(ID_SAVE_QEL_SUSPENSION_FILE, [this] { OnSaveSuspensionFile(); }, hasTraces);
  m_commands.On(ID_SAVE_QEL_SHUTTLE_FILE, [this] { OnSaveSuspensionFile(); }, hasTraces);
  m_commands.On(ID_OPEN_GPR_FILE, [this] { OnOpenGprFile(); });
  m_commands.On(ID_OPEN_HIOKI_KEY_FILE, [this] { OnOpenHiokiKeyFile(); }, hasTraces);
  m_commands.On(ID_OPEN_FREQUENCY_DOMAIN_DATA, [this] { OnOpenFrequencyDomainData(); });
  m_commands.On(ID_SAVE_FREQUENCY_DOMAIN_DATA, [this] { OnSaveFrequencyDomainData(); }, hasTraces);
  m_commands.On(ID_READ_DWM_FILE, [this] { OnReadDwmFile(); });
  m_commands.On(ID_OPEN_SEGY_FILE, [this] { OnOpenSegyFile(); });
  m_commands.On(ID_MTOSKA_REMOVE_DC_AND_TREND, [this] { OnMtoskaRemoveDcAndTrend(); }, [this](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetCheck(GetDocument() && GetDocument()->bMtoskaRemoveDcAndTrend == 1 ? 1 : 0);
  });
  m_commands.On(ID_OPEN_OSKA_FILES_MAKE_LIST, [this] { OnOpenOskaFilesMakeList(); });
  m_commands.On(ID_APPEND_FILES, [this] { OnAppendFiles(); });
  m_commands.On(ID_APPEND_FOLDER_FILES, [this] { OnAppendFolderFiles(); });
}
