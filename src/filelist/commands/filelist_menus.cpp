#include "filelist/commands/filelist_menus.h"

#include "app/command_ids.h"
#include "filelist/commands/filelist_command_ids.h"
#include "acquisition/oska_link/oska_link_command_ids.h"
#include "filelist/imports/import_command_ids.h"

using platform::MenuItem;

void AddFileListMenuEntries(platform::MenuResource& menu, int language) {
  MenuItem* file = menu.FindPopupOf(ID_APP_EXIT);
  if (!file) return;
  MenuItem& list = file->PopupNamed("Group (File list)", ID_START_NEW_PROCESSING);
  list.AddCommand("Open file list", ID_OPEN_FILE_LIST);
  list.AddCommand("Save file list(XML)", ID_SAVE_FILE_LIST_XML);
  list.AddCommand("Make file list", ID_MAKE_FILE_LIST);
  list.AddCommand("Show file list(&G)\t Ctrl+G", ID_SHOW_FILE_LIST);
  list.AddCommand("Save file list(text)", ID_SAVE_FILE_LIST_TEXT);
  list.AddCommand("Save file list(tabular form)", ID_SAVE_FILE_LIST_TABULAR);
  list.PopupNamed("Tarvex-MT(Oska)").AddCommand("Launch MT-oska controller", ID_LAUNCH_OSKA_CONTROLLER);

  MenuItem* group = menu.FindTop(language == 1 ? "グループ(ファイルリスト)(&G)" : "Group (File list) (&G)");
  MenuItem& target = group ? *group : list;
  target.AddCommand("Set up geometry", ID_SET_UP_GEOMETRY);
  target.AddCommand("Set waveform data", ID_SET_WAVEFORM_DATA);
  MenuItem& option = target.PopupNamed("Option");
  MenuItem& mode = option.PopupNamed("Processing mode");
  mode.AddCommand("General", ID_PROCESSING_MODE_GENERAL);
  mode.AddCommand("Downhole", ID_PROCESSING_MODE_DOWNHOLE);
  option.AddCommand("Save source and receiver position to files", ID_SAVE_GEOMETRY_TO_FILES);
  option.PopupNamed("Edit").AddCommand("Delete current file from list", ID_DELETE_CURRENT_FILE_FROM_LIST);
  MenuItem& gps = option.PopupNamed("GPS");
  gps.AddCommand("Get GPS data and save it as KML file", ID_GET_GPS_DATA_SAVE_KML);
  gps.AddCommand("Set distance", ID_GPS_SET_DISTANCE);
  gps.AddCommand("Clear all flags", ID_GPS_CLEAR_ALL_FLAGS);
  MenuItem& surface = target.PopupNamed("Surface wave analysis");
  surface.AddCommand("Open Tarvex-MT files and make file list", ID_MAKE_TARVEX_MT_FILE_LIST);
  surface.AddCommand("Open Merrow files(.cdm) and make file list", ID_MAKE_MERROW_FILE_LIST);
  surface.AddCommand("Open Win format, SEG2 and MT(Oska) files and make file list for MAM", ID_MAKE_ARRAY_FILE_LIST);
  surface.AddCommand("Open Ombrel's csv file and make file list", ID_MAKE_OMBREL_FILE_LIST);
  surface.AddCommand("Open Ombrel's csv file and make 1 minute files", ID_MAKE_OMBREL_MINUTE_FILES);
}

void AddFileListToolbarButtons(platform::ToolbarResource& toolbar) {
  toolbar.buttons.push_back({0, "", ""});
  toolbar.buttons.push_back({ID_SHOW_PREVIOUS_WAVEFORM_FILE, "Show previous waveform file", "go-previous"});
  toolbar.buttons.push_back({ID_SHOW_NEXT_WAVEFORM_FILE, "Show next waveform file", "go-next"});
}

void AddFileListAccelerators(std::vector<platform::Accelerator>& accelerators) {
  accelerators.push_back({'G', platform::MOD_CTRL, ID_SHOW_FILE_LIST});
}
