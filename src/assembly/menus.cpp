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

using platform::MenuItem;
using platform::MenuResource;
using platform::ToolbarResource;

namespace {

MenuItem Item(const char* text, int id) { return MenuItem{text, id, {}}; }
MenuItem Separator() { return MenuItem{}; }
MenuItem Popup(const char* text, std::vector<MenuItem> items) { return MenuItem{text, 0, std::move(items)}; }

// Texts of one menu language.
struct MenuTexts {
  const char* file;
  const char* open;
  const char* saveAs;
  const char* startNew;
  const char* print;
  const char* printPreview;
  const char* printSetup;
  const char* recent;
  const char* exit;
  const char* edit;
  const char* undo;
  const char* redo;
  const char* view;
  const char* toolbar;
  const char* statusBar;
  const char* pick;
  const char* registerPicks;
  const char* group;
  const char* module;
  const char* downhole;
  const char* surface;
  const char* option;
  const char* etc;
  const char* showReceiverLocation;
  const char* inputSourceLocation;
  const char* help;
  const char* helpTopics;
  const char* about;
};

const MenuTexts kEnglish = {
    "File (&F)", "Open (&O)...\tCtrl+O", "Save as (&A)...", "Start new processing", "Print (&P)...\tCtrl+P",
    "Print preview (&V)", "Print setup (&R)...", "Recent file", "Exit (&X)", "Edit (&E)", "Undo\tCtrl+Z", "Redo",
    "View (&V)", "Toolbar (&T)", "Status bar (&S)", "Pick first arrivals (&P)", "Register first break picks",
    "Group (File list) (&G)", "Module", "Downhole seismic analysis (&D)", "Surface wave analysis (&S)",
    "Option (&O)", "etc.", "Show receiver location", "Input source location etc.", "Help(&H)", "Help(&H)",
    "Version info. (&A)..."};

const MenuTexts kJapanese = {
    "ファイル(&F)", "開く(&O)...\tCtrl+O", "名前を付けて保存(&A)...", "新しい処理を始める", "印刷(&P)...\tCtrl+P",
    "印刷プレビュー(&V)", "プリンタの設定(&R)...", "最近使ったファイル", "終了(&X)", "編集/表示(&E)",
    "元に戻す\tCtrl+Z", "やり直し", "表示(&V)", "ツールバー(&T)", "ステータスバー(&S)", "初動の読み取り(&P)",
    "初動の登録", "グループ(ファイルリスト)(&G)", "モジュール", "ダウンホール解析(&D)", "表面波解析(&S)",
    "オプション(&O)", "その他", "受振点の位置を表示", "震源位置などの入力", "ヘルプ(&H)", "ヘルプ(&H)",
    "バージョン情報(&A)..."};

// Texts of the SEG-2 entries of the File menu.
struct Seg2Texts {
  const char* openSeg2;
  const char* saveSeg2;
  const char* seg2File;
  const char* saveInt32;
  const char* openSkip;
  const char* openTamsel;
  const char* saveRobust;
  const char* openFloat;
};

const Seg2Texts kSeg2English = {"Open SEG2 file", "Save SEG2 file", "SEG2 file", "Save SEG2 file(32bit integer)",
                                "Open SEG2 file (with sample skip)", "Open SEG2 file (Tamsel)",
                                "Save SEG2 file(robust)", "Open Seg2 file (float data)"};
const Seg2Texts kSeg2Japanese = {"SEG2ファイルを開く", "SEG2ファイルの保存", "SEG2ファイル",
                                 "SEG2ファイルの保存(32bit整数)", "SEG2ファイルを開く(間引き)",
                                 "SEG2ファイルを開く(Tamsel)", "SEG2ファイルの保存(ロバスト)",
                                 "Seg2ファイルを開く(float data)"};

const Seg2Texts& Seg2TextsFor(const MenuTexts& t) { return &t == &kJapanese ? kSeg2Japanese : kSeg2English; }

MenuItem Seg2Popup(const MenuTexts& t) {
  const Seg2Texts& s = Seg2TextsFor(t);
  return Popup(s.seg2File, {Item(s.openSkip, ID_FILE_OPEN_SEG2_SKIP), Item(s.openTamsel, ID_FILE_OPEN_SEG2_TAMSEL),
                            Separator(), Item(s.saveInt32, ID_FILE_SAVE_SEG2_INT32),
                            Item(s.saveRobust, ID_FILE_SAVE_SEG2_ROBUST)});
}

MenuItem FileMenu(const MenuTexts& t) {
  const Seg2Texts& s = Seg2TextsFor(t);
  return Popup(t.file, {Item(t.open, ID_FILE_OPEN), Item(t.saveAs, ID_FILE_SAVE_AS), Separator(),
                        Item(s.openSeg2, ID_FILE_OPEN_SEG2), Item(s.saveSeg2, ID_FILE_SAVE_SEG2), Seg2Popup(t),
                        Separator(),
                        Item(t.startNew, ID_START_NEW_PROCESSING), Separator(), Item(t.print, ID_FILE_PRINT),
                        Item(t.printPreview, ID_FILE_PRINT_PREVIEW), Item(t.printSetup, ID_FILE_PRINT_SETUP),
                        Separator(), Item(t.recent, ID_FILE_MRU_FILE1), Item(t.recent, ID_FILE_MRU_FILE1 + 1),
                        Item(t.recent, ID_FILE_MRU_FILE1 + 2), Item(t.recent, ID_FILE_MRU_FILE1 + 3), Separator(),
                        Item(t.exit, ID_APP_EXIT)});
}

MenuItem EditMenu(const MenuTexts& t) {
  return Popup(t.edit, {Item(t.undo, ID_EDIT_UNDO_TRACES), Item(t.redo, ID_EDIT_REDO_TRACES)});
}

MenuItem ViewMenu(const MenuTexts& t) {
  return Popup(t.view, {Item(t.toolbar, ID_VIEW_TOOLBAR), Item(t.statusBar, ID_VIEW_STATUS_BAR)});
}

MenuItem PickMenu(const MenuTexts& t) { return Popup(t.pick, {Item(t.registerPicks, ID_REGISTER_FIRST_BREAK_PICKS)}); }

MenuItem OptionMenu(const MenuTexts& t) {
  return Popup(t.option, {Item(t.inputSourceLocation, ID_INPUT_SOURCE_LOCATION_ETC),
                          Popup(t.etc, {Item(t.showReceiverLocation, ID_SHOW_RECEIVER_LOCATION),
                                        Item(Seg2TextsFor(t).openFloat, ID_FILE_OPEN_SEG2_FLOAT)})});
}

MenuItem HelpMenu(const MenuTexts& t) {
  return Popup(t.help, {Item(t.helpTopics, ID_HELP_FINDER), Separator(), Item(t.about, ID_APP_ABOUT)});
}

}  // namespace

MenuResource LoadMenuResource(int id, int language) {
  const MenuTexts& t = (id == IDR_MAINFRAME && language == 1) ? kJapanese : kEnglish;
  MenuResource m;
  m.id = id;
  switch (id) {
    case IDR_COMPLETE_MENU:
      m.top = {Popup("Refraction analysis", {Item(t.registerPicks, ID_REGISTER_FIRST_BREAK_PICKS)}),
               Popup("Data acquisition (&D)", {}),
               FileMenu(t),
               EditMenu(t),
               ViewMenu(t),
               PickMenu(t),
               Popup(t.group, {}),
               Popup(t.module, {}),
               Popup(t.downhole, {}),
               Popup(t.surface, {}),
               OptionMenu(t),
               HelpMenu(t)};
      break;
    case IDR_HALBROOK_MENU:
      m.top = {FileMenu(t), EditMenu(t), ViewMenu(t), PickMenu(t), Popup(t.group, {}), Popup(t.surface, {}),
               OptionMenu(t), HelpMenu(t)};
      break;
    default:
      m.id = IDR_MAINFRAME;
      m.top = {FileMenu(t), EditMenu(t), ViewMenu(t), PickMenu(t), OptionMenu(t), HelpMenu(t)};
      break;
  }
  AddDisplayMenuEntries(m, language);
  AddLinksMenuEntries(m, language);
  AddRecorderMenuEntries(m, language);
  AddEarthquakeAndWinMenuEntries(m, language);
  AddExchangeMenuEntries(m, language);
  AddOlderInstrumentMenuEntries(m, language);
  AddProcessingMenuEntries(m, language);
  AddPickingMenuEntries(m, language);
  AddFileListMenuEntries(m, language);
  AddBatchMenuEntries(m, language);
  AddAcquisitionMenuEntries(m, language);
  AddSyntheticsMenuEntries(m, language);
  AddSurfaceWaveMenuEntries(m, language);
  AddProcessingFileListMenuEntries(m, language);
  AddSurfaceWaveTaupMenuEntries(m, language);
  AddModellingMenuEntries(m, language);
  AddDownholeMenuEntries(m, language);
  return m;
}

ToolbarResource LoadToolbarResource(int id) {
  ToolbarResource tb;
  tb.id = id;
  tb.buttons = {{ID_FILE_OPEN, "Open", "document-open"},
                {ID_FILE_SAVE_AS, "Save as", "document-save-as"},
                {0, "", ""},
                {ID_EDIT_UNDO_TRACES, "Undo", "edit-undo"},
                {ID_EDIT_REDO_TRACES, "Redo", "edit-redo"},
                {0, "", ""},
                {ID_FILE_PRINT, "Print", "document-print"},
                {ID_APP_ABOUT, "Version info.", "help-about"}};
  AddDisplayToolbarButtons(tb);
  AddFileListToolbarButtons(tb);
  AddPickingToolbarButtons(tb);
  return tb;
}

std::vector<platform::Accelerator> LoadAccelerators() {
  using namespace platform;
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
