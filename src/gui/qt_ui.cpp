#include "gui/qt_ui.h"

#include <vector>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QSocketNotifier>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include "core/background_populate.h"
#include "gui/dialog_window.h"
#include "gui/file_filter.h"
#include "gui/key_codes.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/print_export.h"
#include "gui/qt_strings.h"
#include "gui/view_widget.h"
#include "platform/dialog.h"
#include "platform/paths.h"
#include "platform/window.h"

namespace gui {

namespace qt_ui_detail {
// How often idle processing looks again whether a modal loop has ended.
constexpr int kIdleWhileModalMs = 50;
}  // namespace qt_ui_detail

QtUi::QtUi(QtUiStart start)
    : m_readKeyboardLocks(std::move(start.readKeyboardLocks)), m_orientationChosenByUser(start.orientationChosenByUser) {
  m_clock.start();
  m_idleTimer = new QTimer(this);
  m_idleTimer->setSingleShot(true);
  m_idleTimer->setInterval(0);
  connect(m_idleTimer, &QTimer::timeout, this, [this] { RunIdle(); });
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
  // Memory is readied in the background only while this thread waits for
  // input: from the moment its loop may block to the first event it
  // delivers (every event of this thread passes eventFilter first).
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [] { InterfaceWaitsForInput(true); });
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, [] { InterfaceWaitsForInput(false); });
  }
}

QtUi::~QtUi() {
  InterfaceWaitsForInput(false);
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  for (auto& [key, entry] : m_timers) delete entry.timer;
  for (auto& [fd, watch] : m_watches) delete watch.notifier;
  for (auto& [dialog, window] : m_dialogs) {
    if (window) {
      window->Detach();
      delete window.data();
    }
  }
  if (m_window) m_window->Detach();
}

// ---------------------------------------------------------------- messages

int QtUi::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
  // Once the program is asked to end, nothing waits for the user any more.
  if (m_quitRequested) return platform::DefaultMessageBoxAnswer(style);
  return ShowMessageBox(DialogParent(), text, caption, style);
}

// ----------------------------------------------------------------- dialogs

QWidget* QtUi::DialogParent() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (m_window && m_window->isVisible()) return m_window.get();
  return nullptr;
}

DialogWindow* QtUi::WindowOf(const platform::CDialog& dialog) const {
  auto it = m_dialogs.find(&dialog);
  return it == m_dialogs.end() ? nullptr : it->second.data();
}

int QtUi::RunModal(platform::CDialog& dialog) {
  if (m_quitRequested) return platform::IDCANCEL;
  QPointer<DialogWindow> window = new DialogWindow(dialog, true, DialogParent());
  m_dialogs[&dialog] = window;
  // (A window that stays usable during modal runs keeps itself so: see
  // DialogWindow's handling of a window blocked.)
  const int result = window->RunModal();
  auto it = m_dialogs.find(&dialog);
  if (it != m_dialogs.end() && it->second == window) m_dialogs.erase(it);
  delete window.data();
  RestartIdle();
  return result;
}

bool QtUi::ShowModeless(platform::CDialog& dialog) {
  if (DialogWindow* existing = WindowOf(dialog)) {
    existing->PushModel();
    existing->show();
    return true;
  }
  auto* window = new DialogWindow(dialog, false, m_window.get());
  m_dialogs[&dialog] = window;
  if (!window->ShowModeless()) {
    m_dialogs.erase(&dialog);
    window->Detach();
    window->deleteLater();
    return false;
  }
  return true;
}

void QtUi::DestroyModeless(platform::CDialog& dialog) {
  auto it = m_dialogs.find(&dialog);
  if (it != m_dialogs.end()) {
    QPointer<DialogWindow> window = it->second;
    m_dialogs.erase(it);
    if (window) {
      dialog.SetWindowPosition(platform::Point{window->pos().x(), window->pos().y()});
      const bool modal = window->isModal();
      window->Detach();
      if (modal) {
        // A modal run ends; its runner deletes the window.
        window->done(platform::IDCANCEL);
      } else {
        // The call may come from a handler of this very window.
        window->hide();
        window->deleteLater();
      }
    }
  }
  dialog.SetHasWindow(false);
}

void QtUi::RefreshDialog(platform::CDialog& dialog) {
  if (DialogWindow* window = WindowOf(dialog)) window->PushModel();
}

void QtUi::SendKeyToDialog(platform::CDialog& dialog, int vk) {
  if (DialogWindow* window = WindowOf(dialog)) window->Key(vk);
  else platform::Ui::SendKeyToDialog(dialog, vk);
}

bool QtUi::MessageBoxOpen() const { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }

bool QtUi::SendKeyToMessageBox(int vk) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box) return false;
  // As if typed in the box: Enter presses its default button, Esc its
  // escape button, the arrows and Tab move between its buttons.
  const int key = QtKeyFromVirtualKey(vk);
  if (key == 0) return true;
  const bool answer = vk == platform::VK_RETURN || vk == platform::VK_ESCAPE;
  QPointer<QWidget> target = answer || !box->focusWidget() ? static_cast<QWidget*>(box) : box->focusWidget();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  if (target) {
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
  }
  return true;
}

// ------------------------------------------------------------ file choosers

namespace {

QString InitialFolder(const std::string& folder) {
  std::string f = folder.empty() ? platform::CurrentFolder() : platform::MapWindowsPath(folder);
  if (f.empty() || !platform::FolderExists(f)) f = platform::HomeFolder();
  return PathToQt(f);
}

// Qt's own chooser (where the desktop offers none) lists the files in
// columns: it opens wide enough, the name takes the room that is left and
// size, type and date are as wide as their contents, so none is cut.
void FitFileColumns(QFileDialog& dialog) {
  const QScreen* screen = dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
  dialog.resize(std::min(area.width() * 3 / 4, 960), std::min(area.height() * 3 / 4, 560));
  QTimer::singleShot(0, &dialog, [&dialog] {
    auto* tree = dialog.findChild<QTreeView*>("treeView");
    if (!tree) return;
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < header->count(); ++c) header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  });
}

// The suffix a name filter gives a name typed without one ("jpg" of
// "JPEG file (*.jpg)"); empty for a filter of any file.
QString SuffixOfFilter(const QString& filter) {
  const int star = filter.indexOf("*.");
  if (star < 0) return QString();
  QString suffix;
  for (int i = star + 2; i < filter.size() && (filter[i].isLetterOrNumber() || filter[i] == '_'); ++i) suffix += filter[i];
  return suffix;
}

std::vector<std::string> RunFileDialog(QWidget* parent, const platform::FileDialogSpec& spec, QFileDialog::FileMode mode,
                                       bool save, bool quitRequested) {
  if (quitRequested) return {};
  QFileDialog dialog(parent, ToQt(spec.title), InitialFolder(spec.initialFolder));
  dialog.setObjectName("fileDialog");
  dialog.setNameFilters(QtNameFilters(spec.filter));
  dialog.setFileMode(mode);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (!spec.defaultExtension.empty()) dialog.setDefaultSuffix(ToQt(spec.defaultExtension));
  // A name typed without a suffix takes the suffix of the type chosen
  // ("shot" with JPEG chosen is shot.jpg), not the first type's.
  if (save && !spec.defaultExtension.empty())
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
      const QString suffix = SuffixOfFilter(filter);
      if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
    });
  if (save && !spec.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!spec.initialName.empty()) dialog.selectFile(PathToQt(platform::MapWindowsPath(spec.initialName)));
  FitFileColumns(dialog);
  std::vector<std::string> out;
  if (dialog.exec() != QDialog::Accepted) return out;
  for (const QString& f : dialog.selectedFiles()) out.push_back(PathFromQt(f));
  return out;
}

}  // namespace

std::optional<std::string> QtUi::GetOpenFileName(const platform::FileDialogSpec& spec) {
  auto files = RunFileDialog(DialogParent(), spec, QFileDialog::ExistingFile, false, m_quitRequested);
  RestartIdle();
  if (files.empty()) return std::nullopt;
  return files.front();
}

std::vector<std::string> QtUi::GetOpenFileNames(const platform::FileDialogSpec& spec) {
  auto files = RunFileDialog(DialogParent(), spec, spec.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile,
                             false, m_quitRequested);
  RestartIdle();
  return files;
}

std::optional<std::string> QtUi::ChooseSaveFileName(const platform::FileDialogSpec& spec) {
  auto files = RunFileDialog(DialogParent(), spec, QFileDialog::AnyFile, true, m_quitRequested);
  RestartIdle();
  if (files.empty()) return std::nullopt;
  return files.front();
}

std::optional<std::string> QtUi::BrowseForFolder(const std::string& title, const std::string& initial) {
  if (m_quitRequested) return std::nullopt;
  QFileDialog dialog(DialogParent(), ToQt(title), InitialFolder(initial));
  dialog.setObjectName("folderDialog");
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  FitFileColumns(dialog);
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  RestartIdle();
  if (!chosen) return std::nullopt;
  return PathFromQt(dialog.selectedFiles().front());
}

// ------------------------------------------------------------ time and keys

void QtUi::PumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

std::uint32_t QtUi::TickCount() { return static_cast<std::uint32_t>(m_clock.elapsed()); }

platform::Rect QtUi::GetWorkArea() {
  // The screen of the main window once it exists, else the primary one.
  QScreen* screen = m_window ? m_window->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return Ui::GetWorkArea();
  const QRect r = screen->availableGeometry();
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool QtUi::IsKeyDown(int vk) {
  const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
  switch (vk) {
    case 0x01: return QGuiApplication::mouseButtons() & Qt::LeftButton;
    case 0x02: return QGuiApplication::mouseButtons() & Qt::RightButton;
    case 0x04: return QGuiApplication::mouseButtons() & Qt::MiddleButton;
    case platform::VK_SHIFT: case 0xA0: case 0xA1: return mods & Qt::ShiftModifier;
    case platform::VK_CONTROL: case 0xA2: case 0xA3: return mods & Qt::ControlModifier;
    case 0x12: case 0xA4: case 0xA5: return mods & Qt::AltModifier;
    default: return m_keysDown.count(vk) > 0;
  }
}

void QtUi::SetTimer(void* owner, int id, int ms, std::function<void()> callback) {
  TimerEntry& entry = m_timers[{owner, id}];
  if (!entry.timer) {
    entry.timer = new QTimer(this);
    entry.timer->setTimerType(ms < 50 ? Qt::PreciseTimer : Qt::CoarseTimer);
    const std::pair<void*, int> key{owner, id};
    connect(entry.timer, &QTimer::timeout, this, [this, key] {
      auto it = m_timers.find(key);
      if (it == m_timers.end()) return;
      // A copy: the callback may kill or replace its own timer.
      std::shared_ptr<std::function<void()>> callback = it->second.callback;
      if (callback && *callback) (*callback)();
      RestartIdle();
    });
  }
  entry.callback = std::make_shared<std::function<void()>>(std::move(callback));
  entry.timer->start(std::max(1, ms));
}

void QtUi::KillTimer(void* owner, int id) {
  auto it = m_timers.find({owner, id});
  if (it == m_timers.end()) return;
  it->second.timer->stop();
  it->second.timer->deleteLater();
  m_timers.erase(it);
}

// ---------------------------------------------------------------- clipboard

bool QtUi::SetClipboardPicture(const std::string& svg, const std::string& png) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  auto* mime = new QMimeData;
  if (!svg.empty()) mime->setData("image/svg+xml", QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  if (!png.empty()) {
    const QByteArray bytes(png.data(), static_cast<qsizetype>(png.size()));
    mime->setData("image/png", bytes);
    QImage image;
    if (image.loadFromData(bytes, "PNG")) mime->setImageData(image);
  }
  clipboard->setMimeData(mime);
  return !svg.empty() || !png.empty();
}

bool QtUi::SetClipboardText(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setText(ToQt(text));
  return true;
}

// ------------------------------------------------- pictures, images, printing

bool QtUi::RenderPicture(const platform::RenderRequest& request, const std::function<void(platform::Canvas&)>& draw,
                         std::string* svg, std::string* png) {
  return gui::RenderPicture(request, draw, svg, png);
}

bool QtUi::CanWriteImageFormat(const std::string& format) { return gui::CanWriteImageFormat(format); }

bool QtUi::RenderImage(const platform::RenderRequest& request, const std::string& format,
                       const std::function<void(platform::Canvas&)>& draw, std::string* bytes, std::string* error) {
  return gui::RenderImage(request, format, draw, bytes, error);
}

int QtUi::PrintDrawing(const platform::PrintRequest& request, const std::function<void(platform::Canvas&)>& draw,
                       std::string* error) {
  return gui::PrintDrawing(DialogParent(), request, draw, error, m_orientationChosenByUser);
}

bool QtUi::PrintSetup() { return gui::PrintSetup(DialogParent(), m_orientationChosenByUser); }

// -------------------------------------------------------------- main window

bool QtUi::CreateMainWindow(platform::FrameClient& frame, platform::ViewClient& view) {
  m_window = std::make_unique<MainWindow>(frame, view, m_readKeyboardLocks);
  m_window->resize(768, 537);
  m_window->SetOnDestroyed([this] {
    if (!m_quitRequested) Quit(0);
  });
  if (frame.OnCreate() == -1) {
    m_window->Detach();
    frame.AttachHost(nullptr);
    view.AttachHost(nullptr);
    m_window.reset();
    return false;
  }
  RestartIdle();
  return true;
}

// ------------------------------------------------------------- event loop

void QtUi::SetIdleHandler(std::function<bool(int)> onIdle) {
  m_idle = std::move(onIdle);
  RestartIdle();
}

void QtUi::RestartIdle() {
  m_idleCount = 0;
  if (!m_idleTimer->isActive() || m_idleTimer->interval() != 0) m_idleTimer->start(0);
}

void QtUi::RunIdle() {
  if (m_inIdle) return;
  // The program's idle processing belongs to its main loop: while a modal
  // dialog or message box runs a loop of its own (a question during the
  // start-up, say), it waits, and runs once the box is answered.
  if (QApplication::activeModalWidget()) {
    m_idleTimer->start(qt_ui_detail::kIdleWhileModalMs);
    return;
  }
  m_inIdle = true;
  if (m_idleCount == 0 && m_window) m_window->UpdateToolbarUi();
  bool more = false;
  if (m_idle) {
    auto idle = m_idle;  // the handler may replace itself
    more = idle(m_idleCount++);
  }
  m_inIdle = false;
  // A handler that keeps asking is called again at once a few times, then
  // every few milliseconds, so that it does not hold a processor busy.
  if (more) m_idleTimer->start(m_idleCount < 8 ? 0 : 10);
}

bool QtUi::eventFilter(QObject* watched, QEvent* event) {
  InterfaceWaitsForInput(false);
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (int vk = VirtualKeyFromQt(key->key(), key->modifiers() & Qt::KeypadModifier)) m_keysDown.insert(vk);
      RestartIdle();
      break;
    }
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (!key->isAutoRepeat()) {
        if (int vk = VirtualKeyFromQt(key->key(), key->modifiers() & Qt::KeypadModifier)) m_keysDown.erase(vk);
      }
      RestartIdle();
      break;
    }
    case QEvent::ApplicationDeactivate:
      m_keysDown.clear();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      RestartIdle();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void QtUi::WatchDescriptor(int fd, std::function<void()> onReadable) {
  UnwatchDescriptor(fd);
  Watch& watch = m_watches[fd];
  watch.callback = std::make_shared<std::function<void()>>(std::move(onReadable));
  watch.notifier = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
  connect(watch.notifier, &QSocketNotifier::activated, this, [this, fd] {
    auto it = m_watches.find(fd);
    if (it == m_watches.end()) return;
    std::shared_ptr<std::function<void()>> callback = it->second.callback;
    if (callback && *callback) (*callback)();
    RestartIdle();
  });
}

void QtUi::UnwatchDescriptor(int fd) {
  auto it = m_watches.find(fd);
  if (it == m_watches.end()) return;
  it->second.notifier->setEnabled(false);
  it->second.notifier->deleteLater();
  m_watches.erase(it);
}

int QtUi::RunEventLoop() {
  if (m_window && !m_window->WasShown() && !m_window->IsDestroyed()) m_window->show();
  int code = m_quitCode;
  if (!m_quitRequested) {
    m_inEventLoop = true;
    code = QApplication::exec();
    m_inEventLoop = false;
  }
  if (m_quitRequested) code = m_quitCode;
  // The program's objects go away after the loop: nothing may reach them.
  if (m_window) {
    m_window->Detach();
    m_window->hide();
  }
  return code;
}

void QtUi::Quit(int code) {
  m_quitRequested = true;
  m_quitCode = code;
  // Outside the loop only the request is kept: Qt would otherwise end every
  // later modal loop at once. A message box or dialog that is up (the
  // program is still starting, for example with a file named on the command
  // line) is closed, later ones are not shown, and the loop ends as soon as
  // it starts.
  if (m_inEventLoop) {
    QCoreApplication::exit(code);
    return;
  }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || !w->isModal()) continue;
    if (auto* dialog = qobject_cast<QDialog*>(w))
      dialog->reject();
    else
      w->close();
  }
}

}  // namespace gui
