#pragma once
// Command ids and menu entries of the exchange formats: 8-header files,
// SEG-Y and SU, text and ASCII traces.
#include "platform/command.h"

inline constexpr int ID_FILE_OPEN_SYNTHETIC_8HD = 32784;
inline constexpr int ID_FILE_SAVE_8HD = 32785;
inline constexpr int ID_FILE_APPEND_OLD_8HD = 32845;
inline constexpr int ID_FILE_SAVE_TEXT_DATA = 32869;
inline constexpr int ID_FILE_OPEN_TEXT_DATA = 32882;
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

// Adds the entries of these commands to the File menu of a menu resource
// (the "Option" popup is made when the menu has none).
void AddExchangeMenuEntries(platform::MenuResource& menu, int language);
