#pragma once
// The application object: start-up in the mode chosen by the command line,
// the title dialog, idle processing and shutdown.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/view_acquisition_types.h"
#include "app/title_dialogs.h"
#include "platform/command.h"
#include "platform/ipc/message_bus.h"

class CMarlock95Doc;
class CSettingsExchange;
class CMarlock95View;
class CMainFrame;

class CMarlock95App {
 public:
  // shutdown: how the view powers the computer off (none: it does not).
  explicit CMarlock95App(SystemShutdownRunner shutdown = {});
  ~CMarlock95App();
  CMarlock95App(const CMarlock95App&) = delete;
  CMarlock95App& operator=(const CMarlock95App&) = delete;

  // Start-up; false ends the program. `args` excludes the program name.
  bool InitInstance(const std::vector<std::string>& args);
  // Runs InitInstance, the event loop and the shutdown; returns the exit code.
  int Run(const std::vector<std::string>& args);
  // Idle processing; true when more idle time is wanted.
  bool OnIdle(long count);
  // Writes the settings of the program-wide objects and releases them.
  void ExitInstance();
  // Everything the program writes at its end (settings, recent files,
  // unless written at the close already) and the program-wide objects
  // released.
  void SaveAtExit();
  // The settings of the end written when the window closes, while it is
  // still there: a file another program keeps locked is asked about
  // (Retry / Cancel) over the window, not after it has gone.
  void WriteSettingsAtClose();

  // Sets the mode flags from the command line. Every word is compared as a
  // whole (a leading '-' or '/' is allowed); words that are not switches are
  // left for the file name.
  static void ScanModeSwitches(const std::vector<std::string>& args);
  static bool IsModeSwitch(const std::string& word);
  // Creates the acquisition back-end of the mode (once).
  static void CreateAcquisitionBackEnd();
  void OnAppAbout();
  // Help > Help: the README in the desktop's viewer, or where it is.
  void OnHelpFinder();

  // Handles a message from a peer on the bus.
  std::int64_t OnBusMessage(const platform::BusMessage& msg);
  // Routes a command: view, document, frame, application.
  bool OnCommand(int id);
  platform::CCmdUI OnUpdateCommand(int id);
  // The command was registered as replacing the record shown (it runs
  // through the view's leave step).
  bool ReplacesShownRecord(int id) const;

  // Recent files (four).
  // Puts the file (as a full path) at the top of the recent-file list.
  void AddToRecentFileList(std::string path);
  const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }
  bool OpenDocumentFile(const std::string& path);
  void OnFileOpen();

  CMarlock95Doc* Document() const { return m_pDoc.get(); }
  CMarlock95View* View() const { return m_pView.get(); }
  CMainFrame* Frame() const { return m_pFrame.get(); }

  CDlgTitle m_dlgTitle;
  CDlgTitleKVD m_dlgTitleKVD;
  CDlgTitlePS m_dlgTitlePS;
  int m_iTitleKind = 0;
  std::uint32_t m_dwStartTick = 0;
  std::string m_strFileToOpen;
  platform::CommandTable m_commands;

 private:
  // The command tables in the order commands are routed.
  platform::CommandRouter Router() const;
  void LoadRecentFiles();
  void SaveRecentFiles();
  void ReadLanguageAndUnit();
  void ShowStartupDialogs();
  bool ProcessShellCommand();
  platform::CDialog& WatchedTitleDialog();

  SystemShutdownRunner m_systemShutdown;
  std::unique_ptr<CMarlock95Doc> m_pDoc;
  std::unique_ptr<CMarlock95View> m_pView;
  std::unique_ptr<CMainFrame> m_pFrame;
  std::unique_ptr<platform::MessageBus> m_pBus;
  std::vector<std::string> m_recentFiles;
  bool m_bExited = false;
  bool m_bSettingsWrittenAtClose = false;
  // The settings the end writes (the view's, the program-wide objects',
  // the recent files).
  void WriteEndSettings();
};

extern CMarlock95App* g_pTheApp;

// Settings the start reads and the view writes when it goes: whether the
// complete menu is used, and the start menu's choice in acquisition mode
// (the survey line's procedure type).
void ExchangeCompleteMenuSetting(CSettingsExchange& x);
void ExchangeStartMenuSetting(int& choice, CSettingsExchange& x);
