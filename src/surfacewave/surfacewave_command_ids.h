#pragma once
// Command ids of the passive surface-wave commands: array geometry, SPAC,
// the coherence view, CCA, F-K array spectra, H/V and the file-list
// spectra and gathers.

// SPAC and microtremor array (MAM) commands.
inline constexpr int ID_SPAC_1D_FROM_FIRST_TRACE = 33192;
inline constexpr int ID_SPAC_1D = 33195;
inline constexpr int ID_SPAC_2D = 33197;
inline constexpr int ID_SPAC_2D_FILE_LIST = 33198;
inline constexpr int ID_SET_UP_MAM_GEOMETRY = 33253;
inline constexpr int ID_SHOW_SPAC_FUNCTION = 33279;
inline constexpr int ID_MAM_GEOMETRY_FROM_GPS = 33297;
inline constexpr int ID_MAM_GEOMETRY_FROM_GROUP_GPS = 33298;
inline constexpr int ID_EXPORT_CDM_FILES = 33299;
inline constexpr int ID_DIVIDE_SPAC_BY_COHERENCE = 33567;
inline constexpr int ID_PHASE_VELOCITY_FROM_COHERENCE = 33619;
inline constexpr int ID_PARTIAL_SPAC_LINEAR_ARRAY = 33350;

// Centreless circular array analysis.
inline constexpr int ID_CCA = 33591;
inline constexpr int ID_CCA_FILE_LIST = 33595;
inline constexpr int ID_CCA_PHASE_VELOCITY = 33594;

// F-K array spectra.
inline constexpr int ID_FK_SPECTRUM_2D_FILE_LIST = 33371;
inline constexpr int ID_FK_SPECTRUM_2D_RECORD = 33370;
inline constexpr int ID_FK_SPECTRUM_1D = 33365;

// H/V spectra.
inline constexpr int ID_SHOW_HV_SPECTRUM = 33400;
inline constexpr int ID_HV_MAXIMUM_FREQUENCY = 33428;

// Cross-correlation gathers and averaged spectra of the file list.
inline constexpr int ID_COMMON_SPACING_GATHER = 33246;
inline constexpr int ID_STACK_EQUAL_RECEIVER_TRACES = 32895;
inline constexpr int ID_CALCULATE_SCC_GATHER = 33248;
inline constexpr int ID_SCC_GATHERS_FILE_LIST = 33249;
inline constexpr int ID_FOURIER_SPECTRUM_FILE_LIST = 33260;
inline constexpr int ID_REMOVE_DC_BEFORE_SPECTRUM = 33469;
inline constexpr int ID_REMOVE_TREND_BEFORE_SPECTRUM = 33471;

// Active surface waves: the phase velocity-frequency image, dispersion
// picking and the hand-over of the curve to the dispersion program.
inline constexpr int ID_PHASE_VELOCITY_TRANSFORMATION = 33078;
inline constexpr int ID_PICK_PHASE_VELOCITIES = 33305;
inline constexpr int ID_PICK_MAXIMUM_AMPLITUDE_TIME = 33085;
inline constexpr int ID_USE_MIN_MAX_PHASE_VELOCITY = 33196;
inline constexpr int ID_SHOW_PHASE_VELOCITY_CURVE = 33124;
inline constexpr int ID_USE_COHERENCE_IN_SULVAT = 33553;
inline constexpr int ID_TRANSFORM_AND_PICK_2D = 33162;
inline constexpr int ID_CALCULATE_CMPCC_GATHERS = 33159;
inline constexpr int ID_TWO_TRACE_PHASE_VELOCITY = 33079;
inline constexpr int ID_TWO_TRACE_PHASE_SUBTRACTION = 33073;
inline constexpr int ID_OPEN_PHASE_VELOCITY_FILE = 33393;
inline constexpr int ID_PHASE_DIFFERENCE_AVERAGE = 33130;
inline constexpr int ID_CROSS_CORRELATION_AVERAGE = 33155;
inline constexpr int ID_PHASE_VELOCITY_COMMON_SOURCE = 33131;
inline constexpr int ID_PHASE_VELOCITY_ONE_CMP = 33132;
inline constexpr int ID_PHASE_VELOCITY_CMP = 33133;
inline constexpr int ID_EXTRAPOLATE_CMPCC_GATHERS = 33286;
inline constexpr int ID_VELOCITY_DEPTH_TRANSFORMATION = 33163;
inline constexpr int ID_GROUP_VELOCITY_ANALYSIS = 33576;
inline constexpr int ID_SUCCESSIVE_CROSS_CORRELATION = 33110;
inline constexpr int ID_SETUP_PHASE_VELOCITY_VIEW = 33413;
