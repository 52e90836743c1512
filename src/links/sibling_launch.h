#pragma once
// Starting the sibling programs of the family (Dremlin, Sulvat, Quintar,
// Brisca, Gastrel, Lumisk). The program is looked for at its configured
// path, then in this program's own folder, then at the family's default
// locations (mapped under the home folder); never in the current folder.
// The documented command-line texts (" -Marlock95 -%s ...") become argument
// vectors. When the program cannot be found or started, its message is
// shown and a file dialog lets the user locate it, until the user cancels.
#include <string>
#include <vector>

struct CSiblingProgram {
  // Executable name as the family ships it ("Lumisk.exe"); the name without
  // ".exe" is looked for too.
  std::string exeName;
  // Message shown when it cannot be started.
  std::string failMessage;
  // Default locations, Windows-style ("c:\Program Files\Korvane\Quintar.exe").
  std::vector<std::string> defaultLocations;
};

// The words of a documented command-line text: " -Marlock95 -%s" filled in
// gives {"-Marlock95", "-MANUAL"}.
std::vector<std::string> SiblingArguments(const std::string& commandLine);

// Candidate paths in the order they are tried (configured path first).
std::vector<std::string> SiblingCandidates(const std::string& configuredPath, const CSiblingProgram& program);
// The first candidate that is an executable file; empty when none is.
std::string FindSiblingProgram(const std::string& configuredPath, const CSiblingProgram& program);

// Starts the program with the arguments (not waiting for it); the working
// folder is this program's current folder unless one is given. On failure
// shows the message and runs the locate dialog; a chosen file is tried in
// turn. `configuredPath` changes only when a located program was started.
// True when a program was started.
bool LaunchSibling(std::string& configuredPath, const CSiblingProgram& program, const std::vector<std::string>& args,
                   const std::string& workingFolder = "");

// The locate dialog: a file-open dialog proposing the program's name.
// Returns the chosen path, or "" when cancelled.
std::string LocateSiblingProgram(const CSiblingProgram& program);

// The family's programs.
const CSiblingProgram& LumiskProgram();
const CSiblingProgram& GastrelProgram();
const CSiblingProgram& SulvatProgram();
const CSiblingProgram& DremlinProgram();
const CSiblingProgram& QuintarProgram();
const CSiblingProgram& BriscaProgram();
