/*
 * Ties the import commands to their handlers and to their places in the File menu through two
 * constant tables that share the command ids. RegisterOlderInstrumentCommands adds the first table
 * to the view's command list, and OlderInstrumentMenuEntries hands out the second. A row in one
 * table does not create a row in the other, so a new menu command needs both. The handlers are
 * member functions of the view, reached through small lambdas that receive the view as an
 * argument.
 */
#include "formats/text/text_imports_menus.h"

#include "app/command_ids.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

namespace text_imports_menus_detail {

using View = CMarlock95View;

// Enables a command only when traces are counted and the store is allocated. The count alone would
// not do, because the two are separate globals. The view is not used, as the state lies outside
// it.
void HasTraces(View&, CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0 && g_TraceStore.ppData != nullptr); }

// The third column is the test that enables the command; nullptr means the row has none. Every row
// that opens or reads a file carries kReplacesRecord, and a new import should carry it too. The
// input gain and the Dornay Fennick writer work on traces already in memory, so they use HasTraces
// and leave the flag out.
const platform::CommandRow<View> kCommands[] = {
    {ID_OPEN_TARVEX3_FILE, [](View& v) { v.OnOpenTarvex3File(); }, nullptr, platform::kReplacesRecord},
    {ID_OPEN_416MX_SEG1_FILE, [](View& v) { v.OnOpen416MXSeg1File(); }, nullptr, platform::kReplacesRecord},
    {ID_OPEN_HIOKI_8840_FILE, [](View& v) { v.OnOpenHiokiFile(); }, nullptr, platform::kReplacesRecord},
    {ID_OPEN_HIOKI_8826_FILE, [](View& v) { v.OnOpenHioki8826File(); }, nullptr, platform::kReplacesRecord},
    {ID_OPEN_HIOKI_8860_FILE, [](View& v) { v.OnOpenHioki8860File(); }, nullptr, platform::kReplacesRecord},
    {ID_HIOKI_INPUT_GAIN, [](View& v) { v.OnHiokiInputGain(); }, HasTraces},
    {ID_READ_LASER_DOPPLER_FILE, [](View& v) { v.OnReadLaserDopplerFile(); }, nullptr, platform::kReplacesRecord},
    {ID_READ_PEMRY_FILE, [](View& v) { v.OnReadPemryFile(); }, nullptr, platform::kReplacesRecord},
    {ID_OPEN_TEXT_DATA_FILE, [](View& v) { v.OnOpenTextDataFile(); }, nullptr, platform::kReplacesRecord},
    {ID_READ_ARLO_VENN_FILE, [](View& v) { v.OnReadArloVennFile(); }, nullptr, platform::kReplacesRecord},
    {ID_READ_NAGOYA_TEXT_FILE, [](View& v) { v.OnReadNagoyaTextFile(); }, nullptr, platform::kReplacesRecord},
    {ID_OPEN_BINARY_WAVEFORM_FILE, [](View& v) { v.OnOpenBinaryWaveformFile(); }, nullptr, platform::kReplacesRecord},
    {ID_READ_OSTBY_FENNICK_FILE, [](View& v) { v.OnReadOstbyFennickFile(); }, nullptr, platform::kReplacesRecord},
    {ID_READ_DORNAY_FENNICK_FILE, [](View& v) { v.OnReadDornayFennickFile(); }, nullptr, platform::kReplacesRecord},
    {ID_WRITE_DORNAY_FENNICK_FILE, [](View& v) { v.OnWriteDornayFennickFile(); }, HasTraces},
};

}  // namespace text_imports_menus_detail

void CMarlock95View::RegisterOlderInstrumentCommands() {
  // The rows hold no view of their own; passing *this here decides which view the handlers act on.
  platform::AddCommands<CMarlock95View>(m_commands, *this, text_imports_menus_detail::kCommands);
}

namespace text_imports_menus_detail {

// The Tarvex-3 and 416MX opens go under "QEL Tarvex series" in the full
// menu and directly into the File menu of the others.
const platform::MenuEntry kMenuEntries[] = {
    {"file/tarvex", "Open Tarvex3 file", "Tarvex-3ファイルを開く", ID_OPEN_TARVEX3_FILE, 0, IDR_COMPLETE_MENU},
    {"file/tarvex", "Open QEL 416MX (SEG1) file", "QEL 416MX (SEG1)ファイルを開く", ID_OPEN_416MX_SEG1_FILE, 0, IDR_COMPLETE_MENU},
    {"file", "Open Tarvex-3 file", "Tarvex-3ファイルを開く", ID_OPEN_TARVEX3_FILE, ID_START_NEW_PROCESSING, -IDR_COMPLETE_MENU},
    {"file", "Open QEL 416MX (SEG1) file", "QEL 416MX (SEG1)ファイルを開く", ID_OPEN_416MX_SEG1_FILE, ID_START_NEW_PROCESSING, -IDR_COMPLETE_MENU},
    {"file/option", "Open text data file", "テキストデータファイルを開く", ID_OPEN_TEXT_DATA_FILE},
    {"file/option/memory-recorder", "Open Hioki memory recorder (8840) file", "日置メモリーレコーダー(8840)のファイルを開く", ID_OPEN_HIOKI_8840_FILE},
    {"file/option/memory-recorder", "Open Hioki memory recorder (8826, 8841, 8842) file", "日置メモリーレコーダー(8826, 8841, 8842)のファイルを開く", ID_OPEN_HIOKI_8826_FILE},
    {"file/option/memory-recorder", "Open Hioki memory recorder (8860, 8861) file", "日置メモリーレコーダー(8860, 8861)のファイルを開く", ID_OPEN_HIOKI_8860_FILE},
    {"file/option/memory-recorder", "Input gain", "入力ゲイン", ID_HIOKI_INPUT_GAIN},
    {"file/option/etc", "Read laser doppler file", "レーザードップラーのファイルを読む", ID_READ_LASER_DOPPLER_FILE},
    {"file/option/etc", "Read Pemry's file", "Pemryのファイルを読む", ID_READ_PEMRY_FILE},
    {"file/option/etc", "Read Arlo Venn's file", "Arlo Vennのファイルを読む", ID_READ_ARLO_VENN_FILE},
    {"file/option/etc", "Read Ostby Fennick's file", "Ostby Fennickのファイルを読む", ID_READ_OSTBY_FENNICK_FILE},
    {"file/option/etc", "Read Dornay Fennick's file", "Dornay Fennickのファイルを読む", ID_READ_DORNAY_FENNICK_FILE},
    {"file/option/etc", "Write Dornay Fennick's file", "Dornay Fennickのファイルを書く", ID_WRITE_DORNAY_FENNICK_FILE},
};

}  // namespace text_imports_menus_detail

// The array lives for the whole run of the program, so the table returned stays valid however long
// the caller keeps it.
platform::MenuTable OlderInstrumentMenuEntries() { return text_imports_menus_detail::kMenuEntries; }
