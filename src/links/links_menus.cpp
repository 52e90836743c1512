/*
 * Supplies the table of menu entries, each with a menu path, an English and a Japanese text and a
 * command id, and finds the Module popup in a menu. The search relies on a command that the table
 * itself places in that popup.
 */
#include "links/links_menus.h"

#include "app/command_ids.h"
#include "links/links_command_ids.h"

namespace links_menus_detail {

// A popup's own row and the rows of its items share one path: "option/menu-type" first names the
// popup, then holds its Simple item.
const platform::MenuEntry kEntries[] = {
    {"option", "", "", ID_MENU_SEPARATOR},
    // The language switch names the language it switches to.
    {"option", "English", "", ID_OPTION_ENGLISH},
    {"option", "meters and m/sec", "メートルとm/sec", ID_OPTION_METERS},
    {"option", "feet and ft/sec", "フィートとft/sec", ID_OPTION_FEET},
    {"option/menu-type", "Menu type", "メニューの種類", ID_MENU_POPUP},
    {"option/menu-type", "Simple", "簡易", ID_MENU_TYPE_SIMPLE},
    {"option", "Dimension size", "配列の大きさ", ID_DIMENSION_SIZE},
    {"option/etc", "Show mouse location", "マウスの位置を表示", ID_SHOW_MOUSE_LOCATION},
    {"option/etc", "Pick traveltimes continuously", "連続して走時を読み取る", ID_PICK_CONTINUOUSLY},
    {"option/etc", "Reverse Y axis text for clipboard copy", "クリップボードコピーのY軸文字を反転", ID_REVERSE_EXPORT_TEXT},
    {"option/etc", "Setup coordinate", "座標系の設定", ID_SETUP_COORDINATE},
    {"option/etc", "Enable dynamic functions", "ダイナミック機能を使う", ID_DYNAMIC_FUNCTIONS},
    {"file/options", "Options", "読み込みのオプション", ID_MENU_POPUP, ID_APP_EXIT},
    {"file/options", "Neglect receiver location in trace header", "トレースヘッダの受振点位置を無視", ID_NEGLECT_RECEIVER_LOCATION},
    {"file", "", "", ID_MENU_SEPARATOR, ID_APP_EXIT},
    {"pick", "Show traveltime curve <launches Dremlin>", "走時曲線を表示 <Dremlinを起動>", ID_SHOW_TRAVELTIME_CURVE},
    {"pick", "Downhole seismic analysis", "ダウンホール解析", ID_DOWNHOLE_SEISMIC_ANALYSIS},
    {"module", "Executable module", "実行モジュール", ID_EXECUTABLE_MODULE},
    {"module", "", "", ID_MENU_SEPARATOR},
    {"module", "Module registration", "モジュールの登録", ID_MODULE_REGISTRATION},
    {"module", "Delete module", "モジュールの削除", ID_DELETE_MODULE},
    {"module", "", "", ID_MODULE_PLACEHOLDER},
};

}  // namespace links_menus_detail

platform::MenuTable LinksMenuEntries() { return links_menus_detail::kEntries; }

// The popup is found by a command it holds, not by its title, so the result does not depend on the
// menu language. Moving that command to another popup would move the result with it.
platform::MenuItem* FindModuleMenu(platform::MenuResource& menu) { return menu.FindPopupOf(ID_EXECUTABLE_MODULE); }
