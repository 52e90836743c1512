/*
 * Holds the rows of the downhole analysis menu as one constant table and hands that table out
 * through a single function. Each row joins a menu path, an English text, a Japanese text and a
 * command number, so a new item needs a row here and an ID from one of the command headers.
 */
#include "downhole/downhole_menus.h"

#include "downhole/downhole_command_ids.h"
#include "links/links_command_ids.h"

namespace downhole_menus_detail {

// A row with ID_MENU_POPUP carries the title of the submenu at its path and stands before that
// submenu's items; separator rows leave both texts empty. The two "Polarize" rows share their
// texts but send different commands, so tell them apart by ID.
const platform::MenuEntry kEntries[] = {
    {"downhole", "Make downhole group (file list)", "ダウンホールのグループを作成 (ファイルリスト)", ID_MAKE_DOWNHOLE_GROUP},
    {"downhole", "Make downhole group (file list: select a folder)", "ダウンホールのグループを作成 (ファイルリスト:フォルダーを選択)", ID_MAKE_DOWNHOLE_GROUP_FOLDER},
    {"downhole", "Set up channel components", "チャンネルの成分の設定", ID_SETUP_CHANNEL_COMPONENTS},
    {"downhole", "", "", ID_MENU_SEPARATOR},
    {"downhole/view", "View", "表示", ID_MENU_POPUP},
    {"downhole/view", "Show individual files", "個々のファイルを表示", ID_DOWNHOLE_SHOW_INDIVIDUAL},
    {"downhole/view", "Show left and rightshot files", "左叩きと右叩きのファイルを表示", ID_DOWNHOLE_SHOW_LEFT_RIGHT},
    {"downhole/view", "Show pre-processed files", "前処理したファイルを表示", ID_DOWNHOLE_SHOW_PREPROCESSED},
    {"downhole/view", "Show vertical shot files", "上下叩きのファイルを表示", ID_DOWNHOLE_SHOW_VERTICAL},
    {"downhole/view", "Show monitor trace (left shot)", "モニタートレースを表示 (左叩き)", ID_DOWNHOLE_SHOW_MONITOR_LEFT},
    {"downhole/view", "Show monitor trace (right shot)", "モニタートレースを表示 (右叩き)", ID_DOWNHOLE_SHOW_MONITOR_RIGHT},
    {"downhole/view", "Show monitor trace (vertical shot)", "モニタートレースを表示 (上下叩き)", ID_DOWNHOLE_SHOW_MONITOR_PWAVE},
    {"downhole/view", "", "", ID_MENU_SEPARATOR},
    {"downhole/view", "Show particle motion", "粒子軌跡を表示", ID_SHOW_PARTICLE_MOTION},
    {"downhole/view", "Show individual plots of particle motion", "粒子軌跡を個別に表示", ID_SHOW_PARTICLE_MOTION_PLOTS},
    {"downhole/batch", "Batch processing", "バッチ処理", ID_MENU_POPUP},
    {"downhole/batch", "Polarize", "偏向解析を実行", ID_BATCH_POLARIZE},
    {"downhole/batch", "Shift", "シフト", ID_BATCH_SHIFT},
    {"downhole/polarization", "Polarization", "偏向解析", ID_MENU_POPUP},
    {"downhole/polarization", "Polarize", "偏向解析を実行", ID_POLARIZE},
    {"downhole/polarization", "Set up parameters", "パラメータの設定", ID_POLARIZATION_SETUP},
};

}  // namespace downhole_menus_detail

// The array has static storage, so the entries stay valid for the whole run.
platform::MenuTable DownholeMenuEntries() { return downhole_menus_detail::kEntries; }
