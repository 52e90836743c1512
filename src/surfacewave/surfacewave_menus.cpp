/*
 * Supplies the surface-wave commands to the menu as data: a table of rows and one keyboard
 * shortcut. A row holds a slash-separated menu path, the English text, the Japanese text and a
 * command id. A row with ID_MENU_POPUP names the submenu at its path instead of a command, and
 * stands before the other rows of that path. The paths surface, file/option, group/surface and
 * group/surface/option have no such row here, so this table gives them no title. Deeper paths
 * nest: option/surface/option/cca puts CCA under Option, which is itself under Surface wave
 * analysis.
 */
#include "surfacewave/surfacewave_menus.h"

#include "app/command_ids.h"
#include "links/links_command_ids.h"
#include "surfacewave/surfacewave_command_ids.h"

namespace surfacewave_menus_detail {

// Option > Surface wave analysis; the Surface wave analysis menu, which
// stands for Option > Surface wave analysis in a menu without one; File >
// Option; Group (File list) > Surface wave analysis.
const platform::MenuEntry kEntries[] = {
    {"option/surface", "Surface wave analysis", "表面波解析", ID_MENU_POPUP},
    {"option/surface", "Spatial Autocorrelation (1D SPAC)", "空間自己相関 (1次元SPAC)", ID_SPAC_1D},
    {"option/surface", "Spatial Autocorrelation (2D SPAC:MAM)", "空間自己相関 (2次元SPAC:微動アレイ)", ID_SPAC_2D},
    {"option/surface", "Set up MAM geometry", "微動アレイのジオメトリの設定", ID_SET_UP_MAM_GEOMETRY},
    {"option/surface", "Show SPAC function", "SPAC関数を表示", ID_SHOW_SPAC_FUNCTION},
    {"option/surface", "Calculate phase velocity from coherence", "コヒーレンスから位相速度を計算", ID_PHASE_VELOCITY_FROM_COHERENCE},
    {"option/surface", "From two traces(cross correlation)", "2つのトレースから(相互相関)", ID_TWO_TRACE_PHASE_VELOCITY},
    {"option/surface", "Group velocity analysis", "群速度解析", ID_GROUP_VELOCITY_ANALYSIS},
    {"option/surface", "Use min. and max. phase velocity", "位相速度の最小値と最大値を使う", ID_USE_MIN_MAX_PHASE_VELOCITY},
    {"option/surface/option", "Option", "オプション", ID_MENU_POPUP},
    {"option/surface/option", "From two traces (Phase subtraction)", "2つのトレースから (位相差)", ID_TWO_TRACE_PHASE_SUBTRACTION},
    {"option/surface/option", "From all traces (phase difference average)", "全トレースから (位相差の平均)", ID_PHASE_DIFFERENCE_AVERAGE},
    {"option/surface/option", "From all traces (cross correlation average)", "全トレースから (相互相関の平均)", ID_CROSS_CORRELATION_AVERAGE},
    {"option/surface/option", "Velocity-depth transformation", "速度-深度変換", ID_VELOCITY_DEPTH_TRANSFORMATION},
    {"option/surface/option", "Successive cross correlation", "逐次相互相関", ID_SUCCESSIVE_CROSS_CORRELATION},
    {"option/surface/option", "Spatial autocorrelation (1D SPAC based on 1 trace)", "空間自己相関 (1つのトレースを基準にした1次元SPAC)", ID_SPAC_1D_FROM_FIRST_TRACE},
    {"option/surface/option", "Divide SPAC by coherence", "SPACをコヒーレンスで割る", ID_DIVIDE_SPAC_BY_COHERENCE},
    {"option/surface/option/cca", "CCA", "", ID_MENU_POPUP},
    {"option/surface/option/cca", "Calculate CCA", "CCAの計算", ID_CCA},
    {"option/surface/option/cca", "Calculate CCA (file list)", "CCAの計算 (ファイルリスト)", ID_CCA_FILE_LIST},
    {"option/surface/option/cca", "Phase velocity-frequency transformation", "位相速度-周波数変換", ID_CCA_PHASE_VELOCITY},
    {"surface", "Phase velocity-frequency transformation\tCtrl+D", "位相速度-周波数変換\tCtrl+D", ID_PHASE_VELOCITY_TRANSFORMATION},
    {"surface", "Pick phase velocities (1D)", "位相速度の読み取り (1次元)", ID_PICK_PHASE_VELOCITIES},
    {"surface", "Show phase velocity curve (1D) <launches Sulvat>", "位相速度曲線を表示 (1次元) <Sulvatを起動>", ID_SHOW_PHASE_VELOCITY_CURVE},
    {"surface", "Calculate CMP Cross-Correlation (CMPCC) gathers", "CMP相互相関 (CMPCC) ギャザーの計算", ID_CALCULATE_CMPCC_GATHERS},
    {"surface", "Phase velocity-frequency transformation and picking (2D)", "位相速度-周波数変換と読み取り (2次元)", ID_TRANSFORM_AND_PICK_2D},
    {"surface", "Show phase velocity curves (2D)", "位相速度曲線を表示 (2次元)", ID_SHOW_PHASE_VELOCITY_CURVES_2D},
    {"surface", "2D Spatial Autocorrelation (SPAC)", "2次元空間自己相関 (SPAC)", ID_SPAC_2D_FILE_LIST},
    {"surface", "Calculate Fourier spectrum", "フーリエスペクトルの計算", ID_FOURIER_SPECTRUM_FILE_LIST},
    {"surface/scc", "Calculate Shot Cross-Correlation (SCC) gathers", "ショット相互相関 (SCC) ギャザーの計算", ID_MENU_POPUP},
    {"surface/scc", "Calculate SCC gather", "SCCギャザーの計算", ID_CALCULATE_SCC_GATHER},
    {"surface/scc", "Stack SCC gathers", "SCCギャザーの重合", ID_STACK_EQUAL_RECEIVER_TRACES},
    {"surface", "Show H/V spectrum <launches Sulvat>", "H/Vスペクトルを表示 <Sulvatを起動>", ID_SHOW_HV_SPECTRUM},
    {"surface/advanced", "Advanced options", "詳細オプション", ID_MENU_POPUP},
    {"surface/advanced", "Setup maximum frequency for H/V", "H/Vの最大周波数の設定", ID_HV_MAXIMUM_FREQUENCY},
    {"surface/advanced", "Use coherence in Sulvat", "Sulvatでコヒーレンスを使う", ID_USE_COHERENCE_IN_SULVAT},
    {"surface/advanced", "Setup phase velocity-frequency view", "位相速度-周波数表示の設定", ID_SETUP_PHASE_VELOCITY_VIEW},
    {"surface/advanced", "Remove DC before calculating Fourier spectrum", "フーリエスペクトルの計算の前にDC成分を除去", ID_REMOVE_DC_BEFORE_SPECTRUM},
    {"surface/advanced", "Remove linear trend before calculating Fourier spectrum", "フーリエスペクトルの計算の前に線形トレンドを除去", ID_REMOVE_TREND_BEFORE_SPECTRUM},
    {"file/option", "Open phase velocity file (.rst)", "位相速度ファイル(.rst)を開く", ID_OPEN_PHASE_VELOCITY_FILE},
    {"group/surface", "Set up MAM geometry from GPS (for group)", "GPSから微動アレイのジオメトリを設定 (グループ)", ID_MAM_GEOMETRY_FROM_GROUP_GPS},
    {"group/surface", "Partial SPAC for linear array", "直線アレイの部分SPAC", ID_PARTIAL_SPAC_LINEAR_ARRAY},
    {"group/surface/option", "FK spectrum (2D)", "FKスペクトル (2次元)", ID_FK_SPECTRUM_2D_FILE_LIST},
    {"group/surface/option", "Calculate Shot Cross-Correlation (SCC) gathers (all files)", "ショット相互相関 (SCC) ギャザーの計算 (全ファイル)", ID_SCC_GATHERS_FILE_LIST},
    {"group/surface/option", "Common spacing gather", "共通間隔ギャザー", ID_COMMON_SPACING_GATHER},
    {"group/surface/option", "Phase velocity (common source)", "位相速度 (共通震源)", ID_PHASE_VELOCITY_COMMON_SOURCE},
    {"group/surface/option", "Phase velocity (one CMP)", "位相速度 (1つのCMP)", ID_PHASE_VELOCITY_ONE_CMP},
    {"group/surface/option", "Phase velocity (CMP)", "位相速度 (CMP)", ID_PHASE_VELOCITY_CMP},
    {"group/surface/option", "Extrapolate CMPCC gathers", "CMPCCギャザーの外挿", ID_EXTRAPOLATE_CMPCC_GATHERS},
};

}  // namespace surfacewave_menus_detail

// The array has static storage, so it outlives whatever is built from it. A new command needs an
// id and a row with both texts; an id alone does not show up in this table, as with
// ID_FK_SPECTRUM_1D, which has no row. ID_SHOW_PHASE_VELOCITY_CURVES_2D is not defined among the
// surface-wave ids but comes in through another header. The tau-p rows are kept in a table of
// their own that uses the paths option/surface and group/surface/option too, so renaming either
// path here means renaming it there as well.
platform::MenuTable SurfaceWaveMenuEntries() { return surfacewave_menus_detail::kEntries; }

// Appends to the caller's list and leaves its earlier entries in place. There is no check for
// duplicates, so a second call on the same list adds Ctrl+D again; call it once for each list.
void AddSurfaceWaveAccelerators(std::vector<platform::Accelerator>& accelerators) {
  // The id is that of the menu row, so key and menu raise the same command. The Ctrl+D after the
  // tab in the row's English and Japanese texts is written separately from this key, so changing
  // the shortcut means changing all three places.
  accelerators.push_back({'D', platform::MOD_CTRL, ID_PHASE_VELOCITY_TRANSFORMATION});
}
