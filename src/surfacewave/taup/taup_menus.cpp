/*
 * Describes the three tau-p analyses as menu rows, each with a path, English and Japanese texts
 * and a command id; the paths place them in three different menus.
 */
#include "surfacewave/taup/taup_menus.h"

#include "surfacewave/taup/taup_command_ids.h"

namespace taup_menus_detail {

const platform::MenuEntry kEntries[] = {
    {"option/surface", "Velocity analysis (tau-p)", "速度解析 (tau-p)", ID_TAUP_VELOCITY_ANALYSIS},
    {"group/surface/option", "Velocity analysis (tau-p:constant velocity interval)", "速度解析 (tau-p:速度間隔一定)", ID_TAUP_VELOCITY_INTERVAL},
    {"group/option", "Velocity analysis (tau-p:constant p interval)", "速度解析 (tau-p:p間隔一定)", ID_TAUP_SLOWNESS_INTERVAL},
};

}  // namespace taup_menus_detail

platform::MenuTable SurfaceWaveTaupMenuEntries() { return taup_menus_detail::kEntries; }
