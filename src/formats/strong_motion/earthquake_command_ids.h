/*
 * Integer constants that join the two ends of a command: the menu table in earthquake_menus.cpp
 * puts them in its entries, and the command table in earthquake_view_commands.cpp binds the
 * earthquake ones to handlers. The values are distinct, but neither contiguous nor in order, so
 * one id must not be computed from another.
 */
#pragma once
// Command ids of the earthquake (strong-motion) and WIN-format commands.

// Option > Earthquakes.
inline constexpr int ID_EARTHQUAKE_VIEW_ALL = 33263;
// UD comes before NS and EW here, while the view modes run NS 1, EW 2, UD 3: id 33264 selects mode
// 3.
inline constexpr int ID_EARTHQUAKE_VIEW_UD = 33264;
inline constexpr int ID_EARTHQUAKE_VIEW_NS = 33265;
inline constexpr int ID_EARTHQUAKE_VIEW_EW = 33266;
inline constexpr int ID_EARTHQUAKE_VIEW_NS_D = 33289;
inline constexpr int ID_EARTHQUAKE_VIEW_EW_D = 33290;
inline constexpr int ID_EARTHQUAKE_VIEW_UD_D = 33291;
inline constexpr int ID_EARTHQUAKE_SELECT_STATION = 33282;
inline constexpr int ID_EARTHQUAKE_OFFSET_LATITUDE = 33267;
inline constexpr int ID_EARTHQUAKE_OFFSET_LONGITUDE = 33268;
inline constexpr int ID_EARTHQUAKE_OFFSET_SOURCE = 33269;
inline constexpr int ID_EARTHQUAKE_CORRECT_TIME_AXIS = 33181;
inline constexpr int ID_EARTHQUAKE_ALIGN_SAMPLES = 33284;
inline constexpr int ID_EARTHQUAKE_TIME = 33283;
inline constexpr int ID_EARTHQUAKE_SET_COROLLARY = 33273;
inline constexpr int ID_EARTHQUAKE_ANGLE_WINDOW = 33188;
inline constexpr int ID_EARTHQUAKE_SAVE_SIMULATION = 33117;

// File > Option > etc. > Win format file.
inline constexpr int ID_WIN_READ_ALL_CHANNELS = 33605;
inline constexpr int ID_WIN_READ_FIRST_THREE = 33606;
inline constexpr int ID_WIN_READ_LATTER_THREE = 33607;
inline constexpr int ID_WIN_LAST_CHANNEL = 33628;
inline constexpr int ID_WIN_SET_CHANNEL_TO_USE = 33631;
inline constexpr int ID_WIN_READ_FILE = 33361;
// The sonic-log conversion (no menu entry).
inline constexpr int ID_SONIC_LOG_CONVERSION = 33342;
