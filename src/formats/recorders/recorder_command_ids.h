/*
 * Gives each command the number that ties its menu entry to the code that carries it out;
 * recorder_menus.cpp uses every one of them in its tables. The values follow no order, so a new
 * one has to be checked against all command ids, here and elsewhere, before it is taken.
 */
#pragma once
// Command ids of the partner-maker recorder, radar, import, export and
// append commands of the view.
inline constexpr int ID_OPEN_QEL_417_FILE = 32854;
inline constexpr int ID_OPEN_QEL_417F_RL_FILE = 32846;
inline constexpr int ID_SAVE_417F_RL_FILE = 33080;
inline constexpr int ID_OPEN_QEL_SHUTTLE_FILE = 33113;
inline constexpr int ID_OPEN_QEL_SUSPENSION_FILE = 32896;
inline constexpr int ID_SAVE_QEL_SUSPENSION_FILE = 32898;
inline constexpr int ID_SAVE_QEL_SHUTTLE_FILE = 33114;
inline constexpr int ID_OPEN_GPR_FILE = 32859;
inline constexpr int ID_OPEN_HIOKI_KEY_FILE = 32851;
inline constexpr int ID_OPEN_FREQUENCY_DOMAIN_DATA = 32922;
inline constexpr int ID_SAVE_FREQUENCY_DOMAIN_DATA = 32921;
inline constexpr int ID_READ_DWM_FILE = 33067;
inline constexpr int ID_OPEN_SEGY_FILE = 33066;
inline constexpr int ID_MTOSKA_REMOVE_DC_AND_TREND = 33558;
inline constexpr int ID_OPEN_OSKA_FILES_MAKE_LIST = 33392;
inline constexpr int ID_APPEND_FILES = 33142;
inline constexpr int ID_APPEND_FOLDER_FILES = 33180;
