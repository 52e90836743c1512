/*
 * Holds the menu rows of the recorder, import, export and append commands as two constant tables
 * and hands them out through two functions. A row ties a menu path, an English and a Japanese text
 * and a command id together; nothing is carried out here. The frequency-domain rows form a table
 * of their own so that the caller can add them at a different point from the rest.
 */
#include "formats/recorders/recorder_menus.h"

#include "app/command_ids.h"
#include "formats/recorders/recorder_command_ids.h"

namespace recorder_menus_detail {

// Rows with the same path belong to one menu. Where a popup is declared here, its row stands
// before the commands inside it, and a parent popup before its children, as "file/option" before
// "file/option/oska"; keep that order when adding rows. The paths "option" and "option/etc" have
// no popup row in this table, so they must be declared elsewhere.
const platform::MenuEntry kEntries[] = {
    {"file/tarvex", "QEL Tarvex series", "QEL Tarvexシリーズ", ID_MENU_POPUP, ID_START_NEW_PROCESSING},
    {"file/tarvex", "Open QEL 417 file", "QEL 417ファイルを開く", ID_OPEN_QEL_417_FILE},
    {"file/tarvex", "Open QEL 417f,RL file", "QEL 417f,RLファイルを開く", ID_OPEN_QEL_417F_RL_FILE},
    {"file/tarvex", "Save 417f,RL file", "417f,RLファイルの保存", ID_SAVE_417F_RL_FILE},
    {"file/option", "Option", "オプション", ID_MENU_POPUP, ID_START_NEW_PROCESSING},
    {"file/option", "Append files (select files < 50 files)", "ファイルの追加(50ファイル未満を選択)", ID_APPEND_FILES},
    {"file/option", "Append files (select a folder)", "ファイルの追加(フォルダーを選択)", ID_APPEND_FOLDER_FILES},
    {"file/option", "Open SEGY file", "SEGYファイルを開く", ID_OPEN_SEGY_FILE},
    {"file/option/memory-recorder", "Memory recorder", "メモリーレコーダー", ID_MENU_POPUP},
    {"file/option/memory-recorder", "Open Key file for Hioki memory recorder", "日置メモリーレコーダーのKeyファイルを開く", ID_OPEN_HIOKI_KEY_FILE},
    {"file/option/oska", "Tarvex-MT(Oska)", "", ID_MENU_POPUP},
    {"file/option/oska", "Remove DC and trend", "DC成分とトレンドの除去", ID_MTOSKA_REMOVE_DC_AND_TREND},
    {"file/option/etc", "etc.", "その他", ID_MENU_POPUP},
    {"file/option/etc", "Read DWM file", "DWMファイルを読む", ID_READ_DWM_FILE},
    {"file/group", "Group (File list)", "グループ(ファイルリスト)", ID_MENU_POPUP, ID_START_NEW_PROCESSING},
    {"file/group/oska", "Tarvex-MT(Oska)", "", ID_MENU_POPUP},
    {"file/group/oska", "Open Tarvex-MT(OSKA) files and make file list", "Tarvex-MT(OSKA)ファイルを開いてファイルリストを作成", ID_OPEN_OSKA_FILES_MAKE_LIST},
    {"option", "Open QEL shuttle file ", "QELシャトルファイルを開く", ID_OPEN_QEL_SHUTTLE_FILE},
    {"option", "Open QEL suspension file", "QELサスペンションファイルを開く", ID_OPEN_QEL_SUSPENSION_FILE},
    {"option", "Save QEL suspension file", "QELサスペンションファイルの保存", ID_SAVE_QEL_SUSPENSION_FILE},
    {"option", "Save QEL shuttle file", "QELシャトルファイルの保存", ID_SAVE_QEL_SHUTTLE_FILE},
    {"option/etc/gpr", "GPR", "", ID_MENU_POPUP},
    {"option/etc/gpr", "Open GPR file", "GPRファイルを開く", ID_OPEN_GPR_FILE},
};

// After the Fourier analysis entries of the signal processing.
const platform::MenuEntry kFrequencyDomainEntries[] = {
    {"option/fourier", "", "", ID_MENU_SEPARATOR},
    {"option/fourier", "Open frequency domain data", "周波数領域のデータを開く", ID_OPEN_FREQUENCY_DOMAIN_DATA},
    {"option/fourier", "Save frequency domain data", "周波数領域のデータを保存", ID_SAVE_FREQUENCY_DOMAIN_DATA},
};

}  // namespace recorder_menus_detail

// The array has static storage and lasts for the whole run, so the returned table does not depend
// on anything local to the call.
platform::MenuTable RecorderMenuEntries() { return recorder_menus_detail::kEntries; }

// Begins with a separator row, which sets these commands off from the entries already in
// "option/fourier"; added earlier, the line would stand in the wrong place.
platform::MenuTable RecorderFrequencyDomainMenuEntries() { return recorder_menus_detail::kFrequencyDomainEntries; }
