#include "batch/commands/batch_menus.h"

#include "app/command_ids.h"
#include "batch/commands/batch_command_ids.h"
#include "filelist/commands/filelist_command_ids.h"

void AddBatchMenuEntries(platform::MenuResource& menu, int language) {
  using platform::MenuItem;
  if (MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC)) {
    MenuItem& batch = option->PopupNamed("Batch processing");
    batch.AddCommand("Source-receiver location", ID_BATCH_SOURCE_RECEIVER_LOCATION);
    batch.AddCommand("Cross correlation", ID_BATCH_CROSS_CORRELATION);
    batch.AddCommand("Auto correlation", ID_BATCH_AUTO_CORRELATION);
    batch.AddCommand("Convert to ASCII file", ID_BATCH_CONVERT_TO_ASCII);
    batch.AddCommand("Save Merrow data files (multi files)", ID_BATCH_SAVE_MERROW_FILES);
    batch.PopupNamed("Advanced options")
        .AddCommand("Convert to single component ASCII file (select a folder)", ID_BATCH_CONVERT_THREE_COMPONENT_ASCII);
    MenuItem& automatic = option->PopupNamed("Automatic processing");
    MenuItem& start = automatic.PopupNamed("Start");
    start.AddCommand("Show last file", ID_AUTOMATIC_SHOW_LAST_FILE);
    start.AddCommand("CDP stacking", ID_AUTOMATIC_CDP_STACKING);
    start.AddCommand("Refraction analysis", ID_AUTOMATIC_REFRACTION_ANALYSIS);
    automatic.AddCommand("Stop", ID_AUTOMATIC_STOP);
  }

  MenuItem* file = menu.FindPopupOf(ID_APP_EXIT);
  MenuItem* list = menu.FindPopupOf(ID_OPEN_FILE_LIST);
  if (list) list->AddCommand("Make file list(select a folder)", ID_MAKE_FOLDER_FILE_LIST, ID_SHOW_FILE_LIST);
  MenuItem* group = menu.FindTop(language == 1 ? "グループ(ファイルリスト)(&G)" : "Group (File list) (&G)");
  MenuItem* target = group ? group : list;
  if (!target && file) target = file;
  if (!target) return;
  MenuItem& option = target->PopupNamed("Option");
  MenuItem& reflection = option.PopupNamed("Reflection");
  reflection.AddCommand("Common offset gather", ID_GROUP_COMMON_OFFSET_GATHER);
  reflection.AddCommand("Common shot gather", ID_GROUP_COMMON_SHOT_GATHER);
  reflection.AddCommand("Common receiver gather", ID_GROUP_COMMON_RECEIVER_GATHER);
  reflection.AddCommand("CDP gather", ID_GROUP_CDP_GATHER);
  reflection.AddCommand("CDP stack (constant velocity)", ID_GROUP_CDP_STACK);
  option.PopupNamed("Refraction").AddCommand("Pick first arrival time automatically", ID_GROUP_PICK_FIRST_ARRIVALS);
  option.PopupNamed("Edit").PopupNamed("Reverse spread").AddCommand("1 to 24", ID_GROUP_REVERSE_SPREAD_24);
  option.AddCommand("Shift file list", ID_GROUP_SHIFT_FILE_LIST);
  option.AddCommand("Receiver sorting", ID_GROUP_RECEIVER_SORTING);
  option.AddCommand("Delete source and receiver position in files", ID_GROUP_DELETE_POSITIONS_IN_FILES);
  option.AddCommand("Differential (each file)", ID_GROUP_DIFFERENTIAL_EACH_FILE);
  option.AddCommand("Truncation (each file)", ID_GROUP_TRUNCATION_EACH_FILE);
  option.AddCommand("Cross correlation (each file)", ID_GROUP_CROSS_CORRELATION_EACH_FILE);
  option.AddCommand("BPF (each file)", ID_GROUP_BPF_EACH_FILE);
  option.AddCommand("Convert all files to text data file (as columns)", ID_GROUP_CONVERT_FILES_TO_TEXT);
  MenuItem& surface = target->PopupNamed("Surface wave analysis");
  surface.AddCommand("Block dividing", ID_GROUP_BLOCK_DIVIDING);
  surface.PopupNamed("Option").AddCommand("Moving receiver cross-correlation", ID_GROUP_MOVING_RECEIVER_CROSS_CORRELATION);
}
