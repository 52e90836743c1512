/*
 * Holds the rows of the earthquake and WIN menus in one constant array and hands them out through
 * a single function. A row joins a slash-separated menu path, an English and a Japanese label, and
 * a command id. A row with ID_MENU_POPUP gives the heading of a submenu, and the command rows that
 * follow repeat its path to be placed under it. The earthquake ids used here are bound to their
 * handlers in earthquake_view_commands.cpp.
 */
#include "formats/strong_motion/earthquake_menus.h"

#include "formats/strong_motion/earthquake_command_ids.h"

namespace earthquake_menus_detail {

// A popup row stands before the commands of its path: "option/earthquakes/view-mode" first appears
// with the label "View mode", then again for "All traces", NS, EW and UD. A new command must
// repeat the path exactly.
const platform::MenuEntry kEntries[] = {
    {"option/earthquakes", "Earthquakes", "地震", ID_MENU_POPUP},
    {"option/earthquakes/view-mode", "View mode", "表示モード", ID_MENU_POPUP},
    {"option/earthquakes/view-mode", "All traces", "全トレース", ID_EARTHQUAKE_VIEW_ALL},
    {"option/earthquakes/view-mode", "NS", "", ID_EARTHQUAKE_VIEW_NS},
    {"option/earthquakes/view-mode", "EW", "", ID_EARTHQUAKE_VIEW_EW},
    {"option/earthquakes/view-mode", "UD", "", ID_EARTHQUAKE_VIEW_UD},
    {"option/earthquakes/offset-mode", "Offset mode", "オフセットモード", ID_MENU_POPUP},
    {"option/earthquakes/offset-mode", "Latitude", "緯度", ID_EARTHQUAKE_OFFSET_LATITUDE},
    {"option/earthquakes/offset-mode", "Longitude", "経度", ID_EARTHQUAKE_OFFSET_LONGITUDE},
    {"option/earthquakes/offset-mode", "Source offset", "震央距離", ID_EARTHQUAKE_OFFSET_SOURCE},
    {"option/earthquakes", "Correct time axis", "時間軸の補正", ID_EARTHQUAKE_CORRECT_TIME_AXIS},
    {"option/earthquakes", "Set corollary", "座標系の設定", ID_EARTHQUAKE_SET_COROLLARY},
    {"option/earthquakes", "Set up min. and max. angle to be plotted", "表示する方位の範囲", ID_EARTHQUAKE_ANGLE_WINDOW},
    {"option/earthquakes/etc", "etc.", "その他", ID_MENU_POPUP},
    {"option/earthquakes/etc", "Save earthquake simulation files", "地震シミュレーションファイルの保存", ID_EARTHQUAKE_SAVE_SIMULATION},
    {"file/options/etc", "etc.", "その他", ID_MENU_POPUP},
    {"file/options/etc/win", "Win format file", "Winフォーマットファイル", ID_MENU_POPUP},
    {"file/options/etc/win/channels", "Channels to read", "読み込むチャンネル", ID_MENU_POPUP},
    {"file/options/etc/win/channels", "All", "全て", ID_WIN_READ_ALL_CHANNELS},
    {"file/options/etc/win/channels", "First 3 channels", "最初の3チャンネル", ID_WIN_READ_FIRST_THREE},
    {"file/options/etc/win/channels", "Latter 3 channels", "後の3チャンネル", ID_WIN_READ_LATTER_THREE},
    {"file/options/etc/win/array-channel", "Channel to use in array analysis", "アレイ解析に使うチャンネル", ID_MENU_POPUP},
    {"file/options/etc/win/array-channel", "Last channel", "最後のチャンネル", ID_WIN_LAST_CHANNEL},
    {"file/options/etc/win/array-channel", "Set channel to use", "使うチャンネルの設定", ID_WIN_SET_CHANNEL_TO_USE},
    {"file/options/etc/win", "Read Win format file", "Winフォーマットファイルを読む", ID_WIN_READ_FILE},
};

}  // namespace earthquake_menus_detail

// The array has static storage, so its rows stay valid for the whole run of the program.
platform::MenuTable EarthquakeAndWinMenuEntries() { return earthquake_menus_detail::kEntries; }
