#include "formats/recorders/recorder_menus.h"

#include <string>

#include "app/command_ids.h"
#include "formats/recorders/recorder_command_ids.h"

using platform::MenuItem;
using platform::FindOrAddPopup;
using platform::AddCommandOnce;
using platform::MenuResource;

void AddRecorderMenuEntries(MenuResource& menu, int language) {
  (void)language;
  if (MenuItem* file = menu.FindPopupOf(ID_APP_EXIT)) {
    MenuItem& tarvex = FindOrAddPopup(*file, "QEL Tarvex series", ID_START_NEW_PROCESSING);
    AddCommandOnce(tarvex, "Open QEL 417 file", ID_OPEN_QEL_417_FILE);
    AddCommandOnce(tarvex, "Open QEL 417f,RL file", ID_OPEN_QEL_417F_RL_FILE);
    AddCommandOnce(tarvex, "Save 417f,RL file", ID_SAVE_417F_RL_FILE);

    MenuItem& option = FindOrAddPopup(*file, "Option", ID_START_NEW_PROCESSING);
    AddCommandOnce(option, "Append files (select files < 50 files)", ID_APPEND_FILES);
    AddCommandOnce(option, "Append files (select a folder)", ID_APPEND_FOLDER_FILES);
    AddCommandOnce(option, "Open SEGY file", ID_OPEN_SEGY_FILE);
    AddCommandOnce(FindOrAddPopup(option, "Memory recorder"), "Open Key file for Hioki memory recorder", ID_OPEN_HIOKI_KEY_FILE);
    AddCommandOnce(FindOrAddPopup(option, "Tarvex-MT(Oska)"), "Remove DC and trend", ID_MTOSKA_REMOVE_DC_AND_TREND);
    AddCommandOnce(FindOrAddPopup(option, "etc."), "Read DWM file", ID_READ_DWM_FILE);

    MenuItem& group = FindOrAddPopup(*file, "Group (File list)", ID_START_NEW_PROCESSING);
    AddCommandOnce(FindOrAddPopup(group, "Tarvex-MT(Oska)"), "Open Tarvex-MT(OSKA) files and make file list",
        ID_OPEN_OSKA_FILES_MAKE_LIST);
  }
  if (MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC)) {
    AddCommandOnce(*option, "Open QEL shuttle file ", ID_OPEN_QEL_SHUTTLE_FILE);
    AddCommandOnce(*option, "Open QEL suspension file", ID_OPEN_QEL_SUSPENSION_FILE);
    AddCommandOnce(*option, "Save QEL suspension file", ID_SAVE_QEL_SUSPENSION_FILE);
    AddCommandOnce(*option, "Save QEL shuttle file", ID_SAVE_QEL_SHUTTLE_FILE);
    MenuItem& fourier = FindOrAddPopup(*option, "Fourier analysis");
    AddCommandOnce(fourier, "Open frequency domain data", ID_OPEN_FREQUENCY_DOMAIN_DATA);
    AddCommandOnce(fourier, "Save frequency domain data", ID_SAVE_FREQUENCY_DOMAIN_DATA);
  }
  if (MenuItem* etc = menu.FindPopupOf(ID_SHOW_RECEIVER_LOCATION))
    AddCommandOnce(FindOrAddPopup(*etc, "GPR"), "Open GPR file", ID_OPEN_GPR_FILE);
}
