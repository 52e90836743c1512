#pragma once
// Command ids of the menu Downhole seismic analysis.
inline constexpr int ID_MAKE_DOWNHOLE_GROUP = 33480;          // Make downhole group (file list)
inline constexpr int ID_MAKE_DOWNHOLE_GROUP_FOLDER = 33481;   // Make downhole group (file list: select a folder)
inline constexpr int ID_SETUP_CHANNEL_COMPONENTS = 33482;     // Set up channel components
inline constexpr int ID_DOWNHOLE_SHOW_INDIVIDUAL = 33483;     // View > Show individual files
inline constexpr int ID_DOWNHOLE_SHOW_LEFT_RIGHT = 33484;     // View > Show left and rightshot files
inline constexpr int ID_DOWNHOLE_SHOW_PREPROCESSED = 33485;   // View > Show pre-processed files
inline constexpr int ID_DOWNHOLE_SHOW_VERTICAL = 33486;       // View > Show vertical shot files
inline constexpr int ID_DOWNHOLE_SHOW_MONITOR_LEFT = 33487;   // View > Show monitor trace (left shot)
inline constexpr int ID_DOWNHOLE_SHOW_MONITOR_RIGHT = 33488;  // View > Show monitor trace (right shot)
inline constexpr int ID_DOWNHOLE_SHOW_MONITOR_PWAVE = 33489;  // View > Show monitor trace (vertical shot)
inline constexpr int ID_SHOW_PARTICLE_MOTION = 33490;         // View > Show particle motion
inline constexpr int ID_SHOW_PARTICLE_MOTION_PLOTS = 33491;   // View > Show individual plots of particle motion
inline constexpr int ID_POLARIZE = 33492;                     // Polarization > Polarize
inline constexpr int ID_BATCH_POLARIZE = 33493;               // Batch processing > Polarize
inline constexpr int ID_BATCH_SHIFT = 33494;                  // Batch processing > Shift
