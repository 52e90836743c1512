/*
 * Gives each display command a compile-time integer that the menu table, the toolbar rows and the
 * accelerators share, so that one command can be reached from several places. No two constants
 * here have the same value, and a new one must keep it so, or two commands could no longer be told
 * apart. The groups follow the subject and not the number, so neighbouring lines may hold distant
 * values.
 */
#pragma once
// Command ids of the display commands, the colour scale, the axis
// configuration, the clipboard copy and the image export.

// Amplitude, scales and fitting.
inline constexpr int ID_ENLARGE_AMPLITUDE = 32772;
inline constexpr int ID_REDUCE_AMPLITUDE = 32773;
inline constexpr int ID_ENLARGE_AMPLITUDE_FAST = 32779;
inline constexpr int ID_REDUCE_AMPLITUDE_FAST = 32780;
inline constexpr int ID_ENLARGE_HORIZONTAL_SCALE = 32777;
// The reduce id is the lower of this pair, whereas the amplitude and vertical pairs have enlarge
// lower, so the direction can't be told from the order of the numbers.
inline constexpr int ID_REDUCE_HORIZONTAL_SCALE = 32776;
inline constexpr int ID_ENLARGE_VERTICAL_SCALE = 32781;
inline constexpr int ID_REDUCE_VERTICAL_SCALE = 32782;
inline constexpr int ID_DISPLAY_RATIO_1_1 = 32998;
inline constexpr int ID_FIT_IN_WINDOW = 33450;
inline constexpr int ID_AXIS_CONFIGURATION = 32879;
inline constexpr int ID_SETUP_COLOR_SCALE = 33363;
inline constexpr int ID_SETUP_AMPLITUDE_CONSTANT = 33270;

// Normalisation, clipping and shading.
inline constexpr int ID_NORMALIZE_TRACES = 32858;
inline constexpr int ID_RENORMALIZE = 33017;
inline constexpr int ID_NORMALIZE_BY_TRACE = 32774;
inline constexpr int ID_NORMALIZE_BY_FILE = 32775;
inline constexpr int ID_CLIP_TRACES = 32778;
// The toolbar button carries this id and the menu row carries ID_CLIP_TRACES, so handling of the
// command has to cover both.
inline constexpr int ID_CLIP_TRACES_TOOL = 32820;
inline constexpr int ID_SHADE_POSITIVE = 32925;
inline constexpr int ID_NO_SHADING = 32924;
inline constexpr int ID_SHADE_NEGATIVE = 32926;
inline constexpr int ID_REVERSED_SENSE = 33122;
inline constexpr int ID_PRE_TRIGGER_SHIFT = 33157;

// Window of samples and traces.
inline constexpr int ID_SAMPLES_50 = 32936;
// The ids don't rise with the sample count: 50 is 32936, 100 is 32935 and 200 is 32880. The count
// has to be looked up for each id, not computed from it.
inline constexpr int ID_SAMPLES_100 = 32935;
inline constexpr int ID_SAMPLES_200 = 32880;
inline constexpr int ID_SAMPLES_500 = 32866;
inline constexpr int ID_SAMPLES_1000 = 32807;
inline constexpr int ID_SAMPLES_2000 = 32808;
inline constexpr int ID_SAMPLES_4000 = 32877;
inline constexpr int ID_SAMPLES_8000 = 32878;
// Follows directly on the ids for 1000 and 2000 samples, so a range from 32807 to 32809 takes in
// this command but leaves out 4000 and 8000.
inline constexpr int ID_SAMPLES_ALL = 32809;
inline constexpr int ID_SHOW_LEFT_WAVEFORMS = 32811;
inline constexpr int ID_SHOW_RIGHT_WAVEFORMS = 32810;
inline constexpr int ID_TRACES_12 = 32814;
inline constexpr int ID_TRACES_24 = 32815;
inline constexpr int ID_TRACES_48 = 32816;
inline constexpr int ID_TRACES_ALL = 32817;
// Lies apart from the other four trace-count ids, which run from 32814 to 32817, so a range test
// over those does not reach it.
inline constexpr int ID_TRACES_ARBITRARY = 33168;
inline constexpr int ID_SELECT_PLOT_COMPONENTS = 33190;

// Plot kind.
inline constexpr int ID_PLOT_COLOR_CONTOUR = 33050;
// The seven plot kinds run without a gap from 33050 to 33056. The toolbar doesn't keep this order:
// it puts the line plot, 33054, on the first row and 33052 and 33053 on the second.
inline constexpr int ID_PLOT_FINE_COLOR_CONTOUR = 33051;
inline constexpr int ID_PLOT_FINE_CONTOUR_LINES = 33052;
inline constexpr int ID_PLOT_CONTOUR_LINES = 33053;
inline constexpr int ID_PLOT_LINE = 33054;
inline constexpr int ID_PLOT_WIGGLE = 33055;
inline constexpr int ID_PLOT_DENSITY = 33056;

// Display mode, direction and colour.
inline constexpr int ID_DISPLAY_TRACES = 33048;
inline constexpr int ID_DISPLAY_VELOCITY_MODEL = 33049;
inline constexpr int ID_DISPLAY_WAVEFORM_DATA = 33119;
inline constexpr int ID_DISPLAY_GEOMETRY = 33120;
inline constexpr int ID_DISPLAY_GPS = 33613;
inline constexpr int ID_VERTICAL_DIRECTION = 32997;
inline constexpr int ID_HORIZONTAL_DIRECTION = 32996;
inline constexpr int ID_COLOR_MONOCHROME = 33016;
inline constexpr int ID_COLORING = 33333;
inline constexpr int ID_BITMAP = 33334;
inline constexpr int ID_SHOW_COLOR_SCALE = 33362;
inline constexpr int ID_SHOW_CURVES = 32841;
// Toolbar counterpart of ID_SHOW_CURVES, paired in the same way as the two clip ids.
inline constexpr int ID_SHOW_CURVES_TOOL = 32842;

// Labels and axes.
inline constexpr int ID_LABEL_DISTANCE = 33426;
inline constexpr int ID_LABEL_COMPONENTS = 33256;
inline constexpr int ID_LABEL_CHANNELS = 33425;
inline constexpr int ID_LABEL_INSTRUMENTS = 33571;
inline constexpr int ID_VERTICAL_AXIS_TITLE = 33007;
inline constexpr int ID_HORIZONTAL_AXIS_TITLE = 33123;
inline constexpr int ID_METER_FEET = 33186;
inline constexpr int ID_SHOW_MAXIMUM_AMPLITUDE = 33209;
inline constexpr int ID_SHOW_STATION_LABELS = 33210;
inline constexpr int ID_APPLY_CONFIGURATION = 33280;
inline constexpr int ID_APPLY_CONFIGURATION_DISTANCE = 33309;

// Clipboard and image file.
inline constexpr int ID_COPY_TO_CLIPBOARD = 33191;
inline constexpr int ID_SAVE_DISPLAY_IMAGE = 33271;
