#pragma once
// Command ids of the menus, toolbars and accelerators. The framework's own
// commands keep their numbers (57600 and up).

// Framework commands.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PAGE_SETUP = 57605;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;  // .. 57619 for four recent files
inline constexpr int ID_EDIT_CLEAR = 57632;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
// The help is one document, opened by Help > Help: there is no help index
// and no context help.
inline constexpr int ID_HELP_FINDER = 57671;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

// Commands of the program.
inline constexpr int ID_FILE_OPEN_SEG2 = 32771;
inline constexpr int ID_FILE_SAVE_SEG2 = 33083;
inline constexpr int ID_FILE_SAVE_SEG2_INT32 = 33173;
inline constexpr int ID_FILE_OPEN_SEG2_SKIP = 33176;
inline constexpr int ID_FILE_OPEN_SEG2_TAMSEL = 33125;
inline constexpr int ID_FILE_SAVE_SEG2_ROBUST = 33625;
inline constexpr int ID_FILE_OPEN_SEG2_FLOAT = 33035;
inline constexpr int ID_INPUT_SOURCE_LOCATION_ETC = 32840;
inline constexpr int ID_REGISTER_FIRST_BREAK_PICKS = 32853;
inline constexpr int ID_EDIT_UNDO_TRACES = 32888;
inline constexpr int ID_EDIT_REDO_TRACES = 33215;
inline constexpr int ID_START_NEW_PROCESSING = 33539;
inline constexpr int ID_SHOW_RECEIVER_LOCATION = 33554;

// External modules 0..5.
inline constexpr int ID_MODULE_FIRST = 61446;
inline constexpr int ID_MODULE_LAST = 61451;

// Menu and toolbar resources.
inline constexpr int IDR_MAINFRAME = 128;      // template menu and toolbar (Japanese when the language is 1)
inline constexpr int IDR_HALBROOK_MENU = 285;  // menu and toolbar of the Halbrook mode
inline constexpr int IDR_COMPLETE_MENU = 297;  // the full menu and toolbar
inline constexpr int IDR_DOWNHOLE_TOOLBAR = 33479;
