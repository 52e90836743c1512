#pragma once
// Every command the user can reach, by id: the entries of every menu (each
// mode's, with and without the Data acquisition menu), the toolbar buttons
// and the keys. A table test over it takes in a new command by its entry.
#include <set>

#include "app/command_ids.h"
#include "assembly/menus.h"

namespace testsupport {

inline std::set<int> EveryCommandId() {
  std::set<int> ids;
  for (int menu : {IDR_MAINFRAME, IDR_HALBROOK_MENU, IDR_COMPLETE_MENU})
    for (bool acquisition : {false, true})
      for (int id : LoadMenuResource(menu, 0, acquisition).CommandIds()) ids.insert(id);
  for (int toolbar : {IDR_MAINFRAME, IDR_HALBROOK_MENU, IDR_COMPLETE_MENU, IDR_DOWNHOLE_TOOLBAR}) {
    const platform::ToolbarResource resource = LoadToolbarResource(toolbar);
    for (const auto* row : {&resource.buttons, &resource.secondRow})
      for (const platform::ToolButton& button : *row)
        if (button.id != 0) ids.insert(button.id);
  }
  for (const platform::Accelerator& key : LoadAccelerators()) ids.insert(key.id);
  return ids;
}

}  // namespace testsupport
