// The window of a dialog: its widgets made from the controls, the model and
// the widgets kept in step, the keys and the modal and modeless runs. The
// form's building and arrangement are in dialog_form.cpp.
#include "gui/dialog_window.h"

#include <algorithm>
#include <deque>
#include <limits>

#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include "gui/dialog_layout.h"
#include "gui/dialog_widgets.h"
#include "gui/keep_clear.h"
#include "gui/key_codes.h"
#include "gui/qt_strings.h"

namespace gui {

using platform::Control;
using platform::ControlKind;

namespace dialog_window {
// The caption of a static, button, check, radio or group (SetDlgItemText
// writes it there).
const std::string& CaptionOf(const Control& c) { return c.label; }
}  // namespace dialog_window
using dialog_window::CaptionOf;

DialogWindow::DialogWindow(platform::CDialog& dialog, bool modal, QWidget* parent)
    : QDialog(parent), m_dialog(&dialog), m_modal(modal) {
  setObjectName(QString("dialog%1").arg(dialog.TemplateId()));
  setModal(modal);
  setSizeGripEnabled(false);
  Build();
  m_sinceRepaint.start();
  // The key panel stays above the questions it answers; they open where
  // it does not hide them.
  if (dialog.m_bUsableDuringModalRuns) MarkStayingWindow(*this);
  else MarkKeepsClear(*this);
}

DialogWindow::~DialogWindow() = default;

void DialogWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  KeepOnScreen();
  if (m_dialog && !m_dialog->m_bUsableDuringModalRuns) KeepClearOfStayingWindows(*this);
  m_pushedFocus = 0;
  PushFocus();
}

void DialogWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // A window that grows stays within the screen.
  if (isVisible() && !m_arranging) KeepOnScreen();
}

QWidget* DialogWindow::MakeWidget(Control& c, int index, QWidget* parent) {
  const int id = c.id;
  QWidget* w = nullptr;
  switch (c.kind) {
    case ControlKind::Static: {
      auto* label = new QLabel(parent);
      label->setWordWrap(true);
      w = label;
      break;
    }
    case ControlKind::Edit: {
      if (c.multiline) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setMinimumHeight(60);
        connect(edit, &QPlainTextEdit::textChanged, this, [this, id] {
          if (!m_pushing) Changed(id);
        });
        w = edit;
      } else {
        const BoxEdit::Use use = index < static_cast<int>(m_use.size()) ? static_cast<BoxEdit::Use>(m_use[static_cast<std::size_t>(index)])
                                                                         : BoxEdit::kField;
        auto* edit = new BoxEdit(use, c.chars, parent);
        if (use == BoxEdit::kField) edit->setMinimumWidth(160);
        if (use == BoxEdit::kUnit) edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(edit, &QLineEdit::textEdited, this, [this, id] {
          if (!m_pushing) Changed(id);
        });
        w = edit;
      }
      break;
    }
    case ControlKind::Check: {
      auto* check = new QCheckBox(parent);
      connect(check, &QCheckBox::clicked, this, [this, id] {
        if (!m_pushing) Changed(id);
      });
      w = check;
      break;
    }
    case ControlKind::Radio: {
      auto* radio = new QRadioButton(parent);
      // Groups are kept by the dialog's group ids, not by parent widgets.
      radio->setAutoExclusive(false);
      connect(radio, &QRadioButton::clicked, this, [this, index] {
        if (m_pushing || !m_dialog || m_finished) return;
        ChooseRadio(index);
      });
      w = radio;
      break;
    }
    case ControlKind::Combo: {
      auto* combo = new QComboBox(parent);
      combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
      connect(combo, qOverload<int>(&QComboBox::activated), this, [this, id](int) {
        if (!m_pushing) Changed(id);
      });
      w = combo;
      break;
    }
    case ControlKind::ListBox: {
      auto* list = new QListWidget(parent);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      connect(list, &QListWidget::currentRowChanged, this, [this, id](int) {
        if (!m_pushing) Changed(id);
      });
      w = list;
      break;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(parent);
      button->setAutoDefault(true);
      if (id == platform::IDOK) button->setDefault(true);
      connect(button, &QPushButton::clicked, this, [this, id] { Press(id); });
      w = button;
      break;
    }
    case ControlKind::Progress: {
      auto* bar = new QProgressBar(parent);
      bar->setTextVisible(false);
      bar->setMinimumWidth(240);
      w = bar;
      break;
    }
    case ControlKind::Custom: {
      auto* pane = new CustomPane(
          id,
          [this](int paneId, platform::Canvas& canvas) {
            if (m_dialog) m_dialog->OnDrawControl(paneId, canvas);
          },
          [this](int paneId, platform::Point at) {
            if (!m_dialog || m_finished) return;
            PullWidgets();
            m_dialog->OnControlClick(paneId, at);
            if (m_dialog) AfterHandler();
          },
          parent);
      pane->setFixedSize(c.width > 0 ? c.width : 320, c.height > 0 ? c.height : 240);
      w = pane;
      break;
    }
    case ControlKind::Group:
      w = new FrameGroupBox(parent);
      break;
  }
  w->setObjectName(QString::number(id));
  return w;
}

void DialogWindow::InstallKeyFilter(QWidget* w) {
  if (w) w->installEventFilter(this);
}

QWidget* DialogWindow::ControlWidget(int id) const {
  auto it = m_widgets.find(id);
  return it == m_widgets.end() ? nullptr : it->second;
}

void DialogWindow::PushControl(int index) {
  const Control& c = m_dialog->Controls()[static_cast<std::size_t>(index)];
  QWidget* w = m_controlWidgets[static_cast<std::size_t>(index)];
  if (!w) return;
  switch (c.kind) {
    case ControlKind::Static: {
      auto* label = static_cast<QLabel*>(w);
      const QString s = StaticText(CaptionOf(c));
      if (label->text() != s) label->setText(s);
      break;
    }
    case ControlKind::Edit: {
      const QString s = TextForWidget(c.text);
      if (auto* line = qobject_cast<QLineEdit*>(w)) {
        auto* box = dynamic_cast<BoxEdit*>(line);
        const bool sized = box && box->BoxUse() != BoxEdit::kField;
        if (line->text() != s) {
          line->setText(s);
          line->setCursorPosition(0);
          if (sized) line->updateGeometry();  // its width follows its text
        }
        if (line->isReadOnly() != c.readOnly) {
          line->setReadOnly(c.readOnly);
          // A read-only edit shows a prompt or a result: it reads as text.
          line->setFrame(!c.readOnly);
          QPalette pal = QApplication::palette(line);
          if (c.readOnly) pal.setColor(QPalette::Base, pal.color(QPalette::Window));
          line->setPalette(pal);
          if (sized) line->updateGeometry();
        }
        if (c.readOnly && !sized) {
          const int wanted = std::min(640, line->fontMetrics().horizontalAdvance(s) + 16);
          if (line->minimumWidth() < wanted) line->setMinimumWidth(wanted);
        }
      } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        if (plain->toPlainText() != s) plain->setPlainText(s);
        plain->setReadOnly(c.readOnly);
        if (c.readOnly) {
          // A message: as tall as its lines (within reason), as wide as the longest.
          const QFontMetrics fm = plain->fontMetrics();
          int widest = 0;
          const QStringList lines = s.split('\n');
          for (const QString& l : lines) widest = std::max(widest, fm.horizontalAdvance(l));
          const int rows = std::clamp(static_cast<int>(lines.size()), 2, 20);
          plain->setMinimumWidth(std::clamp(widest + 24, 200, 640));
          plain->setFixedHeight(rows * fm.lineSpacing() + 16);
        }
      }
      if (auto it = m_prompts.find(index); it != m_prompts.end()) {
        if (it->second->text() != ToQt(c.label)) it->second->setText(ToQt(c.label));
        it->second->setVisible(c.visible);
        it->second->setEnabled(c.enabled);
      }
      break;
    }
    case ControlKind::Check: {
      auto* check = static_cast<QCheckBox*>(w);
      // In a table the column's title names the check.
      const QString caption = check->property("titledByColumn").toBool() ? QString() : ToQt(CaptionOf(c));
      if (check->text() != caption) check->setText(caption);
      check->setChecked(c.value != 0);
      break;
    }
    case ControlKind::Radio: {
      auto* radio = static_cast<QRadioButton*>(w);
      const QString caption = radio->property("titledByColumn").toBool() ? QString() : ToQt(CaptionOf(c));
      if (radio->text() != caption) radio->setText(caption);
      radio->setChecked(c.value != 0);
      break;
    }
    case ControlKind::Combo: {
      auto* combo = static_cast<QComboBox*>(w);
      bool same = combo->count() == static_cast<int>(c.items.size());
      for (int i = 0; same && i < combo->count(); ++i) same = combo->itemText(i) == ToQt(c.items[static_cast<std::size_t>(i)]);
      if (!same) {
        combo->clear();
        for (const auto& item : c.items) combo->addItem(ToQt(item));
      }
      int index = c.value;
      if (index < 0 && !c.text.empty()) index = combo->findText(ToQt(c.text));
      combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
      break;
    }
    case ControlKind::ListBox: {
      auto* list = static_cast<QListWidget*>(w);
      bool same = list->count() == static_cast<int>(c.items.size());
      for (int i = 0; same && i < list->count(); ++i) same = list->item(i)->text() == ToQt(c.items[static_cast<std::size_t>(i)]);
      if (!same) {
        list->clear();
        for (const auto& item : c.items) list->addItem(ToQt(item));
      }
      const int index = c.value >= 0 && c.value < list->count() ? c.value : -1;
      if (list->currentRow() != index) list->setCurrentRow(index);
      break;
    }
    case ControlKind::Button: {
      auto* button = static_cast<QPushButton*>(w);
      const QString s = ToQt(CaptionOf(c));
      if (button->text() != s) button->setText(s);
      break;
    }
    case ControlKind::Progress: {
      auto* bar = static_cast<QProgressBar*>(w);
      const int lo = std::min(c.rangeMin, c.rangeMax), hi = std::max(c.rangeMin, c.rangeMax);
      if (bar->minimum() != lo || bar->maximum() != hi) bar->setRange(lo, hi == lo ? lo + 1 : hi);
      const int v = std::clamp(c.value, bar->minimum(), bar->maximum());
      if (bar->value() != v) bar->setValue(v);
      break;
    }
    case ControlKind::Custom:
      w->update();
      break;
    case ControlKind::Group: {
      ShowGroupFrame(static_cast<QGroupBox*>(w), Shown(index), StaticText(CaptionOf(c)));
      // Shown or hidden with its controls when the form is laid out.
      if (w->isEnabled() != c.enabled) w->setEnabled(c.enabled);
      return;
    }
  }
  if (w->isEnabled() != c.enabled) w->setEnabled(c.enabled);
  // Only hidden explicitly: a widget of a window not shown yet is not visible.
  // The titles of tables show where the table's layout puts them.
  // A control that is a line of its own, or a text that is a line's prompt,
  // shows with its line.
  bool shown = Shown(index);
  if (const auto line = m_lineOf.find(index); line != m_lineOf.end()) {
    const Line& l = m_lines[static_cast<std::size_t>(line->second)];
    shown = LineShown(l) && (l.promptOf != index || Shown(index));
  }
  if (w->isHidden() == shown && !w->property("tableTitle").toBool()) w->setVisible(shown);
}

void DialogWindow::PushModel() {
  if (!m_dialog) return;
  m_pushing = true;
  const QString caption = ToQt(m_dialog->Caption());
  if (windowTitle() != caption) setWindowTitle(caption);
  const std::deque<Control>& controls = m_dialog->Controls();
  for (std::size_t k = 0; k < controls.size() && k < m_controlWidgets.size(); ++k) PushControl(static_cast<int>(k));
  // Titles repeated over the blocks of a table follow the title's text.
  for (QLabel* title : m_titleLabels) {
    bool ok = false;
    const int of = title->property("titleOf").toInt(&ok);
    if (ok && of >= 0 && of < static_cast<int>(controls.size())) {
      const QString s = StaticText(controls[static_cast<std::size_t>(of)].label);
      if (title->text() != s) title->setText(s);
    }
  }
  m_dialog->m_bDirty = false;
  m_pushing = false;
  // What is shown changed (or a table's titles): the form is laid out
  // again, within the screen.
  if (ShownControls() != m_arrangedShown || TableTitleTexts() != m_arrangedTitles) Arrange();
  PushFocus();
  // Long computations refresh their progress without returning to the
  // event loop: paint at once, a few times a second at most.
  if (isVisible() && m_sinceRepaint.elapsed() >= 40) {
    repaint();
    m_sinceRepaint.restart();
  } else {
    update();
  }
}

void DialogWindow::PullWidgets() {
  if (!m_dialog) return;
  std::deque<Control>& controls = m_dialog->Controls();
  for (std::size_t k = 0; k < controls.size() && k < m_controlWidgets.size(); ++k) {
    Control* c = &controls[k];
    QWidget* w = m_controlWidgets[k];
    if (!w) continue;
    switch (c->kind) {
      case ControlKind::Edit:
        if (c->readOnly) break;
        if (auto* line = qobject_cast<QLineEdit*>(w)) c->text = FromQt(line->text());
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) c->text = TextFromWidget(plain->toPlainText(), true);
        break;
      case ControlKind::Check:
        c->value = static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0;
        break;
      case ControlKind::Radio:
        c->value = static_cast<QRadioButton*>(w)->isChecked() ? 1 : 0;
        break;
      case ControlKind::Combo: {
        auto* combo = static_cast<QComboBox*>(w);
        c->value = combo->currentIndex();
        if (c->value >= 0) c->text = FromQt(combo->currentText());
        break;
      }
      case ControlKind::ListBox:
        c->value = static_cast<QListWidget*>(w)->currentRow();
        break;
      default:
        break;
    }
  }
}

void DialogWindow::Detach() {
  m_dialog = nullptr;
  m_finished = true;
}

bool DialogWindow::AfterHandler() {
  if (!m_dialog || m_finished) return false;
  if (m_dialog->IsEnded()) {
    m_finished = true;
    if (m_modal) {
      QDialog::done(m_dialog->Result());
    } else {
      // A modeless dialog that ends is hidden until its owner destroys it.
      hide();
    }
    return false;
  }
  PushModel();
  return true;
}

void DialogWindow::ShowValidationFailure() {
  if (!m_dialog) return;
  const std::string message = m_dialog->FailMessage();
  if (message.empty()) return;
  QMessageBox box(QMessageBox::Warning, ToQt(m_dialog->Caption()), ToQt(message), QMessageBox::Ok, this);
  box.exec();
  if (!m_dialog) return;
  if (QWidget* w = ControlWidget(m_dialog->FailControl())) {
    w->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(w)) line->selectAll();
  }
}

void DialogWindow::Press(int id) {
  if (!m_dialog || m_finished) return;
  PullWidgets();
  const std::string failedBefore = m_dialog->FailMessage();
  m_dialog->PressButton(id);
  if (!m_dialog) return;  // the dialog destroyed its window
  const bool open = AfterHandler();
  // A button that does its work and leaves the dialog open does not take
  // the default: the next Enter means OK, as before the press.
  if (open && id != platform::IDOK && id != platform::IDCANCEL && qobject_cast<QPushButton*>(ControlWidget(id))) {
    m_enterPressesDefault = true;
    if (auto* ok = qobject_cast<QPushButton*>(ControlWidget(platform::IDOK))) ok->setDefault(true);
  }
  // A press that left the dialog open after a failed exchange shows why.
  if (open && !m_dialog->FailMessage().empty() && (id == platform::IDOK || m_dialog->FailMessage() != failedBefore)) {
    ShowValidationFailure();
  }
}

void DialogWindow::ChooseRadio(int index) {
  if (!m_dialog || m_finished) return;
  PullWidgets();
  if (index < 0 || index >= static_cast<int>(m_dialog->Controls().size())) return;
  Control* chosen = &m_dialog->Controls()[static_cast<std::size_t>(index)];
  const int id = chosen->id;
  const int group = chosen->group != 0 ? chosen->group : id;
  for (Control& o : m_dialog->Controls())
    if (o.kind == ControlKind::Radio && (o.group != 0 ? o.group : o.id) == group) o.value = 0;
  chosen->value = 1;
  PushModel();
  m_dialog->OnControlChanged(id);
  AfterHandler();
}

bool DialogWindow::MoveRadioChoice(int vk) {
  if (!m_dialog || m_finished) return false;
  const auto focused = std::find(m_controlWidgets.begin(), m_controlWidgets.end(), focusWidget());
  if (focused == m_controlWidgets.end() || !qobject_cast<QRadioButton*>(*focused)) return false;
  const auto& controls = m_dialog->Controls();
  const std::size_t at = static_cast<std::size_t>(focused - m_controlWidgets.begin());
  auto groupOf = [](const Control& c) { return c.group != 0 ? c.group : c.id; };
  std::vector<std::size_t> members;
  for (std::size_t i = 0; i < controls.size() && i < m_controlWidgets.size(); ++i) {
    QWidget* w = m_controlWidgets[i];
    if (controls[i].kind == ControlKind::Radio && groupOf(controls[i]) == groupOf(controls[at]) && w &&
        (i == at || (w->isVisibleTo(this) && w->isEnabled())))
      members.push_back(i);
  }
  const auto self = std::find(members.begin(), members.end(), at);
  if (members.size() < 2 || self == members.end()) return true;
  const int n = static_cast<int>(members.size());
  const int step = vk == platform::VK_UP || vk == platform::VK_LEFT ? -1 : 1;
  const std::size_t next = members[static_cast<std::size_t>(((self - members.begin()) + step + n) % n)];
  m_controlWidgets[next]->setFocus(Qt::TabFocusReason);
  ChooseRadio(static_cast<int>(next));
  return true;
}

void DialogWindow::Changed(int id) {
  if (!m_dialog || m_finished) return;
  PullWidgets();
  m_dialog->OnControlChanged(id);
  AfterHandler();
}

void DialogWindow::reject() {
  // Esc and the close box cancel, as the Cancel button does (the dialog may
  // refuse by not ending).
  if (!m_dialog || m_finished) {
    if (m_modal) QDialog::reject();
    return;
  }
  Press(platform::IDCANCEL);
}

void DialogWindow::accept() { Press(platform::IDOK); }

void DialogWindow::Key(int vk) {
  if (!m_dialog || m_finished) return;
  PullWidgets();
  m_dialog->PressKey(vk);
  if (!m_dialog) return;  // the handler destroyed the window
  AfterHandler();
}

void DialogWindow::PushFocus() {
  if (!m_dialog || !isVisible()) return;
  const int id = m_dialog->FocusItem();
  if (id == m_pushedFocus) return;
  m_pushedFocus = id;
  QWidget* w = id != 0 ? ControlWidget(id) : nullptr;
  if (!w || !w->isVisibleTo(this) || !w->isEnabled()) return;
  w->setFocus(Qt::OtherFocusReason);
  // A control in a scrolling part is scrolled into view.
  for (QWidget* a = w->parentWidget(); a && a != this; a = a->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(a)) scroll->ensureWidgetVisible(w);
  // The focused push button is the one Enter presses.
  if (auto* button = qobject_cast<QPushButton*>(w)) button->setDefault(true);
}

bool DialogWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowBlocked && !m_modal && m_dialog && m_dialog->m_bUsableDuringModalRuns) {
    QWidget* modal = QApplication::activeModalWidget();
    QWindow* own = windowHandle();
    if (modal && modal != this && own && modal->windowHandle() && modal->windowHandle() != own) {
      own->setTransientParent(modal->windowHandle());
      raise();
    }
  }
  return QDialog::event(event);
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && m_dialog && !m_finished && !m_pushing) {
    // The focus the user moves is the dialog's focus item, and a button he
    // moves it to is the one Enter presses.
    m_enterPressesDefault = false;
    if (auto* w = qobject_cast<QWidget*>(watched)) {
      const auto it = std::find(m_controlWidgets.begin(), m_controlWidgets.end(), w);
      if (it != m_controlWidgets.end()) {
        const int id = m_dialog->Controls()[static_cast<std::size_t>(it - m_controlWidgets.begin())].id;
        if (id > 0) {
          m_dialog->SetFocusItem(id);
          m_pushedFocus = id;
        }
      }
    }
    return QDialog::eventFilter(watched, event);
  }
  if (event->type() == QEvent::KeyRelease && m_dialog && !m_finished) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int vk = key->isAutoRepeat() ? 0 : VirtualKeyFromQt(key->key(), key->modifiers() & Qt::KeypadModifier);
    if (vk == 0) return QDialog::eventFilter(watched, event);
    const bool consumed = m_dialog->OnKeyUp(vk);
    if (!m_dialog) return true;  // the handler destroyed the window
    if (!AfterHandler()) return true;
    return consumed || QDialog::eventFilter(watched, event);
  }
  if (event->type() != QEvent::KeyPress || !m_dialog || m_finished) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const int vk = VirtualKeyFromQt(key->key(), key->modifiers() & Qt::KeypadModifier);
  if (vk == 0) return QDialog::eventFilter(watched, event);
  PullWidgets();
  const bool consumed = m_dialog->OnKeyDown(vk);
  if (!m_dialog) return true;  // the handler destroyed the window
  if (!AfterHandler()) return true;
  if (consumed) return true;
  if (vk == platform::VK_RETURN) {
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QPlainTextEdit*>(focus) && !static_cast<QPlainTextEdit*>(focus)->isReadOnly()) return false;
    // Enter presses the focused button, otherwise OK (even when the
    // template has no OK button, as the dialog manager does); after a
    // button was pressed, OK until the user moves the focus.
    if (auto* button = qobject_cast<QPushButton*>(focus); button && isAncestorOf(button) && !m_enterPressesDefault) {
      bool ok = false;
      const int id = button->objectName().toInt(&ok);
      if (ok) {
        if (button->isEnabled()) Press(id);
        return true;
      }
    }
    if (QWidget* okButton = ControlWidget(platform::IDOK); okButton && !okButton->isEnabled()) return true;
    Press(platform::IDOK);
    return true;
  }
  if (vk == platform::VK_ESCAPE) {
    Press(platform::IDCANCEL);
    return true;
  }
  if (vk == platform::VK_UP || vk == platform::VK_DOWN || vk == platform::VK_LEFT || vk == platform::VK_RIGHT)
    return MoveRadioChoice(vk);
  return false;
}

int DialogWindow::RunModal() {
  if (!m_dialog) return platform::IDCANCEL;
  platform::CDialog* dialog = m_dialog;
  dialog->ResetForRun();
  dialog->SetHasWindow(true);
  dialog->OnInitDialog();
  if (!m_dialog) return dialog->Result();
  if (dialog->IsEnded()) {
    dialog->SetHasWindow(false);
    return dialog->Result();
  }
  PushModel();
  Arrange();  // with the texts in
  exec();
  if (m_dialog) {
    m_dialog->SetHasWindow(false);
    if (!m_dialog->IsEnded()) m_dialog->EndDialog(platform::IDCANCEL);
  }
  return dialog->Result();
}

bool DialogWindow::ShowModeless() {
  if (!m_dialog) return false;
  m_dialog->ResetForRun();
  m_dialog->SetHasWindow(true);
  m_dialog->OnInitDialog();
  if (!m_dialog) return false;
  PushModel();
  Arrange();  // with the texts in
  if (const std::optional<platform::Point> at = m_dialog->WindowPosition()) move(at->x, at->y);
  // A window usable while dialogs run (the key panel) stays above the
  // program's windows.
  if (m_dialog->m_bUsableDuringModalRuns) setWindowFlag(Qt::WindowStaysOnTopHint, true);
  show();
  raise();
  return true;
}

}  // namespace gui
