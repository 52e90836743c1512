/*
 * Supplies the static menu table of the file-list commands and appends their toolbar buttons and
 * shortcut to containers the caller owns. A table row holds a menu path, the English text, the
 * Japanese text and a command id; rows with ID_MENU_POPUP name a submenu, and the rows after them
 * with the same path are its items. The rows carry ids only: what a command does, and when it is
 * enabled, is bound to the same id elsewhere.
 */
#include "filelist/commands/filelist_menus.h"

#include "app/command_ids.h"
#include "filelist/commands/filelist_command_ids.h"
#include "acquisition/oska_link/oska_link_command_ids.h"
#include "filelist/imports/import_command_ids.h"

namespace filelist_menus_detail {

// The list commands under File > Group (File list); the group commands in
// the Group (File list) menu, which stands for File > Group (File list) in
// a menu without one.
const platform::MenuEntry kEntries[] = {
    {"file/group", "Open file list", "ファイルリストを開く", ID_OPEN_FILE_LIST},
    {"file/group", "Save file list(XML)", "ファイルリストの保存(XML)", ID_SAVE_FILE_LIST_XML},
    {"file/group", "Make file list", "ファイルリストの作成", ID_MAKE_FILE_LIST},
    {"file/group", "Show file list(&G)\t Ctrl+G", "ファイルリストの表示(&G)\t Ctrl+G", ID_SHOW_FILE_LIST},
    {"file/group", "Save file list(text)", "ファイルリストの保存(テキスト)", ID_SAVE_FILE_LIST_TEXT},
    {"file/group", "Save file list(tabular form)", "ファイルリストの保存(表形式)", ID_SAVE_FILE_LIST_TABULAR},
    {"file/group/oska", "Launch MT-oska controller", "MT-oskaコントローラーを起動", ID_LAUNCH_OSKA_CONTROLLER},
    {"group", "Set up geometry", "ジオメトリの設定", ID_SET_UP_GEOMETRY},
    {"group", "Set waveform data", "波形データの読み込み", ID_SET_WAVEFORM_DATA},
    {"group/option/mode", "Processing mode", "処理モード", ID_MENU_POPUP},
    {"group/option/mode", "General", "一般", ID_PROCESSING_MODE_GENERAL},
    {"group/option/mode", "Downhole", "ダウンホール", ID_PROCESSING_MODE_DOWNHOLE},
    {"group/option", "Save source and receiver position to files", "震源と受振点の位置をファイルに保存", ID_SAVE_GEOMETRY_TO_FILES},
    {"group/option/edit", "Edit", "編集", ID_MENU_POPUP},
    {"group/option/edit", "Delete current file from list", "現在のファイルをリストから削除", ID_DELETE_CURRENT_FILE_FROM_LIST},
    {"group/option/gps", "GPS", "", ID_MENU_POPUP},
    {"group/option/gps", "Get GPS data and save it as KML file", "GPSデータを取得してKMLファイルに保存", ID_GET_GPS_DATA_SAVE_KML},
    {"group/option/gps", "Set distance", "距離の設定", ID_GPS_SET_DISTANCE},
    {"group/option/gps", "Clear all flags", "全てのフラグを消去", ID_GPS_CLEAR_ALL_FLAGS},
    {"group/surface", "Surface wave analysis", "表面波解析", ID_MENU_POPUP},
    {"group/surface", "Open Tarvex-MT files and make file list", "Tarvex-MTファイルを開いてファイルリストを作成", ID_MAKE_TARVEX_MT_FILE_LIST},
    {"group/surface", "Open Merrow files(.cdm) and make file list", "Merrowファイル(.cdm)を開いてファイルリストを作成", ID_MAKE_MERROW_FILE_LIST},
    {"group/surface", "Open Win format, SEG2 and MT(Oska) files and make file list for MAM", "Winフォーマット、SEG2、MT(Oska)ファイルを開いて微動アレイのファイルリストを作成", ID_MAKE_ARRAY_FILE_LIST},
    {"group/surface", "Open Ombrel's csv file and make file list", "Ombrelのcsvファイルを開いてファイルリストを作成", ID_MAKE_OMBREL_FILE_LIST},
    {"group/surface", "Open Ombrel's csv file and make 1 minute files", "Ombrelのcsvファイルを開いて1分ごとのファイルを作成", ID_MAKE_OMBREL_MINUTE_FILES},
};

}  // namespace filelist_menus_detail

// The array has static storage, so a table that merely refers to it stays valid after the return.
platform::MenuTable FileListMenuEntries() { return filelist_menus_detail::kEntries; }

// Appends at the end and clears nothing, so the order of the calls that fill the toolbar decides
// where these buttons stand, and a second call would add them twice.
void AddFileListToolbarButtons(platform::ToolbarResource& toolbar) {
  // Id 0 with no text and no icon ties this entry to no file-list command; it stands between the
  // buttons added before and the pair below.
  toolbar.buttons.push_back({0, "", ""});
  toolbar.buttons.push_back({ID_SHOW_PREVIOUS_WAVEFORM_FILE, "Show previous waveform file", "go-previous"});
  toolbar.buttons.push_back({ID_SHOW_NEXT_WAVEFORM_FILE, "Show next waveform file", "go-next"});
}

void AddFileListAccelerators(std::vector<platform::Accelerator>& accelerators) {
  // The "Ctrl+G" in the menu text is only a label; this entry is what binds the key. Change both
  // together, in the English and the Japanese text.
  accelerators.push_back({'G', platform::MOD_CTRL, ID_SHOW_FILE_LIST});
}
