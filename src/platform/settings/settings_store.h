#pragma once
// The registry of the original program, kept in INI files under the user's
// configuration folder. A registry key maps to one file:
//   CurrentUser  "Software\Korvane Applications"            -> <config>/Korvane Applications.ini
//   CurrentUser  "Software\Korvane Applications\Marlock\General"
//                                                            -> <config>/Korvane Applications/Marlock/General.ini
//   LocalMachine "SOFTWARE\Vosk\Setting"                    -> <config>/machine/Vosk/Setting.ini
// A leading "Software" is dropped. Key and value names are compared without
// case, as the registry does. Every read takes the file as it is on disk at
// that moment, so it sees what another program wrote; every write replaces
// the file as a whole (temporary file and rename), so another program never
// reads half a file, and changes only its own values' lines. A write holds
// a lock on its one file, so two programs writing one file never lose each
// other's values, and programs with other files never wait for each other.
// A write waits only a moment for another program's lock: values whose file
// stays locked, or whose write failed, are held (this program reads them as
// written) and written with the next write of their file or a retry.
#include <optional>
#include <string>

namespace platform {

enum class Hive { CurrentUser, LocalMachine };

// Folder under which the files live: $MARLOCK_CONFIG_HOME, else
// $XDG_CONFIG_HOME, else ~/.config.
std::string ConfigRoot();

std::optional<std::string> RegReadString(Hive hive, const std::string& key, const std::string& name);
// True when written, or held because another program keeps the file locked;
// false, with the file and the reason in *error, when the key's file cannot
// be created or written (the value is held then too).
bool RegWriteString(Hive hive, const std::string& key, const std::string& name, const std::string& value,
                    std::string* error = nullptr);
// Removes the value (nothing when it is missing); fails as a write does.
bool RegDeleteValue(Hive hive, const std::string& key, const std::string& name, std::string* error = nullptr);

// Values written together: between Begin and the matching End, the writes of
// this thread are kept and written when the outermost batch ends, each file
// once, in one rewrite with one sync. Reads of this thread see them at once.
// End returns false with the first failure's file and reason.
void BeginSettingsBatch();
bool EndSettingsBatch(std::string* error = nullptr);
// Writes what an open batch of this thread holds so far (before another
// program is started or sent a message, so that it reads them); the batch
// stays open. A failure is also kept for the batch's end.
bool FlushPendingSettings(std::string* error = nullptr);

// Values held from their files (see above); held by another program's
// lock.
bool SettingsHeldBack();
bool SettingsHeldByLock();
// Writes the held values again, waiting up to waitMs for each file's lock;
// true when nothing is held afterwards, else false with each file still
// held and why.
bool RetryHeldSettings(int waitMs, std::string* error = nullptr);
// Gives the held values up: they are lost. Returns their number.
int DropHeldSettings();

// Integers are stored as decimal text; a stored text that is not a number
// reads as missing.
std::optional<int> RegReadInt(Hive hive, const std::string& key, const std::string& name);

}  // namespace platform
