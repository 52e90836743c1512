/*
 * Fills a menu resource in two passes over the tables: the first records the popup declarations,
 * the second inserts commands and separators and makes missing popups on the way. A nested popup
 * is reached through its parents up to the menu bar, whose own popups must be in the menu already.
 * Inserting shifts vector elements, so pointers into the menu are used at once and not kept.
 */
#include "platform/menu_table.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

namespace menu_table_detail {

// A row with menu -3 is left out of menu 3 alone, as -(-3) equals that id.
bool InMenu(const MenuEntry& e, int menuId) {
  return e.menu == 0 || (e.menu > 0 ? e.menu == menuId : -e.menu != menuId);
}

bool IsPopupRow(const MenuEntry& e) { return e.id == ID_MENU_POPUP; }

std::vector<MenuItem>::iterator PlaceBefore(std::vector<MenuItem>& items, int before) {
  // Popups made here carry id 0, so a search for 0 could stop at one of them instead of giving the
  // end.
  if (before != 0)
    for (auto it = items.begin(); it != items.end(); ++it)
      if (it->id == before) return it;
  return items.end();
}

MenuItem* Keyed(std::vector<MenuItem>& items, const std::string& key) {
  for (MenuItem& item : items)
    if (item.id == 0 && item.key == key && !key.empty()) return &item;
  return nullptr;
}

class Builder {
 public:
  Builder(MenuResource& menu, int language) : m_menu(menu), m_japanese(language == 1) {}

  // emplace keeps the first row for a place and ignores later ones. The map points at the row, so
  // the tables must outlive the builder.
  void Declare(const MenuEntry& e) { m_popups.emplace(m_menu.ResolvePlace(e.place), &e); }

  void Place(const MenuEntry& e) {
    std::vector<MenuItem>* items = Popup(m_menu.ResolvePlace(e.place));
    if (!items) return;
    if (e.id == ID_MENU_SEPARATOR) {
      items->insert(PlaceBefore(*items, e.before), MenuItem{});
      return;
    }
    for (const MenuItem& item : *items)
      if (item.id == e.id) return;
    items->insert(PlaceBefore(*items, e.before), MenuItem{Text(e), e.id, {}, {}});
  }

 private:
  std::string Text(const MenuEntry& e) const { return m_japanese && *e.japanese ? e.japanese : e.english; }

  // The entries of the popup at a resolved place, made from its declaration
  // (and its parents' ones) when missing; nullptr when it cannot be.
  std::vector<MenuItem>* Popup(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
      MenuItem* topLevel = Keyed(m_menu.top, path);
      return topLevel ? &topLevel->items : nullptr;
    }
    // For "option/processing" this finds "option" first, and "processing" is then looked up among
    // its entries.
    std::vector<MenuItem>* parent = Popup(path.substr(0, slash));
    if (!parent) return nullptr;
    const std::string key = path.substr(slash + 1);
    if (MenuItem* found = Keyed(*parent, key)) return &found->items;
    const auto declared = m_popups.find(path);
    if (declared == m_popups.end()) return nullptr;
    const MenuEntry& e = *declared->second;
    // Id 0 together with the key is what lets Keyed find this popup for the next row.
    return &parent->insert(PlaceBefore(*parent, e.before), MenuItem{Text(e), 0, {}, key})->items;
  }

  MenuResource& m_menu;
  bool m_japanese;
  std::map<std::string, const MenuEntry*> m_popups;
};

}  // namespace menu_table_detail

void AddMenuEntries(MenuResource& menu, std::initializer_list<MenuTable> tables, int language) {
  using namespace menu_table_detail;
  Builder builder(menu, language);
  // Every table is declared before any row is placed, so a row can use a popup that a later table
  // declares.
  for (MenuTable table : tables)
    for (const MenuEntry& e : table)
      if (IsPopupRow(e) && InMenu(e, menu.id)) builder.Declare(e);
  for (MenuTable table : tables)
    for (const MenuEntry& e : table)
      if (!IsPopupRow(e) && InMenu(e, menu.id)) builder.Place(e);
}

}  // namespace platform
