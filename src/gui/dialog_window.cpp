#include "gui/dialog_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/key_codes.h"
#include "gui/qt_canvas.h"
#include "gui/qt_strings.h"

namespace gui {

using platform::Control;
using platform::ControlKind;

namespace {

// A pane the dialog draws itself (through a canvas on an image, so that the
// drawing code may use exclusive-or as on the view).
class CustomPane : public QWidget {
 public:
  CustomPane(int id, std::function<void(int, platform::Canvas&)> draw, QWidget* parent)
      : QWidget(parent), m_id(id), m_draw(std::move(draw)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (m_draw) {
      QtCanvas canvas(image, logicalDpiX(), logicalDpiY());
      m_draw(m_id, canvas);
    }
    QPainter p(this);
    p.drawImage(0, 0, image);
  }

 private:
  int m_id;
  std::function<void(int, platform::Canvas&)> m_draw;
};

// Window texts use "\r\n" between lines; the widgets use "\n".
QString TextForWidget(const std::string& text) {
  QString s = ToQt(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

std::string TextFromWidget(const QString& text, bool multiline) {
  if (!multiline) return FromQt(text);
  QString s = text;
  s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromQt(s);
}

// Static texts show "&" as the mark of the next letter; Qt labels without
// a buddy would show the ampersand itself.
QString StaticText(const std::string& text) {
  const QString s = TextForWidget(text);
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) {
      ++i;
    }
    out += s[i];
  }
  return out;
}

// The caption of a static, button, check, radio or group (SetDlgItemText
// writes it there).
const std::string& CaptionOf(const Control& c) { return c.label; }

}  // namespace

DialogWindow::DialogWindow(platform::CDialog& dialog, bool modal, QWidget* parent)
    : QDialog(parent), m_dialog(&dialog), m_modal(modal) {
  setObjectName(QString("dialog%1").arg(dialog.TemplateId()));
  setModal(modal);
  setSizeGripEnabled(false);
  Build();
  m_sinceRepaint.start();
}

DialogWindow::~DialogWindow() = default;

void DialogWindow::Build() {
  auto* outer = new QVBoxLayout(this);
  auto* mainForm = new QFormLayout;
  mainForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  outer->addLayout(mainForm);
  QFormLayout* form = mainForm;
  QWidget* formParent = this;
  QHBoxLayout* buttonRow = nullptr;     // a row of consecutive buttons in the form
  QHBoxLayout* dialogButtons = nullptr; // OK and Cancel at the bottom

  for (int id : m_dialog->ControlOrder()) {
    Control* c = m_dialog->FindControl(id);
    if (!c) continue;
    if (c->kind == ControlKind::Group) {
      buttonRow = nullptr;
      if (c->label.empty()) {
        form = mainForm;
        formParent = this;
        continue;
      }
      auto* box = new QGroupBox(StaticText(c->label), this);
      box->setObjectName(QString::number(id));
      auto* inner = new QFormLayout(box);
      inner->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
      mainForm->addRow(box);
      m_widgets[id] = box;
      form = inner;
      formParent = box;
      continue;
    }
    QWidget* w = MakeWidget(*c, formParent);
    m_widgets[id] = w;
    InstallKeyFilter(w);
    if (c->kind == ControlKind::Button && (id == platform::IDOK || id == platform::IDCANCEL)) {
      if (!dialogButtons) {
        dialogButtons = new QHBoxLayout;
        dialogButtons->addStretch(1);
      }
      dialogButtons->addWidget(w);
      continue;
    }
    if (c->kind == ControlKind::Button) {
      if (!buttonRow) {
        buttonRow = new QHBoxLayout;
        form->addRow(buttonRow);
      }
      buttonRow->addWidget(w);
      continue;
    }
    buttonRow = nullptr;
    const bool prompted = c->kind == ControlKind::Edit || c->kind == ControlKind::Combo ||
                          c->kind == ControlKind::ListBox;
    if (prompted && !c->label.empty()) {
      auto* prompt = new QLabel(ToQt(c->label), formParent);
      prompt->setBuddy(w);
      m_prompts[id] = prompt;
      form->addRow(prompt, w);
    } else {
      form->addRow(w);
    }
  }
  if (dialogButtons) {
    // The buttons keep the order of the template; OK first as declared.
    outer->addLayout(dialogButtons);
  }
  InstallKeyFilter(this);
}

QWidget* DialogWindow::MakeWidget(Control& c, QWidget* parent) {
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
        auto* edit = new QLineEdit(parent);
        edit->setMinimumWidth(160);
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
      connect(radio, &QRadioButton::clicked, this, [this, id] {
        if (m_pushing || !m_dialog) return;
        PullWidgets();
        Control* clicked = m_dialog->FindControl(id);
        if (!clicked) return;
        const int group = clicked->group != 0 ? clicked->group : id;
        for (int other : m_dialog->ControlOrder()) {
          Control* o = m_dialog->FindControl(other);
          if (o && o->kind == ControlKind::Radio && (o->group != 0 ? o->group : o->id) == group) o->value = 0;
        }
        clicked->value = 1;
        PushModel();
        m_dialog->OnControlChanged(id);
        AfterHandler();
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
          parent);
      pane->setFixedSize(c.width > 0 ? c.width : 320, c.height > 0 ? c.height : 240);
      w = pane;
      break;
    }
    case ControlKind::Group:
      w = new QGroupBox(parent);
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

void DialogWindow::PushControl(const Control& c) {
  QWidget* w = ControlWidget(c.id);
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
        if (line->text() != s) {
          line->setText(s);
          line->setCursorPosition(0);
        }
        if (line->isReadOnly() != c.readOnly) {
          line->setReadOnly(c.readOnly);
          // A read-only edit shows a prompt or a result: it reads as text.
          line->setFrame(!c.readOnly);
          QPalette pal = QApplication::palette(line);
          if (c.readOnly) pal.setColor(QPalette::Base, pal.color(QPalette::Window));
          line->setPalette(pal);
        }
        if (c.readOnly) {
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
      if (auto it = m_prompts.find(c.id); it != m_prompts.end()) {
        it->second->setText(ToQt(c.label));
        it->second->setVisible(c.visible);
        it->second->setEnabled(c.enabled);
      }
      break;
    }
    case ControlKind::Check: {
      auto* check = static_cast<QCheckBox*>(w);
      check->setText(ToQt(CaptionOf(c)));
      check->setChecked(c.value != 0);
      break;
    }
    case ControlKind::Radio: {
      auto* radio = static_cast<QRadioButton*>(w);
      radio->setText(ToQt(CaptionOf(c)));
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
      auto* box = static_cast<QGroupBox*>(w);
      box->setTitle(StaticText(CaptionOf(c)));
      break;
    }
  }
  if (w->isEnabled() != c.enabled) w->setEnabled(c.enabled);
  // Only hidden explicitly: a widget of a window not shown yet is not visible.
  if (w->isHidden() == c.visible) w->setVisible(c.visible);
}

void DialogWindow::PushModel() {
  if (!m_dialog) return;
  m_pushing = true;
  const QString caption = ToQt(m_dialog->Caption());
  if (windowTitle() != caption) setWindowTitle(caption);
  for (int id : m_dialog->ControlOrder()) {
    if (const Control* c = m_dialog->FindControl(id)) PushControl(*c);
  }
  m_dialog->m_bDirty = false;
  m_pushing = false;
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
  for (auto& [id, w] : m_widgets) {
    Control* c = m_dialog->FindControl(id);
    if (!c) continue;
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
  // A press that left the dialog open after a failed exchange shows why.
  if (open && !m_dialog->FailMessage().empty() && (id == platform::IDOK || m_dialog->FailMessage() != failedBefore)) {
    ShowValidationFailure();
  }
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

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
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
    // template has no OK button, as the dialog manager does).
    if (auto* button = qobject_cast<QPushButton*>(focus); button && isAncestorOf(button)) {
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
  show();
  raise();
  return true;
}

}  // namespace gui
