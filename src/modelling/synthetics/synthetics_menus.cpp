/*
 * Supplies the platform layer with the constant table that describes the waveform generation menu.
 * Rows tie a menu path and an English and a Japanese label to a command id, so a choice in the
 * menu reaches the program only as that id; no generating code is called from here.
 * SyntheticsMenuEntries is the one way out to the table, and the detail namespace keeps the
 * array's name out of the global scope.
 */
#include "modelling/synthetics/synthetics_menus.h"

#include "app/command_ids.h"
#include "modelling/synthetics/synthetics_command_ids.h"

namespace synthetics_menus_detail {

// Order matters, because rows are listed as they follow each other in the menu. An ID_MENU_POPUP
// row carries the path of the submenu it names, not of its parent, and stands before the rows that
// share that path: "Dipping reflectors" opens option/generate/zero-offset/dipping and its three
// commands follow. A row with a shorter path then carries on the outer menu, as "Complex
// structure" does for zero-offset. Separator rows have only a path and an id.
const platform::MenuEntry kEntries[] = {
    {"option/generate", "Genarate waveform data", "波形データの生成", ID_MENU_POPUP},
    {"option/generate", "Select a wavelet", "基本波形の選択", ID_SELECT_WAVELET},
    {"option/generate", "Random seed", "乱数の種", ID_RANDOM_SEED},
    {"option/generate", "", "", ID_MENU_SEPARATOR},
    {"option/generate", "Diffraction", "回折", ID_SYNTHETIC_DIFFRACTION},
    {"option/generate", "VSP", "", ID_SYNTHETIC_VSP},
    {"option/generate", "Reflection(Dipping structure)", "反射(傾斜構造)", ID_SYNTHETIC_REFLECTION},
    {"option/generate", "Horizontal 2-layer model", "水平2層モデル", ID_SYNTHETIC_TWO_LAYER},
    {"option/generate", "", "", ID_MENU_SEPARATOR},
    {"option/generate/zero-offset", "Zero Offset Section", "ゼロオフセット断面", ID_MENU_POPUP},
    {"option/generate/zero-offset", "Point diffractors", "点回折体", ID_ZERO_OFFSET_DIFFRACTORS},
    {"option/generate/zero-offset/dipping", "Dipping reflectors", "傾斜反射面", ID_MENU_POPUP},
    {"option/generate/zero-offset/dipping", "Zero offset section", "ゼロオフセット断面", ID_ZERO_OFFSET_DIPPING},
    {"option/generate/zero-offset/dipping", "Desired migration", "マイグレーションの正解", ID_ZERO_OFFSET_DESIRED_MIGRATION},
    {"option/generate/zero-offset/dipping", "3 sets of 10 layers", "10層の組を3つ", ID_THIN_LAYER_MODEL},
    {"option/generate/zero-offset", "Complex structure", "複雑な構造", ID_ZERO_OFFSET_COMPLEX},
    {"option/generate/zero-offset", "Impulse", "インパルス", ID_ZERO_OFFSET_IMPULSE},
    {"option/generate/zero-offset", "De-ghost model", "ゴースト除去のモデル", ID_DEGHOST_MODEL},
    {"option/generate", "Noise model(Back ground)", "ノイズモデル(バックグラウンド)", ID_NOISE_MODEL_BACKGROUND},
    {"option/generate", "Deconvolution Model", "デコンボリューションのモデル", ID_DECONVOLUTION_MODEL},
    {"option/generate", "Noise model(Hum)", "ノイズモデル(ハム)", ID_NOISE_MODEL_HUM},
    {"option/generate", "", "", ID_MENU_SEPARATOR},
    {"option/generate", "Generate in time domain", "時間領域で生成", ID_GENERATE_TIME_DOMAIN},
    {"option/generate", "Generate in frequency domain", "周波数領域で生成", ID_GENERATE_FREQUENCY_DOMAIN},
    {"option/generate", "Generate in F-K domain", "F-K領域で生成", ID_GENERATE_FK_DOMAIN},
    {"option/generate", "", "", ID_MENU_SEPARATOR},
    {"option/generate", "Add random noise in time domain", "時間領域でランダムノイズを加える", ID_ADD_NOISE_TIME_DOMAIN},
    {"option/generate", "Add random noise in frequency domain", "周波数領域でランダムノイズを加える", ID_ADD_NOISE_FREQUENCY_DOMAIN},
    {"option/generate", "Random noise with correlation functions", "相関関数を持つランダムノイズ", ID_CORRELATED_NOISE},
    {"option/generate", "", "", ID_MENU_SEPARATOR},
    {"option/generate", "Dispersive surface wave", "分散性の表面波", ID_DISPERSIVE_SURFACE_WAVE},
    {"option/generate", "Microtremor array data", "微動アレイデータ", ID_MICROTREMOR_ARRAY_DATA},
    {"option/generate", "Read traveltime data file for delta function", "デルタ関数用の走時データファイルを読む", ID_DELTA_TRACES_FROM_TRAVELTIMES},
    {"option/generate/construction", "Under construction", "開発中", ID_MENU_POPUP},
    {"option/generate/construction", "Random noise with correlation functions(old)", "相関関数を持つランダムノイズ(旧)", ID_CORRELATED_NOISE_OLD},
};

}  // namespace synthetics_menus_detail

// The array has static storage, so the rows outlive every caller of this function.
platform::MenuTable SyntheticsMenuEntries() { return synthetics_menus_detail::kEntries; }
