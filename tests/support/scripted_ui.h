#pragma once
// The Ui for tests: answers from queues and records what was shown.
//  - message boxes: answers queued with QueueAnswer (default: the first button);
//  - dialogs: responses queued by template id; a response sets control
//    values by id (or runs a function on the dialog), then presses a button;
//  - file dialogs: queued paths (none queued: cancel);
//  - time: a clock the test advances; timers fire when the test says so.
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "support/recording_canvas.h"
#include <memory>

namespace platform {

struct ShownMessage {
  std::string text;
  std::string caption;
  unsigned style = 0;
  int answer = 0;
};

struct DialogResponse {
  int templateId = 0;                        // 0: any dialog
  std::map<int, std::string> texts;          // edit texts by control id
  std::map<int, int> values;                 // check/radio/combo/list values by control id
  std::function<void(CDialog&)> action;      // runs after the values are set
  int button = IDOK;                         // button pressed to end the run
};

// Hosts for tests: they record what the frame and view asked for and give
// the view a recording canvas.
class FakeFrameHost : public FrameHost {
 public:
  void SetTitle(const std::string& t) override { title = t; }
  void SetMenu(const MenuResource& m) override { menu = m; }
  void SetToolbar(const ToolbarResource& t) override { toolbar = t; }
  void SetAccelerators(const std::vector<Accelerator>& a) override { accelerators = a; }
  void SetStatusPanes(const std::vector<StatusPane>& p) override { panes = p; }
  void SetStatusText(int pane, const std::string& text) override;
  std::string GetStatusText(int pane) const override;
  void SetStatusPaneWidth(int pane, int pixels) override {
    if (pane >= 0 && pane < static_cast<int>(panes.size())) panes[static_cast<std::size_t>(pane)].pixels = pixels;
  }
  void ShowControlBar(int barId, bool show) override { barsVisible[barId] = show; }
  bool IsControlBarVisible(int barId) const override {
    auto it = barsVisible.find(barId);
    return it == barsVisible.end() || it->second;
  }
  Rect GetWindowRect() const override { return rect; }
  Rect GetNormalRect() const override { return show == ShowState::Maximized ? normalRect : rect; }
  void MoveWindow(const Rect& r) override { rect = r; }
  void ShowWindow(ShowState s) override { show = s; showHistory.push_back(s); }
  ShowState GetShowState() const override { return show; }
  void UpdateCommandUi() override { ++commandUiUpdates; }
  void PostClose() override;
  // Records the destruction and runs onDestroy (the scripted Ui ends its
  // event loop there, as closing the main window does).
  void DestroyWindow() override;
  void SetIcon(int which) override { icon = which; }

  FrameClient* client = nullptr;
  std::function<void()> onDestroy;
  std::string title;
  MenuResource menu;
  ToolbarResource toolbar;
  std::vector<Accelerator> accelerators;
  std::vector<StatusPane> panes;
  std::map<int, bool> barsVisible;  // control bars shown unless recorded hidden
  Rect rect{0, 0, 800, 600};
  Rect normalRect{0, 0, 800, 600};  // the normal place while maximised
  ShowState show = ShowState::Hidden;
  std::vector<ShowState> showHistory;
  int commandUiUpdates = 0;
  bool destroyed = false;
  int icon = 0;
};

class FakeViewHost : public ViewHost {
 public:
  void Invalidate() override { ++invalidations; }
  void UpdateWindow() override { ++updates; }
  Rect GetClientRect() const override { return client; }
  int LogPixelsX() const override { return 96; }
  int LogPixelsY() const override { return 96; }
  std::unique_ptr<Canvas> GetClientCanvas() override;
  void SetScrollSizes(Size total) override { scrollSize = total; }
  Point GetScrollPosition() const override { return scrollPos; }
  void ScrollToPosition(Point p) override { scrollPos = p; }
  void SetFocus() override {}
  void BringToForeground() override { ++foregrounds; }

  Rect client{0, 0, 1024, 700};
  int foregrounds = 0;
  int invalidations = 0;
  int updates = 0;
  // What was drawn on canvases from GetClientCanvas, once each is released.
  std::vector<CanvasCall> clientCalls;
  Size scrollSize;
  Point scrollPos;
};

class ScriptedUi : public Ui {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
  // While onMessage runs, the box it was called for is open: Enter answers
  // it with its default button, Esc with its Cancel (No; OK) button.
  bool SendKeyToMessageBox(int vk) override;
  bool MessageBoxOpen() const override { return (m_openBoxStyle & kBoxOpen) != 0; }
  // Runs the dialog against the next queued response (see DialogResponse):
  // ResetForRun, OnInitDialog, texts and values set (each followed by
  // OnControlChanged), the action, then the button unless the dialog has
  // ended. A response for another template, a control the dialog does not
  // have, or a dialog that stays open (validation failed) is recorded in
  // dialogErrors; the run then ends with IDCANCEL.
  int RunModal(CDialog& dialog) override;
  bool ShowModeless(CDialog& dialog) override;
  void DestroyModeless(CDialog& dialog) override;
  void RefreshDialog(CDialog& dialog) override {}
  std::optional<std::string> GetOpenFileName(const FileDialogSpec& spec) override;
  std::vector<std::string> GetOpenFileNames(const FileDialogSpec& spec) override;
  std::optional<std::string> ChooseSaveFileName(const FileDialogSpec& spec) override;
  std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& initial) override;
  Rect GetWorkArea() override { return workArea; }
  void PumpMessages() override { ++m_pumps; }
  std::uint32_t TickCount() override { return m_tick; }
  bool IsKeyDown(int vk) override { return m_keysDown.count(vk) > 0; }
  void SetTimer(void* owner, int id, int ms, std::function<void()> callback) override;
  void KillTimer(void* owner, int id) override;
  bool SetClipboardPicture(const std::string& svg, const std::string& png) override;
  bool SetClipboardText(const std::string& text) override { m_clipboardText = text; return true; }
  // Drawings outside the window run on a recording canvas (renderCalls);
  // pictures and images are placeholder bytes; failRenders makes them fail.
  bool RenderPicture(const RenderRequest& request, const std::function<void(Canvas&)>& draw, std::string* svg,
                     std::string* png) override {
    renders.push_back(request);
    renderFormats.push_back("svg");
    RunDrawing(draw, false);
    if (failRenders) return false;
    *svg = "<svg/>";
    *png = "scripted png";
    return true;
  }
  bool CanWriteImageFormat(const std::string& format) override {
    return format == "png" || format == "jpg" || format == "bmp";
  }
  bool RenderImage(const RenderRequest& request, const std::string& format, const std::function<void(Canvas&)>& draw,
                   std::string* bytes, std::string* error) override {
    renders.push_back(request);
    renderFormats.push_back(format);
    RunDrawing(draw, false);
    if (failRenders) {
      if (error) *error = "scripted failure";
      return false;
    }
    *bytes = "scripted " + format;
    return true;
  }
  // Prints on a recording canvas of an A4 page; answers printAnswer.
  int PrintDrawing(const PrintRequest& request, const std::function<void(Canvas&)>& draw, std::string* error) override {
    printRequests.push_back(request);
    if (printAnswer == 1) RunDrawing(draw, true);
    if (printAnswer < 0 && error) *error = "scripted printer failure";
    return printAnswer;
  }
  bool PrintSetup() override { ++printSetups; return true; }
  void Quit(int code) override { m_quitCode = code; m_quit = true; }
  // Attaches FakeFrameHost/FakeViewHost (below) and runs the frame's OnCreate.
  bool CreateMainWindow(FrameClient& frame, ViewClient& view) override;
  void SetIdleHandler(std::function<bool(int)> onIdle) override { m_idle = std::move(onIdle); }
  void WatchDescriptor(int fd, std::function<void()> onReadable) override { m_watched[fd] = std::move(onReadable); }
  void UnwatchDescriptor(int fd) override { m_watched.erase(fd); }
  // Runs idle passes (and watched descriptors) until Quit or `maxPasses`.
  int RunEventLoop() override;
  // One idle call with the given count; returns what the handler returned.
  bool RunIdle(int count = 0) { return m_idle ? m_idle(count) : false; }
  // Calls the callbacks of watched descriptors that are readable now.
  int PollDescriptors();
  int maxEventLoopPasses = 100;
  // The screen's work area the program sees (a large screen unless a test
  // sets another).
  Rect workArea{0, 0, 3840, 2160};

  // Scripting. Message boxes without a queued answer take the first button
  // of their style (IDOK, IDYES, IDABORT or IDRETRY).
  void QueueAnswer(int answer) { m_answers.push_back(answer); }
  void QueueDialog(DialogResponse response) { m_dialogs.push_back(std::move(response)); }
  void QueueDialog(int templateId, int button = IDOK) { m_dialogs.push_back({templateId, {}, {}, nullptr, button}); }
  void QueueFile(std::string path) { m_files.push_back(std::move(path)); }
  void QueueFiles(std::vector<std::string> paths) { m_fileLists.push_back(std::move(paths)); }
  void QueueFolder(std::string path) { m_folders.push_back(std::move(path)); }
  void QueueCancelFile() { m_files.push_back(std::string()); }
  void AdvanceTime(std::uint32_t ms) { m_tick += ms; }
  void SetKeyDown(int vk, bool down) { if (down) m_keysDown.insert(vk); else m_keysDown.erase(vk); }
  // Fires a timer once; false when it is not set.
  bool FireTimer(void* owner, int id);
  bool TimerActive(void* owner, int id) const;
  // When no dialog response is queued: press this button (default IDOK).
  void SetDefaultDialogButton(int button) { m_defaultButton = button; }

  // Records.
  std::vector<ShownMessage> messages;
  // Runs as each message box is shown (a real box runs the event loop,
  // which paints what waited to be drawn).
  std::function<void(const ShownMessage&)> onMessage;
  std::vector<int> shownDialogs;          // template ids, in order
  std::vector<std::string> dialogErrors;  // validation messages shown inside dialogs
  std::vector<FileDialogSpec> fileDialogs;
  std::vector<CDialog*> modeless;
  std::string m_clipboardSvg, m_clipboardPng, m_clipboardText;
  std::vector<RenderRequest> renders;
  std::vector<std::string> renderFormats;
  std::vector<CanvasCall> renderCalls;  // of the last drawing outside the window
  bool renderPrinting = false;          // the last such canvas reported printing
  bool failRenders = false;
  std::vector<PrintRequest> printRequests;
  int printAnswer = 1;
  int printSetups = 0;
  bool m_quit = false;
  int m_quitCode = 0;
  int m_pumps = 0;
  std::unique_ptr<FakeFrameHost> frameHost;
  std::unique_ptr<FakeViewHost> viewHost;
  std::size_t PendingDialogs() const { return m_dialogs.size(); }
  std::size_t PendingAnswers() const { return m_answers.size(); }
  // The last message text, or "" when none was shown.
  std::string LastMessage() const { return messages.empty() ? std::string() : messages.back().text; }

 private:
  void RunDrawing(const std::function<void(Canvas&)>& draw, bool printing) {
    RecordingCanvas canvas(Rect{0, 0, 2100, -2970});
    canvas.SetPrinting(printing);
    if (draw) draw(canvas);
    renderCalls = canvas.Calls();
    renderPrinting = printing;
  }
  std::deque<int> m_answers;
  // The style of the box open now (with kBoxOpen), and the answer a key gave it.
  static constexpr unsigned kBoxOpen = 0x80000000u;
  unsigned m_openBoxStyle = 0;
  int m_keyAnswer = 0;
  std::deque<DialogResponse> m_dialogs;
  std::deque<std::string> m_files;
  std::deque<std::vector<std::string>> m_fileLists;
  std::deque<std::string> m_folders;
  std::set<int> m_keysDown;
  std::map<std::pair<void*, int>, std::function<void()>> m_timers;
  std::function<bool(int)> m_idle;
  std::map<int, std::function<void()>> m_watched;
  std::uint32_t m_tick = 100000;
  int m_defaultButton = IDOK;
};

// Installs a ScriptedUi for the lifetime of the object.
class ScopedScriptedUi {
 public:
  ScopedScriptedUi() : m_previous(SetUi(&ui)) {}
  ~ScopedScriptedUi() { SetUi(m_previous); }
  ScriptedUi ui;

 private:
  Ui* m_previous;
};

}  // namespace platform
