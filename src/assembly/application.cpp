#include "assembly/application.h"
#include "formats/strong_motion/earthquake_time_correction.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "acquisition/acquisition.h"
#include "acquisition/networked/networked_link.h"
#include "acquisition/start_menus.h"
#include "acquisition/survey_line.h"
#include "app/command_ids.h"
#include "app/document.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "app/message_link.h"
#include "app/record_install.h"
#include "app/recent_file_list.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "filelist/group/file_list.h"
#include "platform/files/file_size_limit.h"
#include "links/family_message.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "surfacewave/dlg_rk9000_menu.h"
#include "surfacewave/surface_wave_params.h"

using namespace platform;

CMarlock95App* g_pTheApp = nullptr;
platform::MessageBus* g_pMessageBus = nullptr;

namespace {

constexpr const char* kRecentSection = "Recent File List";
constexpr int kRecentFileCount = 4;

// A recent-file entry of the profile is kept only when it reads as a path:
// UTF-8 text without control characters (a damaged profile may hold bytes
// that are neither).
bool IsReadablePathText(const std::string& value) {
  if (value.empty() || !IsValidUtf8(value)) return false;
  for (unsigned char c : value)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// A word of the command line minus a leading '-' or '/'.
std::string SwitchWord(const std::string& word) {
  if (!word.empty() && (word[0] == '-' || word[0] == '/')) return word.substr(1);
  return word;
}

}  // namespace

CMarlock95App::CMarlock95App(SystemShutdownRunner shutdown) : m_systemShutdown(std::move(shutdown)) {
  g_bHalbrookMode = 0;
  g_pTheApp = this;
}

CMarlock95App::~CMarlock95App() {
  ExitInstance();
  if (g_pTheApp == this) g_pTheApp = nullptr;
}

bool CMarlock95App::IsModeSwitch(const std::string& word) {
  static const char* kSwitches[] = {"VOSKSW", "DataAcquisition", "ONPELLOW", "ONKVDXP24",
                                    "ONKVDXP", "ONKVD",          "Halbrook", "MTOSKA"};
  std::string w = SwitchWord(word);
  for (const char* s : kSwitches)
    if (w == s) return true;
  return false;
}

void CMarlock95App::ScanModeSwitches(const std::vector<std::string>& args) {
  auto has = [&](const char* name) {
    for (const auto& a : args)
      if (SwitchWord(a) == name) return true;
    return false;
  };
  if (has("VOSKSW")) {
    g_bAcquisitionMode = 1;
    g_bRK9000MenuMode = 1;
    g_bKVDInstrument = 0;
    g_bHalbrookMode = 1;
  }
  if (has("DataAcquisition")) g_bAcquisitionMode = 1;
  if (has("ONPELLOW")) {
    g_bKVDInstrument = 1;
    g_bNetworkedRecorder = 1;
  }
  if (has("ONKVDXP24")) {
    g_bKVDXP = 1;
    g_bKVDXP24 = 1;
    g_bKVDInstrument = 1;
  } else if (has("ONKVDXP")) {
    g_bKVDXP = 1;
    g_bKVDInstrument = 1;
  } else if (has("ONKVD")) {
    g_bKVDInstrument = 1;
  }
  if (has("Halbrook")) g_bHalbrookMode = 1;
  if (has("MTOSKA")) {
    g_bAcquisitionMode = 1;
    g_bKVDInstrument = 0;
    g_bMicrotremorMode = 1;
  }
}

void CMarlock95App::CreateAcquisitionBackEnd() {
  if (g_pAcquisition) return;
  if (g_bKVDXP24)
    g_pAcquisition = new CAcquisitionXP24();
  else if (g_bKVDXP)
    g_pAcquisition = new CAcquisitionXP();
  else if (g_bNetworkedRecorder)
    g_pAcquisition = new CAcquisitionPellow();
  else
    g_pAcquisition = new CAcquisition();
}

namespace application_detail {

// Set once the first start has chosen the language and the unit (family
// values; the language's also in the Vosk settings).
constexpr const char* kLanguageRegisterSetting = "LanguageRegister";
constexpr const char* kUnitRegisterSetting = "UnitRegister";

}  // namespace application_detail

void CMarlock95App::ReadLanguageAndUnit() {
  int languageRegister = 0;
  int language = 0;
  GetFamilyIntOrZero(application_detail::kLanguageRegisterSetting, languageRegister);
  GetFamilyIntOrZero(kLanguageSetting, language);
  g_iLanguage = language;
  if (languageRegister == 0) {
    // First start.
    g_iLanguage = 0;
    g_bHalbrookMode = 1;
    languageRegister = 1;
    const int zero = 0;
    SetVoskSettingInt(application_detail::kLanguageRegisterSetting, languageRegister);
    SetVoskSettingInt(kLanguageSetting, zero);
    SetFamilyInt(application_detail::kLanguageRegisterSetting, languageRegister);
    SetFamilyInt(kLanguageSetting, zero);
  }

  int unitRegister = 0;
  GetFamilyIntOrZero(application_detail::kUnitRegisterSetting, unitRegister);
  CSettingsSection settings;
  ReadSettings(settings, ExchangeUnitSetting);
  // The group names no monitor channel at the start, in either language: a
  // channel the user did not choose may be a record's trigger trace.
  if (unitRegister == 0) {
    g_csUnit = "m";
    SetFamilyInt(application_detail::kUnitRegisterSetting, 1);
    WriteSettings(settings, ExchangeUnitSetting);
  }
  ReadSettings(settings, ExchangeCompleteMenuSetting);
}

void ExchangeCompleteMenuSetting(CSettingsExchange& x) { x.Int("COMPLETEMENU2010", g_bCompleteMenu); }
void ExchangeStartMenuSetting(int& choice, CSettingsExchange& x) { x.Int("KVDMenu", choice); }

namespace application_detail {

// The RK9000 start menu's last choice.
constexpr const char* kRk9000MenuSetting = "RK9000Menu";

}  // namespace application_detail

void CMarlock95App::ShowStartupDialogs() {
  CSettingsSection settings;
  if (g_bAcquisitionMode && g_bRK9000MenuMode) {
    g_pSurveyLine = new CSurveyLine();
    CDlgRK9000Menu menu;
    int choice = 0;
    settings.GetInt(application_detail::kRk9000MenuSetting, choice);
    menu.m_iChoice = choice;
    menu.DoModal();
    static const int kTypes[] = {8, 9, 11};
    g_pSurveyLine->m_iType = (menu.m_iChoice >= 0 && menu.m_iChoice <= 2) ? kTypes[menu.m_iChoice] : 12;
    g_pSurveyLine->CreateProcedure();
    g_pSurveyLine->m_pProcedure->ShowWelcome();
    m_dlgTitle.Create();
    m_iTitleKind = 0;
    settings.PutInt(application_detail::kRk9000MenuSetting, menu.m_iChoice);
  } else if (g_bMicrotremorMode) {
    g_pSurveyLine = new CSurveyLine();
    g_pSurveyLine->m_iType = 13;
    g_pSurveyLine->CreateProcedure();
    g_pSurveyLine->m_pProcedure->ShowWelcome();
    m_dlgTitle.Create();
    m_iTitleKind = 0;
  } else if (!g_bAcquisitionMode) {
    m_dlgTitle.Create();
    m_iTitleKind = 0;
  } else {
    g_pSurveyLine = new CSurveyLine();
    int choice = 1;
    ReadSettings(settings, choice, ExchangeStartMenuSetting);
    if (g_bNetworkedRecorder) {
      m_dlgTitlePS.Create();
      m_iTitleKind = 2;
    } else {
      m_dlgTitleKVD.Create();
      m_iTitleKind = 1;
    }
    if (g_bKVDInstrument) {
      if (choice < 1) choice = 1;
      if (choice > 6) choice = 6;
      CDlgKVDMenu menu;
      menu.m_iChoice = choice;
      menu.DoModal();
      g_pSurveyLine->m_iType = menu.m_iChoice;
      g_pSurveyLine->CreateProcedure();
      g_pSurveyLine->m_pProcedure->ShowWelcome();
    } else {
      if (choice == 8)
        choice = 2;
      else if (choice == 11)
        choice = 3;
      else if (choice >= 4)
        choice = 4;
      else if (choice < 1)
        choice = 0;
      g_bKVDInstrument = 0;
      CDlgKVDMenuOnPC menu;
      menu.m_iChoice = choice;
      menu.DoModal();
      switch (menu.m_iChoice) {
        case 0:
          g_bAcquisitionMode = 0;
          break;
        case 1:
          g_bOpenFileListAtStart = 1;
          break;
        default:
          if (menu.m_iChoice == 2)
            g_pSurveyLine->m_iType = 8;
          else if (menu.m_iChoice == 3)
            g_pSurveyLine->m_iType = 11;
          else
            g_pSurveyLine->m_iType = 4;
          g_pSurveyLine->CreateProcedure();
          g_pSurveyLine->m_pProcedure->ShowWelcome();
          g_pSurveyLine->m_csFolder.clear();
          break;
      }
    }
  }
}

bool CMarlock95App::InitInstance(const std::vector<std::string>& args) {
  g_pAcquisition = nullptr;
  UseCNumericLocale();
  // A save never ends the program: a file-size limit is a failed write.
  platform::TreatFileSizeLimitAsFailedWrite();

  // The program's endpoint on the message bus stands in for its window.
  std::string busError;
  m_pBus = MessageBus::Open("Marlock", &busError);
  g_pMessageBus = m_pBus.get();
  if (m_pBus) {
    m_pBus->SetHandler([this](const BusMessage& msg) { return OnBusMessage(msg); });
    GetUi().WatchDescriptor(m_pBus->Fd(), [this] { if (m_pBus) m_pBus->Poll(0); });
  } else {
    std::fprintf(stderr, "marlock: message bus not available: %s\n", busError.c_str());
  }

  LoadRecentFiles();
  // The program-wide objects read their settings once the profile is known.
  g_FileGroup.LoadSettings();
  g_TaupSettings.LoadSettings();

  m_strFileToOpen.clear();
  for (const auto& a : args) {
    if (IsModeSwitch(a)) continue;
    if (m_strFileToOpen.empty()) m_strFileToOpen = a;
  }
  ScanModeSwitches(args);
  CreateAcquisitionBackEnd();
  ReadLanguageAndUnit();

  ShowStartupDialogs();
  m_dwStartTick = GetUi().TickCount();
  GetUi().SetIdleHandler([this](int count) { return OnIdle(count); });

  m_commands.On(ID_APP_ABOUT, [this] { OnAppAbout(); });
  m_commands.On(ID_HELP_FINDER, [this] { OnHelpFinder(); });
  // The document's open and the recent files replace the record shown:
  // they run through the view's leave step.
  m_commands.SetLeaveStep([this](int id, const std::function<void()>& run) {
    if (m_pView) m_pView->RunReplacingCommand(id, run);
    else run();
  });
  m_commands.On(ID_FILE_OPEN, [this] { OnFileOpen(); }, nullptr, CommandKind::kReplacesRecord);
  m_commands.OnRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + kRecentFileCount - 1,
                     [this](int id) {
                       std::size_t i = static_cast<std::size_t>(id - ID_FILE_MRU_FILE1);
                       // A copy: opening puts the file at the top of the list.
                       if (i < m_recentFiles.size()) OpenDocumentFile(std::string(m_recentFiles[i]));
                     },
                     [this](int id, CCmdUI& ui) {
                       // One entry per recent file; without any, the first
                       // slot stays, greyed, under its own name.
                       std::size_t i = static_cast<std::size_t>(id - ID_FILE_MRU_FILE1);
                       ui.Enable(i < m_recentFiles.size());
                       ui.SetVisible(i < m_recentFiles.size() || i == 0);
                       if (i < m_recentFiles.size())
                         ui.SetText(Format("&%d %s", static_cast<int>(i + 1), m_recentFiles[i].c_str()));
                     },
                     CommandKind::kReplacesRecord);
  return ProcessShellCommand();
}

bool CMarlock95App::ProcessShellCommand() {
  m_pDoc = std::make_unique<CMarlock95Doc>();
  m_pView = std::make_unique<CMarlock95View>(m_pDoc.get(), m_systemShutdown);
  m_pDoc->SetView(m_pView.get());
  m_pFrame = std::make_unique<CMainFrame>(this);
  m_pView->SetFrame(m_pFrame.get());
  if (!GetUi().CreateMainWindow(*m_pFrame, *m_pView)) return false;
  if (auto* host = m_pFrame->Host()) host->ShowWindow(ShowState::Minimized);
  m_pView->OnInitialUpdate();
  // The recorder of an instrument mode says at once which library drives
  // it, and whether it is simulated.
  if (g_bAcquisitionMode && g_bKVDInstrument && !g_bNetworkedRecorder && g_pAcquisition) {
    g_pAcquisition->m_pView = m_pView.get();
    g_pAcquisition->AnnounceRecorder();
  }
  if (m_strFileToOpen.empty()) return m_pDoc->OnNewDocument();
  return OpenDocumentFile(m_strFileToOpen);
}

CDialog& CMarlock95App::WatchedTitleDialog() {
  if (g_bAcquisitionMode && !g_bRK9000MenuMode && !g_bMicrotremorMode)
    return g_bNetworkedRecorder ? static_cast<CDialog&>(m_dlgTitlePS) : static_cast<CDialog&>(m_dlgTitleKVD);
  return m_iTitleKind == 1 ? static_cast<CDialog&>(m_dlgTitleKVD) : static_cast<CDialog&>(m_dlgTitle);
}

bool CMarlock95App::OnIdle(long count) {
  CDialog& title = WatchedTitleDialog();
  if (title.HasWindow()) {
    if (GetUi().TickCount() - m_dwStartTick < 2000) return true;
    if (m_pFrame) m_pFrame->RestoreWindow();
    title.DestroyWindow();
  }
  if (g_bAcquisitionMode && !g_bRK9000MenuMode && !g_bMicrotremorMode && g_pSurveyLine &&
      g_pSurveyLine->m_iType == 0)
    g_bAcquisitionMode = 0;
  // A mode left here or by a command has the menu of the mode it is in.
  if (m_pFrame) m_pFrame->FollowAcquisitionMode();
  return false;
}

int CMarlock95App::Run(const std::vector<std::string>& args) {
  if (!InitInstance(args)) {
    ExitInstance();
    return 1;
  }
  int code = GetUi().RunEventLoop();
  ExitInstance();
  return code;
}

void CMarlock95App::ExitInstance() {
  if (m_bExited) return;
  m_bExited = true;
  {
    // Everything the exit writes goes to each settings file in one rewrite.
    CSettingsBatch settingsAtExit(false);
    SaveAtExit();
  }
  // What another program's lock or a failed write still holds back is
  // written now, or given up: with the window gone nobody may be there to
  // answer.
  FinishSettingsWrites(false);
}

void CMarlock95App::WriteEndSettings() {
  if (m_pView) m_pView->OnDestroy();  // writes the settings once, if the window did not
  // The document's part that writes when it goes (the same values again then
  // leave the file as it is).
  if (g_pCorollaryOrigin) g_pCorollaryOrigin->Save();
  // The program-wide objects write their settings, in reverse order of construction.
  g_TaupSettings.SaveSettings();
  g_SurfaceWaveParams.SaveSettings();
  g_FileGroup.SaveSettings();
  SaveRecentFiles();
}

void CMarlock95App::WriteSettingsAtClose() {
  if (m_bSettingsWrittenAtClose) return;
  m_bSettingsWrittenAtClose = true;
  {
    CSettingsBatch settingsAtClose(false);
    WriteEndSettings();
  }
  FinishSettingsWrites(true);
}

void CMarlock95App::SaveAtExit() {
  for (CDialog* d : {static_cast<CDialog*>(&m_dlgTitle), static_cast<CDialog*>(&m_dlgTitleKVD),
                     static_cast<CDialog*>(&m_dlgTitlePS)})
    if (d->HasWindow()) d->DestroyWindow();
  if (!m_bSettingsWrittenAtClose) WriteEndSettings();
  m_pView.reset();
  m_pFrame.reset();
  m_pDoc.reset();
  if (m_pBus) GetUi().UnwatchDescriptor(m_pBus->Fd());
  g_pMessageBus = nullptr;
  m_pBus.reset();
  delete g_pSurveyLine;
  g_pSurveyLine = nullptr;
  delete g_pAcquisition;
  g_pAcquisition = nullptr;
}

void CMarlock95App::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}

std::int64_t CMarlock95App::OnBusMessage(const BusMessage& msg) {
  // Only programs of this user are obeyed (exit, close, a controller's
  // introduction); the bus has checked the sender's credentials.
  if (!IsTrustedPeerMessage(msg)) return 0;
  switch (msg.kind) {
    case MessageKind::Registered:
      if (msg.name == kCommunicationMessage && m_pFrame && AcceptsControllerGreeting(msg)) {
        // A window-handle parameter arrives as the sender's endpoint id.
        EndpointId sender = msg.bytes.empty() ? msg.sender : msg.bytes;
        return m_pFrame->OnCommunication(msg.wParam, sender);
      }
      return 0;
    case MessageKind::CopyData:
      if (g_bNetworkedRecorder && m_pView) return m_pView->OnControllerCopyData(msg);
      return m_pView ? m_pView->OnBusCopyData(msg) : 0;
    case MessageKind::Close:
      if (m_pFrame) m_pFrame->OnClose();
      return 0;
    case MessageKind::Command:
      return OnCommand(static_cast<int>(msg.wParam)) ? 1 : 0;
    default:
      return 0;
  }
}

CommandRouter CMarlock95App::Router() const {
  CommandRouter router;
  router.SetTables({m_pView ? &m_pView->m_commands : nullptr, m_pDoc ? &m_pDoc->m_commands : nullptr,
                    m_pFrame ? &m_pFrame->m_commands : nullptr, &m_commands});
  return router;
}

bool CMarlock95App::OnCommand(int id) { return Router().Execute(id); }

CCmdUI CMarlock95App::OnUpdateCommand(int id) { return Router().Query(id); }

bool CMarlock95App::ReplacesShownRecord(int id) const { return Router().ReplacesRecord(id); }

void CMarlock95App::LoadRecentFiles() {
  m_recentFiles.clear();
  for (int i = 1; i <= kRecentFileCount; ++i) {
    std::string path = GetProfileString(kRecentSection, Format("File%d", i), "");
    if (!IsReadablePathText(path)) continue;
    if (std::find(m_recentFiles.begin(), m_recentFiles.end(), path) == m_recentFiles.end())
      m_recentFiles.push_back(std::move(path));
  }
}

void CMarlock95App::SaveRecentFiles() {
  for (int i = 1; i <= kRecentFileCount; ++i) {
    std::size_t k = static_cast<std::size_t>(i - 1);
    WriteProfileString(kRecentSection, Format("File%d", i), k < m_recentFiles.size() ? m_recentFiles[k] : "");
  }
}

void CMarlock95App::AddToRecentFileList(std::string path) {
  // The list keeps full paths, so that an entry opens from any folder. The
  // path is a copy: the caller's may be an entry of this very list.
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (!ec) path = full.lexically_normal().string();
  if (!IsReadablePathText(path)) return;
  std::erase(m_recentFiles, path);
  m_recentFiles.insert(m_recentFiles.begin(), std::move(path));
  if (m_recentFiles.size() > static_cast<std::size_t>(kRecentFileCount)) m_recentFiles.resize(kRecentFileCount);
}

void AddToRecentFileList(const std::string& path) {
  if (g_pTheApp) g_pTheApp->AddToRecentFileList(path);
}

bool CMarlock95App::OpenDocumentFile(const std::string& path) {
  if (!m_pDoc) return false;
  if (!m_pDoc->OnOpenDocument(path)) return false;
  AddToRecentFileList(path);
  return true;
}

void CMarlock95App::OnFileOpen() {
  FileDialogSpec spec;
  spec.title = Tr("Open", "開く");
  spec.filter = "Waveform files (*.sg2;*.seg2;*.dat)|*.sg2;*.seg2;*.dat|All files (*.*)|*.*||";
  auto path = GetUi().GetOpenFileName(spec);
  if (path) OpenDocumentFile(*path);
}
