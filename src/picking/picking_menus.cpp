/*
 * Supplies the picking and trace-editing commands to the menus, the toolbar and the keyboard
 * through three separate functions that share nothing but the command ids. One hands out a
 * constant menu table, one puts a block of buttons at the front of the toolbar's second row, and
 * one appends key bindings to the caller's list. A command may turn up in several of these places,
 * tied together by its id alone, so a changed id or shortcut has to be followed through them.
 * Neither adding function looks for what is already there, so a second call adds the same items
 * again.
 */
#include "picking/picking_menus.h"

#include <vector>

#include "app/command_ids.h"
#include "links/links_command_ids.h"
#include "picking/picking_command_ids.h"
#include "platform/types.h"
#include "surfacewave/surfacewave_command_ids.h"

namespace picking_menus_detail {

// A row gives the menu path, the English and Japanese captions and the command id; a few rows add
// a second id. ID_MENU_POPUP stands in rows that caption the submenu at their path: the first
// "edit/truncate" row titles the group that holds 1024, 2048 and so on. Where a path has such a
// row, it comes before the path's other rows. The path tells equal captions apart: Correlation
// occurs under both edit/shift/automatic and edit/shift/s-waves, with different ids. Text after \t
// is part of the caption; the key is bound in AddPickingAccelerators, so change both together.
const platform::MenuEntry kEntries[] = {
    {"group/option/processing", "Processing", "処理", ID_MENU_POPUP},
    {"group/option/processing", "Mute(apparent velocity)", "ミュート(見かけ速度)", ID_GROUP_MUTE_APPARENT_VELOCITY},
    {"edit", "Select trace", "トレースの選択", ID_SELECT_TRACE},
    {"edit", "Select all traces", "全トレースを選択", ID_SELECT_ALL_TRACES},
    {"edit/selected", "Reverse polarity", "極性の反転", ID_REVERSE_POLARITY},
    {"edit/selected", "Kill trace(s)", "トレースをゼロにする", ID_KILL_TRACES},
    {"edit/selected", "Delete traces(s)\tDel", "トレースの削除\tDel", ID_DELETE_TRACES},
    {"edit/selected", "Reverse(group files)", "反転(グループのファイル)", ID_REVERSE_GROUP_FILES},
    {"edit", "Show/edit source/receiver locations etc....\tCtrl+E", "震源・受振点位置などの表示/編集...\tCtrl+E", ID_SHOW_EDIT_HEADERS},
    {"edit", "Edit source/receiver locations\tCtrl+R", "震源・受振点位置の編集\tCtrl+R", ID_EDIT_SOURCE_RECEIVER_LOCATIONS},
    {"edit/locations", "Edit sorce/receiver locations", "震源・受振点位置の設定", ID_MENU_POPUP},
    {"edit/locations", "Setup geometry\tCtrl+K", "ジオメトリの設定\tCtrl+K", ID_SETUP_GEOMETRY},
    {"edit/locations", "Open geometry(Key) file", "ジオメトリ(Key)ファイルを開く", ID_OPEN_GEOMETRY_KEY_FILE},
    {"edit/locations", "Save geometry(Key) file", "ジオメトリ(Key)ファイルの保存", ID_SAVE_GEOMETRY_KEY_FILE},
    {"edit", "Receiver interval...\tCtrl+J", "受振点間隔...\tCtrl+J", ID_RECEIVER_INTERVAL},
    {"edit/truncate", "Truncate traces (shorten record length)", "トレースの切り詰め(記録長を短くする)", ID_MENU_POPUP},
    {"edit/truncate", "1024", "", ID_TRUNCATE_1024},
    {"edit/truncate", "2048", "", ID_TRUNCATE_2048},
    {"edit/truncate", "4096", "", ID_TRUNCATE_4096},
    {"edit/truncate", "8192", "", ID_TRUNCATE_8192},
    {"edit/truncate", "16384", "", ID_TRUNCATE_16384},
    {"edit/truncate", "Arbitrary", "任意", ID_TRUNCATE_ARBITRARY},
    {"edit/resample", "Every other", "1つおき", ID_RESAMPLE_EVERY_OTHER},
    {"edit/resample", "Every 4th", "4つごと", ID_RESAMPLE_EVERY_4TH},
    {"edit/resample", "Every 8th", "8つごと", ID_RESAMPLE_EVERY_8TH},
    {"edit/resample", "Every 5th", "5つごと", ID_RESAMPLE_EVERY_5TH},
    {"edit/resample", "Change sampling time\tCtrl+B", "サンプリング時間の変更\tCtrl+B", ID_CHANGE_SAMPLING_TIME},
    {"edit/shift", "Time shift traces", "トレースの時間シフト", ID_MENU_POPUP},
    {"edit/shift", "Set time-shift(all traces)", "時間シフトの設定(全トレース)", ID_TIME_SHIFT_ALL},
    {"edit/shift", "Set time-shift(each trace)", "時間シフトの設定(トレースごと)", ID_TIME_SHIFT_EACH},
    {"edit/shift", "Read time-shift file", "時間シフトファイルを読む", ID_READ_TIME_SHIFT_FILE},
    {"edit/shift/automatic", "Automatic shift", "自動シフト", ID_MENU_POPUP},
    {"edit/shift/automatic", "Correlation", "相関", ID_AUTOMATIC_SHIFT_CORRELATION},
    {"edit/shift/automatic", "Correlation(loop)", "相関(繰り返し)", ID_AUTOMATIC_SHIFT_CORRELATION_LOOP},
    {"edit/shift/automatic", "Semblance", "センブランス", ID_AUTOMATIC_SHIFT_SEMBLANCE},
    {"edit/shift", "Edit pre-trigger", "プリトリガーの編集", ID_EDIT_PRE_TRIGGER},
    {"edit/shift", "Time-shift (by component)", "時間シフト(成分ごと)", ID_TIME_SHIFT_BY_COMPONENT},
    {"edit/shift/s-waves", "Automatic correction for S-waves", "S波の自動補正", ID_MENU_POPUP},
    {"edit/shift/s-waves", "Correlation", "相関", ID_S_WAVE_CORRECTION_CORRELATION},
    {"edit/shift/s-waves", "Semblance", "センブランス", ID_S_WAVE_CORRECTION_SEMBLANCE},
    {"edit", "Correct shot time", "発震時刻の補正", ID_CORRECT_SHOT_TIME},
    {"edit", "Exit edit mode", "編集モードの終了", ID_EXIT_EDIT_MODE},
    {"edit/option/component", "Select component to be edited", "編集する成分の選択", ID_MENU_POPUP},
    {"edit/option/component", "All components", "全成分", ID_EDIT_ALL_COMPONENTS},
    {"edit/option/component", "1st component", "第1成分", kEditComponentIds[0]},
    {"edit/option/component", "2nd component", "第2成分", kEditComponentIds[1]},
    {"edit/option/component", "3rd component", "第3成分", kEditComponentIds[2]},
    {"edit/option/component", "4th component", "第4成分", kEditComponentIds[3]},
    {"edit/option/component", "5th component", "第5成分", kEditComponentIds[4]},
    {"edit/option/component", "6th component", "第6成分", kEditComponentIds[5]},
    {"edit/option", "Insert trace", "トレースの挿入", ID_INSERT_TRACE},
    {"edit/option/etc", "etc.", "その他", ID_MENU_POPUP},
    {"edit/option/etc", "Trace thinning out", "トレースの間引き", ID_TRACE_THINNING_OUT},
    {"edit/option/reverse-spread", "Reverse spread", "展開の反転", ID_MENU_POPUP},
    {"edit/option/reverse-spread", "1 to 24", "1から24", ID_REVERSE_SPREAD_24},
    {"edit/option/units", "meter/feet", "メートル/フィート", ID_MENU_POPUP},
    {"edit/option/units", "meter to feet", "メートルからフィートへ", ID_METER_TO_FEET},
    {"edit/option/units", "feet to meter", "フィートからメートルへ", ID_FEET_TO_METER},
    // First arrivals.
    {"pick", "Pick first breaks manually", "初動を手動で読み取る", ID_PICK_FIRST_BREAKS_MANUALLY, ID_REGISTER_FIRST_BREAK_PICKS},
    {"pick", "Pick first breaks automatically", "初動を自動で読み取る", ID_PICK_FIRST_BREAKS_AUTOMATICALLY},
    {"pick", "Set up", "自動読み取りの設定", ID_AUTOMATIC_PICKING_SETUP},
    {"pick", "Linear velocity line", "速度線", ID_LINEAR_VELOCITY_LINE},
    {"pick", "Delete all velocity lines", "全ての速度線を削除", ID_DELETE_ALL_VELOCITY_LINES},
    {"pick", "Delete all picks", "全ての読み取り値を削除", ID_DELETE_ALL_PICKS},
    {"pick/model", "Thoretical traveltime", "理論走時", ID_MENU_POPUP},
    {"pick/model/dialogs", "Use dialog-box", "ダイアログボックスを使う", ID_MENU_POPUP},
    {"pick/model/dialogs", "2-layer model", "2層モデル", ID_TWO_LAYER_MODEL_DIALOG},
    {"pick/model/dialogs", "VSP", "", ID_VSP_MODEL_DIALOG},
    {"pick/model", "2 layer model", "2層モデル", ID_TWO_LAYER_MODEL_MOUSE},
    {"pick/model/setup", "Setup", "設定", ID_MENU_POPUP},
    {"pick/model/setup", "2 layer model （refraction and reflection）", "2層モデル（屈折と反射）", ID_MODEL_TWO_LAYER},
    {"pick/model/setup", "Ground water table", "地下水位", ID_MODEL_GROUND_WATER},
    {"pick/option", "Delete theoretical traveltime", "理論走時の削除", ID_DELETE_THEORETICAL_TRAVELTIME},
    {"pick/option", "Change traveltime symbol", "走時の記号の変更", ID_CHANGE_TRAVELTIME_SYMBOL},
    {"pick/option", "Pick time of maximum amplitude", "最大振幅の時刻を読み取る", ID_PICK_MAXIMUM_AMPLITUDE_TIME},
    {"pick/option/fitting", "Automatic fitting of reflection traveltimes", "反射走時の自動フィッティング", ID_MENU_POPUP},
    {"pick/option/fitting", "2-layer model", "2層モデル", ID_FIT_TWO_LAYER_REFLECTION},
    {"pick/option/fitting", "VSP(give velocity)", "VSP(速度を与える)", ID_FIT_VSP_GIVEN_VELOCITY},
    {"pick/option/fitting", "VSP(velocity is unknown)", "VSP(速度は未知)", ID_FIT_VSP_UNKNOWN_VELOCITY},
    {"pick/option/amplitude", "Read amplitude", "振幅の読み取り", ID_MENU_POPUP},
    {"pick/option/amplitude", "Pick amplitude", "振幅を読み取る", ID_PICK_AMPLITUDE},
    {"pick/option/amplitude", "Read maximium amplitude", "最大振幅を読む", ID_READ_MAXIMUM_AMPLITUDE},
    {"pick/option/amplitude", "Use file", "ファイルを使う", ID_AMPLITUDE_USE_FILE},
    {"file", "Save pick file", "読み取りファイルの保存", ID_SAVE_PICK_FILE, ID_APP_EXIT},
    {"file", "Open pick file", "読み取りファイルを開く", ID_OPEN_PICK_FILE, ID_APP_EXIT},
    {"file/option", "Open first arrival file", "初動ファイルを開く", ID_OPEN_FIRST_ARRIVAL_FILE},
    {"file/option", "Save first arrival file", "初動ファイルの保存", ID_SAVE_FIRST_ARRIVAL_FILE},
    {"option/processing/mute", "Mute", "ミュート", ID_MENU_POPUP},
    {"option/processing/mute", "Mute(picked arrivale)", "ミュート(読み取った初動)", ID_MUTE_PICKED_ARRIVAL},
    {"option/processing/mute", "Mute(apparent velocity)", "ミュート(見かけ速度)", ID_MUTE_APPARENT_VELOCITY},
    {"option/processing/mute", "Mute wavform data, area is selected by mouse ", "マウスで選んだ範囲の波形をミュート", ID_MANUAL_MUTE},
};

}  // namespace picking_menus_detail

// The rows are const and have static storage, so a table that refers to them stays valid for the
// rest of the run. There is no separate count to keep in step when a row is added.
platform::MenuTable PickingMenuEntries() { return picking_menus_detail::kEntries; }

// Fills a local list and then inserts it as one block. An entry holds the command id, the tip and
// a name; entries with id 0 carry no command and divide the buttons into groups. Manual picking,
// the velocity line and automatic picking use the ids of their rows in the menu table, so button
// and menu entry stand for the same command.
void AddPickingToolbarButtons(platform::ToolbarResource& toolbar) {
  // The traveltime quality buttons are on the toolbar only; each shows its
  // prompt as its tip.
  // The picking buttons lead the second row; what other subsystems put
  // there stays after them.
  const std::vector<platform::ToolButton> picking = {
      {ID_PICK_FIRST_BREAKS_MANUALLY, "Pick first breaks manually", "marlock-pick-manually"},
      {0, "", ""},
      {ID_TRAVELTIME_QUALITY_1, "Set traveltime quality to 1 ", "marlock-quality-1"},
      {ID_TRAVELTIME_QUALITY_2, "Set traveltime quality to 2", "marlock-quality-2"},
      {ID_TRAVELTIME_QUALITY_3, "Set traveltime quality to 3", "marlock-quality-3"},
      {0, "", ""},
      {ID_REGISTER_FIRST_BREAK_PICKS, "Register first break picks", "marlock-register-picks"},
      {ID_LINEAR_VELOCITY_LINE, "Linear velocity line", "marlock-velocity-line"},
      {ID_PICK_FIRST_BREAKS_AUTOMATICALLY, "Pick first breaks automatically", "marlock-pick-automatically"},
      {0, "", ""},
      {ID_SHOW_TRAVELTIME_CURVE, "Show traveltime curve <launches Dremlin>", "marlock-traveltime-program"},
  };
  // A range insert keeps the list's order, while inserting one button at a time at begin() would
  // reverse it. With A and B already in the row, the result is the eleven entries above, then A
  // and B. A later caller that also inserts at the front pushes this block to the right, so the
  // order of the calls decides the order of the groups.
  toolbar.secondRow.insert(toolbar.secondRow.begin(), picking.begin(), picking.end());
}

// Bindings already in the list stay in front of these. No check is made for a key that is taken,
// so compare a new shortcut with those bound elsewhere. The six bindings match the six shortcuts
// shown in the menu captions.
void AddPickingAccelerators(std::vector<platform::Accelerator>& accelerators) {
  using platform::MOD_CTRL;
  // Letters are upper case, as virtual-key codes for letters are; a lower-case letter would be a
  // different code.
  accelerators.push_back({'E', MOD_CTRL, ID_SHOW_EDIT_HEADERS});
  accelerators.push_back({'R', MOD_CTRL, ID_EDIT_SOURCE_RECEIVER_LOCATIONS});
  accelerators.push_back({'K', MOD_CTRL, ID_SETUP_GEOMETRY});
  accelerators.push_back({'J', MOD_CTRL, ID_RECEIVER_INTERVAL});
  accelerators.push_back({'B', MOD_CTRL, ID_CHANGE_SAMPLING_TIME});
  // Delete takes no modifier, in keeping with the "\tDel" in the caption of the entry under
  // edit/selected. With MOD_CTRL the menu would show a key that does nothing by itself.
  accelerators.push_back({platform::VK_DELETE, platform::MOD_NONE, ID_DELETE_TRACES});
}
