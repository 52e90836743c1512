/*
 * Stands in for the user and the windowing system: each prompt the program raises is recorded,
 * answered at once from a first-in, first-out queue, and returned as if a person had replied.
 * Message boxes, dialogs, file choices and folders have separate queues, so order matters only
 * within each one. The fake frame and view hosts hold what the program sent them, and drawing
 * reaches the view host when its canvas is released. Timers run only when fired by hand, while the
 * event loop polls descriptors and makes idle calls for a bounded number of passes.
 */
#include "support/scripted_ui.h"

#include <algorithm>
#include <poll.h>

#include "platform/text.h"

namespace platform {

namespace {

// The low four bits of the style select the button set; icon and default-button bits are masked
// off first.
int FirstButton(unsigned style) {
  switch (style & 0xF) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
  }
}

// A recording canvas whose calls go to the view host when it is released.
class HostCanvas : public RecordingCanvas {
 public:
  HostCanvas(FakeViewHost& host, Rect clip) : RecordingCanvas(clip), m_host(host) {}
  // The calls are copied on destruction, so clientCalls shows nothing while the canvas is alive,
  // and the host must outlive it. Two canvases alive together are recorded in order of release.
  ~HostCanvas() override {
    m_host.clientCalls.insert(m_host.clientCalls.end(), Calls().begin(), Calls().end());
  }

 private:
  FakeViewHost& m_host;
};

}  // namespace

void FakeFrameHost::SetStatusText(int pane, const std::string& text) {
  if (pane < 0) return;
  // Writing past the end adds panes: text for pane 3 when one pane exists leaves four, the middle
  // two with default contents.
  if (static_cast<std::size_t>(pane) >= panes.size()) panes.resize(static_cast<std::size_t>(pane) + 1);
  panes[static_cast<std::size_t>(pane)].text = text;
}

std::string FakeFrameHost::GetStatusText(int pane) const {
  if (pane < 0 || static_cast<std::size_t>(pane) >= panes.size()) return std::string();
  return panes[static_cast<std::size_t>(pane)].text;
}

// Runs the client's OnClose inside this call; nothing is deferred to the event loop.
void FakeFrameHost::PostClose() {
  if (client) client->OnClose();
}

void FakeFrameHost::DestroyWindow() {
  destroyed = true;
  if (onDestroy) onDestroy();
}

std::unique_ptr<Canvas> FakeViewHost::GetClientCanvas() {
  // The bottom is negated because logical y falls going down the canvas.
  Rect clip{0, 0, DeviceToLogical(client.Width(), 96), -DeviceToLogical(client.Height(), 96)};
  return std::make_unique<HostCanvas>(*this, clip);
}

int ScriptedUi::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
  int answer = FirstButton(style);
  const bool queued = !m_answers.empty();
  if (queued) {
    answer = m_answers.front();
    m_answers.pop_front();
  }
  messages.push_back({text, caption, style, answer});
  // An index is kept because a box opened from onMessage appends to messages, so back() may no
  // longer be this one.
  const std::size_t shown = messages.size() - 1;
  // While onMessage runs the box is open: a key sent to it answers it (the
  // queued answer then waits for the next box).
  const unsigned outer = m_openBoxStyle;
  // Saved so that a box opened inside onMessage takes its own key and leaves the outer box's state
  // as it was.
  const int outerKey = m_keyAnswer;
  // The extra bit marks the box open even when its style is 0.
  m_openBoxStyle = style | kBoxOpen;
  m_keyAnswer = 0;
  if (onMessage) onMessage(messages.back());
  const int key = m_keyAnswer;
  m_openBoxStyle = outer;
  m_keyAnswer = outerKey;
  if (key != 0) {
    // Only an answer taken from the queue goes back. With IDNO queued, Esc on an MB_OKCANCEL box
    // returns IDCANCEL and IDNO is again first in line.
    if (queued) m_answers.push_front(answer);
    answer = key;
    messages[shown].answer = answer;
  }
  return answer;
}

// Stores the answer for MessageBox to pick up once onMessage returns; a later Enter or Esc
// replaces it. Other keys return true but answer nothing.
bool ScriptedUi::SendKeyToMessageBox(int vk) {
  if ((m_openBoxStyle & kBoxOpen) == 0) return false;
  const unsigned style = m_openBoxStyle & ~kBoxOpen;
  std::vector<int> buttons;
  switch (style & 0xF) {
    case MB_OKCANCEL: buttons = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: buttons = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: buttons = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: buttons = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: buttons = {IDRETRY, IDCANCEL}; break;
    default: buttons = {IDOK}; break;
  }
  // Enter: the default button; Esc: Cancel, else the last (No), else OK.
  const std::size_t def = (style & 0xF00u) == MB_DEFBUTTON2 ? 1 : 0;
  // MB_YESNO with MB_DEFBUTTON2 gives index 1, IDNO; a lone OK button falls back to index 0.
  if (vk == VK_RETURN) m_keyAnswer = buttons[def < buttons.size() ? def : 0];
  if (vk == VK_ESCAPE)
    m_keyAnswer = std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end() ? IDCANCEL : buttons.back();
  return true;
}

int ScriptedUi::RunModal(CDialog& dialog) {
  shownDialogs.push_back(dialog.TemplateId());
  dialog.ResetForRun();
  dialog.SetHasWindow(true);
  dialog.OnInitDialog();

  DialogResponse response;
  response.button = m_defaultButton;
  bool queued = !m_dialogs.empty();
  if (queued) {
    response = std::move(m_dialogs.front());
    // Removed before anything is applied, so a dialog opened by the action takes the next
    // response. A response for the wrong template is used up too.
    m_dialogs.pop_front();
  }
  if (queued && response.templateId != 0 && response.templateId != dialog.TemplateId()) {
    dialogErrors.push_back(Format("dialog %d shown where a response for dialog %d was queued", dialog.TemplateId(),
                                  response.templateId));
    dialog.EndDialog(IDCANCEL);
  }
  auto missing = [&](int id) {
    if (!dialog.FindControl(id)) dialogErrors.push_back(Format("dialog %d has no control %d", dialog.TemplateId(), id));
  };
  if (!dialog.IsEnded()) {
    // Texts go in before values, each in ascending control id, since both are maps; queueing order
    // has no effect.
    for (const auto& [id, text] : response.texts) {
      missing(id);
      dialog.SetDlgItemText(id, text);
      dialog.OnControlChanged(id);
    }
    for (const auto& [id, value] : response.values) {
      missing(id);
      dialog.CheckDlgButton(id, value);  // radios clear the rest of their group
      dialog.OnControlChanged(id);
    }
    if (response.action) response.action(dialog);
    // A change handler or the action may already have ended the dialog, and its result must then
    // stand.
    if (!dialog.IsEnded()) dialog.PressButton(response.button);
    if (!dialog.IsEnded()) {
      std::string why = dialog.FailMessage().empty()
                            ? Format("dialog %d stayed open after button %d", dialog.TemplateId(), response.button)
                            : dialog.FailMessage();
      dialogErrors.push_back(why);
      dialog.EndDialog(IDCANCEL);
    }
  }
  dialog.SetHasWindow(false);
  return dialog.Result();
}

// Returns at once and takes no queued response. The list holds bare pointers, each dialog once
// however often it is shown.
bool ScriptedUi::ShowModeless(CDialog& dialog) {
  dialog.ResetForRun();
  dialog.OnInitDialog();
  dialog.SetHasWindow(true);
  if (std::find(modeless.begin(), modeless.end(), &dialog) == modeless.end()) modeless.push_back(&dialog);
  return true;
}

void ScriptedUi::DestroyModeless(CDialog& dialog) {
  dialog.SetHasWindow(false);
  modeless.erase(std::remove(modeless.begin(), modeless.end(), &dialog), modeless.end());
}

std::optional<std::string> ScriptedUi::GetOpenFileName(const FileDialogSpec& spec) {
  fileDialogs.push_back(spec);
  if (m_files.empty()) return std::nullopt;
  std::string path = std::move(m_files.front());
  m_files.pop_front();
  // An empty path is how QueueCancelFile scripts a cancel.
  if (path.empty()) return std::nullopt;
  return path;
}

std::vector<std::string> ScriptedUi::GetOpenFileNames(const FileDialogSpec& spec) {
  if (m_fileLists.empty()) {
    // With no list queued, a single queued path serves instead; that call records the spec itself,
    // so it is recorded once either way.
    std::optional<std::string> one = GetOpenFileName(spec);
    return one ? std::vector<std::string>{*one} : std::vector<std::string>{};
  }
  fileDialogs.push_back(spec);
  std::vector<std::string> paths = std::move(m_fileLists.front());
  m_fileLists.pop_front();
  return paths;
}

// Save and open prompts share one queue, so paths must be queued in the order both kinds appear.
std::optional<std::string> ScriptedUi::ChooseSaveFileName(const FileDialogSpec& spec) { return GetOpenFileName(spec); }

std::optional<std::string> ScriptedUi::BrowseForFolder(const std::string& title, const std::string& initial) {
  FileDialogSpec spec;
  spec.title = title;
  spec.initialFolder = initial;
  fileDialogs.push_back(spec);
  if (m_folders.empty()) return std::nullopt;
  std::string path = std::move(m_folders.front());
  m_folders.pop_front();
  if (path.empty()) return std::nullopt;
  return path;
}

// The interval is ignored, and advancing the clock fires nothing. Setting the same owner and id
// again replaces the callback.
void ScriptedUi::SetTimer(void* owner, int id, int ms, std::function<void()> callback) {
  m_timers[{owner, id}] = std::move(callback);
}

void ScriptedUi::KillTimer(void* owner, int id) { m_timers.erase({owner, id}); }

bool ScriptedUi::FireTimer(void* owner, int id) {
  auto it = m_timers.find({owner, id});
  if (it == m_timers.end()) return false;
  std::function<void()> callback = it->second;  // it may kill its own timer
  if (callback) callback();
  return true;
}

bool ScriptedUi::TimerActive(void* owner, int id) const { return m_timers.count({owner, id}) > 0; }

bool ScriptedUi::SetClipboardPicture(const std::string& svg, const std::string& png) {
  m_clipboardSvg = svg;
  m_clipboardPng = png;
  return true;
}

bool ScriptedUi::CreateMainWindow(FrameClient& frame, ViewClient& view) {
  frameHost = std::make_unique<FakeFrameHost>();
  viewHost = std::make_unique<FakeViewHost>();
  frameHost->client = &frame;
  frameHost->onDestroy = [this] { Quit(0); };
  // Both hosts are attached before OnCreate, which may already use them. They stay owned here.
  frame.AttachHost(frameHost.get());
  view.AttachHost(viewHost.get());
  return frame.OnCreate() != -1;
}

int ScriptedUi::PollDescriptors() {
  if (m_watched.empty()) return 0;
  std::vector<pollfd> fds;
  for (const auto& [fd, cb] : m_watched) fds.push_back({fd, POLLIN, 0});
  // The zero timeout makes this a check without waiting; an error counts as nothing ready.
  if (poll(fds.data(), fds.size(), 0) <= 0) return 0;
  int fired = 0;
  for (const pollfd& p : fds) {
    // A hang-up also counts, so the callback can notice that the other end has closed.
    if (!(p.revents & (POLLIN | POLLHUP))) continue;
    auto it = m_watched.find(p.fd);
    if (it == m_watched.end()) continue;  // unwatched by an earlier callback
    // Copied because the callback may unwatch its own descriptor, which would destroy the stored
    // function while it runs.
    std::function<void()> cb = it->second;
    if (cb) cb();
    ++fired;
  }
  return fired;
}

int ScriptedUi::RunEventLoop() {
  int idleCount = 0;
  // The pass limit ends a loop that nobody quits, returning the quit code still held, 0 by
  // default. m_quit is not cleared here, so a later run after Quit makes no passes.
  for (int pass = 0; pass < maxEventLoopPasses && !m_quit; ++pass) {
    if (PollDescriptors() > 0) idleCount = 0;
    if (m_quit) break;
    // The count grows while the handler asks for more: replies true, true, false give it 0, 1, 2,
    // then 0 again.
    idleCount = RunIdle(idleCount) ? idleCount + 1 : 0;
  }
  return m_quitCode;
}

}  // namespace platform
