// Help > Help: the program's documentation, its README, shown in the
// desktop's viewer; where it is not installed, the user is told where it is.
#include <string>
#include <vector>

#include "assembly/application.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "platform/paths.h"
#include "platform/ipc/process.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace help_command_detail {

// Where the help may be: the path the settings give ("HelpFile"), beside
// the program (the build puts a copy there), and where an installation
// keeps it.
std::vector<std::string> HelpCandidates(CSettingsSection& settings) {
  std::vector<std::string> candidates;
  std::string configured;
  settings.GetString("HelpFile", configured);
  if (!configured.empty()) candidates.push_back(platform::MapWindowsPath(configured));
  const std::string program = platform::ProgramFolder();
  candidates.push_back(platform::JoinPath(program, "README.md"));
  candidates.push_back(platform::JoinPath(platform::FolderOf(program), "share/doc/marlock/README.md"));
  return candidates;
}

// The viewer: the program the settings name ("HelpViewer"), else the
// desktop's opener.
std::string HelpViewer(CSettingsSection& settings) {
  std::string configured;
  settings.GetString("HelpViewer", configured);
  if (!configured.empty()) {
    const std::string mapped = platform::MapWindowsPath(configured);
    return mapped[0] == '/' ? platform::FindProgram({mapped}) : std::string();
  }
  return platform::DesktopOpener();
}

}  // namespace help_command_detail

void CMarlock95App::OnHelpFinder() {
  namespace d = help_command_detail;
  CSettingsSection settings;
  std::string help, lookedAt;
  for (const std::string& c : d::HelpCandidates(settings)) {
    if (platform::FileExists(c)) {
      help = c;
      break;
    }
    lookedAt += "\n" + c;
  }
  if (help.empty()) {
    platform::AfxMessageBox(platform::Format(
        Tr("The help of Marlock is its README.md, which is not installed with the program. It was looked for at%s\n\n"
           "It is the file README.md at the top of Marlock's source folder.",
           "MarlockのヘルプはREADME.mdですが、プログラムと一緒にインストールされていません。次の場所を探しました:%s\n\n"
           "Marlockのソースフォルダーのいちばん上にあるREADME.mdをご覧ください。"),
        lookedAt.c_str()));
    return;
  }
  const std::string viewer = d::HelpViewer(settings);
  const platform::LaunchResult started = viewer.empty() ? platform::LaunchResult{false, -1, "xdg-open: not found"}
                                                        : platform::StartProgramInBackground(viewer, {help});
  if (started.started) return;
  platform::AfxMessageBox(platform::Format(
      Tr("The help of Marlock is the file\n%s\n\nIt could not be opened (%s). Open it with a text viewer or a web "
         "browser.",
         "Marlockのヘルプは次のファイルです:\n%s\n\n開けませんでした(%s)。テキストビューアーかWebブラウザーで開いてください。"),
      help.c_str(), started.error.c_str()));
}
