#include "gui/main_window.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QSessionManager>
#include <QShowEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <utility>

#include "gui/key_codes.h"
#include "gui/keyboard_locks.h"
#include "gui/qt_strings.h"
#include "gui/tool_icons.h"
#include "gui/view_widget.h"

namespace gui {

namespace {

const char* const kCommandProperty = "marlockCommand";
// Ids of the control bars, as the frame names them.
constexpr int kToolbarBarId = 59392;
constexpr int kStatusBarBarId = 59393;

}  // namespace

MainWindow::MainWindow(platform::FrameClient& frame, platform::ViewClient& view, KeyboardLockReader readLocks)
    : m_frame(&frame), m_readLocks(std::move(readLocks)) {
  setObjectName("mainFrame");
  m_view = new ViewWidget(view, this);
  setCentralWidget(m_view);
  m_menuFont = menuBar()->font();
  m_toolbar = addToolBar("Toolbar");
  m_toolbar->setObjectName("toolbar");
  addToolBarBreak();
  m_secondToolbar = addToolBar("Picking");
  m_secondToolbar->setObjectName("pickingToolbar");
  // Small pictures, as the program's toolbars have always had, with the
  // button's text as its tip: each row fits a window of 768 pixels.
  for (QToolBar* bar : {m_toolbar, m_secondToolbar}) {
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(16, 16));
  }
  m_secondToolbar->hide();  // until it has buttons
  statusBar()->setSizeGripEnabled(true);
  setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
  m_view->setFocus();
  // The lock indicators follow the keyboard, looked at a few times a second.
  m_lockTimer = new QTimer(this);
  m_lockTimer->setInterval(300);
  connect(m_lockTimer, &QTimer::timeout, this, [this] { RefreshLockIndicators(); });
  m_lockTimer->start();
  // The end of the user's session is a close the frame may hold up.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
    if (m_destroyed || !m_frame) return;
    const bool mayAsk = session.allowsInteraction();
    const bool mayEnd = m_frame->OnQueryEndSession(mayAsk);
    if (mayAsk) session.release();
    if (!mayEnd) session.cancel();
  });
  frame.AttachHost(this);
}

// The frame and the view may be gone by now: they are not touched here.
MainWindow::~MainWindow() = default;

void MainWindow::Detach() {
  m_frame = nullptr;
  if (m_view) m_view->Detach();
}

void MainWindow::SetTitle(const std::string& title) { setWindowTitle(ToQt(title)); }

QAction* MainWindow::MakeCommandAction(const std::string& text, int id, QObject* parent) {
  auto* action = new QAction(ToQt(text), parent);
  action->setProperty(kCommandProperty, id);
  action->setObjectName(QString("command%1").arg(id));
  connect(action, &QAction::triggered, this, [this, id] { Command(id); });
  return action;
}

void MainWindow::FillMenu(QMenu* menu, const std::vector<platform::MenuItem>& items) {
  for (const platform::MenuItem& item : items) {
    if (item.IsSeparator()) {
      menu->addSeparator();
    } else if (item.IsPopup() || (item.id == 0 && !item.text.empty())) {
      QMenu* sub = menu->addMenu(ToQt(item.text));
      connect(sub, &QMenu::aboutToShow, this, [this, sub] { UpdateMenuUi(sub); });
      FillMenu(sub, item.items);
    } else {
      QAction* action = MakeCommandAction(item.text, item.id, menu);
      menu->addAction(action);
      m_menuActions.emplace(item.id, action);
    }
  }
}

void MainWindow::SetMenu(const platform::MenuResource& resource) {
  menuBar()->clear();
  for (QMenu* m : m_menus) m->deleteLater();
  m_menus.clear();
  m_menuActions.clear();
  for (const platform::MenuItem& item : resource.top) {
    if (item.IsSeparator()) continue;
    if (item.id != 0) {
      // A command directly on the menu bar.
      QAction* action = MakeCommandAction(item.text, item.id, menuBar());
      menuBar()->addAction(action);
      m_menuActions.emplace(item.id, action);
      continue;
    }
    auto* menu = new QMenu(ToQt(item.text), menuBar());
    m_menus.push_back(menu);
    menuBar()->addMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenuUi(menu); });
    FillMenu(menu, item.items);
  }
  FitMenuFont();
}

void MainWindow::FitMenuFont() {
  QMenuBar* bar = menuBar();
  bar->setFont(m_menuFont);
  bar->setStyleSheet(QString());
  if (bar->width() <= 0) return;
  // Titles that do not fit stand closer together first, then get smaller.
  if (bar->sizeHint().width() > bar->width()) bar->setStyleSheet("QMenuBar::item { padding: 2px 3px; }");
  QFont font = m_menuFont;
  const bool points = font.pointSizeF() > 0.0;
  const qreal size = points ? font.pointSizeF() : font.pixelSize();
  for (qreal s = size - 0.5; bar->sizeHint().width() > bar->width() && s >= size * 0.66; s -= 0.5) {
    if (points) font.setPointSizeF(s);
    else font.setPixelSize(static_cast<int>(s));
    bar->setFont(font);
  }
}

void MainWindow::ApplyUpdate(QAction* action, int id) {
  if (!m_frame) return;
  const platform::CCmdUI ui = m_frame->OnUpdateCommand(id);
  action->setEnabled(ui.m_enabled);
  action->setCheckable(ui.m_check != 0);
  action->setChecked(ui.m_check != 0);
  if (ui.m_text) action->setText(ToQt(*ui.m_text));
  action->setVisible(ui.m_visible);
}

void MainWindow::UpdateMenuUi(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    const QVariant id = action->property(kCommandProperty);
    if (id.isValid()) ApplyUpdate(action, id.toInt());
  }
}

void MainWindow::UpdateToolbarUi() {
  if (!m_frame || m_destroyed) return;
  for (QToolBar* bar : {m_toolbar, m_secondToolbar})
    for (QAction* action : bar->actions()) {
      const QVariant id = action->property(kCommandProperty);
      if (id.isValid()) ApplyUpdate(action, id.toInt());
    }
}

void MainWindow::UpdateCommandUi() {
  UpdateToolbarUi();
  for (auto& [id, action] : m_menuActions) ApplyUpdate(action, id);
}

bool MainWindow::Command(int id) {
  if (!m_frame || m_destroyed) return false;
  // A command whose update rule disables it is not carried out, whatever
  // brought it (menu, toolbar button or accelerator).
  if (!m_frame->OnUpdateCommand(id).m_enabled) return false;
  return m_frame->OnCommand(id);
}

std::vector<QAction*> MainWindow::ActionsOf(int id) const {
  std::vector<QAction*> out;
  auto [a, b] = m_menuActions.equal_range(id);
  for (auto it = a; it != b; ++it) out.push_back(it->second);
  return out;
}

void MainWindow::FillToolbar(QToolBar* bar, const std::vector<platform::ToolButton>& buttons) {
  bar->clear();
  for (const platform::ToolButton& b : buttons) {
    if (b.id == 0) {
      bar->addSeparator();
      continue;
    }
    QAction* action = MakeCommandAction(b.tooltip, b.id, bar);
    action->setToolTip(ToQt(b.tooltip));
    const QIcon icon = ToolIcon(b.icon, style());
    if (!icon.isNull()) action->setIcon(icon);
    bar->addAction(action);
    if (icon.isNull()) {
      if (QWidget* w = bar->widgetForAction(action)) {
        if (auto* tb = qobject_cast<QToolButton*>(w)) tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
      }
    }
  }
}

void MainWindow::SetToolbar(const platform::ToolbarResource& resource) {
  FillToolbar(m_toolbar, resource.buttons);
  FillToolbar(m_secondToolbar, resource.secondRow);
  m_secondToolbar->setVisible(!resource.secondRow.empty() && !m_toolbar->isHidden());
}

void MainWindow::SetAccelerators(const std::vector<platform::Accelerator>& accels) {
  for (QShortcut* s : m_shortcuts) delete s;
  m_shortcuts.clear();
  for (const platform::Accelerator& a : accels) {
    const int key = QtKeyFromVirtualKey(a.key);
    if (key == 0) continue;
    Qt::KeyboardModifiers mods;
    if (a.modifiers & platform::MOD_SHIFT) mods |= Qt::ShiftModifier;
    if (a.modifiers & platform::MOD_CTRL) mods |= Qt::ControlModifier;
    if (a.modifiers & platform::MOD_ALT) mods |= Qt::AltModifier;
    auto* shortcut = new QShortcut(QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key))), this);
    shortcut->setContext(Qt::WindowShortcut);
    const int id = a.id;
    connect(shortcut, &QShortcut::activated, this, [this, id] { Command(id); });
    m_shortcuts.push_back(shortcut);
  }
}

namespace main_window_detail {

// A status pane: it asks for its width and for its text's, the wider of
// the two (it grows with a longer text and keeps that width while shorter
// texts follow, so that the panes beside it do not jump as the mouse
// moves); it may be squeezed when the status bar has no room, shows its
// text shortened in the middle when the text does not fit the width it
// has, and then carries the whole text as its tip.
class PaneLabel : public QLabel {
 public:
  explicit PaneLabel(QWidget* parent) : QLabel(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  void SetFullText(const QString& text) {
    m_full = text;
    m_widest = std::max(m_widest, TextWidth());
    updateGeometry();
    Refresh();
  }
  const QString& FullText() const { return m_full; }
  // Device pixels: the least width of the pane (0: its text's width).
  void SetPreferredWidth(int pixels) {
    m_preferred = pixels;
    m_widest = TextWidth();
    updateGeometry();
    Refresh();
  }
  // Device pixels: the least height of the pane, whatever text and font it shows.
  void SetLeastHeight(int pixels) {
    m_leastHeight = pixels;
    updateGeometry();
  }
  QSize sizeHint() const override {
    const QSize base = QLabel::sizeHint();
    // A pane without a width of its own is as wide as the text it shows.
    const int width = m_preferred > 0 ? std::max(m_preferred, m_widest + ChromeWidth()) : TextWidth() + ChromeWidth();
    return {width, std::max(base.height(), m_leastHeight)};
  }
  QSize minimumSizeHint() const override {
    const int least = fontMetrics().averageCharWidth() * 4 + ChromeWidth();
    return {m_preferred > 0 ? std::min(least, m_preferred) : least,
            std::max(QLabel::minimumSizeHint().height(), m_leastHeight)};
  }

 protected:
  // A pane laid out while hidden gets its size before it is visible: the
  // width it is given is the one it shortens its text to.
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    Refresh(event->size().width());
  }
  void showEvent(QShowEvent* event) override {
    QLabel::showEvent(event);
    Refresh(width());
  }
  // Widths measured in another font are measured again.
  void changeEvent(QEvent* event) override {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
      m_widest = TextWidth();
      updateGeometry();
    }
  }

 private:
  int TextWidth() const { return fontMetrics().horizontalAdvance(m_full); }
  int ChromeWidth() const {
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * margin() + 4;
  }
  // Until the status bar lays it out, the pane is taken to get the width it asks for.
  void Refresh() { Refresh(isVisible() ? width() : sizeHint().width()); }
  void Refresh(int paneWidth) {
    const int room = std::max(paneWidth - ChromeWidth(), 0);
    const QString shown = TextWidth() <= room ? m_full : fontMetrics().elidedText(m_full, Qt::ElideMiddle, room);
    if (text() != shown) setText(shown);
    setToolTip(shown == m_full ? QString() : m_full);
  }

  QString m_full;
  int m_preferred = 0;
  int m_widest = 0;  // the widest text shown since the width was set
  int m_leastHeight = 0;
};

// The height of a pane showing Latin and Japanese letters in the font:
// every pane is this high, so that the status bar keeps its height whatever
// its panes say (a bar that grew with a Japanese text would take the rows
// from the view and have it drawn again).
int PaneHeight(const QFont& font) {
  QLabel probe;
  probe.setFrameShape(QFrame::StyledPanel);
  probe.setFrameShadow(QFrame::Sunken);
  probe.setFont(font);
  probe.setText(QString::fromUtf8("Ag\xe6\xa8\xa1\xe6\x93\xac"));
  return probe.sizeHint().height();
}

}  // namespace main_window_detail

bool MainWindow::SamePaneShapes(const std::vector<platform::StatusPane>& panes) const {
  if (panes.size() != m_paneShapes.size()) return false;
  for (std::size_t i = 0; i < panes.size(); ++i) {
    const platform::StatusPane& a = panes[i];
    const platform::StatusPane& b = m_paneShapes[i];
    if (a.width != b.width || a.pixels != b.pixels || a.indicator != b.indicator) return false;
  }
  return true;
}

void MainWindow::SetStatusPanes(const std::vector<platform::StatusPane>& panes) {
  // Panes of the shapes shown take the new texts in place: the bar is not
  // laid out anew, so the view beside it keeps its size and its drawing.
  if (SamePaneShapes(panes)) {
    for (std::size_t i = 0; i < panes.size(); ++i) SetStatusText(static_cast<int>(i), panes[i].text);
    FitPaneFont();
    return;
  }
  m_paneShapes = panes;
  const int height = main_window_detail::PaneHeight(statusBar()->font());
  for (QLabel* l : m_paneLabels) {
    statusBar()->removeWidget(l);
    delete l;
  }
  m_paneLabels.clear();
  m_paneTexts.clear();
  m_paneWidths.clear();
  m_paneFits.clear();
  m_paneIndicators.clear();
  const int charWidth = std::max(1, fontMetrics().averageCharWidth());
  for (std::size_t i = 0; i < panes.size(); ++i) {
    auto* label = new main_window_detail::PaneLabel(statusBar());
    label->setObjectName(QString("pane%1").arg(i));
    label->SetLeastHeight(height);
    m_paneLabels.push_back(label);
    m_paneTexts.push_back(panes[i].text);
    m_paneWidths.push_back(0);
    m_paneFits.push_back(panes[i].pixels <= 0 && panes[i].width < 0);
    m_paneIndicators.push_back(panes[i].indicator);
    if (panes[i].pixels > 0) {
      statusBar()->addWidget(label, 0);
      SetStatusPaneWidth(static_cast<int>(i), panes[i].pixels);
      continue;
    }
    if (m_paneFits[i]) {
      statusBar()->addWidget(label, 0);
    } else if (panes[i].width > 0) {
      // Wide enough for the pane's characters and for its own text.
      const int textWidth = label->fontMetrics().horizontalAdvance(ToQt(panes[i].text));
      label->SetPreferredWidth(std::max(panes[i].width * charWidth, textWidth) + 12);
      statusBar()->addWidget(label, 0);
    } else {
      statusBar()->addWidget(label, 1);
    }
    ShowPaneText(i);
  }
  FitPaneFont();
}

void MainWindow::FitPaneFont() {
  const QFont base = statusBar()->font();
  for (QLabel* l : m_paneLabels) l->setFont(base);
  bool fitting = false;
  for (bool f : m_paneFits) fitting = fitting || f;
  if (!fitting) return;
  // The bar's margins and its size grip, and the room between two panes.
  constexpr int kBarChrome = 32, kPaneSpacing = 12;
  const int available = width() - kBarChrome;
  auto needed = [&] {
    int sum = 0;
    for (std::size_t i = 0; i < m_paneLabels.size(); ++i) {
      if (m_paneFits[i] && m_paneTexts[i].empty()) continue;  // not shown
      sum += m_paneLabels[i]->sizeHint().width() + kPaneSpacing;
    }
    return sum;
  };
  QFont font = base;
  const bool points = base.pointSizeF() > 0.0;
  const qreal size = points ? base.pointSizeF() : base.pixelSize();
  for (qreal s = size - 0.5; needed() > available && s >= size * 0.66; s -= 0.5) {
    if (points) font.setPointSizeF(s);
    else font.setPixelSize(static_cast<int>(s));
    for (QLabel* l : m_paneLabels) l->setFont(font);
  }
  // The texts are shortened, or not, in the font they show in now.
  for (std::size_t i = 0; i < m_paneLabels.size(); ++i) ShowPaneText(i);
}

void MainWindow::SetStatusPaneWidth(int pane, int pixels) {
  if (pane < 0 || pane >= static_cast<int>(m_paneLabels.size()) || pixels <= 0) return;
  const auto i = static_cast<std::size_t>(pane);
  // Pixels of a 96-dpi screen, scaled to this screen's resolution.
  const int dpi = std::max(logicalDpiX(), 1);
  const int width = (pixels * dpi + 48) / 96;
  if (m_paneWidths[i] == width) return;
  m_paneWidths[i] = width;
  m_paneFits[i] = false;
  if (i < m_paneShapes.size()) m_paneShapes[i].pixels = pixels;
  static_cast<main_window_detail::PaneLabel*>(m_paneLabels[i])->SetPreferredWidth(width);
  m_paneLabels[i]->setVisible(true);
  ShowPaneText(i);
}

bool MainWindow::LockOn(int indicator) const {
  if (!m_locks) return false;
  switch (indicator) {
    case platform::kKanaIndicator: return m_locks->kana;
    case platform::kCapsIndicator: return m_locks->caps;
    case platform::kNumIndicator: return m_locks->num;
    case platform::kScrollIndicator: return m_locks->scroll;
    default: return false;
  }
}

void MainWindow::RefreshLockIndicators() {
  const std::optional<KeyboardLocks> locks = m_readLocks ? m_readLocks() : std::nullopt;
  const bool changed = locks.has_value() != m_locks.has_value() ||
                       (locks && (locks->kana != m_locks->kana || locks->caps != m_locks->caps ||
                                  locks->num != m_locks->num || locks->scroll != m_locks->scroll));
  m_locks = locks;
  if (!changed) return;
  for (std::size_t i = 0; i < m_paneLabels.size(); ++i)
    if (m_paneIndicators[i] != 0) ShowPaneText(i);
}

void MainWindow::ShowPaneText(std::size_t i) {
  // A lock indicator shows its name while its lock is on, and keeps its
  // room while it is off.
  const bool dark = m_paneIndicators[i] != 0 && !LockOn(m_paneIndicators[i]);
  const QString full = dark ? QString() : ToQt(m_paneTexts[i]);
  static_cast<main_window_detail::PaneLabel*>(m_paneLabels[i])->SetFullText(full);
  if (m_paneFits[i]) m_paneLabels[i]->setVisible(!full.isEmpty());
}

void MainWindow::SetStatusText(int pane, const std::string& text) {
  if (pane < 0 || pane >= static_cast<int>(m_paneLabels.size())) return;
  const auto i = static_cast<std::size_t>(pane);
  if (m_paneTexts[i] == text) return;
  m_paneTexts[i] = text;
  ShowPaneText(i);
}

std::string MainWindow::GetStatusText(int pane) const {
  if (pane < 0 || pane >= static_cast<int>(m_paneTexts.size())) return {};
  return m_paneTexts[static_cast<std::size_t>(pane)];
}

void MainWindow::ShowControlBar(int barId, bool show) {
  if (barId == kToolbarBarId) {
    m_toolbar->setVisible(show);
    m_secondToolbar->setVisible(show && !m_secondToolbar->actions().isEmpty());
  } else if (barId == kStatusBarBarId) statusBar()->setVisible(show);
}

bool MainWindow::IsControlBarVisible(int barId) const {
  if (barId == kToolbarBarId) return !m_toolbar->isHidden();
  if (barId == kStatusBarBarId) return !statusBar()->isHidden();
  return false;
}

platform::Rect MainWindow::GetWindowRect() const {
  const QRect r = frameGeometry();
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

platform::Rect MainWindow::GetNormalRect() const {
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) return GetWindowRect();
  // The client rectangle the window goes back to, with the frame's borders.
  const QRect inner = normalGeometry();
  if (!inner.isValid() || inner.isEmpty()) return GetWindowRect();
  const QMargins m = FrameMargins();
  return {inner.left() - m.left(), inner.top() - m.top(), inner.right() + 1 + m.right(), inner.bottom() + 1 + m.bottom()};
}

QMargins MainWindow::FrameMargins() const {
  const QRect frame = frameGeometry();
  const QRect inner = geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

void MainWindow::MoveWindow(const platform::Rect& r) {
  // The rectangle is the outer one; the frame's borders come off the client.
  const QMargins m = FrameMargins();
  resize(std::max(1, r.Width() - m.left() - m.right()), std::max(1, r.Height() - m.top() - m.bottom()));
  move(r.left, r.top);
  // Before the window system has framed the window its borders are not
  // known: the rectangle is applied again once they are, so that the
  // rectangle read back is the one given (and does not grow from run to run).
  if (m.isNull()) m_pendingOuter = r;
  else m_pendingOuter.reset();
}

bool MainWindow::event(QEvent* e) {
  const bool result = QMainWindow::event(e);
  if (e->type() == QEvent::Resize || e->type() == QEvent::Show) FitMenuFont();
  if (m_pendingOuter && (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show) &&
      windowState() == Qt::WindowNoState && !FrameMargins().isNull()) {
    const platform::Rect r = *m_pendingOuter;
    m_pendingOuter.reset();
    MoveWindow(r);
  }
  return result;
}

void MainWindow::ShowWindow(platform::ShowState state) {
  m_showCalled = true;
  switch (state) {
    case platform::ShowState::Hidden: hide(); break;
    case platform::ShowState::Minimized: showMinimized(); break;
    case platform::ShowState::Maximized: showMaximized(); break;
    case platform::ShowState::Normal:
      showNormal();
      raise();
      break;
  }
}

platform::ShowState MainWindow::GetShowState() const {
  if (isHidden()) return platform::ShowState::Hidden;
  if (isMinimized()) return platform::ShowState::Minimized;
  if (isMaximized()) return platform::ShowState::Maximized;
  return platform::ShowState::Normal;
}

void MainWindow::PostClose() {
  QTimer::singleShot(0, this, [this] { close(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (m_destroyed || !m_frame) {
    event->accept();
    return;
  }
  // The frame decides: it destroys the window when the program ends.
  event->ignore();
  m_frame->OnClose();
}

void MainWindow::DestroyWindow() {
  if (m_destroyed) return;
  m_destroyed = true;
  if (m_view && m_view->Client()) m_view->Client()->OnDestroy();
  Detach();
  hide();
  if (m_onDestroyed) m_onDestroyed();
}

void MainWindow::SetIcon(int which) {
  setWindowIcon(style()->standardIcon(which == 1 ? QStyle::SP_BrowserReload : QStyle::SP_ComputerIcon));
}

}  // namespace gui
