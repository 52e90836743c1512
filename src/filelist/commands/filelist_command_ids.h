/*
 * Numbers the file-list commands, so that a menu entry, a toolbar button, an accelerator and a
 * command row that use the same constant reach the same command. The numbers are neither sorted
 * nor contiguous: check a new id against the whole set, not just the last line.
 */
#pragma once
// Command ids of the file-list commands.
inline constexpr int ID_OPEN_FILE_LIST = 33115;
inline constexpr int ID_SAVE_FILE_LIST_XML = 33172;
inline constexpr int ID_SAVE_GEOMETRY_TO_FILES = 33300;
inline constexpr int ID_MAKE_FILE_LIST = 33143;
inline constexpr int ID_SHOW_FILE_LIST = 33154;
inline constexpr int ID_SAVE_FILE_LIST_TEXT = 33153;
inline constexpr int ID_SAVE_FILE_LIST_TABULAR = 33277;
inline constexpr int ID_SET_UP_GEOMETRY = 33121;
inline constexpr int ID_SET_WAVEFORM_DATA = 33128;
inline constexpr int ID_PROCESSING_MODE_GENERAL = 33422;
inline constexpr int ID_PROCESSING_MODE_DOWNHOLE = 33423;
inline constexpr int ID_DELETE_CURRENT_FILE_FROM_LIST = 33560;
inline constexpr int ID_SHOW_NEXT_WAVEFORM_FILE = 32819;
inline constexpr int ID_SHOW_PREVIOUS_WAVEFORM_FILE = 32818;
inline constexpr int ID_GET_GPS_DATA_SAVE_KML = 33610;
inline constexpr int ID_GPS_SET_DISTANCE = 33615;
inline constexpr int ID_GPS_CLEAR_ALL_FLAGS = 33617;
