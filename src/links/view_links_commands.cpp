#include "app/command_ids.h"
#include "app/main_frame.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "links/external_modules.h"
#include "links/family_message.h"
#include "links/link_services.h"
#include "links/links_command_ids.h"
#include "links/sibling_launch.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/command_rows.h"

using namespace platform;

// Commands of the view kept by this subsystem.
namespace view_links_commands_detail {

using View = CMarlock95View;

// The traveltime and dispersion programs are handed the picks of every
// shot: both wait for a pick data set that holds a shot.
void PickedShots(View&, CCmdUI& ui) { ui.Enable(g_LinkServices.pickedShotCount && g_LinkServices.pickedShotCount() > 0); }

const CommandRow<View> kProgramCommands[] = {
    {ID_SHOW_TRAVELTIME_CURVE, [](View& v) { v.OnShowTraveltimeCurve(); }, PickedShots},
    {ID_SHOW_PHASE_VELOCITY_CURVES_2D, [](View& v) { v.OnShowPhaseVelocityCurves2D(); }, PickedShots},
};

const CommandRow<View> kModuleCommands[] = {
    {ID_EXECUTABLE_MODULE, [](View& v) { v.OnExecutableModule(); }, nullptr, platform::kReplacesRecord},
    {ID_MODULE_REGISTRATION, [](View& v) { v.OnModuleRegistration(); }},
    {ID_DELETE_MODULE, [](View& v) { v.OnDeleteModule(); }, [](View& v, CCmdUI& ui) { ui.Enable(v.m_Modules.nModule > 0); }},
};

// The model dragged over the record goes to the plotting program.
const CommandRow<View> kPlottingCommands[] = {
    {ID_LAUNCH_QUINTAR, [](View& v) { v.LaunchQuintar(); },
     [](View&, CCmdUI& ui) { ui.Enable(g_nMouseMode == kMouseTwoLayerModel); }},
};

}  // namespace view_links_commands_detail

void CMarlock95View::RegisterLinksCommands() {
  namespace d = view_links_commands_detail;
  AddCommands<CMarlock95View>(m_commands, *this, d::kProgramCommands);
  m_Modules.Load();
  AddCommands<CMarlock95View>(m_commands, *this, d::kModuleCommands);
  // A module's output is read in place of the record shown.
  m_commands.OnRange(ID_MODULE_FIRST, ID_MODULE_LAST, [this](int id) { OnRegisteredModule(id); },
                     [this](int id, CCmdUI& ui) { ui.Enable(id - ID_MODULE_FIRST < m_Modules.nModule); },
                     platform::CommandKind::kReplacesRecord);
  AddCommands<CMarlock95View>(m_commands, *this, d::kPlottingCommands);
  RegisterOptionCommands();
}

// The documented command lines " -Marlock95 -%s" as argument vectors: the
// filled-in word stays one argument even when it holds blanks (a folder).
int CMarlock95View::LaunchGastrel(const std::string& word) {
  return LaunchSibling(m_csGastrelPath, GastrelProgram(), {"-Marlock95", "-" + word}) ? 1 : 0;
}

int CMarlock95View::LaunchDremlin(const std::string& mode) {
  if (g_LinkServices.publishPicksForDremlin) g_LinkServices.publishPicksForDremlin(*this);
  SetFamilyString(kCurrentFolderSetting, CurrentFolder());
  return LaunchSibling(m_csDremlinPath, DremlinProgram(), {"-Marlock95", "-" + mode}) ? 1 : 0;
}

void CMarlock95View::OnShowTraveltimeCurve() { LaunchDremlin("MANUAL"); }

void CMarlock95View::OnShowPhaseVelocityCurves2D() {
  if (g_LinkServices.showPhaseVelocityCurves2D) g_LinkServices.showPhaseVelocityCurves2D(*this, "-Marlock95");
}

std::int64_t CMarlock95View::OnBusCopyData(const BusMessage& msg) {
  if (msg.kind != MessageKind::CopyData || msg.dwData != 0 || !IsTrustedPeerMessage(msg)) return 0;
  OnCopyData(msg.bytes);
  return 1;
}
