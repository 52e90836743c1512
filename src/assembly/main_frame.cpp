/*
 * Runs the main window: places it on the screen, chooses its menu and toolbar from the global mode
 * flags, and decides whether the program may end. The real window stands behind m_pFrameHost,
 * which is tested before use, so menu and title are also kept in members and can be set while
 * there is no host. OnCreate must come before RestoreWindow, because it works out whether the
 * window starts maximised. Closing goes through OnClose: the question, MayEndProgram for unsaved
 * recordings, the settings, and the window itself last. Commands go to the application object when
 * there is one, otherwise to the frame's own table.
 */
#include "app/main_frame.h"

#include <algorithm>

#include "acquisition/acquisition.h"
#include "acquisition/controller_link.h"
#include "acquisition/recording_services.h"
#include "acquisition/survey_line.h"
#include "assembly/application.h"
#include "app/command_ids.h"
#include "core/globals.h"
#include "assembly/menus.h"
#include "app/message_link.h"
#include "app/view.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "links/family_message.h"
#include "links/links_menus.h"
#include "links/view_links_types.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace main_frame_detail {

// The window's place as the program last ended.
struct CWindowPlacement {
  // The zero width and height are placeholders: StoredWindowPlacement fills them from the screen
  // size before it reads the settings.
  int x = 110, y = 138, w = 0, h = 0;
  int maximized = 0;
};

// Both reading and writing go through this one function, so a name changed here changes for both
// directions at once.
void ExchangeWindowPlacement(CWindowPlacement& p, CSettingsExchange& x) {
  x.Int("WindowX", p.x);
  x.Int("WindowY", p.y);
  x.Int("WindowW", p.w);
  x.Int("WindowH", p.h);
  x.Int("bWindowMaximized", p.maximized);
}

// The stored place; a first start takes three quarters of the screen.
CWindowPlacement StoredWindowPlacement(const Rect& area) {
  CWindowPlacement p;
  // The defaults go in before the settings are read over them. A work area of 1920 x 1080 gives
  // 1440 x 810; one of 1000 x 700 would give 750 x 525 and is raised to 768 x 537.
  p.w = std::max(768, area.Width() * 3 / 4);
  p.h = std::max(537, area.Height() * 3 / 4);
  CSettingsSection settings;
  ReadSettings(settings, p, ExchangeWindowPlacement);
  return p;
}

}  // namespace main_frame_detail

CMainFrame::CMainFrame(CMarlock95App* app) : m_pApp(app) {
  // The loop variable is captured by value because the handlers run long after the loop has ended.
  // The tick is asked from the host at each update, so no copy of the bars' state has to be kept
  // in step.
  for (int bar : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR})
    m_commands.On(bar, [this, bar] { OnBarCheck(bar); },
                  [this, bar](CCmdUI& ui) { ui.SetCheck(m_pFrameHost && m_pFrameHost->IsControlBarVisible(bar) ? 1 : 0); });
}

CMainFrame::~CMainFrame() {
  // The view may meanwhile belong to another frame; its pointer is cleared only if it still names
  // this one.
  if (m_pView && m_pView->GetFrame() == this) m_pView->SetFrame(nullptr);
}

void CMainFrame::OnBarCheck(int barId) {
  if (m_pFrameHost) m_pFrameHost->ShowControlBar(barId, !m_pFrameHost->IsControlBarVisible(barId));
}

bool CMainFrame::TakesAcquisitionScreen() {
  // g_pAcquisition is part of the test, so a true result also tells PreCreateWindow that it may
  // read the screen size through the pointer.
  return g_bAcquisitionMode && !g_bRK9000MenuMode && !g_bMicrotremorMode && !g_bNetworkedRecorder && g_pAcquisition;
}

Rect CMainFrame::PreCreateWindow() const {
  const Rect area = GetUi().GetWorkArea();
  int x, y, w, h;
  if (TakesAcquisitionScreen()) {
    x = 0;
    y = 0;
    w = g_pAcquisition->m_nScreenWidth;
    h = g_pAcquisition->m_nScreenHeight;
  } else {
    // The first window takes three quarters of the screen; later ones the
    // place the program had when it ended.
    const main_frame_detail::CWindowPlacement p = main_frame_detail::StoredWindowPlacement(area);
    x = p.x;
    y = p.y;
    w = p.w;
    h = p.h;
  }
  // The limits apply to both sources of the place, and KeepWithin comes last, so on a small screen
  // it may go below the minimum size. On a 1366 x 768 area at the origin, a stored 1500 x 900
  // window at (200, 100) becomes 1366 x 768 at (0, 0).
  x = std::clamp(x, 0, 200);
  y = std::clamp(y, 0, 200);
  w = std::clamp(w, 768, 2000);
  h = std::clamp(h, 537, 2000);
  return KeepWithin(Rect{x, y, x + w, y + h}, area);
}

void CMainFrame::SaveWindowPlacement(CSettingsSection& settings) const {
  if (!Host()) return;
  const FrameHost& host = *Host();
  // The normal rectangle is stored even when the window is maximised, with the maximised state
  // kept beside it. Otherwise the size to return to would be lost at the next start.
  const Rect r = KeepWithin(host.GetNormalRect(), GetUi().GetWorkArea());
  main_frame_detail::CWindowPlacement p{r.left, r.top, r.Width(), r.Height(),
                                        host.GetShowState() == ShowState::Maximized ? 1 : 0};
  WriteSettings(settings, p, main_frame_detail::ExchangeWindowPlacement);
}

void CMainFrame::RestoreWindow() {
  if (m_pFrameHost) m_pFrameHost->ShowWindow(m_bStartMaximized ? ShowState::Maximized : ShowState::Normal);
}

void CMainFrame::MoveToLeftHalfOfScreen() {
  if (!m_pFrameHost) return;
  const Rect area = GetUi().GetWorkArea();
  m_pFrameHost->MoveWindow(Rect{area.left, area.top, area.left + area.Width() / 2, area.bottom});
  m_pFrameHost->ShowWindow(ShowState::Normal);
}

Rect KeepWithin(const Rect& r, const Rect& area) {
  // An area without size gives nothing to fit into, so the rectangle is returned as it came.
  if (area.Width() <= 0 || area.Height() <= 0) return r;
  // The size is cut before the position is worked out: with w no wider than the area, area.right -
  // w is not below area.left, as std::clamp requires. A window 800 wide at x = 1800 in an area
  // from 0 to 1920 moves to x = 1120.
  const int w = std::min(r.Width(), area.Width());
  const int h = std::min(r.Height(), area.Height());
  const int x = std::clamp(r.left, area.left, area.right - w);
  const int y = std::clamp(r.top, area.top, area.bottom - h);
  return Rect{x, y, x + w, y + h};
}

int CMainFrame::ChooseToolbarId() {
  // The order of the tests matters: the downhole toolbar wins over the language, and the language
  // wins over the Halbrook and complete modes.
  if (g_bAcquisitionMode && g_pSurveyLine && g_pSurveyLine->m_iType == 6) return IDR_DOWNHOLE_TOOLBAR;
  if (g_iLanguage) return IDR_MAINFRAME;
  if (g_bHalbrookMode) return g_bCompleteMenu ? IDR_COMPLETE_MENU : IDR_HALBROOK_MENU;
  if (g_bAcquisitionMode || g_bCompleteMenu) return IDR_COMPLETE_MENU;
  return IDR_MAINFRAME;
}

int CMainFrame::ChooseMenuId() {
  if (g_iLanguage) return IDR_MAINFRAME;
  // Acquisition mode alone does not bring the complete menu, though it does bring the complete
  // toolbar above; the menu also needs the networked recorder or g_bCompleteMenu.
  if ((g_bAcquisitionMode && g_bNetworkedRecorder) || g_bCompleteMenu) return IDR_COMPLETE_MENU;
  if (g_bHalbrookMode) return IDR_HALBROOK_MENU;
  return IDR_MAINFRAME;
}

void CMainFrame::AddModuleEntries(MenuResource& menu) const {
  // The complete menu loses the acquisition or the refraction menu.
  const bool complete = menu.top.size() >= 11;
  if (complete) menu.RemoveTop(g_bAcquisitionMode ? "refraction" : "acquisition");
  // The registered modules go into every Module menu.
  CRegisteredModules modules;
  modules.Load();
  if (MenuItem* module = FindModuleMenu(menu)) {
    // The command id carries the module's index, ID_MODULE_FIRST + i, so the entries must keep the
    // order of the loaded list.
    for (int i = 0; i < modules.nModule; ++i)
      module->items.push_back(MenuCommand(modules.csModule[i], ID_MODULE_FIRST + i));
  }
  // Outside acquisition mode the refraction menu goes as well, but only after the modules have
  // been placed.
  if (complete && !g_bAcquisitionMode) menu.RemoveTop("refraction");
}

void CMainFrame::RebuildMenu() {
  // The mode the menu is built for is remembered, so that FollowAcquisitionMode can tell when it
  // is out of date. The menu is loaded afresh each time, which keeps the module entries from being
  // added twice.
  m_bMenuOfAcquisition = g_bAcquisitionMode != 0;
  m_menu = LoadMenuResource(ChooseMenuId(), g_iLanguage, m_bMenuOfAcquisition);
  AddModuleEntries(m_menu);
  if (m_pFrameHost) m_pFrameHost->SetMenu(m_menu);
}

void CMainFrame::FollowAcquisitionMode() {
  if (m_bMenuOfAcquisition != (g_bAcquisitionMode != 0)) RebuildMenu();
}

int CMainFrame::OnCreate() {
  if (!m_pFrameHost) return -1;
  m_pFrameHost->MoveWindow(PreCreateWindow());
  // A window that ended maximised starts maximised again (RestoreWindow).
  m_bStartMaximized = !TakesAcquisitionScreen() &&
                      main_frame_detail::StoredWindowPlacement(GetUi().GetWorkArea()).maximized == 1;
  m_toolbar = LoadToolbarResource(ChooseToolbarId());
  m_pFrameHost->SetToolbar(m_toolbar);
  // The message pane stretches; the panes the display writes have their
  // widths; the panes of the acquisition back-ends are as wide as their
  // texts and not shown while empty.
  std::vector<StatusPane> panes(kStatusPaneCount);
  // Panes 2 to 7 first get the width that follows the text; panes 4 and 5 are then given fixed
  // pixel widths below.
  for (int i = 2; i < 8; ++i) panes[static_cast<std::size_t>(i)].width = -1;
  panes[1].pixels = kModePaneWidth;
  panes[4].pixels = kAmplitudePaneWidth;
  panes[5].pixels = kTitlePaneWidth;
  panes[8] = {"KANA", 4, 0, platform::kKanaIndicator};
  panes[9] = {"CAP", 3, 0, platform::kCapsIndicator};
  panes[10] = {"NUM", 3, 0, platform::kNumIndicator};
  panes[11] = {"SCRL", 4, 0, platform::kScrollIndicator};
  m_pFrameHost->SetStatusPanes(panes);
  m_pFrameHost->SetAccelerators(LoadAccelerators());
  RebuildMenu();
  SetTitle("Marlock");
  return 0;
}

std::string CMainFrame::Title() const {
  return m_csTitleMark.empty() ? m_csTitle : m_csTitle + " - " + m_csTitleMark;
}

void CMainFrame::SetTitle(const std::string& title) {
  m_csTitle = title;
  if (m_pFrameHost) m_pFrameHost->SetTitle(Title());
}

void CMainFrame::SetTitleMark(const std::string& mark) {
  // Title and mark are stored apart, so either can change without the caller knowing the other;
  // Title() joins them with " - " when there is a mark.
  m_csTitleMark = mark;
  if (m_pFrameHost) m_pFrameHost->SetTitle(Title());
}

void CMainFrame::OnClose() {
  // Recording is stopped before the question is put, and a Cancel does not start it again.
  if (g_bAcquisitionMode && g_pAcquisition) {
    if (g_pAcquisition->bArmed) g_pAcquisition->Disarm();
    g_pAcquisition->RequestStop();
    g_pAcquisition->bMonitoring = 0;
  }
  // The flag is read and cleared at once, so it holds for one close: if MayEndProgram refuses, the
  // next close asks again.
  const bool withoutQuestion = m_bCloseWithoutQuestion;
  m_bCloseWithoutQuestion = false;
  if (!withoutQuestion &&
      GetUi().MessageBox(Tr("Are you sure you want to exit?", "終了しますか？"), "Marlock", MB_OKCANCEL) != IDOK)
    return;
  if (!MayEndProgram()) return;
  // The controller is told to close only after the user has agreed and recordings are settled.
  if (g_csControllerName.find("Pellow") != std::string::npos && !g_hwndController.empty() && g_pMessageBus) {
    BusMessage close;
    close.kind = MessageKind::Close;
    close.wParam = 1;
    close.lParam = 0;
    g_pMessageBus->Send(g_hwndController, close);
  }
  // The end's settings are written while the window is there, so that a
  // question about a locked settings file stands over it.
  if (m_pApp) m_pApp->WriteSettingsAtClose();
  if (m_pFrameHost) m_pFrameHost->DestroyWindow();
  GetUi().Quit(0);
}

bool CMainFrame::MayEndProgram() {
  if (!m_pView) return true;
  // Whatever ends the program, what the crew recorded and has not saved is
  // saved or discarded first; Cancel keeps it and the program runs on.
  if (!MayEndUnsavedRecording(*m_pView, RecordingBoundary::kExit)) return false;
  // The settings written at the end keep the user's trigger, not the one a
  // continuous measurement runs with.
  m_pView->StopContinuousMeasurement();
  return true;
}

bool CMainFrame::OnQueryEndSession(bool mayAsk) {
  if (!m_pView) return true;
  // When no question may be put, unsaved recordings simply refuse the end of the session, and a
  // continuous measurement is left running.
  if (!mayAsk) return !HoldsUnsavedRecording(*m_pView, RecordingBoundary::kExit);
  return MayEndProgram();
}

bool CMainFrame::OnCommand(int id) { return m_pApp ? m_pApp->OnCommand(id) : m_commands.Execute(id); }

CCmdUI CMainFrame::OnUpdateCommand(int id) {
  if (m_pApp) return m_pApp->OnUpdateCommand(id);
  CCmdUI ui(id);
  m_commands.UpdateUi(ui);
  return ui;
}

std::int64_t CMainFrame::OnCommunication(std::int64_t wParam, const EndpointId& lParam) {
  if (g_bControllerGreeted == 1) return 0;
  // The flag is set before anything is sent, so the greeting goes out once; later messages return
  // at the test above. The sender is taken as the controller only when wParam is 0.
  g_bControllerGreeted = 1;
  if (wParam == 0) g_hwndController = lParam;
  if (g_pMessageBus) BroadcastFamilyMessage(g_pMessageBus->Id());
  SendControllerCommand("HelloFromKorvane");
  return 0;
}
