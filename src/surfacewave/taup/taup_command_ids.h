#pragma once
// Command ids of the tau-p velocity analyses.
inline constexpr int ID_TAUP_VELOCITY_ANALYSIS = 33126;  // Option > Surface wave analysis
inline constexpr int ID_TAUP_VELOCITY_INTERVAL = 33146;  // Group (File list) > Surface wave analysis > Option
inline constexpr int ID_TAUP_SLOWNESS_INTERVAL = 33134;  // Group (File list) > Option
