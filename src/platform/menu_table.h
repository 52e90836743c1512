#pragma once
// Menus as data. Each subsystem lists its menu entries in a table of rows
// (place, English text, Japanese text, command id); one builder reads the
// tables into a menu resource. A place names a popup by language-free keys
// from the menu bar down ("option/processing": the popup keyed
// "processing" in the top-level popup keyed "option"), so an entry finds
// its popup whatever the popup's caption is in the menu's language.
//
// A row is
//  - a command: the id of the command, placed in the popup `place` unless
//    that popup holds the command already;
//  - a popup: ID_MENU_POPUP; the row declares the popup `place` (its caption
//    and where it goes). A popup is made when the first entry goes into it,
//    so a popup nobody fills never shows;
//  - a separator: ID_MENU_SEPARATOR, placed in the popup `place`.
// An empty Japanese text means the English text in both languages (numbers,
// abbreviations, names). Entries go at the end of their popup, or before
// the entry of the command `before` when the popup holds one. Rows whose
// popup is not in the menu (a menu without a "module" menu) are left out.
#include <initializer_list>
#include <span>

#include "platform/command.h"

// The two row kinds besides commands; like the command ids they are
// global.
inline constexpr int ID_MENU_POPUP = 0;
inline constexpr int ID_MENU_SEPARATOR = -1;

namespace platform {

struct MenuEntry {
  const char* place = "";
  const char* english = "";
  const char* japanese = "";
  int id = ID_MENU_SEPARATOR;
  int before = 0;
  int menu = 0;  // 0: in every menu; above 0: only in that menu; below 0: in every menu but -menu
};

using MenuTable = std::span<const MenuEntry>;

// Adds the rows of the tables, in order, to the menu (language 1: the
// Japanese texts). Popups are declared in any table and made where their
// first entry is placed.
void AddMenuEntries(MenuResource& menu, std::initializer_list<MenuTable> tables, int language);

}  // namespace platform
