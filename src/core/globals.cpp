#include "core/globals.h"

#include "core/settings_exchange.h"
#include "platform/dialog.h"

int g_iLanguage = 0;

namespace {
// The dialogs' standard messages ("Please enter a number.") follow the
// language chosen, as every other text of the program does.
[[maybe_unused]] const bool g_standardMessagesFollowTheLanguage =
    (platform::SetStandardMessageLanguage([] { return g_iLanguage == 1; }), true);
}  // namespace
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
void ExchangeUnitSetting(CSettingsExchange& x) { x.String("UNIT", g_csUnit); }
std::string g_csDataFolder;
int g_nLoadCount = 0;
