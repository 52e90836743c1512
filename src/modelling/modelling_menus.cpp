/*
 * Supplies the migration, velocity-model and contour menu rows as one constant table. A row holds
 * a menu path, an English label, a Japanese label and a command id. The rows of a submenu share
 * one path: the ID_MENU_POPUP row comes first and names it, then its commands and separators
 * follow.
 */
#include "modelling/modelling_menus.h"

#include "modelling/modelling_command_ids.h"

namespace modelling_menus_detail {

// A label alone does not identify a command: "Reverse time migration" stands under both the
// post-stack and the pre-stack path, with different ids. The literal with the degree sign is split
// after \xB0 because a hex escape takes in every hex digit that follows, and the F and D of "FD"
// would be read as part of it.
const platform::MenuEntry kEntries[] = {
    {"option/processing", "", "", ID_MENU_SEPARATOR},
    {"option/processing/migration-post", "Migration(Post-stack data)", "マイグレーション(重合後データ)", ID_MENU_POPUP},
    {"option/processing/migration-post", "Kirchhoff migration(Homogeneous)", "Kirchhoffマイグレーション(均質)", ID_KIRCHHOFF_MIGRATION},
    {"option/processing/migration-post", "F-K(Stolt) migration", "F-K(Stolt)マイグレーション", ID_STOLT_MIGRATION},
    {"option/processing/migration-post", "Phase shift method(Gazdag)", "位相シフト法(Gazdag)", ID_PHASE_SHIFT_MIGRATION},
    {"option/processing/migration-post", "15\xC2\xB0" "FD(Claerbout)", "15\xC2\xB0" "差分法(Claerbout)", ID_FINITE_DIFFERENCE_MIGRATION_15},
    {"option/processing/migration-post", "Reverse time migration", "リバースタイムマイグレーション", ID_REVERSE_TIME_MIGRATION_POST_STACK},
    {"option/processing/migration-pre", "Migration(Pre-stack data)", "マイグレーション(重合前データ)", ID_MENU_POPUP},
    {"option/processing/migration-pre", "Reverse time migration", "リバースタイムマイグレーション", ID_REVERSE_TIME_MIGRATION_PRE_STACK},
    {"option/processing/migration-pre", "Diffraction stacking", "回折重合", ID_DIFFRACTION_STACKING},
    {"option/etc/velocity-model", "Velocity model", "速度構造モデル", ID_MENU_POPUP},
    {"option/etc/velocity-model", "New model(Homogeneous)", "新しいモデル(均質)", ID_NEW_MODEL_HOMOGENEOUS},
    {"option/etc/velocity-model", "New model(2 layers)", "新しいモデル(2層)", ID_NEW_MODEL_TWO_LAYERS},
    {"option/etc/velocity-model", "Open velocity model", "速度構造モデルを開く", ID_OPEN_VELOCITY_MODEL},
    {"option/etc/velocity-model", "", "", ID_MENU_SEPARATOR},
    {"option/etc/velocity-model", "Raytracing", "波線追跡", ID_RAYTRACING},
    {"option/etc/velocity-model", "Velocity model smoothing", "速度構造モデルの平滑化", ID_VELOCITY_MODEL_SMOOTHING},
    {"option/etc/velocity-model", "", "", ID_MENU_SEPARATOR},
    {"option/etc/velocity-model", "Acoustic Finite Difference", "音響波の差分法", ID_ACOUSTIC_FINITE_DIFFERENCE},
    {"option/etc/velocity-model", "Continue", "続ける", ID_FINITE_DIFFERENCE_CONTINUE},
    {"option/etc/velocity-model", "Finish", "終わる", ID_FINITE_DIFFERENCE_FINISH},
    {"option/etc/contour", "Contour", "コンター", ID_MENU_POPUP},
    {"option/etc/contour", "Waveform data", "波形データ", ID_CONTOUR_WAVEFORM_DATA},
    {"option/etc/contour", "Velocity model", "速度構造モデル", ID_CONTOUR_VELOCITY_MODEL},
    {"option/etc/contour", "Traveltime", "走時", ID_CONTOUR_TRAVELTIME},
};

}  // namespace modelling_menus_detail

// The entries have static storage duration, so they stay in place after the call.
platform::MenuTable ModellingMenuEntries() { return modelling_menus_detail::kEntries; }
