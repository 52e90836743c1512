/*
 * Fixes the numbers by which the menu tables and the key bindings name a processing command, so
 * that both can refer to it without knowing its code. The numbers follow no grouping: WFFT is
 * 33107, next to the notch filter's 33105 and the selected-trace switch's 33106, although the
 * three belong to different families. A test on a range of ids would therefore catch unrelated
 * commands. A new command needs a number that is free here and also among the ids the menu tables
 * take from other headers.
 */
#pragma once
// Command ids of the signal-processing commands.

// Command-body helper switches and the two "Under construction" items.
inline constexpr int ID_SELECTED_TRACE_ONLY = 33106;
inline constexpr int ID_UNDER_CONSTRUCTION_TEST = 33149;
inline constexpr int ID_UNDER_CONSTRUCTION_TEST999 = 33150;

// Amplitude corrections, normalisation and truncation.
inline constexpr int ID_AMPLITUDE_DEFAULT = 32849;
inline constexpr int ID_AMPLITUDE_MEMORY_PRESENT = 32899;
inline constexpr int ID_AMPLITUDE_NORMALIZE_EACH = 32973;
inline constexpr int ID_AMPLITUDE_MAXIMUM_TO_ONE = 33042;
inline constexpr int ID_AMPLITUDE_MULTIPLY_CONSTANT = 33313;
inline constexpr int ID_AMPLITUDE_OPEN_CORRECTION = 32847;
inline constexpr int ID_AMPLITUDE_SAVE_CORRECTION = 32848;
inline constexpr int ID_TRUNCATE_SPIKE_NOISE = 33353;
inline constexpr int ID_TRUNCATE_SMALL_VALUES = 33381;

// Band-pass commands, filter test and stepped band-pass.
inline constexpr int ID_BPF = 32957;
// The batch form, ID_BATCH_BPF_COSINE_TAPER, has the same menu text, so tell the two apart by id
// and not by label.
inline constexpr int ID_BPF_COSINE_TAPER = 33254;
inline constexpr int ID_BPF_PRECISE = 33044;
inline constexpr int ID_BPF_DFT = 32941;
// The menu text gives a limit of 2048 for this command, as it does for the other two old-FFT
// commands, 32933 and 32861.
inline constexpr int ID_BPF_OLD_FFT = 32860;
// Shown in the Fourier analysis menu as plain BPF, the same text that ID_BPF has in the pick menu.
inline constexpr int ID_BPF_SPECTRUM = 32940;
inline constexpr int ID_FILTER_TEST = 32991;
inline constexpr int ID_FILTER_OFF = 33240;
// Bound to Ctrl+L, and ID_FILTER_DOWN to Ctrl+H, in AddProcessingAccelerators.
inline constexpr int ID_FILTER_UP = 33241;
inline constexpr int ID_FILTER_DOWN = 33242;

// Fourier analysis.
inline constexpr int ID_FFT = 32906;
inline constexpr int ID_INVERSE_FFT = 32907;
inline constexpr int ID_SHOW_REAL_PART = 32908;
inline constexpr int ID_SHOW_IMAGINARY_PART = 32909;
inline constexpr int ID_DFT = 32912;
inline constexpr int ID_INVERSE_DFT = 32913;
inline constexpr int ID_SPECTRUM_DFT = 32914;
inline constexpr int ID_SPECTRUM_DFT_DB = 32915;
inline constexpr int ID_PHASE_SPECTRUM = 32931;
inline constexpr int ID_SHADE_SPECTRUM = 32920;
inline constexpr int ID_SHOW_TIME_DOMAIN = 32918;
// Listed ahead of its time-domain counterpart although its number is the higher one: 33375 is
// frequency, 33374 is time.
inline constexpr int ID_CONSIDER_FREQUENCY_DOMAIN = 33375;
inline constexpr int ID_CONSIDER_TIME_DOMAIN = 33374;
inline constexpr int ID_CONSIDER_PHASE_VELOCITY = 33568;
inline constexpr int ID_EXTRACT_SINGLE_FREQUENCY = 33178;
inline constexpr int ID_SPECTRUM_TIME_SHIFT = 33075;
inline constexpr int ID_SHOW_AMPLITUDE_SPECTRUM = 33257;
inline constexpr int ID_SHOW_AMPLITUDE_SPECTRA_3C = 33259;

// Spectral smoothing, division, power spectrum, integration, log window, WFFT.
inline constexpr int ID_PARZEN_WINDOW = 33367;
inline constexpr int ID_SPECTRAL_DIVISION = 33372;
inline constexpr int ID_SPECTRAL_DIVISION_SELECTED = 33407;
inline constexpr int ID_POWER_SPECTRUM = 32958;
// Separate from ID_INTEGRATION_IN_TIME (33043); both have a row in the Option submenu of
// Processing.
inline constexpr int ID_INTEGRATION = 32954;
inline constexpr int ID_LOG_WINDOW = 33577;
inline constexpr int ID_WFFT = 33107;

// ---- Time-domain processing: median and notch filters, event detection,
// Q estimation, resampling, NMO, AGC, deconvolution, trace combination.
inline constexpr int ID_MEDIAN_SUBTRACT_FIRST_ARRIVAL = 32981;
inline constexpr int ID_MEDIAN_ENHANCE_VERTICAL = 32982;
inline constexpr int ID_MEDIAN_ADD_FIRST_ARRIVAL = 32983;
inline constexpr int ID_MEDIAN_SUBTRACT_VERTICAL = 32984;
inline constexpr int ID_VELOCITY_FILTER_MEDIAN = 32985;
inline constexpr int ID_DETECT_EVENTS = 33579;
inline constexpr int ID_SHOW_DETECTED_EVENTS = 33582;
inline constexpr int ID_CALCULATE_Q = 33401;
inline constexpr int ID_NOTCH_FILTER = 33105;
inline constexpr int ID_NOTCH_FILTER_LSM = 33012;
inline constexpr int ID_CUT_DOMINANT_FREQUENCY = 33014;
inline constexpr int ID_RESAMPLE_SPLINE = 33026;
inline constexpr int ID_TIME_INTERPOLATION = 33032;
inline constexpr int ID_TIME_INTERPOLATION_UNALIASED = 33038;
inline constexpr int ID_NMO_CORRECTION = 32995;
inline constexpr int ID_ZERO_OFFSET_TRANSFORM = 33000;
inline constexpr int ID_QEL_AGC = 32971;
// The median commands, among others, lie between the two AGC ids 32971 and 33023, so the pair
// cannot be tested as a range.
inline constexpr int ID_INSTANTANEOUS_AGC = 33023;
inline constexpr int ID_BATCH_BPF_COSINE_TAPER = 33255;
// Corresponds to agc = 1 in BatchProcessing, where the batch band-pass is 0.
inline constexpr int ID_BATCH_AGC_INSTANTANEOUS = 33354;
inline constexpr int ID_WIENER_OPERATORS = 33019;
inline constexpr int ID_DECONVOLUTION_KNOWN_WAVELET = 33020;
inline constexpr int ID_DECONVOLUTION_UNKNOWN_WAVELET = 33021;
inline constexpr int ID_SORT_BY_DISTANCE = 32963;
// Has two menu rows, one under Processing and one in its Option submenu, so a search by this id
// can find either.
inline constexpr int ID_CONNECT_TRACES = 33127;
inline constexpr int ID_SUBTRACT_REPEATS = 33029;
inline constexpr int ID_SHOW_RMSE = 33427;
inline constexpr int ID_SUBTRACT_SELECTED_TRACE = 33611;

// ---- Correlation, convolution, stacking and time-domain operations.
inline constexpr int ID_CROSS_CORRELATION = 32959;
inline constexpr int ID_AUTO_CORRELATION = 32946;
inline constexpr int ID_CORRELATION_TIME_DOMAIN = 32932;
inline constexpr int ID_CROSS_CORRELATION_OLD_FFT = 32933;
inline constexpr int ID_CONVOLUTION = 32955;
inline constexpr int ID_CONVOLUTION_TIME_DOMAIN = 33018;
inline constexpr int ID_SOURCE_CONVOLUTION = 33025;
// Shares its menu text with ID_CROSS_CORRELATION, but its row is under group/option.
inline constexpr int ID_GROUP_CROSS_CORRELATION = 33358;
inline constexpr int ID_GROUP_COHERENCE = 33359;
inline constexpr int ID_REMOVE_DC = 33095;
inline constexpr int ID_REMOVE_LINEAR_TREND = 33405;
inline constexpr int ID_DIFFERENTIAL = 32953;
inline constexpr int ID_INTEGRATION_IN_TIME = 33043;
inline constexpr int ID_TOTAL_ENERGY = 33077;
inline constexpr int ID_TWO_WAY_TIME_TRANSFORM = 32976;
inline constexpr int ID_VERTICAL_SUMMATION = 32977;
inline constexpr int ID_SIGNAL_DURATION = 33287;
// ---- Transforms: F-K and tau-p transforms and velocity filters, trace
// interpolation, spectral analyses and frequency-domain commands.
inline constexpr int ID_TRANSFORM_TO_FK = 32934;
inline constexpr int ID_INVERSE_FROM_FK = 32937;
inline constexpr int ID_FK_SPECTRUM = 32968;
inline constexpr int ID_VELOCITY_FILTER_FK = 32966;
// Its row is in the file list's own table, apart from the F-K velocity filter of the processing
// menu.
inline constexpr int ID_VELOCITY_FILTER_FK_FILE_LIST = 33551;
inline constexpr int ID_VELOCITY_FILTER_SPATIAL = 33030;
inline constexpr int ID_TAUP_TRANSFORM = 32978;
inline constexpr int ID_VELOCITY_FILTER_TAUP = 32979;
inline constexpr int ID_TRACE_INTERPOLATION_FK = 33033;
inline constexpr int ID_TRACE_INTERPOLATION_FK_UNALIASED = 33039;
inline constexpr int ID_TRACE_INTERPOLATION_FX_UNALIASED = 33040;
inline constexpr int ID_OCTAVE_ANALYSIS = 33572;
inline constexpr int ID_THIRD_OCTAVE_ANALYSIS = 33574;
inline constexpr int ID_FOURIER_DECOMPOSITION = 33206;
inline constexpr int ID_COHERENCE = 33272;
inline constexpr int ID_OLD_FFT_POWER_SPECTRUM = 32861;
// Shown as Differential in the Fourier analysis menu; ID_DIFFERENTIAL has the same text under
// Processing.
inline constexpr int ID_SPECTRUM_DIFFERENTIAL = 33031;
inline constexpr int ID_WAVELET_CONVOLUTION = 33041;
// Its text in the Refraction analysis submenu is just Convolution, as is that of ID_CONVOLUTION
// under Processing.
inline constexpr int ID_REFRACTION_CONVOLUTION = 33093;
inline constexpr int ID_REFRACTION_REVERSED_CONVOLUTION = 33094;
inline constexpr int ID_TWO_DIMENSIONAL_DFT = 32943;
