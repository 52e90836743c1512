/*
 * Builds the menu bar, toolbar and keyboard shortcuts as plain data that the frame hands to its
 * window. LoadMenuResource first lays out the top menus for the resource and mode, then sets
 * aliases for menus the bar lacks, and then merges the base entries with the tables of the
 * subsystems. Entries find their menu by a place name such as "file" or "file/seg2", so these
 * names tie the tables together. The toolbar and shortcuts start from a short common list, to
 * which subsystems append their own. Nothing is kept between calls: each result is built anew and
 * returned by value, and the caller may change it freely.
 */
#include "assembly/menus.h"

#include "acquisition/commands/acquisition_menus.h"
#include "app/command_ids.h"
#include "batch/commands/batch_menus.h"
#include "display/commands/display_commands_menus.h"
#include "filelist/commands/filelist_menus.h"
#include "formats/common/view_exchange_commands.h"
#include "formats/recorders/recorder_menus.h"
#include "formats/text/text_imports_menus.h"
#include "formats/strong_motion/earthquake_menus.h"
#include "links/links_menus.h"
#include "modelling/modelling_menus.h"
#include "picking/picking_menus.h"
#include "modelling/synthetics/synthetics_menus.h"
#include "processing/processing_menus.h"
#include "surfacewave/surfacewave_menus.h"
#include "surfacewave/taup/taup_menus.h"
#include "downhole/downhole_menus.h"
#include "platform/menu_table.h"

using platform::MenuItem;
using platform::MenuResource;
using platform::ToolbarResource;

namespace menus_detail {

// The menus of the menu bar, by their place names; each menu resource shows
// some of them, in this order.
struct TopMenu {
  // The place name is not shown to the user. It is compared as text with the names in TopMenusOf,
  // and a name without a row here gives no menu and no error.
  const char* key;
  const char* english;
  const char* japanese;
};

// The order of the rows does not decide the order on the bar; the lists in TopMenusOf do. Each key
// must stand here once, because LoadMenuResource does not stop at the first match and would add
// the menu twice.
const TopMenu kTopMenus[] = {
    {"refraction", "Refraction analysis", "屈折法解析"},
    {"acquisition", "Data acquisition (&D)", "データ収録(&D)"},
    {"file", "File (&F)", "ファイル(&F)"},
    {"edit", "Edit (&E)", "編集/表示(&E)"},
    {"view", "View (&V)", "表示(&V)"},
    {"pick", "Pick first arrivals (&P)", "初動の読み取り(&P)"},
    {"group", "Group (File list) (&G)", "グループ(ファイルリスト)(&G)"},
    {"module", "Module", "モジュール"},
    {"downhole", "Downhole seismic analysis (&D)", "ダウンホール解析(&D)"},
    {"surface", "Surface wave analysis (&S)", "表面波解析(&S)"},
    {"option", "Option (&O)", "オプション(&O)"},
    {"help", "Help(&H)", "ヘルプ(&H)"},
};

// The entries every menu starts with; the subsystems' tables add theirs.
const platform::MenuEntry kBaseMenuEntries[] = {
    {"refraction", "Register first break picks", "初動の登録", ID_REGISTER_FIRST_BREAK_PICKS},
    {"file", "Open (&O)...\tCtrl+O", "開く(&O)...\tCtrl+O", ID_FILE_OPEN},
    {"file", "Save as (&A)...", "名前を付けて保存(&A)...", ID_FILE_SAVE_AS},
    {"file", "", "", ID_MENU_SEPARATOR},
    {"file", "Open SEG2 file", "SEG2ファイルを開く", ID_FILE_OPEN_SEG2},
    {"file", "Save SEG2 file", "SEG2ファイルの保存", ID_FILE_SAVE_SEG2},
    {"file/seg2", "SEG2 file", "SEG2ファイル", ID_MENU_POPUP},
    {"file/seg2", "Open SEG2 file (with sample skip)", "SEG2ファイルを開く(間引き)", ID_FILE_OPEN_SEG2_SKIP},
    {"file/seg2", "Open SEG2 file (Tamsel)", "SEG2ファイルを開く(Tamsel)", ID_FILE_OPEN_SEG2_TAMSEL},
    {"file/seg2", "", "", ID_MENU_SEPARATOR},
    {"file/seg2", "Save SEG2 file(32bit integer)", "SEG2ファイルの保存(32bit整数)", ID_FILE_SAVE_SEG2_INT32},
    {"file/seg2", "Save SEG2 file(robust)", "SEG2ファイルの保存(ロバスト)", ID_FILE_SAVE_SEG2_ROBUST},
    {"file", "", "", ID_MENU_SEPARATOR},
    {"file", "Start new processing", "新しい処理を始める", ID_START_NEW_PROCESSING},
    {"file", "", "", ID_MENU_SEPARATOR},
    {"file", "Print (&P)...\tCtrl+P", "印刷(&P)...\tCtrl+P", ID_FILE_PRINT},
    {"file", "Print preview (&V)", "印刷プレビュー(&V)", ID_FILE_PRINT_PREVIEW},
    {"file", "Print setup (&R)...", "プリンタの設定(&R)...", ID_FILE_PRINT_SETUP},
    {"file", "", "", ID_MENU_SEPARATOR},
    {"file", "Recent file", "最近使ったファイル", ID_FILE_MRU_FILE1},
    {"file", "Recent file", "最近使ったファイル", ID_FILE_MRU_FILE1 + 1},
    {"file", "Recent file", "最近使ったファイル", ID_FILE_MRU_FILE1 + 2},
    {"file", "Recent file", "最近使ったファイル", ID_FILE_MRU_FILE1 + 3},
    {"file", "", "", ID_MENU_SEPARATOR},
    {"file", "Exit (&X)", "終了(&X)", ID_APP_EXIT},
    {"edit", "Undo\tCtrl+Z", "元に戻す\tCtrl+Z", ID_EDIT_UNDO_TRACES},
    {"edit", "Redo", "やり直し", ID_EDIT_REDO_TRACES},
    {"view", "Toolbar (&T)", "ツールバー(&T)", ID_VIEW_TOOLBAR},
    {"view", "Status bar (&S)", "ステータスバー(&S)", ID_VIEW_STATUS_BAR},
    {"pick", "Register first break picks", "初動の登録", ID_REGISTER_FIRST_BREAK_PICKS},
    {"edit/option", "Input source location etc.", "震源位置などの入力", ID_INPUT_SOURCE_LOCATION_ETC},
    {"option/etc", "etc.", "その他", ID_MENU_POPUP},
    {"option/etc", "Show receiver location", "受振点の位置を表示", ID_SHOW_RECEIVER_LOCATION},
    {"option/etc", "Open Seg2 file (float data)", "Seg2ファイルを開く(float data)", ID_FILE_OPEN_SEG2_FLOAT},
    {"help", "Help(&H)", "ヘルプ(&H)", ID_HELP_FINDER},
    {"help", "", "", ID_MENU_SEPARATOR},
    {"help", "Version info. (&A)...", "バージョン情報(&A)...", ID_APP_ABOUT},
};

// The menus of the menu bar of each resource. Every menu has the Module
// and Downhole menus: the Japanese menu is the template's in every mode,
// and what the complete menu offers is reached from each of them. In
// acquisition mode every menu starts with Data acquisition, as the
// complete menu does there, so that its commands are reached in every
// mode and in both languages.
std::vector<const char*> TopMenusOf(int id, bool acquisition) {
  std::vector<const char*> top;
  switch (id) {
    // This case returns directly because its list already holds "acquisition"; going on to the
    // insertion below would put that menu on the bar twice. CMainFrame::AddModuleEntries later
    // takes out the menus that do not suit the mode.
    case IDR_COMPLETE_MENU:
      return {"refraction", "acquisition", "file", "edit", "view", "pick", "group",
              "module", "downhole", "surface", "option", "help"};
    case IDR_HALBROOK_MENU:
      top = {"file", "edit", "view", "pick", "group", "module", "downhole", "surface", "option", "help"};
      break;
    default:
      // The template has no "group" and no "surface" menu of its own; LoadMenuResource gives their
      // entries another place through aliases. A menu added to or taken from this list may need
      // its alias changed too.
      top = {"file", "edit", "view", "pick", "module", "downhole", "option", "help"};
      break;
  }
  // The menu goes in front of the others: the template's eight become nine, starting with Data
  // acquisition, and the ten of the Halbrook menu become eleven.
  if (acquisition) top.insert(top.begin(), "acquisition");
  return top;
}

}  // namespace menus_detail

MenuResource LoadMenuResource(int id, int language, bool acquisition) {
  using namespace menus_detail;
  MenuResource m;
  // An id that is neither the complete nor the Halbrook menu falls back to the template, so an
  // unexpected id still gives a usable bar. The code below tests m.id, not the id passed in.
  m.id = id == IDR_COMPLETE_MENU || id == IDR_HALBROOK_MENU ? id : IDR_MAINFRAME;
  // Only the template menu has its Japanese form.
  const bool japanese = m.id == IDR_MAINFRAME && language == 1;
  // The outer loop runs over the wanted names, which gives the bar their order; the inner one
  // finds the texts. The popups start empty and keep their key, by which entries are placed.
  for (const char* key : TopMenusOf(m.id, acquisition))
    for (const TopMenu& t : kTopMenus)
      if (std::string(t.key) == key) m.top.push_back(platform::MenuPopup(japanese ? t.japanese : t.english, {}, t.key));
  // Without menus of their own, the group's entries go to File > Group
  // (File list) and the surface-wave entries to Option > Surface wave
  // analysis.
  if (m.id == IDR_MAINFRAME) m.aliases = {{"group", "file/group"}, {"surface", "option/surface"}};
  // Top menus and aliases must be in place before this call, since the entries are placed by those
  // names. The base table comes first in the list, ahead of the subsystems' tables, so a new
  // subsystem is joined by adding its table here. The last argument chooses the text column, 1 for
  // Japanese, and must agree with the choice made for the top menus above, or the bar would mix
  // languages.
  platform::AddMenuEntries(m,
                           {kBaseMenuEntries, DisplayMenuEntries(), LinksMenuEntries(), RecorderMenuEntries(),
                            EarthquakeAndWinMenuEntries(), ExchangeMenuEntries(), OlderInstrumentMenuEntries(),
                            ProcessingMenuEntries(), RecorderFrequencyDomainMenuEntries(),
                            TimeProcessingMenuEntries(), CorrelationMenuEntries(), TransformMenuEntries(),
                            PickingMenuEntries(), FileListMenuEntries(), BatchMenuEntries(),
                            AcquisitionMenuEntries(), SyntheticsMenuEntries(), SurfaceWaveMenuEntries(),
                            ProcessingFileListMenuEntries(), SurfaceWaveTaupMenuEntries(), ModellingMenuEntries(),
                            DownholeMenuEntries()},
                           japanese ? 1 : 0);
  return m;
}

ToolbarResource LoadToolbarResource(int id) {
  ToolbarResource tb;
  // The id is only recorded in the result; the buttons are the same for whichever toolbar the
  // frame chose.
  tb.id = id;
  // A row with id 0 is a gap between groups, not a command. The third text is an icon name in the
  // style of the desktop icon themes, so it is not to be translated.
  tb.buttons = {{ID_FILE_OPEN, "Open", "document-open"},
                {ID_FILE_SAVE_AS, "Save as", "document-save-as"},
                {0, "", ""},
                {ID_EDIT_UNDO_TRACES, "Undo", "edit-undo"},
                {ID_EDIT_REDO_TRACES, "Redo", "edit-redo"},
                {0, "", ""},
                {ID_FILE_PRINT, "Print", "document-print"},
                {ID_APP_ABOUT, "Version info.", "help-about"}};
  // These calls append to the common buttons, so their order is the order on the toolbar.
  AddDisplayToolbarButtons(tb);
  AddFileListToolbarButtons(tb);
  AddPickingToolbarButtons(tb);
  return tb;
}

std::vector<platform::Accelerator> LoadAccelerators() {
  using namespace platform;
  // The menu texts only display a shortcut after the tab; the key works because of this list.
  // Ctrl+O, Ctrl+P and Ctrl+Z here repeat the texts in kBaseMenuEntries, so a change to one must
  // be made in the other.
  std::vector<Accelerator> accelerators = {
      {'O', MOD_CTRL, ID_FILE_OPEN}, {'P', MOD_CTRL, ID_FILE_PRINT}, {'Z', MOD_CTRL, ID_EDIT_UNDO_TRACES}};
  AddDisplayAccelerators(accelerators);
  AddProcessingAccelerators(accelerators);
  AddPickingAccelerators(accelerators);
  AddSurfaceWaveAccelerators(accelerators);
  AddFileListAccelerators(accelerators);
  AddAcquisitionAccelerators(accelerators);
  return accelerators;
}
