#include "formats/recorders/recorder_menus.h"

#include <string>

#include "app/command_ids.h"
#include "formats/recorders/recorder_command_ids.h"

using platform::MenuItem;
using platform::MenuResource;

void AddRecorderMenuEntries(MenuResource& menu, int language) {
  (void)language;
  if (MenuItem* file = menu.FindPopupOf(ID_APP_EXIT)) {
    MenuItem& tarvex = file->PopupNamed("QEL Tarvex series", ID_START_NEW_PROCESSING);
    tarvex.AddCommand("Open QEL 417 file", ID_OPEN_QEL_417_FILE);
    tarvex.AddCommand("Open QEL 417f,RL file", ID_OPEN_QEL_417F_RL_FILE);
    tarvex.AddCommand("Save 417f,RL file", ID_SAVE_417F_RL_FILE);

    MenuItem& option = file->PopupNamed("Option", ID_START_NEW_PROCESSING);
    option.AddCommand("Append files (select files < 50 files)", ID_APPEND_FILES);
    option.AddCommand("Append files (select a folder)", ID_APPEND_FOLDER_FILES);
    option.AddCommand("Open SEGY file", ID_OPEN_SEGY_FILE);
    option.PopupNamed("Memory recorder").AddCommand("Open Key file for Hioki memory recorder", ID_OPEN_HIOKI_KEY_FILE);
    option.PopupNamed("Tarvex-MT(Oska)").AddCommand("Remove DC and trend", ID_MTOSKA_REMOVE_DC_AND_TREND);
    option.PopupNamed("etc.").AddCommand("Read DWM file", ID_READ_DWM_FILE);

    MenuItem& group = file->PopupNamed("Group (File list)", ID_START_NEW_PROCESSING);
    group.PopupNamed("Tarvex-MT(Oska)").AddCommand("Open Tarvex-MT(OSKA) files and make file list", ID_OPEN_OSKA_FILES_MAKE_LIST);
  }
  if (MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC)) {
    option->AddCommand("Open QEL shuttle file ", ID_OPEN_QEL_SHUTTLE_FILE);
    option->AddCommand("Open QEL suspension file", ID_OPEN_QEL_SUSPENSION_FILE);
    option->AddCommand("Save QEL suspension file", ID_SAVE_QEL_SUSPENSION_FILE);
    option->AddCommand("Save QEL shuttle file", ID_SAVE_QEL_SHUTTLE_FILE);
    MenuItem& fourier = option->PopupNamed("Fourier analysis");
    fourier.AddCommand("Open frequency domain data", ID_OPEN_FREQUENCY_DOMAIN_DATA);
    fourier.AddCommand("Save frequency domain data", ID_SAVE_FREQUENCY_DOMAIN_DATA);
  }
  if (MenuItem* etc = menu.FindPopupOf(ID_SHOW_RECEIVER_LOCATION))
    (etc->PopupNamed("GPR")).AddCommand("Open GPR file", ID_OPEN_GPR_FILE);
}
