/*
 * Connects the SEG-2 open and save commands to their handlers in the view. RegisterFormatsCommands
 * adds the table to the view's command map; the opening rows are marked as replacing the record,
 * and the saving rows are enabled through HasTraces.
 */
#include "app/command_ids.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

// Commands of the view kept by this subsystem.
namespace view_formats_commands_detail {

using View = CMarlock95View;

// Tests the header array as well as the count, since a positive count alone does not show that the
// store holds headers.
void HasTraces(View&, CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr); }

const platform::CommandRow<View> kCommands[] = {
    {ID_FILE_OPEN_SEG2, [](View& v) { v.OnOpenSeg2File(); }, nullptr, platform::kReplacesRecord},
    {ID_FILE_OPEN_SEG2_SKIP, [](View& v) { v.OnOpenSeg2FileWithSkip(); }, nullptr, platform::kReplacesRecord},
    {ID_FILE_OPEN_SEG2_TAMSEL, [](View& v) { v.OnOpenTamselSeg2File(); }, nullptr, platform::kReplacesRecord},
    {ID_FILE_OPEN_SEG2_FLOAT, [](View& v) { v.OnOpenFloatSeg2File(); }, nullptr, platform::kReplacesRecord},
    {ID_FILE_SAVE_SEG2, [](View& v) { v.OnSaveSeg2File(); }, HasTraces},
    {ID_FILE_SAVE_SEG2_INT32, [](View& v) { v.OnSaveSeg2FileInt32(); }, HasTraces},
    {ID_FILE_SAVE_SEG2_ROBUST, [](View& v) { v.OnSaveRobustSeg2File(); }, HasTraces},
};

}  // namespace view_formats_commands_detail

void CMarlock95View::RegisterFormatsCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, view_formats_commands_detail::kCommands);
}
