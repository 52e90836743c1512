#include "filelist/commands/filelist_menus.h"

#include <string>

#include "app/command_ids.h"
#include "filelist/commands/filelist_command_ids.h"

using platform::MenuItem;

namespace filelist_menus_detail {

MenuItem& PopupIn(MenuItem& parent, const std::string& caption, int beforeId = 0) {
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

void AddItem(MenuItem& popup, const char* text, int id) {
  for (const MenuItem& item : popup.items)
    if (item.id == id) return;
  popup.items.push_back(MenuItem{text, id, {}});
}

}  // namespace filelist_menus_detail

void AddFileListMenuEntries(platform::MenuResource& menu, int language) {
  namespace d = filelist_menus_detail;
  MenuItem* file = menu.FindPopupOf(ID_APP_EXIT);
  if (!file) return;
  MenuItem& list = d::PopupIn(*file, "Group (File list)", ID_START_NEW_PROCESSING);
  d::AddItem(list, "Open file list", ID_OPEN_FILE_LIST);
  d::AddItem(list, "Save file list(XML)", ID_SAVE_FILE_LIST_XML);
  d::AddItem(list, "Make file list", ID_MAKE_FILE_LIST);
  d::AddItem(list, "Show file list(&G)\t Ctrl+G", ID_SHOW_FILE_LIST);
  d::AddItem(list, "Save file list(text)", ID_SAVE_FILE_LIST_TEXT);
  d::AddItem(list, "Save file list(tabular form)", ID_SAVE_FILE_LIST_TABULAR);

  MenuItem* group = menu.FindTop(language == 1 ? "グループ(ファイルリスト)(&G)" : "Group (File list) (&G)");
  MenuItem& target = group ? *group : list;
  d::AddItem(target, "Set up geometry", ID_SET_UP_GEOMETRY);
  d::AddItem(target, "Set waveform data", ID_SET_WAVEFORM_DATA);
  MenuItem& option = d::PopupIn(target, "Option");
  MenuItem& mode = d::PopupIn(option, "Processing mode");
  d::AddItem(mode, "General", ID_PROCESSING_MODE_GENERAL);
  d::AddItem(mode, "Downhole", ID_PROCESSING_MODE_DOWNHOLE);
  d::AddItem(option, "Save source and receiver position to files", ID_SAVE_GEOMETRY_TO_FILES);
  d::AddItem(d::PopupIn(option, "Edit"), "Delete current file from list", ID_DELETE_CURRENT_FILE_FROM_LIST);
}

void AddFileListToolbarButtons(platform::ToolbarResource& toolbar) {
  toolbar.buttons.push_back({0, "", ""});
  toolbar.buttons.push_back({ID_SHOW_PREVIOUS_WAVEFORM_FILE, "Show previous waveform file", "go-previous"});
  toolbar.buttons.push_back({ID_SHOW_NEXT_WAVEFORM_FILE, "Show next waveform file", "go-next"});
}

void AddFileListAccelerators(std::vector<platform::Accelerator>& accelerators) {
  accelerators.push_back({'G', platform::MOD_CTRL, ID_SHOW_FILE_LIST});
}
