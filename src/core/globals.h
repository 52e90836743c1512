#pragma once
// Program-wide state: the language flag, the mode flags chosen by the
// command line, the length unit and the data titles. Defined in globals.cpp.
#include <string>

// 1: Japanese texts and fonts; otherwise English.
extern int g_iLanguage;

// Modes (0 at start; set by the command-line switches and the start-up menus).
extern int g_bAcquisitionMode;
extern int g_bRK9000MenuMode;
extern int g_bMicrotremorMode;
extern int g_bKVDInstrument;
extern int g_bKVDXP;
extern int g_bKVDXP24;
extern int g_bNetworkedRecorder;
extern int g_bHalbrookMode;
extern int g_bCompleteMenu;
extern int g_bOpenFileListAtStart;

// Length unit text ("m", "ft", "km", "kft").
extern std::string g_csUnit;
// Folder and title of the data file being read; second title line.
extern std::string g_csDataFolder;
extern std::string g_csDataTitle;
extern std::string g_csDataTitle2;
// The main window's title for the record shown ("sample.sg2 - Marlock"),
// kept by the main frame whenever it sets it.
extern std::string g_csWindowTitle;
// The number of files opened since start.
extern int g_nLoadCount;
// Receiver location of the last file read.
extern int g_bReceiverLocationKnown;
extern double g_dReceiverLatitude;
extern double g_dReceiverLongitude;

// The text of the current language.
inline const char* Tr(const char* english, const char* japanese) {
  return g_iLanguage == 1 ? japanese : english;
}
