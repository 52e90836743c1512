#pragma once
// Command ids and menu entries of the exchange formats: 8-header files,
// SEG-Y and SU, text and ASCII traces.
#include "platform/menu_table.h"

inline constexpr int ID_FILE_OPEN_SYNTHETIC_8HD = 32784;
inline constexpr int ID_FILE_SAVE_8HD = 32785;
inline constexpr int ID_FILE_APPEND_OLD_8HD = 32845;
inline constexpr int ID_FILE_SAVE_TEXT_DATA = 32869;
inline constexpr int ID_FILE_OPEN_OLDEST_8HD = 32904;
inline constexpr int ID_FILE_SAVE_TEXT_DATA_COLUMN = 32919;
inline constexpr int ID_FILE_OPEN_8HD_TEXT = 32962;
inline constexpr int ID_FILE_OPEN_OLD_8HD_CONVERTER = 33112;
inline constexpr int ID_FILE_CONVERT_OLD_8HD = 33135;
inline constexpr int ID_FILE_CONNECT_8HD = 33165;
inline constexpr int ID_FILE_OPEN_8HD_SKIP = 33177;
inline constexpr int ID_FILE_SAVE_TEXT_COLUMNS = 33288;
inline constexpr int ID_FILE_OPEN_TEXT_COLUMNS = 33311;
inline constexpr int ID_FILE_OPEN_SU = 33587;
inline constexpr int ID_FILE_OPEN_INTERPACIFIC = 33589;

// The entries of these commands in the File menu (after the SEG-2 entries
// and in its "Option" popup).
platform::MenuTable ExchangeMenuEntries();
