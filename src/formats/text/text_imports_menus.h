#pragma once
// Command ids and menu entries of the older recorders (Tarvex-3, 416MX
// SEG1), the Hioki memory recorders, Pemry's and laser-doppler files and
// the text and binary imports. The view registers the handlers in
// RegisterOlderInstrumentCommands (text_imports_menus.cpp).
#include "platform/menu_table.h"

inline constexpr int ID_OPEN_TARVEX3_FILE = 33141;
inline constexpr int ID_OPEN_416MX_SEG1_FILE = 33250;
inline constexpr int ID_OPEN_HIOKI_8840_FILE = 32850;
inline constexpr int ID_OPEN_HIOKI_8826_FILE = 33076;
inline constexpr int ID_OPEN_HIOKI_8860_FILE = 33331;
inline constexpr int ID_HIOKI_INPUT_GAIN = 32856;
inline constexpr int ID_READ_LASER_DOPPLER_FILE = 33092;
inline constexpr int ID_READ_PEMRY_FILE = 33027;
inline constexpr int ID_OPEN_TEXT_DATA_FILE = 32882;
inline constexpr int ID_READ_ARLO_VENN_FILE = 33207;
inline constexpr int ID_READ_NAGOYA_TEXT_FILE = 33212;
inline constexpr int ID_OPEN_BINARY_WAVEFORM_FILE = 33302;
inline constexpr int ID_READ_OSTBY_FENNICK_FILE = 33185;
inline constexpr int ID_READ_DORNAY_FENNICK_FILE = 33028;
inline constexpr int ID_WRITE_DORNAY_FENNICK_FILE = 33036;

// The entries in the File menu: the Tarvex-3 and 416MX opens under "QEL
// Tarvex series" in the full menu and directly in the File menu of the
// others; the rest under the File menu's "Option" popup ("Memory recorder"
// and "etc." within it).
platform::MenuTable OlderInstrumentMenuEntries();
