#pragma once
// The user-interaction service on Qt widgets: message boxes, dialogs built
// from their control lists, file and folder choosers, timers, the idle
// handler, descriptor watches, the clipboard and the main window.
// Needs a QApplication; everything runs on its thread.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "gui/keyboard_locks.h"
#include "platform/ui.h"

class QSocketNotifier;
class QTimer;
class QWidget;

namespace gui {

class DialogWindow;
class MainWindow;

// What the user interface starts from: the program's own unless a caller
// gives its own.
struct QtUiStart {
  // Where the main window's lock indicators learn the keyboard's locks.
  KeyboardLockReader readKeyboardLocks = ReadKeyboardLocks;
  // The user has chosen the page's orientation (in the page set-up or the
  // print dialog): prints keep it rather than turn the page to the picture.
  bool orientationChosenByUser = false;
};

class QtUi : public QObject, public platform::Ui {
  Q_OBJECT

 public:
  explicit QtUi(QtUiStart start = {});
  ~QtUi() override;

  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
  int RunModal(platform::CDialog& dialog) override;
  bool ShowModeless(platform::CDialog& dialog) override;
  void DestroyModeless(platform::CDialog& dialog) override;
  void RefreshDialog(platform::CDialog& dialog) override;
  void SendKeyToDialog(platform::CDialog& dialog, int vk) override;
  bool SendKeyToMessageBox(int vk) override;
  bool MessageBoxOpen() const override;
  std::optional<std::string> GetOpenFileName(const platform::FileDialogSpec& spec) override;
  std::vector<std::string> GetOpenFileNames(const platform::FileDialogSpec& spec) override;
  std::optional<std::string> ChooseSaveFileName(const platform::FileDialogSpec& spec) override;
  std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& initial) override;
  platform::Rect GetWorkArea() override;
  void PumpMessages() override;
  std::uint32_t TickCount() override;
  bool IsKeyDown(int vk) override;
  void SetTimer(void* owner, int id, int ms, std::function<void()> callback) override;
  void KillTimer(void* owner, int id) override;
  bool SetClipboardPicture(const std::string& svg, const std::string& png) override;
  bool SetClipboardText(const std::string& text) override;
  bool RenderPicture(const platform::RenderRequest& request, const std::function<void(platform::Canvas&)>& draw,
                     std::string* svg, std::string* png) override;
  bool CanWriteImageFormat(const std::string& format) override;
  bool RenderImage(const platform::RenderRequest& request, const std::string& format,
                   const std::function<void(platform::Canvas&)>& draw, std::string* bytes, std::string* error) override;
  int PrintDrawing(const platform::PrintRequest& request, const std::function<void(platform::Canvas&)>& draw,
                   std::string* error) override;
  bool PrintSetup() override;
  bool CreateMainWindow(platform::FrameClient& frame, platform::ViewClient& view) override;
  void SetIdleHandler(std::function<bool(int)> onIdle) override;
  void WatchDescriptor(int fd, std::function<void()> onReadable) override;
  void UnwatchDescriptor(int fd) override;
  int RunEventLoop() override;
  void Quit(int code) override;

  MainWindow* Window() const { return m_window.get(); }
  // The window of a dialog shown now (modal or modeless), or nullptr.
  DialogWindow* WindowOf(const platform::CDialog& dialog) const;
  bool TimerActive(void* owner, int id) const { return m_timers.count({owner, id}) > 0; }
  // The idle count of the next idle call (tests).
  int IdleCount() const { return m_idleCount; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TimerEntry {
    QTimer* timer = nullptr;
    std::shared_ptr<std::function<void()>> callback;
  };
  struct Watch {
    QSocketNotifier* notifier = nullptr;
    std::shared_ptr<std::function<void()>> callback;
  };

  QWidget* DialogParent() const;
  // Something happened: idle processing starts again from count 0.
  void RestartIdle();
  void RunIdle();

  KeyboardLockReader m_readKeyboardLocks;
  bool m_orientationChosenByUser;
  std::unique_ptr<MainWindow> m_window;
  std::map<const platform::CDialog*, QPointer<DialogWindow>> m_dialogs;
  std::map<std::pair<void*, int>, TimerEntry> m_timers;
  std::map<int, Watch> m_watches;
  std::set<int> m_keysDown;
  std::function<bool(int)> m_idle;
  QTimer* m_idleTimer = nullptr;
  int m_idleCount = 0;
  bool m_inIdle = false;
  QElapsedTimer m_clock;
  bool m_inEventLoop = false;
  bool m_quitRequested = false;
  int m_quitCode = 0;
};

}  // namespace gui
