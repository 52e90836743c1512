#include "app/command_ids.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/trace_store.h"

using platform::CCmdUI;

// Commands of the view kept by this subsystem.
void CMarlock95View::RegisterFormatsCommands() {
  auto hasTraces = [](CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr); };
  m_commands.On(ID_FILE_OPEN_SEG2, [this] { OnOpenSeg2File(); });
  m_commands.On(ID_FILE_OPEN_SEG2_SKIP, [this] { OnOpenSeg2FileWithSkip(); });
  m_commands.On(ID_FILE_OPEN_SEG2_TAMSEL, [this] { OnOpenTamselSeg2File(); });
  m_commands.On(ID_FILE_OPEN_SEG2_FLOAT, [this] { OnOpenFloatSeg2File(); });
  m_commands.On(ID_FILE_SAVE_SEG2, [this] { OnSaveSeg2File(); }, hasTraces);
  m_commands.On(ID_FILE_SAVE_SEG2_INT32, [this] { OnSaveSeg2FileInt32(); }, hasTraces);
  m_commands.On(ID_FILE_SAVE_SEG2_ROBUST, [this] { OnSaveRobustSeg2File(); }, hasTraces);
}
