#include "core/globals.h"

int g_iLanguage = 0;
int g_bAcquisitionMode = 0;
int g_bRK9000MenuMode = 0;
int g_bMicrotremorMode = 0;
int g_bKVDInstrument = 0;
int g_bKVDXP = 0;
int g_bKVDXP24 = 0;
int g_bNetworkedRecorder = 0;
int g_bHalbrookMode = 0;
int g_bCompleteMenu = 0;
int g_bOpenFileListAtStart = 0;

std::string g_csUnit = "m";
std::string g_csDataFolder;
std::string g_csDataTitle;
std::string g_csDataTitle2;
std::string g_csWindowTitle;
int g_nLoadCount = 0;
int g_bReceiverLocationKnown = 0;
double g_dReceiverLatitude = 0.0;
double g_dReceiverLongitude = 0.0;
