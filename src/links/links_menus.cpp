#include "links/links_menus.h"

#include "app/command_ids.h"
#include "links/links_command_ids.h"
#include "platform/text.h"

using platform::MenuItem;
using platform::MenuResource;

namespace {

MenuItem Item(const char* text, int id) { return MenuItem{text, id, {}}; }

MenuItem* FindTopStarting(MenuResource& menu, const char* english, const char* japanese) {
  for (MenuItem& item : menu.top) {
    if (item.id != 0) continue;
    if (item.text.rfind(english, 0) == 0 || item.text.rfind(japanese, 0) == 0) return &item;
  }
  return nullptr;
}

}  // namespace

MenuItem* FindModuleMenu(MenuResource& menu) { return menu.FindPopupOf(ID_EXECUTABLE_MODULE); }

void AddLinksMenuEntries(MenuResource& menu, int language) {
  const bool ja = language == 1 && menu.id == IDR_MAINFRAME;

  if (MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC)) {
    option->items.push_back(MenuItem{});
    option->items.push_back(Item("English", ID_OPTION_ENGLISH));
    option->items.push_back(Item(ja ? "メートルとm/sec" : "meters and m/sec", ID_OPTION_METERS));
    option->items.push_back(Item(ja ? "フィートとft/sec" : "feet and ft/sec", ID_OPTION_FEET));
    option->items.push_back(MenuItem{ja ? "メニューの種類" : "Menu type", 0, {Item(ja ? "簡易" : "Simple", ID_MENU_TYPE_SIMPLE)}});
    option->items.push_back(Item(ja ? "配列の大きさ" : "Dimension size", ID_DIMENSION_SIZE));
  }
  if (MenuItem* etc = menu.FindPopupOf(ID_SHOW_RECEIVER_LOCATION)) {
    etc->items.push_back(Item(ja ? "マウスの位置を表示" : "Show mouse location", ID_SHOW_MOUSE_LOCATION));
    etc->items.push_back(Item(ja ? "連続して走時を読み取る" : "Pick traveltimes continuously", ID_PICK_CONTINUOUSLY));
    etc->items.push_back(Item(ja ? "クリップボードコピーのY軸文字を反転" : "Reverse Y axis text for clipboard copy",
                              ID_REVERSE_EXPORT_TEXT));
    etc->items.push_back(Item(ja ? "座標系の設定" : "Setup coordinate", ID_SETUP_COORDINATE));
    etc->items.push_back(Item(ja ? "ダイナミック機能を使う" : "Enable dynamic functions", ID_DYNAMIC_FUNCTIONS));
  }
  if (MenuItem* file = menu.FindPopupOf(ID_APP_EXIT)) {
    auto exit = file->items.end() - 1;
    file->items.insert(exit, {MenuItem{ja ? "オプション" : "Options", 0,
                                       {Item(ja ? "トレースヘッダの受振点位置を無視" : "Neglect receiver location in trace header",
                                             ID_NEGLECT_RECEIVER_LOCATION)}},
                              MenuItem{}});
  }
  for (MenuItem& top : menu.top) {
    const bool pick = top.text.rfind("Pick first arrivals", 0) == 0 || top.text.rfind("初動の読み取り", 0) == 0;
    if (!pick) continue;
    top.items.push_back(Item(ja ? "走時曲線を表示" : "Show traveltime curve", ID_SHOW_TRAVELTIME_CURVE));
    top.items.push_back(Item(ja ? "ダウンホール解析" : "Downhole seismic analysis", ID_DOWNHOLE_SEISMIC_ANALYSIS));
  }
  if (MenuItem* surface = FindTopStarting(menu, "Surface wave analysis", "表面波解析"))
    surface->items.push_back(Item(ja ? "位相速度曲線を表示(2D)" : "Show phase velocity curves (2D)",
                                  ID_SHOW_PHASE_VELOCITY_CURVES_2D));
  if (MenuItem* downhole = FindTopStarting(menu, "Downhole seismic analysis", "ダウンホール解析"))
    downhole->items.push_back(
        MenuItem{ja ? "偏向解析" : "Polarization", 0, {Item(ja ? "パラメータの設定" : "Set up parameters", ID_POLARIZATION_SETUP)}});
  if (MenuItem* module = FindTopStarting(menu, "Module", "モジュール")) {
    module->items.insert(module->items.begin(),
                         {Item(ja ? "実行モジュール" : "Executable module", ID_EXECUTABLE_MODULE), MenuItem{},
                          Item(ja ? "モジュールの登録" : "Module registration", ID_MODULE_REGISTRATION),
                          Item(ja ? "モジュールの削除" : "Delete module", ID_DELETE_MODULE),
                          Item("", ID_MODULE_PLACEHOLDER)});
  }
}
