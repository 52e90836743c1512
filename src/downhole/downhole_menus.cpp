#include "downhole/downhole_menus.h"

#include "downhole/downhole_command_ids.h"

using platform::MenuItem;

namespace downhole_menus_detail {

MenuItem DownholeItem(const char* text, int id) { return MenuItem{text, id, {}}; }

MenuItem* DownholeTop(platform::MenuResource& menu) {
  for (MenuItem& item : menu.top)
    if (item.id == 0 && (item.text.rfind("Downhole seismic analysis", 0) == 0 || item.text.rfind("ダウンホール解析", 0) == 0))
      return &item;
  return nullptr;
}

}  // namespace downhole_menus_detail

void AddDownholeMenuEntries(platform::MenuResource& menu, int language) {
  namespace d = downhole_menus_detail;
  (void)language;  // the entries have English texts in both languages
  MenuItem* top = d::DownholeTop(menu);
  if (!top) return;
  std::vector<MenuItem> items = {
      d::DownholeItem("Make downhole group (file list)", ID_MAKE_DOWNHOLE_GROUP),
      d::DownholeItem("Make downhole group (file list: select a folder)", ID_MAKE_DOWNHOLE_GROUP_FOLDER),
      d::DownholeItem("Set up channel components", ID_SETUP_CHANNEL_COMPONENTS),
      MenuItem{},
      MenuItem{"View",
               0,
               {d::DownholeItem("Show individual files", ID_DOWNHOLE_SHOW_INDIVIDUAL),
                d::DownholeItem("Show left and rightshot files", ID_DOWNHOLE_SHOW_LEFT_RIGHT),
                d::DownholeItem("Show pre-processed files", ID_DOWNHOLE_SHOW_PREPROCESSED),
                d::DownholeItem("Show vertical shot files", ID_DOWNHOLE_SHOW_VERTICAL),
                d::DownholeItem("Show monitor trace (left shot)", ID_DOWNHOLE_SHOW_MONITOR_LEFT),
                d::DownholeItem("Show monitor trace (right shot)", ID_DOWNHOLE_SHOW_MONITOR_RIGHT),
                d::DownholeItem("Show monitor trace (vertical shot)", ID_DOWNHOLE_SHOW_MONITOR_PWAVE),
                MenuItem{},
                d::DownholeItem("Show particle motion", ID_SHOW_PARTICLE_MOTION),
                d::DownholeItem("Show individual plots of particle motion", ID_SHOW_PARTICLE_MOTION_PLOTS)}},
      MenuItem{"Batch processing",
               0,
               {d::DownholeItem("Polarize", ID_BATCH_POLARIZE), d::DownholeItem("Shift", ID_BATCH_SHIFT)}},
  };
  top->items.insert(top->items.begin(), items.begin(), items.end());
  // The Polarization popup (with "Set up parameters") gets "Polarize" first.
  for (MenuItem& item : top->items)
    if (item.id == 0 && (item.text == "Polarization" || item.text == "偏向解析"))
      item.items.insert(item.items.begin(), d::DownholeItem("Polarize", ID_POLARIZE));
}
