#include "surfacewave/taup/taup_menus.h"

#include "app/command_ids.h"
#include "surfacewave/taup/taup_command_ids.h"

using platform::MenuItem;

void AddSurfaceWaveTaupMenuEntries(platform::MenuResource& menu, int language) {
  if (MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC))
    option->PopupNamed("Surface wave analysis").AddCommand("Velocity analysis (tau-p)", ID_TAUP_VELOCITY_ANALYSIS);
  MenuItem* group = menu.FindTop(language == 1 ? "グループ(ファイルリスト)(&G)" : "Group (File list) (&G)");
  MenuItem* file = menu.FindPopupOf(ID_APP_EXIT);
  if (!group && file) group = &file->PopupNamed("Group (File list)", ID_START_NEW_PROCESSING);
  if (!group) return;
  group->PopupNamed("Surface wave analysis")
      .PopupNamed("Option")
      .AddCommand("Velocity analysis (tau-p:constant velocity interval)", ID_TAUP_VELOCITY_INTERVAL);
  group->PopupNamed("Option").AddCommand("Velocity analysis (tau-p:constant p interval)", ID_TAUP_SLOWNESS_INTERVAL);
}
