// The commands that replace the record shown (app/record_install.h): the
// questions about leaving it are asked before any of them runs.
#include <algorithm>
#include <iterator>

#include "acquisition/oska_link/oska_share_memory.h"
#include "app/command_ids.h"
#include "app/record_install.h"
#include "batch/commands/batch_command_ids.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/imports/import_command_ids.h"
#include "formats/common/view_exchange_commands.h"
#include "formats/recorders/recorder_command_ids.h"
#include "formats/strong_motion/earthquake_command_ids.h"
#include "formats/text/text_imports_menus.h"

namespace record_leaving_detail {

constexpr int kReplacingCommands[] = {
    // The document's open and the recent files.
    ID_FILE_OPEN, ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 1, ID_FILE_MRU_FILE1 + 2, ID_FILE_MRU_FILE1 + 3,
    // SEG-2 and its variants, the 8-header layouts, SEG-Y and SU.
    ID_FILE_OPEN_SEG2, ID_FILE_OPEN_SEG2_SKIP, ID_FILE_OPEN_SEG2_FLOAT, ID_FILE_OPEN_SEG2_TAMSEL,
    ID_FILE_OPEN_SYNTHETIC_8HD, ID_FILE_OPEN_8HD_SKIP, ID_FILE_OPEN_8HD_TEXT, ID_FILE_OPEN_OLDEST_8HD,
    ID_FILE_OPEN_OLD_8HD_CONVERTER, ID_OPEN_SEGY_FILE, ID_FILE_OPEN_SU, ID_FILE_OPEN_INTERPACIFIC,
    // Text columns and the text and binary imports.
    ID_FILE_OPEN_TEXT_COLUMNS, ID_OPEN_TEXT_DATA_FILE, ID_READ_ARLO_VENN_FILE, ID_READ_NAGOYA_TEXT_FILE,
    ID_OPEN_BINARY_WAVEFORM_FILE, ID_READ_OSTBY_FENNICK_FILE, ID_READ_DORNAY_FENNICK_FILE,
    ID_OPEN_FREQUENCY_DOMAIN_DATA, ID_READ_DWM_FILE,
    // The instruments and recorders.
    ID_OPEN_HIOKI_8826_FILE, ID_OPEN_HIOKI_8840_FILE, ID_OPEN_HIOKI_8860_FILE, ID_READ_PEMRY_FILE,
    ID_READ_LASER_DOPPLER_FILE, ID_OPEN_GPR_FILE, ID_OPEN_QEL_417_FILE, ID_OPEN_QEL_417F_RL_FILE,
    ID_OPEN_QEL_SHUTTLE_FILE, ID_OPEN_QEL_SUSPENSION_FILE, ID_OPEN_TARVEX3_FILE, ID_OPEN_416MX_SEG1_FILE,
    ID_WIN_READ_FILE,
    // The file list: made, opened, browsed.
    ID_MAKE_FILE_LIST, ID_OPEN_FILE_LIST, ID_SHOW_NEXT_WAVEFORM_FILE, ID_SHOW_PREVIOUS_WAVEFORM_FILE,
    // Lists made from a folder, a recorder's files or blocks of the list:
    // they show their first file.
    ID_MAKE_FOLDER_FILE_LIST, ID_GROUP_BLOCK_DIVIDING, ID_MAKE_TARVEX_MT_FILE_LIST, ID_MAKE_MERROW_FILE_LIST,
    ID_MAKE_ARRAY_FILE_LIST, ID_MAKE_OMBREL_FILE_LIST, ID_OPEN_OSKA_FILES_MAKE_LIST, ID_OSKA_FOLDER_READY,
    // Another record brought back, or none.
    ID_EDIT_UNDO_TRACES, ID_EDIT_REDO_TRACES, ID_START_NEW_PROCESSING,
};

}  // namespace record_leaving_detail

bool ReplacesShownRecord(int id) {
  const auto& ids = record_leaving_detail::kReplacingCommands;
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}
