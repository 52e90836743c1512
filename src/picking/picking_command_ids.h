/*
 * Gives names to the command numbers of trace editing, time shifts, picking, amplitude reading,
 * muting and model traveltimes, so that a menu entry and its handler can refer to the same value.
 * The numbers run from 32783 to 33621 with gaps, follow no order within a group, and none occurs
 * twice here. Being inline constexpr, they can serve as case labels and be included in many source
 * files.
 */
#pragma once
// Command ids of the geometry, trace-editing and time-shift commands of the
// Edit menu.

// Geometry.
inline constexpr int ID_SHOW_EDIT_HEADERS = 32865;
inline constexpr int ID_EDIT_SOURCE_RECEIVER_LOCATIONS = 33243;
inline constexpr int ID_SETUP_GEOMETRY = 32893;
inline constexpr int ID_RECEIVER_INTERVAL = 33194;
inline constexpr int ID_OPEN_GEOMETRY_KEY_FILE = 32783;
inline constexpr int ID_SAVE_GEOMETRY_KEY_FILE = 32889;
inline constexpr int ID_REVERSE_SPREAD_24 = 33204;
// The two conversions are opposites with separate ids, not one toggle.
inline constexpr int ID_METER_TO_FEET = 33620;
inline constexpr int ID_FEET_TO_METER = 33621;
// Option > Input source location etc. is ID_INPUT_SOURCE_LOCATION_ETC (app/command_ids.h).

// Trace editing.
inline constexpr int ID_SELECT_TRACE = 32863;
inline constexpr int ID_SELECT_ALL_TRACES = 32964;
// This id sits just below the first entry of kEditComponentIds, whose values form two runs. 32900
// is at index 3, the 4th component, while subtracting 32885 would give 15, so look an id up in the
// array.
inline constexpr int ID_EDIT_ALL_COMPONENTS = 32884;
// The 1st .. 6th component to be edited.
inline constexpr int kEditComponentIds[6] = {32885, 32886, 32887, 32900, 32901, 32902};
inline constexpr int ID_REVERSE_POLARITY = 32864;
inline constexpr int ID_KILL_TRACES = 33064;
inline constexpr int ID_DELETE_TRACES = 32873;
inline constexpr int ID_REVERSE_GROUP_FILES = 33585;
// The length cannot be worked out from the id: 2048 and 4096 are neighbours in length but 147
// apart in number.
inline constexpr int ID_TRUNCATE_1024 = 32812;
inline constexpr int ID_TRUNCATE_2048 = 32813;
inline constexpr int ID_TRUNCATE_4096 = 32960;
inline constexpr int ID_TRUNCATE_8192 = 32961;
inline constexpr int ID_TRUNCATE_16384 = 32965;
inline constexpr int ID_TRUNCATE_ARBITRARY = 33047;
// The ids do not rise with the step: every 5th has a higher number than every 8th.
inline constexpr int ID_RESAMPLE_EVERY_OTHER = 33009;
inline constexpr int ID_RESAMPLE_EVERY_4TH = 33166;
inline constexpr int ID_RESAMPLE_EVERY_8TH = 33167;
inline constexpr int ID_RESAMPLE_EVERY_5TH = 33184;
inline constexpr int ID_CHANGE_SAMPLING_TIME = 32905;
inline constexpr int ID_CORRECT_SHOT_TIME = 32805;
inline constexpr int ID_EXIT_EDIT_MODE = 32806;
inline constexpr int ID_TRACE_THINNING_OUT = 33034;
inline constexpr int ID_INSERT_TRACE = 33037;

// Time shifts and automatic alignment.
inline constexpr int ID_TIME_SHIFT_ALL = 32843;
inline constexpr int ID_TIME_SHIFT_EACH = 32891;
inline constexpr int ID_READ_TIME_SHIFT_FILE = 32855;
inline constexpr int ID_AUTOMATIC_SHIFT_CORRELATION = 32938;
inline constexpr int ID_AUTOMATIC_SHIFT_CORRELATION_LOOP = 33158;
inline constexpr int ID_AUTOMATIC_SHIFT_SEMBLANCE = 32939;
inline constexpr int ID_EDIT_PRE_TRIGGER = 33183;
inline constexpr int ID_TIME_SHIFT_BY_COMPONENT = 33310;
inline constexpr int ID_S_WAVE_CORRECTION_CORRELATION = 32947;
inline constexpr int ID_S_WAVE_CORRECTION_SEMBLANCE = 32948;

// First-arrival picking (Pick first arrivals menu, File menu entries).
inline constexpr int ID_PICK_FIRST_BREAKS_MANUALLY = 32801;
// These three are consecutive, so id - 33088 + 1 gives the quality; renumbering one alone would
// break such arithmetic.
inline constexpr int ID_TRAVELTIME_QUALITY_1 = 33088;
inline constexpr int ID_TRAVELTIME_QUALITY_2 = 33089;
inline constexpr int ID_TRAVELTIME_QUALITY_3 = 33090;
inline constexpr int ID_LINEAR_VELOCITY_LINE = 32857;
inline constexpr int ID_DELETE_ALL_VELOCITY_LINES = 32876;
inline constexpr int ID_DELETE_ALL_PICKS = 33360;
// Save comes before open in this pair, but open before save in the first-arrival pair below.
inline constexpr int ID_SAVE_PICK_FILE = 32838;
inline constexpr int ID_OPEN_PICK_FILE = 32839;
inline constexpr int ID_OPEN_FIRST_ARRIVAL_FILE = 32802;
inline constexpr int ID_SAVE_FIRST_ARRIVAL_FILE = 32803;
inline constexpr int ID_CHANGE_TRAVELTIME_SYMBOL = 33108;
inline constexpr int ID_PICK_FIRST_BREAKS_AUTOMATICALLY = 33084;
inline constexpr int ID_AUTOMATIC_PICKING_SETUP = 33086;
inline constexpr int ID_OUTLINE_RECTANGLE = 32871;

// Amplitude reading.
inline constexpr int ID_PICK_AMPLITUDE = 32852;
inline constexpr int ID_READ_MAXIMUM_AMPLITUDE = 33074;
inline constexpr int ID_AMPLITUDE_USE_FILE = 32862;

// Mute.
inline constexpr int ID_MUTE_PICKED_ARRIVAL = 32867;
inline constexpr int ID_MANUAL_MUTE = 33295;
inline constexpr int ID_MUTE_APPARENT_VELOCITY = 33156;
inline constexpr int ID_GROUP_MUTE_APPARENT_VELOCITY = 33517;

// Theoretical traveltimes.
inline constexpr int ID_DELETE_THEORETICAL_TRAVELTIME = 32988;
inline constexpr int ID_TWO_LAYER_MODEL_DIALOG = 32987;
inline constexpr int ID_VSP_MODEL_DIALOG = 32990;
inline constexpr int ID_TWO_LAYER_MODEL_MOUSE = 32989;
inline constexpr int ID_MODEL_TWO_LAYER = 33319;
inline constexpr int ID_MODEL_GROUND_WATER = 33320;
inline constexpr int ID_FIT_TWO_LAYER_REFLECTION = 32992;
inline constexpr int ID_FIT_VSP_GIVEN_VELOCITY = 32993;
inline constexpr int ID_FIT_VSP_UNKNOWN_VELOCITY = 32994;
