#pragma once
// Command ids of the sibling-program links, the plot data, the external
// modules and the program options.

// Sibling programs.
inline constexpr int ID_SHOW_TRAVELTIME_CURVE = 33145;          // Pick first arrivals > Show traveltime curve
inline constexpr int ID_SHOW_PHASE_VELOCITY_CURVES_2D = 33164;  // Surface wave analysis > Show phase velocity curves (2D)
inline constexpr int ID_DOWNHOLE_SEISMIC_ANALYSIS = 33415;      // Pick first arrivals > Downhole seismic analysis
inline constexpr int ID_HELLO_TO_BRISCA = 33416;                // no menu entry
inline constexpr int ID_LAUNCH_QUINTAR = 33323;                 // no menu entry

// Module menu.
inline constexpr int ID_EXECUTABLE_MODULE = 33096;
inline constexpr int ID_MODULE_REGISTRATION = 33097;
inline constexpr int ID_DELETE_MODULE = 33099;
inline constexpr int ID_MODULE_PLACEHOLDER = 33104;

// Option commands.
inline constexpr int ID_OPTION_ENGLISH = 32930;
inline constexpr int ID_OPTION_METERS = 33345;
inline constexpr int ID_OPTION_FEET = 33346;
inline constexpr int ID_MENU_TYPE_SIMPLE = 33245;
inline constexpr int ID_SHOW_MOUSE_LOCATION = 32800;
inline constexpr int ID_PICK_CONTINUOUSLY = 32980;
inline constexpr int ID_REVERSE_EXPORT_TEXT = 33332;
inline constexpr int ID_SETUP_COORDINATE = 33296;
inline constexpr int ID_NEGLECT_RECEIVER_LOCATION = 33356;
inline constexpr int ID_CORRELATION_LAG_TIME = 33391;
inline constexpr int ID_MAXIMUM_DATA_LENGTH = 33395;
inline constexpr int ID_SQRT_IN_AUTOCORRELATION = 33404;
inline constexpr int ID_DYNAMIC_FUNCTIONS = 33542;
inline constexpr int ID_POLARIZATION_SETUP = 33446;
inline constexpr int ID_DIMENSION_SIZE = 33063;

// Commands of other menus whose enabling follows the shared option rules.
// Enabled while traces are in memory:
inline constexpr int kEnabledWithTraces[] = {32879, 33310, 33313, 33353, 33381, 33446, 33450, 32895, 33625,
                                             32987, 32990, 33057, 33156, 33178, 33183, 33184, 33190, 32893,
                                             33085, 33243, 32865, 33254, 33271, 33287, 33288, 32919, 32869};
// Enabled while the data are in the time domain:
inline constexpr int kEnabledInTimeDomain[] = {32906, 32912, 32916, 32861, 32860, 32933, 32932, 32934, 32943, 32954,
                                               32953, 32966, 32968, 32971, 32978, 32979, 32985, 32995, 33041};
