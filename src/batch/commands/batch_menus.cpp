/*
 * Supplies the menu rows through which the user reaches the batch, group and automatic-processing
 * commands. Each row joins a menu path and an English and a Japanese label to a command id; the
 * table runs nothing itself. The ids of the command rows are bound to their handlers and enabling
 * rules in view_batch_commands.cpp, so an id changed in one place must still match the other.
 */
#include "batch/commands/batch_menus.h"

#include "app/command_ids.h"
#include "batch/commands/batch_command_ids.h"
#include "filelist/commands/filelist_command_ids.h"

namespace batch_menus_detail {

// A row with ID_MENU_POPUP carries the title of the submenu at its path, and stands before the
// entries of that submenu. For example, "option/automatic/start" first appears with the label
// "Start", then three times more with the commands inside it. Paths such as "option/batch" and
// "group/option" have no title row here. A new entry needs both labels, English first, and a row
// in the command table of the view. The reverse does not hold: the maximum-data-length switch has
// a handler but no row here.
const platform::MenuEntry kEntries[] = {
    {"option/batch", "Source-receiver location", "震源・受振点位置", ID_BATCH_SOURCE_RECEIVER_LOCATION},
    {"option/batch", "Cross correlation", "相互相関", ID_BATCH_CROSS_CORRELATION},
    {"option/batch", "Auto correlation", "自己相関", ID_BATCH_AUTO_CORRELATION},
    {"option/batch", "Convert to ASCII file", "ASCIIファイルに変換", ID_BATCH_CONVERT_TO_ASCII},
    {"option/batch", "Save Merrow data files (multi files)", "Merrowデータファイルの保存(複数ファイル)", ID_BATCH_SAVE_MERROW_FILES},
    {"option/batch/advanced", "Advanced options", "詳細オプション", ID_MENU_POPUP},
    {"option/batch/advanced", "Convert to single component ASCII file (select a folder)", "単成分のASCIIファイルに変換(フォルダーを選択)", ID_BATCH_CONVERT_THREE_COMPONENT_ASCII},
    {"option/automatic", "Automatic processing", "自動処理", ID_MENU_POPUP},
    {"option/automatic/start", "Start", "開始", ID_MENU_POPUP},
    {"option/automatic/start", "Show last file", "最後のファイルを表示", ID_AUTOMATIC_SHOW_LAST_FILE},
    {"option/automatic/start", "CDP stacking", "CDP重合", ID_AUTOMATIC_CDP_STACKING},
    {"option/automatic/start", "Refraction analysis", "屈折法解析", ID_AUTOMATIC_REFRACTION_ANALYSIS},
    {"option/automatic", "Stop", "停止", ID_AUTOMATIC_STOP},
    {"file/group", "Make file list(select a folder)", "ファイルリストの作成(フォルダーを選択)", ID_MAKE_FOLDER_FILE_LIST, ID_SHOW_FILE_LIST},
    {"group/option/reflection", "Reflection", "反射法", ID_MENU_POPUP},
    {"group/option/reflection", "Common offset gather", "共通オフセットギャザー", ID_GROUP_COMMON_OFFSET_GATHER},
    {"group/option/reflection", "Common shot gather", "共通ショットギャザー", ID_GROUP_COMMON_SHOT_GATHER},
    {"group/option/reflection", "Common receiver gather", "共通受振点ギャザー", ID_GROUP_COMMON_RECEIVER_GATHER},
    {"group/option/reflection", "CDP gather", "CDPギャザー", ID_GROUP_CDP_GATHER},
    {"group/option/reflection", "CDP stack (constant velocity)", "CDP重合(一定速度)", ID_GROUP_CDP_STACK},
    {"group/option/refraction", "Refraction", "屈折法", ID_MENU_POPUP},
    {"group/option/refraction", "Pick first arrival time automatically", "初動走時を自動で読み取る", ID_GROUP_PICK_FIRST_ARRIVALS},
    {"group/option/edit/reverse-spread", "Reverse spread", "展開の反転", ID_MENU_POPUP},
    {"group/option/edit/reverse-spread", "1 to 24", "1から24", ID_GROUP_REVERSE_SPREAD_24},
    {"group/option", "Shift file list", "ファイルリストのシフト", ID_GROUP_SHIFT_FILE_LIST},
    {"group/option", "Receiver sorting", "受振点で並べ替え", ID_GROUP_RECEIVER_SORTING},
    {"group/option", "Delete source and receiver position in files", "ファイルの震源・受振点位置を削除", ID_GROUP_DELETE_POSITIONS_IN_FILES},
    {"group/option", "Differential (each file)", "微分(ファイルごと)", ID_GROUP_DIFFERENTIAL_EACH_FILE},
    {"group/option", "Truncation (each file)", "切り詰め(ファイルごと)", ID_GROUP_TRUNCATION_EACH_FILE},
    {"group/option", "Cross correlation (each file)", "相互相関(ファイルごと)", ID_GROUP_CROSS_CORRELATION_EACH_FILE},
    {"group/option", "BPF (each file)", "BPF(ファイルごと)", ID_GROUP_BPF_EACH_FILE},
    {"group/option", "Convert all files to text data file (as columns)", "全ファイルをテキストデータファイルに変換(列ごと)", ID_GROUP_CONVERT_FILES_TO_TEXT},
    {"group/surface", "Block dividing", "ブロック分割", ID_GROUP_BLOCK_DIVIDING},
    {"group/surface/option", "Option", "オプション", ID_MENU_POPUP},
    {"group/surface/option", "Moving receiver cross-correlation", "受振点を移動させた相互相関", ID_GROUP_MOVING_RECEIVER_CROSS_CORRELATION},
};

}  // namespace batch_menus_detail

// The array has static storage, so its rows outlast any use of the returned table, even if the
// table only refers to them.
platform::MenuTable BatchMenuEntries() { return batch_menus_detail::kEntries; }
