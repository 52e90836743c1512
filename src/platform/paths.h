#pragma once
// Paths: Windows-style defaults of the program ("c:\Data") mapped under the
// user's home folder, joining with '/', and the program-kept current folder.
#include <string>

namespace platform {

// The user's folders are read from the environment once, by
// TakeFoldersFromEnvironment (or at the first call below), and kept: every
// thread asks for them without reading the environment, which is not safe
// while another thread changes it (getenv against setenv). The program
// takes them at its start, before any thread of its own runs; whoever
// changes $HOME or the XDG folders afterwards takes them again.
void TakeFoldersFromEnvironment();

// The user's home folder ($HOME, else the password database).
std::string HomeFolder();

// The user's cache folder: $XDG_CACHE_HOME, else <home>/.cache. What the
// program keeps there can be made again when it is lost.
std::string CacheFolder();

// The folder of the program's own logs (what a reader or an import noted
// while it read): $XDG_STATE_HOME, else <home>/.local/state, then
// "Korvane Applications/Marlock". A log never goes beside the file read,
// into the user's folders. LogPath makes the folder and joins `name`.
std::string LogFolder();
std::string LogPath(const std::string& name);

// "c:\Data" -> "<home>/Data"; "c:\a\b" -> "<home>/a/b"; backslashes in
// relative paths become '/'. Paths that are already POSIX stay as they are.
std::string MapWindowsPath(const std::string& path);

// Joins a folder and a name with exactly one '/'.
std::string JoinPath(const std::string& folder, const std::string& name);

// Folder part (without the trailing separator) and name part of a path;
// both '/' and '\' count as separators.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);
// Extension without the dot ("" when there is none) and the path without it.
std::string ExtensionOf(const std::string& path);
std::string WithoutExtension(const std::string& path);
// True when the name part of a path holds a wildcard ('*' or '?'): a
// pattern such as "*.png", not the name of one file.
bool HasWildcards(const std::string& path);

// The folder that holds the running program's executable.
std::string ProgramFolder();

// The current folder as the program keeps it (starts as the process's
// working folder). Fixed-name outputs go there.
std::string CurrentFolder();
void SetCurrentFolder(const std::string& folder);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
bool MakeFolders(const std::string& path);  // like mkdir -p

}  // namespace platform
