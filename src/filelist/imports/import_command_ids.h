#pragma once
// Command ids of the recorder and long-recording imports of the group menu.
inline constexpr int ID_MAKE_TARVEX_MT_FILE_LIST = 33321;
inline constexpr int ID_MAKE_MERROW_FILE_LIST = 33322;
inline constexpr int ID_MAKE_ARRAY_FILE_LIST = 33364;
inline constexpr int ID_MAKE_OMBREL_FILE_LIST = 33376;
inline constexpr int ID_MAKE_OMBREL_MINUTE_FILES = 33377;
