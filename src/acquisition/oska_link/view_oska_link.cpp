// The view's side of the link with the recorders' controller program.
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "acquisition/oska_link/oska_link_command_ids.h"
#include "acquisition/oska_link/oska_share_memory.h"
#include "acquisition/survey_line.h"
#include "app/view.h"
#include "core/globals.h"
#include "filelist/file_list_hooks.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/command_rows.h"

namespace view_oska_link_detail {

// An absolute path of a folder this program may list and enter.
bool IsReadableFolder(const std::string& path) {
  // The empty test comes first because path[0] is read next. A name such as "C:\data" or
  // "data/today" fails on its first character, so the result does not depend on the current
  // directory; stat follows links, so a link to a folder passes.
  struct stat st {};
  return !path.empty() && path[0] == '/' && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         access(path.c_str(), R_OK | X_OK) == 0;
}

}  // namespace view_oska_link_detail

namespace view_oska_link_detail {

using View = CMarlock95View;

// LaunchOskaController writes ID_OSKA_FOLDER_READY into the shared block and the controller sends
// that number back, so the second row has to keep the same constant as the registration.
const platform::CommandRow<View> kCommands[] = {
    {ID_LAUNCH_OSKA_CONTROLLER, [](View& v) { v.LaunchOskaController(); }},
    {ID_OSKA_FOLDER_READY, [](View& v) { v.OnOskaFolderReady(); }, nullptr, platform::kReplacesRecord},
};

}  // namespace view_oska_link_detail

// Has to run before either command: both handlers use m_pOskaShare or m_pOskaSoftCtrl without a
// null test. A block that cannot be opened only brings a warning; the object is kept, and its
// methods then return without reading or writing.
void CMarlock95View::RegisterOskaLinkCommands() {
  m_pOskaShare = std::make_shared<CTPInfoShareMemoryTypeMarlock>();
  m_pOskaSoftCtrl = std::make_shared<COskaSoftCtrl>();
  if (m_pOskaShare->OpenShareBlock() != 1) platform::AfxMessageBox("Warning : cannot comunicate MT-oska controller !");
  // A recorder folder shown in the microtremor start-up mode counts as the
  // procedure's first record.
  g_FileListHooks.recorderFolderShown = [] {
    // Raises the step only from below 1: a procedure at 0 goes to 1, one already at 3 stays there.
    // The globals are looked up at each call, so a survey line made later is found too.
    if (g_pSurveyLine && g_pSurveyLine->m_pProcedure && g_pSurveyLine->m_pProcedure->m_iStep < 1)
      g_pSurveyLine->m_pProcedure->m_iStep = 1;
  };
  platform::AddCommands<CMarlock95View>(m_commands, *this, view_oska_link_detail::kCommands);
}

// Returns 1 when a running controller took the activate message or a new one was started. Each
// launch registers again, so of several running programs the last to launch gets the folder; a
// failed start does not withdraw the registration here.
int CMarlock95View::LaunchOskaController() {
  m_pOskaShare->RegisterOwner(OskaOwnerWindow(), ID_OSKA_FOLDER_READY);
  const std::string folder = m_csProgramFolder.empty() ? platform::ProgramFolder() : m_csProgramFolder;
  const std::string controllerFolder = platform::JoinPath(folder, "MTOskaCtrl");
  if (RunController(*m_pOskaSoftCtrl, controllerFolder) == 1) return 1;
  // Nothing runs that would hand a folder over: said, not left to a wait.
  platform::AfxMessageBox(platform::Format(
      Tr("The recorders' controller program (%s) was not found in\n%s\nand none is running: nothing was started.\n\n"
         "Open the recorder folder instead (answer No to the question), or install the controller there.",
         "収録器のコントローラープログラム (%s) が\n%s\nに見つからず、起動中のものもありません。何も起動していません。\n\n"
         "代わりに収録器のフォルダーを開くか（質問に「いいえ」と答えます）、そこにコントローラーを置いてください。"),
      kOskaControllerProgram, controllerFolder.c_str()));
  return 0;
}

// Handles the controller's command. The folder name comes from another process, so it passes each
// check in turn, and a failed one returns 0 before anything is opened; the import starts only on
// an explicit Yes.
int CMarlock95View::OnOskaFolderReady() {
  namespace d = view_oska_link_detail;
  if (m_pViewHost) m_pViewHost->BringToForeground();
  std::string folder;
  int replaced = 0;
  if (m_pOskaShare->GetPath(folder, &replaced) != 1) {
    platform::AfxMessageBox(Tr("The folder name of the recorder controller cannot be read (its shared block is not "
                               "open, or the name fills its whole field and may be cut short): nothing is imported.",
                               "記録器コントローラーのフォルダー名を読めません (共有メモリが開いていないか、名前が欄"
                               "いっぱいで途中で切れているおそれがあります)。何も読み込みません。"));
    return 0;
  }
  // Tested before the folder is looked up: with units replaced, the text is no longer the name
  // that was sent and could match a different folder.
  if (replaced != 0) {
    platform::AfxMessageBox(folder + Tr("\n\nThe recorder controller handed over a folder name that is not valid "
                                        "text (an unpaired UTF-16 surrogate): no such folder can be opened, so nothing "
                                        "is imported.",
                                        "\n\n記録器コントローラーから渡されたフォルダー名が正しい文字列ではありません "
                                        "(対のない UTF-16 サロゲート)。何も読み込みません。"));
    return 0;
  }
  // No folder named yet: nothing to do.
  if (folder.empty()) return 0;
  if (!d::IsReadableFolder(folder)) {
    platform::AfxMessageBox(folder + Tr("\n\nThe recorder controller named a folder that cannot be read.",
                                        "\n\n記録器コントローラーが読めないフォルダーを指定しました。"));
    return 0;
  }
  if (platform::AfxMessageBox(platform::Format(Tr("The recorder controller hands over the folder\n%s\n\nImport its "
                                                  "recorder files? Logs and block files are written into that folder.",
                                                  "記録器コントローラーからフォルダーが渡されました\n%s\n\n記録ファイルを"
                                                  "読み込みますか？ ログとブロックのファイルはそのフォルダーに書き込まれます。"),
                                               folder.c_str()),
                              platform::MB_YESNO) != platform::IDYES)
    return 0;
  return OpenOskaFolderAsFileList(folder, 1);
}
