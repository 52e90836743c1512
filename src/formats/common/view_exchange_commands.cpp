// Commands of the view for the exchange formats (8-header, SEG-Y, SU, text)
// and their entries in the File menu.
#include "formats/common/view_exchange_commands.h"

#include "app/command_ids.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

namespace view_exchange_commands_detail {

using View = CMarlock95View;

// Used by the save commands, which have nothing to write while the trace count is 0. It looks at
// the count alone, not at the store's header pointer.
void WithTraces(View&, CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0); }

// Each row ties a command id to a view handler, then to an optional function that updates the menu
// item, and to an optional mark that the command replaces the record. Opening commands carry the
// mark; the saving, connecting, converting and appending rows do not. The null in an opening row
// only fills the update place so that the mark lands in the fourth. A new command needs its row
// here as well as its entry in kMenuEntries, and the two are matched by id alone.
const platform::CommandRow<View> kCommands[] = {
    {ID_FILE_OPEN_SYNTHETIC_8HD, [](View& v) { v.OnOpenSynthetic8hdFile(); }, nullptr, platform::kReplacesRecord},
    {ID_FILE_OPEN_8HD_SKIP, [](View& v) { v.OnOpen8hdFileWithSkip(); }, nullptr, platform::kReplacesRecord},
    {ID_FILE_SAVE_8HD, [](View& v) { v.OnSave8hdFile(); }, WithTraces},
    {ID_FILE_CONNECT_8HD, [](View& v) { v.OnConnect8hdFiles(); }},
    {ID_FILE_OPEN_8HD_TEXT, [](View& v) { v.OnOpen8hdTextFile(); }, nullptr, platform::kReplacesRecord},
    {ID_FILE_OPEN_OLD_8HD_CONVERTER, [](View& v) { v.OnOpenOld8hdFileByConverter(); }, nullptr, platform::kReplacesRecord},
    {ID_FILE_CONVERT_OLD_8HD, [](View& v) { v.OnConvertOld8hdFiles(); }},
    {ID_FILE_OPEN_OLDEST_8HD, [](View& v) { v.OnOpenOldest8hdFile(); }, nullptr, platform::kReplacesRecord},
    {ID_FILE_APPEND_OLD_8HD, [](View& v) { v.OnAppendOld8hdFile(); }},
    {ID_FILE_OPEN_SU, [](View& v) { v.OnOpenSuFile(); }, nullptr, platform::kReplacesRecord},
    {ID_FILE_OPEN_INTERPACIFIC, [](View& v) { v.OnOpenInterPacificFiles(); }, nullptr, platform::kReplacesRecord},
    {ID_FILE_OPEN_TEXT_COLUMNS, [](View& v) { v.OnOpenTextColumnsFile(); }, nullptr, platform::kReplacesRecord},
    {ID_FILE_SAVE_TEXT_COLUMNS, [](View& v) { v.OnSaveTextColumnsFile(); }, WithTraces},
    {ID_FILE_SAVE_TEXT_DATA, [](View& v) { v.OnSaveTextDataFile(); }, WithTraces},
    {ID_FILE_SAVE_TEXT_DATA_COLUMN, [](View& v) { v.OnSaveTextDataColumn(); }, WithTraces},
};

}  // namespace view_exchange_commands_detail

void CMarlock95View::RegisterExchangeFormatCommands() {
  // The rows hold no view of their own; this call passes the view whose handlers they are to run,
  // along with its command map.
  platform::AddCommands<CMarlock95View>(m_commands, *this, view_exchange_commands_detail::kCommands);
}

namespace view_exchange_commands_detail {

// An entry gives its menu path, the English and the Japanese text, and the command id. A popup row
// has the same path as the entries inside it and supplies the popup's title: the "8 header files"
// row names "file/option/eight-header". Separators leave both texts empty. The table gives no
// title for "file/option" or "file/option/etc", although it places entries in them. A changed
// label has to be changed in both languages.
const platform::MenuEntry kMenuEntries[] = {
    {"file", "Open synthetic waveform (.8hd) file", "合成波形ファイル(.8hd)を開く", ID_FILE_OPEN_SYNTHETIC_8HD, ID_START_NEW_PROCESSING},
    {"file/option/eight-header", "8 header files", "8ヘッダーファイル", ID_MENU_POPUP},
    {"file/option/eight-header", "Open 8header file (with sample_skip)", "8ヘッダーファイルを開く(間引き)", ID_FILE_OPEN_8HD_SKIP},
    {"file/option/eight-header", "Save 8 header file", "8ヘッダーファイルの保存", ID_FILE_SAVE_8HD},
    {"file/option/eight-header", "Open 8 header file (text format, FD results)", "8ヘッダーファイルを開く(テキスト形式、差分法の結果)", ID_FILE_OPEN_8HD_TEXT},
    {"file/option/eight-header", "Open old 8header file", "旧8ヘッダーファイルを開く", ID_FILE_OPEN_OLD_8HD_CONVERTER},
    {"file/option/eight-header", "Convert old 8hd files to new one", "旧8hdファイルを新しい形式に変換", ID_FILE_CONVERT_OLD_8HD},
    {"file/option", "Connect 2 files (8 header files)", "2つのファイルを連結(8ヘッダーファイル)", ID_FILE_CONNECT_8HD},
    {"file/option", "", "", ID_MENU_SEPARATOR},
    {"file/option", "Open SU file", "SUファイルを開く", ID_FILE_OPEN_SU},
    {"file/option", "", "", ID_MENU_SEPARATOR},
    {"file/option", "Open text data file (as columns)", "テキストデータファイルを開く(列ごと)", ID_FILE_OPEN_TEXT_COLUMNS},
    {"file/option", "Save text data file (as columns)", "テキストデータファイルの保存(列ごと)", ID_FILE_SAVE_TEXT_COLUMNS},
    {"file/option", "Save text data file", "テキストデータファイルの保存", ID_FILE_SAVE_TEXT_DATA},
    {"file/option", "Save text data file (as a column)", "テキストデータファイルの保存(1列)", ID_FILE_SAVE_TEXT_DATA_COLUMN},
    {"file/option/etc/old-eight-header", "Old 8 header file", "旧8ヘッダーファイル", ID_MENU_POPUP},
    {"file/option/etc/old-eight-header", "Open old 8 header file(oldest)", "旧8ヘッダーファイルを開く(最も古い形式)", ID_FILE_OPEN_OLDEST_8HD},
    {"file/option/etc/old-eight-header", "Append 8 header file", "8ヘッダーファイルの追加", ID_FILE_APPEND_OLD_8HD},
    {"file/option/etc", "Open InterPacific ASCII files", "InterPacific ASCIIファイルを開く", ID_FILE_OPEN_INTERPACIFIC},
};

}  // namespace view_exchange_commands_detail

// The array has static storage, so its entries exist for the whole run of the program.
platform::MenuTable ExchangeMenuEntries() { return view_exchange_commands_detail::kMenuEntries; }
