#include "formats/strong_motion/earthquake_menus.h"

#include <cstring>

#include "app/command_ids.h"
#include "formats/strong_motion/earthquake_command_ids.h"
#include "links/links_command_ids.h"

using platform::MenuItem;
using platform::MenuCommand;
using platform::MenuPopup;
using platform::MenuResource;

namespace {


// The popup of `parent` with one of the two captions; created at the end when missing.
MenuItem& PopupIn(MenuItem& parent, const char* english, const char* japanese, const char* caption) {
  for (MenuItem& item : parent.items)
    if (item.id == 0 && (item.text == english || item.text == japanese)) return item;
  parent.items.push_back(MenuItem{caption, 0, {}});
  return parent.items.back();
}

}  // namespace

void AddEarthquakeAndWinMenuEntries(MenuResource& menu, int language) {
  const bool ja = language == 1 && menu.id == IDR_MAINFRAME;

  if (MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC)) {
    option->items.push_back(MenuPopup(
        ja ? "地震" : "Earthquakes",
        {MenuPopup(ja ? "表示モード" : "View mode",
               {MenuCommand(ja ? "全トレース" : "All traces", ID_EARTHQUAKE_VIEW_ALL), MenuCommand("NS", ID_EARTHQUAKE_VIEW_NS),
                MenuCommand("EW", ID_EARTHQUAKE_VIEW_EW), MenuCommand("UD", ID_EARTHQUAKE_VIEW_UD)}),
         MenuPopup(ja ? "オフセットモード" : "Offset mode",
               {MenuCommand(ja ? "緯度" : "Latitude", ID_EARTHQUAKE_OFFSET_LATITUDE),
                MenuCommand(ja ? "経度" : "Longitude", ID_EARTHQUAKE_OFFSET_LONGITUDE),
                MenuCommand(ja ? "震央距離" : "Source offset", ID_EARTHQUAKE_OFFSET_SOURCE)}),
         MenuCommand(ja ? "時間軸の補正" : "Correct time axis", ID_EARTHQUAKE_CORRECT_TIME_AXIS),
         MenuCommand(ja ? "座標系の設定" : "Set corollary", ID_EARTHQUAKE_SET_COROLLARY),
         MenuCommand(ja ? "表示する方位の範囲" : "Set up min. and max. angle to be plotted", ID_EARTHQUAKE_ANGLE_WINDOW),
         MenuPopup(ja ? "その他" : "etc.",
               {MenuCommand(ja ? "地震シミュレーションファイルの保存" : "Save earthquake simulation files",
                     ID_EARTHQUAKE_SAVE_SIMULATION)})}));
  }

  MenuItem* options = menu.FindPopupOf(ID_NEGLECT_RECEIVER_LOCATION);
  if (!options) {
    MenuItem* file = menu.FindPopupOf(ID_APP_EXIT);
    if (!file) return;
    options = &PopupIn(*file, "Options", "オプション", ja ? "オプション" : "Options");
  }
  MenuItem& etc = PopupIn(*options, "etc.", "その他", ja ? "その他" : "etc.");
  etc.items.push_back(MenuPopup(
      ja ? "Winフォーマットファイル" : "Win format file",
      {MenuPopup(ja ? "読み込むチャンネル" : "Channels to read",
             {MenuCommand(ja ? "全て" : "All", ID_WIN_READ_ALL_CHANNELS),
              MenuCommand(ja ? "最初の3チャンネル" : "First 3 channels", ID_WIN_READ_FIRST_THREE),
              MenuCommand(ja ? "後の3チャンネル" : "Latter 3 channels", ID_WIN_READ_LATTER_THREE)}),
       MenuPopup(ja ? "アレイ解析に使うチャンネル" : "Channel to use in array analysis",
             {MenuCommand(ja ? "最後のチャンネル" : "Last channel", ID_WIN_LAST_CHANNEL),
              MenuCommand(ja ? "使うチャンネルの設定" : "Set channel to use", ID_WIN_SET_CHANNEL_TO_USE)}),
       MenuCommand(ja ? "Winフォーマットファイルを読む" : "Read Win format file", ID_WIN_READ_FILE)}));
}
