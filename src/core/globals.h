#pragma once
// Program-wide state: the language flag, the mode flags chosen by the
// command line, the length unit and the data titles. Defined in globals.cpp.
#include <string>

class CSettingsExchange;

// 1: Japanese texts and fonts; otherwise English.
extern int g_iLanguage;
// The name of its setting, kept in the family's settings and in the Vosk
// settings alike.
inline constexpr const char* kLanguageSetting = "Language";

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
// Its setting ("UNIT" of section "General"): read as the program starts,
// written when the view goes.
void ExchangeUnitSetting(CSettingsExchange& x);
// The folder the user last read data from (file dialogs start there). The
// title of the record shown is the record's (CTraceParams::cs_data_title).
extern std::string g_csDataFolder;
// The number of files opened since start.
extern int g_nLoadCount;

// The text of the current language.
inline const char* Tr(const char* english, const char* japanese) {
  return g_iLanguage == 1 ? japanese : english;
}
