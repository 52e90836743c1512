#include "formats/recorders/recorder_menus.h"

#include <string>

#include "app/command_ids.h"
#include "formats/recorders/recorder_command_ids.h"

using platform::MenuItem;
using platform::MenuResource;

namespace {

MenuItem Item(const char* text, int id) { return MenuItem{text, id, {}}; }

// The popup of `parent` with this caption; made (at `before`, or at the end)
// when it is missing.
MenuItem& PopupOf(MenuItem& parent, const std::string& caption, int beforeId = 0) {
  for (MenuItem& item : parent.items)
    if (item.id == 0 && item.text == caption && !item.IsSeparator()) return item;
  auto at = parent.items.end();
  if (beforeId != 0)
    for (auto it = parent.items.begin(); it != parent.items.end(); ++it)
      if (it->id == beforeId) {
        at = it;
        break;
      }
  return *parent.items.insert(at, MenuItem{caption, 0, {}});
}

void Add(MenuItem& popup, const char* text, int id) {
  for (const MenuItem& item : popup.items)
    if (item.id == id) return;
  popup.items.push_back(Item(text, id));
}

}  // namespace

void AddRecorderMenuEntries(MenuResource& menu, int language) {
  (void)language;
  if (MenuItem* file = menu.FindPopupOf(ID_APP_EXIT)) {
    MenuItem& tarvex = PopupOf(*file, "QEL Tarvex series", ID_START_NEW_PROCESSING);
    Add(tarvex, "Open QEL 417 file", ID_OPEN_QEL_417_FILE);
    Add(tarvex, "Open QEL 417f,RL file", ID_OPEN_QEL_417F_RL_FILE);
    Add(tarvex, "Save 417f,RL file", ID_SAVE_417F_RL_FILE);

    MenuItem& option = PopupOf(*file, "Option", ID_START_NEW_PROCESSING);
    Add(option, "Append files (select files < 50 files)", ID_APPEND_FILES);
    Add(option, "Append files (select a folder)", ID_APPEND_FOLDER_FILES);
    Add(option, "Open SEGY file", ID_OPEN_SEGY_FILE);
    Add(PopupOf(option, "Memory recorder"), "Open Key file for Hioki memory recorder", ID_OPEN_HIOKI_KEY_FILE);
    Add(PopupOf(option, "Tarvex-MT(Oska)"), "Remove DC and trend", ID_MTOSKA_REMOVE_DC_AND_TREND);
    Add(PopupOf(option, "etc."), "Read DWM file", ID_READ_DWM_FILE);

    MenuItem& group = PopupOf(*file, "Group (File list)", ID_START_NEW_PROCESSING);
    Add(PopupOf(group, "Tarvex-MT(Oska)"), "Open Tarvex-MT(OSKA) files and make file list",
        ID_OPEN_OSKA_FILES_MAKE_LIST);
  }
  if (MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC)) {
    Add(*option, "Open QEL shuttle file ", ID_OPEN_QEL_SHUTTLE_FILE);
    Add(*option, "Open QEL suspension file", ID_OPEN_QEL_SUSPENSION_FILE);
    Add(*option, "Save QEL suspension file", ID_SAVE_QEL_SUSPENSION_FILE);
    Add(*option, "Save QEL shuttle file", ID_SAVE_QEL_SHUTTLE_FILE);
    MenuItem& fourier = PopupOf(*option, "Fourier analysis");
    Add(fourier, "Open frequency domain data", ID_OPEN_FREQUENCY_DOMAIN_DATA);
    Add(fourier, "Save frequency domain data", ID_SAVE_FREQUENCY_DOMAIN_DATA);
  }
  if (MenuItem* etc = menu.FindPopupOf(ID_SHOW_RECEIVER_LOCATION))
    Add(PopupOf(*etc, "GPR"), "Open GPR file", ID_OPEN_GPR_FILE);
}
