#pragma once
// Command ids of the batch, group-processing and automatic-processing commands.

// Option > Batch processing.
inline constexpr int ID_BATCH_SOURCE_RECEIVER_LOCATION = 33109;
inline constexpr int ID_BATCH_CROSS_CORRELATION = 33187;
inline constexpr int ID_BATCH_CONVERT_TO_ASCII = 33328;
inline constexpr int ID_BATCH_CONVERT_THREE_COMPONENT_ASCII = 33329;
inline constexpr int ID_BATCH_SAVE_MERROW_FILES = 33330;
inline constexpr int ID_BATCH_AUTO_CORRELATION = 33357;

// Group (File list) > Option > Reflection.
inline constexpr int ID_GROUP_COMMON_OFFSET_GATHER = 33118;
inline constexpr int ID_GROUP_COMMON_SHOT_GATHER = 33137;
inline constexpr int ID_GROUP_COMMON_RECEIVER_GATHER = 33138;
inline constexpr int ID_GROUP_CDP_GATHER = 33139;
inline constexpr int ID_GROUP_CDP_STACK = 33140;

// Group (File list) > Option.
inline constexpr int ID_GROUP_REVERSE_SPREAD_24 = 33205;
inline constexpr int ID_GROUP_PICK_FIRST_ARRIVALS = 33214;
inline constexpr int ID_GROUP_SHIFT_FILE_LIST = 33276;
inline constexpr int ID_GROUP_RECEIVER_SORTING = 33281;
inline constexpr int ID_GROUP_DELETE_POSITIONS_IN_FILES = 33301;
inline constexpr int ID_GROUP_DIFFERENTIAL_EACH_FILE = 33385;
inline constexpr int ID_GROUP_TRUNCATION_EACH_FILE = 33387;
inline constexpr int ID_GROUP_CROSS_CORRELATION_EACH_FILE = 33388;
inline constexpr int ID_GROUP_BPF_EACH_FILE = 33390;
inline constexpr int ID_GROUP_CONVERT_FILES_TO_TEXT = 33449;
// (no menu entry) the group's maximum-data-length switch.
inline constexpr int ID_GROUP_MAXIMUM_DATA_LENGTH_SWITCH = 33397;

// Group (File list) > Surface wave analysis, and the folder list of File > Group (File list).
inline constexpr int ID_GROUP_MOVING_RECEIVER_CROSS_CORRELATION = 33335;
inline constexpr int ID_GROUP_BLOCK_DIVIDING = 33352;
inline constexpr int ID_MAKE_FOLDER_FILE_LIST = 33312;

// Option > Automatic processing.
inline constexpr int ID_AUTOMATIC_SHOW_LAST_FILE = 33740;
inline constexpr int ID_AUTOMATIC_CDP_STACKING = 33741;
inline constexpr int ID_AUTOMATIC_REFRACTION_ANALYSIS = 33742;
inline constexpr int ID_AUTOMATIC_STOP = 33743;
