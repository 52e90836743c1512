/*
 * Lays out the signal-processing commands in the menus as five constant tables and binds three of
 * the commands to keys. A row holds the slash-separated path of its menu, an English text, a
 * Japanese text and an id, where ID_MENU_POPUP marks the title of a submenu and ID_MENU_SEPARATOR
 * a dividing line. The tables depend on one another: rows in the later ones go into submenus whose
 * title row stands in an earlier one. A shortcut lives in two places, the label's text in the
 * first table and the binding in AddProcessingAccelerators, and the two have to agree.
 */
#include "processing/processing_menus.h"

#include "app/command_ids.h"
#include "processing/processing_command_ids.h"
#include "surfacewave/surfacewave_command_ids.h"

namespace processing_menus_detail {

// A title row carries the same path as the rows inside its submenu: option/processing first gets
// the title Processing, then its commands follow under that path, and option/processing/option is
// one level deeper. This is why edit/filter has two rows reading Filter, the first being the title
// and the second the command ID_FILTER_OFF. Separators have meaning only by their place among rows
// of the same path, so moving a row can put it in another group. The paths edit, pick, option and
// option/etc get no title in these tables and have to exist in the menu already.
const platform::MenuEntry kEntries[] = {
    {"edit", "", "", ID_MENU_SEPARATOR},
    {"edit/filter", "Filter", "フィルター", ID_MENU_POPUP},
    {"edit/filter", "Filter", "フィルター", ID_FILTER_OFF},
    {"edit/filter", "Up\tCtrl+L", "上へ\tCtrl+L", ID_FILTER_UP},
    {"edit/filter", "Down\tCtrl+H", "下へ\tCtrl+H", ID_FILTER_DOWN},
    {"edit/selected", "Selected traces", "選択したトレース", ID_MENU_POPUP},
    {"edit/selected", "Show Fourier amplitude spectrum", "フーリエ振幅スペクトルを表示", ID_SHOW_AMPLITUDE_SPECTRUM},
    {"edit/option", "Option", "オプション", ID_MENU_POPUP},
    {"edit/option", "Show Fourier amplitude spectrum (multi compnents)", "フーリエ振幅スペクトルを表示(多成分)", ID_SHOW_AMPLITUDE_SPECTRA_3C},
    {"pick", "BPF", "", ID_BPF},
    {"option", "", "", ID_MENU_SEPARATOR},
    {"option/processing", "Processing", "処理", ID_MENU_POPUP},
    {"option/processing", "Power spectrum(&F)\tCtrl+F", "パワースペクトル(&F)\tCtrl+F", ID_POWER_SPECTRUM},
    {"option/processing", "BPF(cos function taper)", "BPF(cos関数テーパー)", ID_BPF_COSINE_TAPER},
    {"option/processing", "Filter test", "フィルターテスト", ID_FILTER_TEST},
    {"option/processing", "WFFT", "", ID_WFFT},
    {"option/processing/option", "Option", "オプション", ID_MENU_POPUP},
    {"option/processing/option", "Selected trace only", "選択したトレースのみ", ID_SELECTED_TRACE_ONLY},
    {"option/processing/option", "", "", ID_MENU_SEPARATOR},
    {"option/processing/option", "BPF(Precise)", "BPF(高精度)", ID_BPF_PRECISE},
    {"option/processing/option", "BPF(DFT)", "", ID_BPF_DFT},
    {"option/processing/option", "", "", ID_MENU_SEPARATOR},
    {"option/processing/option", "Spectrum(DFT)", "スペクトル(DFT)", ID_SPECTRUM_DFT},
    {"option/processing/option", "Spectrum(DFT,dB)", "スペクトル(DFT,dB)", ID_SPECTRUM_DFT_DB},
    {"option/processing/option", "Phase spectrum(FFT)", "位相スペクトル(FFT)", ID_PHASE_SPECTRUM},
    {"option/processing/option", "Extract single frequency", "単一周波数の抽出", ID_EXTRACT_SINGLE_FREQUENCY},
    {"option/processing/option", "", "", ID_MENU_SEPARATOR},
    {"option/processing/option", "Integration", "積分", ID_INTEGRATION},
    {"option/processing/option", "Truncate spike noise", "スパイクノイズの除去", ID_TRUNCATE_SPIKE_NOISE},
    {"option/fourier", "Fourier analysis", "フーリエ解析", ID_MENU_POPUP},
    {"option/fourier", "Fourier transform(FFT)", "フーリエ変換(FFT)", ID_FFT},
    {"option/fourier", "Inverse Fourier transform(FFT)", "逆フーリエ変換(FFT)", ID_INVERSE_FFT},
    {"option/fourier", "", "", ID_MENU_SEPARATOR},
    {"option/fourier", "Show real part (cos)", "実数部を表示(cos)", ID_SHOW_REAL_PART},
    {"option/fourier", "Show imaginary part (sin)", "虚数部を表示(sin)", ID_SHOW_IMAGINARY_PART},
    {"option/fourier", "", "", ID_MENU_SEPARATOR},
    {"option/fourier", "BPF", "", ID_BPF_SPECTRUM},
    {"option/fourier", "Time shift", "時間シフト", ID_SPECTRUM_TIME_SHIFT},
    {"option/fourier", "Show waveform file in time domain", "時間領域の波形ファイルを表示", ID_SHOW_TIME_DOMAIN},
    {"option/fourier/option", "Option", "オプション", ID_MENU_POPUP},
    {"option/fourier/option", "Fourier transform(DFT)", "フーリエ変換(DFT)", ID_DFT},
    {"option/fourier/option", "Inverse Fourier transform(DFT)", "逆フーリエ変換(DFT)", ID_INVERSE_DFT},
    {"option/frequency", "Frequency domain", "周波数領域", ID_MENU_POPUP},
    {"option/frequency", "Parzen window", "Parzenウィンドウ", ID_PARZEN_WINDOW},
    {"option/frequency", "Division", "スペクトルの割り算", ID_SPECTRAL_DIVISION},
    {"option/frequency", "Division (by a selected trace)", "スペクトルの割り算(選択したトレースで)", ID_SPECTRAL_DIVISION_SELECTED},
    {"option/frequency", "Log window", "対数ウィンドウ", ID_LOG_WINDOW},
    {"option/etc", "", "", ID_MENU_SEPARATOR},
    {"option/etc", "Shade spectrum", "スペクトルを塗りつぶす", ID_SHADE_SPECTRUM},
    {"option/etc", "Considering current waveform as frequency domain", "現在の波形を周波数領域とみなす", ID_CONSIDER_FREQUENCY_DOMAIN},
    {"option/etc", "Considering current waveform as time domain", "現在の波形を時間領域とみなす", ID_CONSIDER_TIME_DOMAIN},
    {"option/etc", "Considering current waveform as phase velocity-frequency domain", "現在の波形を位相速度-周波数領域とみなす", ID_CONSIDER_PHASE_VELOCITY},
    {"option/etc/amplitude-correction", "Amplitude correction", "振幅補正", ID_MENU_POPUP},
    {"option/etc/amplitude-correction", "Default", "標準", ID_AMPLITUDE_DEFAULT},
    {"option/etc/amplitude-correction", "Memory present amplitude", "現在の振幅を記憶", ID_AMPLITUDE_MEMORY_PRESENT},
    {"option/etc/amplitude-correction", "Normalize by each trace", "トレースごとに正規化", ID_AMPLITUDE_NORMALIZE_EACH},
    {"option/etc/amplitude-correction", "Set maximum amplitude to 1", "最大振幅を1にする", ID_AMPLITUDE_MAXIMUM_TO_ONE},
    {"option/etc/amplitude-correction", "Multiply constant", "定数を掛ける", ID_AMPLITUDE_MULTIPLY_CONSTANT},
    {"option/etc/amplitude-correction", "", "", ID_MENU_SEPARATOR},
    {"option/etc/amplitude-correction", "Open correction file", "補正ファイルを開く", ID_AMPLITUDE_OPEN_CORRECTION},
    {"option/etc/amplitude-correction", "Save correction file", "補正ファイルの保存", ID_AMPLITUDE_SAVE_CORRECTION},
    {"option/etc/etc", "etc.", "その他", ID_MENU_POPUP},
    {"option/etc/etc/old-fft", "Old FFT", "旧FFT", ID_MENU_POPUP},
    {"option/etc/etc/old-fft", "BPF (up to 2048)", "BPF (2048まで)", ID_BPF_OLD_FFT},
    {"option/construction", "Under construction", "開発中", ID_MENU_POPUP},
    {"option/construction", "test", "テスト", ID_UNDER_CONSTRUCTION_TEST},
    {"option/construction", "test999", "テスト999", ID_UNDER_CONSTRUCTION_TEST999},
};

// Time-domain processing: median and notch filters, event detection, Q
// estimation, resampling, NMO, AGC, deconvolution and trace combination.
const platform::MenuEntry kTimeEntries[] = {
    {"edit/resample", "Resample data", "データのリサンプリング", ID_MENU_POPUP},
    {"edit/resample", "Re-sampling (use spline interpolatiopn)", "リサンプリング(スプライン補間)", ID_RESAMPLE_SPLINE},
    {"edit/resample", "Time interpolation(Freq. domain)", "時間方向の補間(周波数領域)", ID_TIME_INTERPOLATION},
    {"pick", "Notch filetr", "ノッチフィルター", ID_NOTCH_FILTER},
    {"pick/option", "Option", "オプション", ID_MENU_POPUP},
    {"pick/option", "Notch filter(Least Square Method)", "ノッチフィルター(最小二乗法)", ID_NOTCH_FILTER_LSM},
    {"option/processing", "", "", ID_MENU_SEPARATOR},
    {"option/processing/median", "Median filter", "メディアンフィルター", ID_MENU_POPUP},
    {"option/processing/median", "Subtract first arrival time", "初動走時を引く", ID_MEDIAN_SUBTRACT_FIRST_ARRIVAL},
    {"option/processing/median", "Enhance vertical trajectories", "鉛直な走時を強調", ID_MEDIAN_ENHANCE_VERTICAL},
    {"option/processing/median", "Add first arrival time", "初動走時を足す", ID_MEDIAN_ADD_FIRST_ARRIVAL},
    {"option/processing/median", "Subtract vertical trajectories", "鉛直な走時を除去", ID_MEDIAN_SUBTRACT_VERTICAL},
    {"option/processing/velocity-filter", "Velocity filter", "速度フィルター", ID_MENU_POPUP},
    {"option/processing/velocity-filter", "Median", "メディアン", ID_VELOCITY_FILTER_MEDIAN},
    {"option/processing/agc", "AGC", "", ID_MENU_POPUP},
    {"option/processing/agc", "QEL AGC", "", ID_QEL_AGC},
    {"option/processing/agc", "Instantaneous AGC", "瞬時AGC", ID_INSTANTANEOUS_AGC},
    {"option/processing/deconvolution", "De-convolution", "デコンボリューション", ID_MENU_POPUP},
    {"option/processing/deconvolution", "Compute Wiener filter opereaor", "Wienerフィルターのオペレータを計算", ID_WIENER_OPERATORS},
    {"option/processing/deconvolution", "Known wavelet", "既知の基本波形", ID_DECONVOLUTION_KNOWN_WAVELET},
    {"option/processing/deconvolution", "Unknown wavelet", "未知の基本波形", ID_DECONVOLUTION_UNKNOWN_WAVELET},
    {"option/processing", "NMO correction", "NMO補正", ID_NMO_CORRECTION},
    {"option/processing", "Zero Offset transform", "ゼロオフセット変換", ID_ZERO_OFFSET_TRANSFORM},
    {"option/processing/events", "Event detection", "イベントの検出", ID_MENU_POPUP},
    {"option/processing/events", "Detect events", "イベントを検出", ID_DETECT_EVENTS},
    {"option/processing/events", "Show detected events", "検出したイベントを表示", ID_SHOW_DETECTED_EVENTS},
    {"option/processing/option", "", "", ID_MENU_SEPARATOR},
    {"option/processing/option", "Connect (concatenate)", "連結", ID_CONNECT_TRACES},
    {"option/processing/option", "Subtract", "引き算", ID_SUBTRACT_REPEATS},
    {"option/processing/option", "Show RMSE", "RMSEを表示", ID_SHOW_RMSE},
    {"option/processing/option", "Subtract (selected trace)", "引き算(選択したトレース)", ID_SUBTRACT_SELECTED_TRACE},
    {"option/frequency", "Calculate Q", "Qの計算", ID_CALCULATE_Q},
    {"option/etc", "Sort respect to trace distance(depth)", "トレースの距離(深度)で並べ替え", ID_SORT_BY_DISTANCE},
    {"option/construction", "Cutting dominant frequency", "卓越周波数の除去", ID_CUT_DOMINANT_FREQUENCY},
    {"option/construction", "Time interpolation(Freq. domain, Unaliased)", "時間方向の補間(周波数領域、エイリアスなし)", ID_TIME_INTERPOLATION_UNALIASED},
    {"option/batch", "Batch processing", "バッチ処理", ID_MENU_POPUP},
    {"option/batch", "BPF(cos function taper)", "BPF(cos関数テーパー)", ID_BATCH_BPF_COSINE_TAPER},
    {"option/batch", "AGC(Instantaneous)", "AGC(瞬時)", ID_BATCH_AGC_INSTANTANEOUS},
};

// Correlation, convolution, stacking and time-domain operations.
const platform::MenuEntry kCorrelationEntries[] = {
    {"option/processing", "Cross correlation", "相互相関", ID_CROSS_CORRELATION},
    {"option/processing", "Auto correlation", "自己相関", ID_AUTO_CORRELATION},
    {"option/processing", "Convolution", "コンボリューション", ID_CONVOLUTION},
    {"option/processing", "Remove DC", "DC成分の除去", ID_REMOVE_DC},
    {"option/processing", "Remove linear trend", "線形トレンドの除去", ID_REMOVE_LINEAR_TREND},
    // Stacks the traces of equal receiver position (also Surface wave
    // analysis > SCC gathers > Stack SCC gathers).
    {"option/processing", "Vertical stack", "垂直重合", ID_STACK_EQUAL_RECEIVER_TRACES},
    // Also Option > Processing > Option > Connect (concatenate).
    {"option/processing", "Connect(concatenate)", "連結", ID_CONNECT_TRACES},
    {"option/processing/option", "Correlation(time domain)", "相関(時間領域)", ID_CORRELATION_TIME_DOMAIN},
    {"option/processing/option", "Convolution(time domain)", "コンボリューション(時間領域)", ID_CONVOLUTION_TIME_DOMAIN},
    {"option/processing/option", "Differential", "微分", ID_DIFFERENTIAL},
    {"option/processing/option", "Integration in time", "時間積分", ID_INTEGRATION_IN_TIME},
    {"option/processing/option", "Total energy", "全エネルギー", ID_TOTAL_ENERGY},
    {"option/processing/vsp", "VSP", "", ID_MENU_POPUP},
    {"option/processing/vsp", "2-Way Time transform", "往復走時への変換", ID_TWO_WAY_TIME_TRANSFORM},
    {"option/processing/vsp", "Vertical Summation", "鉛直方向の足し合わせ", ID_VERTICAL_SUMMATION},
    {"option/fourier", "Source convolution", "震源波形のコンボリューション", ID_SOURCE_CONVOLUTION},
    {"option/etc/etc/old-fft", "Cross correlation (up to 2048)", "相互相関 (2048まで)", ID_CROSS_CORRELATION_OLD_FFT},
    {"group/option", "Option", "オプション", ID_MENU_POPUP},
    {"group/option", "Cross correlation", "相互相関", ID_GROUP_CROSS_CORRELATION},
    {"group/option", "Coherence", "コヒーレンス", ID_GROUP_COHERENCE},
};

// Transforms: F-K and tau-p transforms and velocity filters, trace
// interpolation, spectral analyses and frequency-domain commands.
const platform::MenuEntry kTransformEntries[] = {
    {"option/processing", "", "", ID_MENU_SEPARATOR},
    {"option/processing", "F-K spectrum", "F-Kスペクトル", ID_FK_SPECTRUM},
    {"option/processing", "tau-P transform", "tau-P変換", ID_TAUP_TRANSFORM},
    {"option/processing", "Coherence", "コヒーレンス", ID_COHERENCE},
    {"option/processing/velocity-filter", "F-K", "", ID_VELOCITY_FILTER_FK},
    {"option/processing/velocity-filter", "tau-P", "", ID_VELOCITY_FILTER_TAUP},
    {"option/processing/velocity-filter", "Spacial filter", "空間フィルター", ID_VELOCITY_FILTER_SPATIAL},
    {"option/processing/option", "", "", ID_MENU_SEPARATOR},
    {"option/processing/option", "Fourier decomposition", "フーリエ分解", ID_FOURIER_DECOMPOSITION},
    {"option/processing/option", "Wavelet convolution", "基本波形のコンボリューション", ID_WAVELET_CONVOLUTION},
    {"option/fourier", "", "", ID_MENU_SEPARATOR},
    {"option/fourier", "Transform to F-K domain(FFT)", "F-K領域へ変換(FFT)", ID_TRANSFORM_TO_FK},
    {"option/fourier", "Inverse transform from F-K domain(FFT)", "F-K領域から逆変換(FFT)", ID_INVERSE_FROM_FK},
    {"option/fourier", "", "", ID_MENU_SEPARATOR},
    {"option/fourier", "Differential", "微分", ID_SPECTRUM_DIFFERENTIAL},
    {"option/frequency", "", "", ID_MENU_SEPARATOR},
    {"option/frequency", "Octave analysis", "オクターブ解析", ID_OCTAVE_ANALYSIS},
    {"option/frequency", "1/3 Octave analysis", "1/3オクターブ解析", ID_THIRD_OCTAVE_ANALYSIS},
    {"option/etc", "Trace interpolation(FK)", "トレースの補間(FK)", ID_TRACE_INTERPOLATION_FK},
    {"option/etc/etc/old-fft", "Power spectrum(up to 2048)", "パワースペクトル(2048まで)", ID_OLD_FFT_POWER_SPECTRUM},
    {"option/construction", "Trace interpolation(FK, Unaliased)", "トレースの補間(FK、エイリアスなし)", ID_TRACE_INTERPOLATION_FK_UNALIASED},
    {"option/construction", "Trace interpolation(FX, Unaliased)", "トレースの補間(FX、エイリアスなし)", ID_TRACE_INTERPOLATION_FX_UNALIASED},
    {"option/construction/refraction", "Refraction analysis", "屈折法解析", ID_MENU_POPUP},
    {"option/construction/refraction", "Convolution", "コンボリューション", ID_REFRACTION_CONVOLUTION},
    {"option/construction/refraction", "Reversed convolution", "逆向きのコンボリューション", ID_REFRACTION_REVERSED_CONVOLUTION},
};

// The file list's processing commands (after the file list's own entries).
const platform::MenuEntry kFileListEntries[] = {
    {"group/option/processing", "Velocity filter (FK)", "速度フィルター (FK)", ID_VELOCITY_FILTER_FK_FILE_LIST},
};

}  // namespace processing_menus_detail

// The base of the set. The titles of option/processing and its option submenu, option/fourier,
// option/frequency, option/construction and option/etc/etc/old-fft are declared in kEntries alone,
// while the time, correlation and transform tables add rows beneath them. Those tables therefore
// need this one in the same menu, and a title removed here also affects rows in the others. The
// arrays are const at namespace scope, which gives them internal linkage, so other source files
// reach them through these functions.
platform::MenuTable ProcessingMenuEntries() { return processing_menus_detail::kEntries; }
// Besides its own commands, this table declares the title of option/processing/velocity-filter and
// puts just the median filter there; the F-K, tau-P and spatial filters of kTransformEntries join
// it under the same path and rely on that title. The batch submenu repeats a text used elsewhere:
// BPF(cos function taper) is ID_BPF_COSINE_TAPER under option/processing and
// ID_BATCH_BPF_COSINE_TAPER under option/batch, so path and id tell them apart, not the label.
platform::MenuTable TimeProcessingMenuEntries() { return processing_menus_detail::kTimeEntries; }
// An id does not stand for a single row: ID_CONNECT_TRACES is listed here under option/processing
// and in kTimeEntries under option/processing/option, so code that looks for a row by id must
// expect two. ID_STACK_EQUAL_RECEIVER_TRACES is not defined in processing_command_ids.h, so this
// table also needs the other id headers included above. The title of group/option is declared here
// too, and the path of the file list's row lies beneath it.
platform::MenuTable CorrelationMenuEntries() { return processing_menus_detail::kCorrelationEntries; }
// Most rows here extend submenus that other tables open. For example, option/etc/etc/old-fft gets
// its title and the BPF command from kEntries, the cross correlation from kCorrelationEntries and
// the power spectrum from this table, which makes three commands once all are merged. The
// refraction submenu is the one this table titles itself, and its Convolution row differs from the
// one under option/processing by path and id only.
platform::MenuTable TransformMenuEntries() { return processing_menus_detail::kTransformEntries; }
// The single row goes to group/option/processing, a path that none of the five tables gives a
// title; the file list's own entries therefore have to come first. That is the reason to keep it
// out of kTransformEntries, where the other F-K velocity filter, ID_VELOCITY_FILTER_FK, has its
// row.
platform::MenuTable ProcessingFileListMenuEntries() { return processing_menus_detail::kFileListEntries; }

// Appends to the caller's list and leaves what it already holds, so several command families can
// fill one vector in turn. Nothing checks for an earlier entry: a second call on the same vector
// adds the three bindings again, and a key that another family has taken is not noticed. When a
// key changes, change the text after the tab in both languages of the matching kEntries row as
// well, or the menu goes on showing the old one.
void AddProcessingAccelerators(std::vector<platform::Accelerator>& accelerators) {
  // Matches the Ctrl+F in the label of the power spectrum row. The (&F) in that same label follows
  // the usual menu convention for a mnemonic letter and is independent of this binding, so
  // changing one does not change the other.
  accelerators.push_back({'F', platform::MOD_CTRL, ID_POWER_SPECTRUM});
  // L belongs to Up and H, below, to Down, as the two edit/filter rows show; swapping the ids here
  // would make the keys contradict the menu. The third command of that submenu, ID_FILTER_OFF,
  // gets no key here.
  accelerators.push_back({'L', platform::MOD_CTRL, ID_FILTER_UP});
  accelerators.push_back({'H', platform::MOD_CTRL, ID_FILTER_DOWN});
}
