/*
 * Turns a program's description into a list of candidate paths, starts the first one that
 * resolves, and otherwise asks the user for it. LaunchSibling drives the rest: FindSiblingProgram
 * walks the list from SiblingCandidates, and LocateSiblingProgram supplies another path after a
 * failure. The functions at the end hold the fixed name, message and default locations of the
 * programs.
 */
#include "links/sibling_launch.h"

#include "platform/paths.h"
#include "platform/ipc/process.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

std::string WithoutExe(const std::string& name) {
  // The size must exceed 4, so a name that is just ".exe" is kept and not cut to nothing.
  if (name.size() > 4 && EqualsNoCase(name.substr(name.size() - 4), ".exe")) return name.substr(0, name.size() - 4);
  return name;
}

void AddWithAndWithoutExe(std::vector<std::string>& list, const std::string& path) {
  if (path.empty()) return;
  list.push_back(path);
  std::string bare = WithoutExe(path);
  if (bare != path) list.push_back(bare);
}

}  // namespace

std::vector<std::string> SiblingArguments(const std::string& commandLine) { return SplitCommandLine(commandLine); }

std::vector<std::string> SiblingCandidates(const std::string& configuredPath, const CSiblingProgram& program) {
  std::vector<std::string> list;
  // A relative configured path is taken next to this program, never in the
  // current folder.
  if (!configuredPath.empty()) {
    std::string mapped = MapWindowsPath(configuredPath);
    // Unlike the entries added below, the configured path is listed once, with no second form
    // without ".exe".
    list.push_back(mapped[0] == '/' ? mapped : JoinPath(ProgramFolder(), mapped));
  }
  AddWithAndWithoutExe(list, JoinPath(ProgramFolder(), program.exeName));
  for (const std::string& d : program.defaultLocations) AddWithAndWithoutExe(list, MapWindowsPath(d));
  return list;
}

std::string FindSiblingProgram(const std::string& configuredPath, const CSiblingProgram& program) {
  for (const std::string& c : SiblingCandidates(configuredPath, program)) {
    // Keeps a path that is still relative after mapping, such as an odd default location, out of
    // the search.
    if (c.empty() || c[0] != '/') continue;
    std::string found = FindProgram({c});
    if (!found.empty()) return found;
  }
  return std::string();
}

std::string LocateSiblingProgram(const CSiblingProgram& program) {
  FileDialogSpec spec;
  spec.title = "Locate " + WithoutExe(program.exeName);
  spec.initialName = program.exeName;
  // For Lumisk this reads "Lumisk.exe|Lumisk.exe;Lumisk|All files (*)|*||": pairs of label and
  // patterns, closed by a double bar.
  spec.filter = program.exeName + "|" + program.exeName + ";" + WithoutExe(program.exeName) + "|All files (*)|*||";
  spec.initialFolder = ProgramFolder();
  spec.overwritePrompt = false;
  std::optional<std::string> chosen = GetUi().GetOpenFileName(spec);
  return chosen ? *chosen : std::string();
}

bool LaunchSibling(std::string& configuredPath, const CSiblingProgram& program, const std::vector<std::string>& args,
                   const std::string& workingFolder) {
  // Fixed before the dialog runs, so later attempts use the same folder even if the current one
  // changes meanwhile.
  const std::string folder = workingFolder.empty() ? CurrentFolder() : workingFolder;
  std::string path = FindSiblingProgram(configuredPath, program);
  bool located = false;
  for (;;) {
    if (!path.empty()) {
      if (StartProgramInBackground(path, args, folder).started) {
        if (located) configuredPath = path;
        return true;
      }
    }
    AfxMessageBox(program.failMessage);
    std::string chosen = LocateSiblingProgram(program);
    if (chosen.empty()) return false;
    std::string mapped = MapWindowsPath(chosen);
    // A choice that does not map to an absolute path leaves the path empty, so the next pass skips
    // the start and shows the message again.
    path = (!mapped.empty() && mapped[0] == '/') ? FindProgram({mapped}) : std::string();
    located = true;
  }
}

const CSiblingProgram& LumiskProgram() {
  // The static is built on the first call, so the returned reference stays valid afterwards. With
  // no default locations, the search covers the configured path and this program's folder.
  static const CSiblingProgram p{"Lumisk.exe", "Can not execute Lumisk. Please set the location of Lumisk.exe", {}};
  return p;
}

const CSiblingProgram& GastrelProgram() {
  static const CSiblingProgram p{"Gastrel.exe", "Can not launch Gastrel. ", {"c:\\Gastrel.exe"}};
  return p;
}

const CSiblingProgram& SulvatProgram() {
  // Up to seven candidates result: the configured path, two forms in this program's folder, and
  // two forms of each default location.
  static const CSiblingProgram p{"Sulvat.exe",
                                 "Can not execute Sulvat. Please set the location of Sulvat.exe",
                                 {"c:\\Program Files\\Korvane\\Sulvat.exe", "c:\\Program Files (x86)\\Korvane\\Sulvat.exe"}};
  return p;
}

const CSiblingProgram& DremlinProgram() {
  static const CSiblingProgram p{"Dremlin.exe", "Can not launch Dremlin. ", {}};
  return p;
}

const CSiblingProgram& QuintarProgram() {
  static const CSiblingProgram p{"Quintar.exe", "Can not execute Quintar. Please set the location of Quintar.exe",
                                 {"c:\\Program Files\\Korvane\\Quintar.exe"}};
  return p;
}

const CSiblingProgram& BriscaProgram() {
  static const CSiblingProgram p{"Brisca.exe", "Can not execute Brisca. Please set the location of Brisca.exe", {}};
  return p;
}
