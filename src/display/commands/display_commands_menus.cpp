/*
 * Describes, as plain data, how the display commands appear in the menus, on the toolbar and on
 * the keyboard. The menu is a constant table handed out whole, while the toolbar and the
 * accelerators are appended to containers the caller owns. The three parts are joined only by the
 * command ids, so a command that is renumbered in the id header follows everywhere, but one that
 * is added or dropped has to be edited in each part that shows it.
 */
#include "display/commands/display_commands_menus.h"

#include "app/command_ids.h"
#include "display/commands/display_commands_ids.h"

namespace display_commands_menus_detail {

// Each row holds a menu path, an English text, a Japanese text and a command id. Row order
// matters: a path such as "view/samples" begins with an ID_MENU_POPUP row that carries its title,
// and its commands follow. Separator rows have both texts empty and belong to the path they name,
// so the one inside "view/samples" divides that submenu and not the View menu. The Japanese text
// is left empty where the English one serves for both, as with "50" or "GPS". The key after \t is
// only text; the working key comes from AddDisplayAccelerators.
const platform::MenuEntry kEntries[] = {
    {"view", "", "", ID_MENU_SEPARATOR},
    {"view", "Fit in window", "ウィンドウに合わせる", ID_FIT_IN_WINDOW},
    {"view", "Axis configuration...\tCtrl+A", "軸の設定...\tCtrl+A", ID_AXIS_CONFIGURATION},
    {"view", "", "", ID_MENU_SEPARATOR},
    {"view", "Normalize traces ", "トレースの正規化", ID_NORMALIZE_TRACES},
    {"view/normalize", "Normalize", "正規化", ID_MENU_POPUP},
    {"view/normalize", "Re-normalize", "再正規化", ID_RENORMALIZE},
    {"view/normalize", "By each trace", "トレースごと", ID_NORMALIZE_BY_TRACE},
    {"view/normalize", "By file", "ファイル全体", ID_NORMALIZE_BY_FILE},
    {"view", "Clip traces", "トレースのクリップ", ID_CLIP_TRACES},
    {"view/shading", "Trace shading", "波形の塗りつぶし", ID_MENU_POPUP},
    {"view/shading", "Shade positive side", "正側を塗る", ID_SHADE_POSITIVE},
    {"view/shading", "No shading (wiggle trace)", "塗りつぶさない(ウィグル表示)", ID_NO_SHADING},
    {"view/shading", "Shade negative side", "負側を塗る", ID_SHADE_NEGATIVE},
    {"view", "Pre-trigger shift", "プリトリガー分のシフト", ID_PRE_TRIGGER_SHIFT},
    {"view", "", "", ID_MENU_SEPARATOR},
    {"view/samples", "# of samples shown", "表示するサンプル数", ID_MENU_POPUP},
    {"view/samples", "50", "", ID_SAMPLES_50},
    {"view/samples", "100", "", ID_SAMPLES_100},
    {"view/samples", "200", "", ID_SAMPLES_200},
    {"view/samples", "500", "", ID_SAMPLES_500},
    {"view/samples", "1000", "", ID_SAMPLES_1000},
    {"view/samples", "2000", "", ID_SAMPLES_2000},
    {"view/samples", "4000", "", ID_SAMPLES_4000},
    {"view/samples", "8000", "", ID_SAMPLES_8000},
    {"view/samples", "", "", ID_MENU_SEPARATOR},
    {"view/samples", "Show all samples", "全サンプルを表示", ID_SAMPLES_ALL},
    {"view/traces", "Number of traces shown", "表示するトレース数", ID_MENU_POPUP},
    {"view/traces", "12", "", ID_TRACES_12},
    {"view/traces", "24", "", ID_TRACES_24},
    {"view/traces", "48", "", ID_TRACES_48},
    {"view/traces", "Show all traces", "全トレースを表示", ID_TRACES_ALL},
    {"view/traces", "", "", ID_MENU_SEPARATOR},
    {"view/traces", "Arbitrary", "任意", ID_TRACES_ARBITRARY},
    {"view", "Select components to be plotted", "表示する成分の選択", ID_SELECT_PLOT_COMPONENTS},
    {"view", "", "", ID_MENU_SEPARATOR},
    {"view", "Show curves", "走時曲線を表示", ID_SHOW_CURVES},
    {"view", "Vertical axis title (Distance or Depth)", "縦軸の名前(距離または深度)", ID_VERTICAL_AXIS_TITLE},
    {"view", "Horizontal axis title (Time or Depth)", "横軸の名前(時間または深度)", ID_HORIZONTAL_AXIS_TITLE},
    {"view", "meter/feet", "メートル/フィート", ID_METER_FEET},
    {"view/amplitude", "Show amplitude", "振幅の表示", ID_MENU_POPUP},
    {"view/amplitude", "Show maximum amplitude", "最大振幅を表示", ID_SHOW_MAXIMUM_AMPLITUDE},
    {"view/amplitude", "Setup constants", "定数の設定", ID_SETUP_AMPLITUDE_CONSTANT},
    {"view/advanced", "Advanced options", "詳細オプション", ID_MENU_POPUP},
    {"view/advanced", "1:1 display ratio", "縦横比1:1で表示", ID_DISPLAY_RATIO_1_1},
    {"view/advanced", "Setup color scale", "カラースケールの設定", ID_SETUP_COLOR_SCALE},
    {"view/advanced", "", "", ID_MENU_SEPARATOR},
    {"view/advanced", "Waveform data", "波形データ", ID_DISPLAY_WAVEFORM_DATA},
    {"view/advanced", "Velocity model", "速度構造モデル", ID_DISPLAY_VELOCITY_MODEL},
    {"view/advanced", "Geometry", "ジオメトリ", ID_DISPLAY_GEOMETRY},
    {"view/advanced", "GPS", "", ID_DISPLAY_GPS},
    {"view/advanced", "", "", ID_MENU_SEPARATOR},
    {"view/advanced", "Vertical direction", "縦方向に表示", ID_VERTICAL_DIRECTION},
    {"view/advanced", "Horizontal direction", "横方向に表示", ID_HORIZONTAL_DIRECTION},
    {"view/advanced", "", "", ID_MENU_SEPARATOR},
    {"view/advanced", "Color <-> monochrome", "カラー <-> モノクロ", ID_COLOR_MONOCHROME},
    {"view/advanced", "Color", "カラー", ID_COLORING},
    {"view/advanced", "Bitmap", "ビットマップ", ID_BITMAP},
    {"view/advanced", "Show color scale", "カラースケールを表示", ID_SHOW_COLOR_SCALE},
    {"view/advanced", "Reversed sense", "振幅の向きを反転", ID_REVERSED_SENSE},
    {"view/advanced", "", "", ID_MENU_SEPARATOR},
    {"view/advanced", "Shoew depth or distance", "深度または距離を表示", ID_LABEL_DISTANCE},
    {"view/advanced", "Show 3 component label(NS,EW,UD)", "3成分のラベルを表示(NS,EW,UD)", ID_LABEL_COMPONENTS},
    {"view/advanced", "Show channel number", "チャンネル番号を表示", ID_LABEL_CHANNELS},
    {"view/advanced", "Show instrument ID", "測定器のIDを表示", ID_LABEL_INSTRUMENTS},
    {"view/advanced", "Show observation station code etc.", "観測点コードなどを表示", ID_SHOW_STATION_LABELS},
    {"view/advanced", "", "", ID_MENU_SEPARATOR},
    {"view/advanced", "Apply current configuration(scale and time axis)", "現在の設定を適用(スケールと時間軸)", ID_APPLY_CONFIGURATION},
    {"view/advanced", "Apply current configuration(distance axis)", "現在の設定を適用(距離軸)", ID_APPLY_CONFIGURATION_DISTANCE},
    {"edit", "", "", ID_MENU_SEPARATOR},
    {"edit", "Copy to clipboard\tCtrl+C", "クリップボードにコピー\tCtrl+C", ID_COPY_TO_CLIPBOARD},
    {"edit", "Save display image to a file\tCtrl+I", "表示画像をファイルに保存\tCtrl+I", ID_SAVE_DISPLAY_IMAGE},
};

}  // namespace display_commands_menus_detail

// kEntries has static storage, so the rows outlive every caller, whether the returned table refers
// to them or copies them.
platform::MenuTable DisplayMenuEntries() { return display_commands_menus_detail::kEntries; }

// Appends to both toolbar rows and leaves the buttons already there in place, so the position of
// this block depends on when the function is called relative to others that add buttons. Nothing
// checks for duplicates: a second call on the same toolbar would add the whole set again.
void AddDisplayToolbarButtons(platform::ToolbarResource& toolbar) {
  // Rows with id 0 and empty texts stand between the groups, and the leading one sets this block
  // off from the buttons added before it. Clipping and the curves use their _TOOL ids here, unlike
  // the menu rows. The third field is an icon name, which has to match an existing icon exactly.
  const std::vector<platform::ToolButton> buttons = {
      {0, "", ""},
      {ID_ENLARGE_AMPLITUDE, "Enlarge waveform amplitude", "marlock-amplitude-up"},
      {ID_REDUCE_AMPLITUDE, "Reduce waveform amplitude", "marlock-amplitude-down"},
      {ID_ENLARGE_AMPLITUDE_FAST, "Enlarge waveform amplitude (fast)", "marlock-amplitude-up-fast"},
      {ID_REDUCE_AMPLITUDE_FAST, "Reduce waveform amplitude (fast)", "marlock-amplitude-down-fast"},
      {ID_ENLARGE_HORIZONTAL_SCALE, "Enlarge horizontal scale", "marlock-horizontal-scale-up"},
      {ID_REDUCE_HORIZONTAL_SCALE, "Reduce horizontal scale", "marlock-horizontal-scale-down"},
      {ID_ENLARGE_VERTICAL_SCALE, "Enlarge vertical scale", "marlock-vertical-scale-up"},
      {ID_REDUCE_VERTICAL_SCALE, "Reduce vertical scale", "marlock-vertical-scale-down"},
      {ID_CLIP_TRACES_TOOL, "Clip traces", "marlock-clip"},
      {0, "", ""},
      {ID_SHOW_LEFT_WAVEFORMS, "Show left side waveforms", "marlock-previous-window"},
      {ID_SHOW_RIGHT_WAVEFORMS, "Show right side waveforms", "marlock-next-window"},
      {0, "", ""},
      {ID_PLOT_COLOR_CONTOUR, "Color contour plot", "marlock-color-contour"},
      {ID_PLOT_FINE_COLOR_CONTOUR, "Fine color contour plot", "marlock-fine-color-contour"},
      {ID_PLOT_LINE, "Line plot", "marlock-line-plot"},
      {0, "", ""},
      {ID_DISPLAY_WAVEFORM_DATA, "Show waveform file", "marlock-waveforms"},
      {ID_DISPLAY_GEOMETRY, "Show geometry", "marlock-geometry"},
      {ID_SHOW_CURVES_TOOL, "Overlay traveltime curves on waveform files", "marlock-curves"},
  };
  // Adds 21 rows, 17 commands and four with id 0, in the order listed. A toolbar that held 30 rows
  // before ends with 51, and this block starts at index 30. The rows are copied, so the local
  // vector may go at return.
  toolbar.buttons.insert(toolbar.buttons.end(), buttons.begin(), buttons.end());
  // The other plot kinds on the second row, where there is room for them.
  const std::vector<platform::ToolButton> plotKinds = {
      {0, "", ""},
      {ID_PLOT_FINE_CONTOUR_LINES, "Fine color contour plot with contour lines", "marlock-fine-contour-lines"},
      {ID_PLOT_CONTOUR_LINES, "Contour lines", "marlock-contour-lines"},
      {ID_PLOT_WIGGLE, "Wiggle plot", "marlock-wiggle-plot"},
      {ID_PLOT_DENSITY, "Variable density plot", "marlock-density-plot"},
  };
  // Adds five rows: one with id 0 and the four plot kinds that the first row leaves out. A plot
  // kind moved between the rows has to be taken out of one list when it is put into the other.
  toolbar.secondRow.insert(toolbar.secondRow.end(), plotKinds.begin(), plotKinds.end());
}

// Appends three Ctrl keys to the caller's list without looking for the same key in it, so a clash
// with an earlier entry goes unnoticed here. The list may reallocate as it grows, so pointers or
// iterators into it taken before the call must not be used afterwards.
void AddDisplayAccelerators(std::vector<platform::Accelerator>& accelerators) {
  using namespace platform;
  // This key and the two below repeat what the menu texts show after \t. The two places aren't
  // linked: changing 'A' here without editing "Ctrl+A" in both languages would leave the menu
  // announcing a key that no longer works.
  accelerators.push_back({'A', MOD_CTRL, ID_AXIS_CONFIGURATION});
  accelerators.push_back({'C', MOD_CTRL, ID_COPY_TO_CLIPBOARD});
  accelerators.push_back({'I', MOD_CTRL, ID_SAVE_DISPLAY_IMAGE});
}
