#include "gui/dialog_window.h"

#include <algorithm>
#include <limits>

#include <QApplication>
#include <QGuiApplication>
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
  CustomPane(int id, std::function<void(int, platform::Canvas&)> draw, std::function<void(int, platform::Point)> click,
             QWidget* parent)
      : QWidget(parent), m_id(id), m_draw(std::move(draw)), m_click(std::move(click)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || !m_click) return QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    m_click(m_id, platform::Point{platform::DeviceToLogical(at.x(), logicalDpiX()),
                                  -platform::DeviceToLogical(at.y(), logicalDpiY())});
  }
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
  std::function<void(int, platform::Point)> m_click;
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

// A static text that reads as the unit of the field before it: short, on
// one line ("msec", "m", "Hz"; often filled in later).
bool IsUnitText(const Control& c) {
  return c.kind == ControlKind::Static && c.label.size() <= 12 && c.label.find('\n') == std::string::npos;
}

// Room the window system takes around a dialog (frame and title bar).
const QSize kFrameAllowance(16, 48);
// Spacing between rows and between columns of the form.
constexpr int kRowSpacing = 6;
constexpr int kColumnSpacing = 18;
// A form taller than this goes into columns when they fit side by side.
constexpr int kTallForm = 640;

// The first piece of each column when the pieces of these heights are laid
// in consecutive runs over at most `columns` columns so that the tallest
// column is as low as it can be (spacing between the pieces of a column).
std::vector<int> BalancedColumns(const std::vector<int>& heights, int columns, int spacing) {
  const int n = static_cast<int>(heights.size());
  if (n == 0) return {0};
  columns = std::clamp(columns, 1, n);
  std::vector<long long> prefix(static_cast<std::size_t>(n) + 1, 0);
  for (int k = 0; k < n; ++k) prefix[k + 1] = prefix[k] + heights[k] + spacing;
  auto run = [&](int a, int b) { return prefix[b] - prefix[a] - spacing; };  // pieces a .. b-1
  constexpr long long kNone = std::numeric_limits<long long>::max();
  // best[c][k]: lowest tallest column for the first k pieces in c columns.
  std::vector<std::vector<long long>> best(static_cast<std::size_t>(columns) + 1,
                                           std::vector<long long>(static_cast<std::size_t>(n) + 1, kNone));
  std::vector<std::vector<int>> cut(best.size(), std::vector<int>(static_cast<std::size_t>(n) + 1, 0));
  best[0][0] = 0;
  for (int c = 1; c <= columns; ++c) {
    for (int k = 1; k <= n; ++k) {
      for (int j = c - 1; j < k; ++j) {
        if (best[c - 1][j] == kNone) continue;
        const long long v = std::max(best[c - 1][j], run(j, k));
        if (v < best[c][k]) {
          best[c][k] = v;
          cut[c][k] = j;
        }
      }
    }
  }
  std::vector<int> starts(static_cast<std::size_t>(columns));
  for (int c = columns, k = n; c >= 1; --c) {
    starts[c - 1] = cut[c][k];
    k = cut[c][k];
  }
  return starts;
}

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
  m_outer = new QVBoxLayout(this);
  QGroupBox* group = nullptr;           // the group the rows go into, if any
  QFormLayout* groupForm = nullptr;
  QHBoxLayout* buttonRow = nullptr;     // a row of consecutive buttons in the form
  QHBoxLayout* dialogButtons = nullptr; // OK and Cancel at the bottom
  auto addRow = [&](QWidget* prompt, QWidget* field) {
    if (groupForm) {
      if (prompt) groupForm->addRow(prompt, field);
      else groupForm->addRow(field);
    } else {
      m_pieces.push_back({nullptr, prompt, field});
    }
  };

  const std::vector<int>& order = m_dialog->ControlOrder();
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int id = order[i];
    Control* c = m_dialog->FindControl(id);
    if (!c) continue;
    if (c->kind == ControlKind::Group) {
      buttonRow = nullptr;
      if (c->label.empty()) {
        // An empty group ends the group before it.
        group = nullptr;
        groupForm = nullptr;
        continue;
      }
      group = new QGroupBox(StaticText(c->label), this);
      group->setObjectName(QString::number(id));
      groupForm = new QFormLayout(group);
      groupForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
      m_pieces.push_back({group, nullptr, nullptr});
      m_widgets[id] = group;
      continue;
    }
    QWidget* parent = group ? static_cast<QWidget*>(group) : this;
    QWidget* w = MakeWidget(*c, parent);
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
        auto* row = new QWidget(parent);
        buttonRow = new QHBoxLayout(row);
        buttonRow->setContentsMargins(0, 0, 0, 0);
        addRow(nullptr, row);
      }
      buttonRow->addWidget(w);
      continue;
    }
    buttonRow = nullptr;
    // A field and the unit text declared right after it share a row.
    QWidget* field = w;
    const bool takesUnit = (c->kind == ControlKind::Edit && !c->multiline) || c->kind == ControlKind::Combo;
    Control* next = i + 1 < order.size() ? m_dialog->FindControl(order[i + 1]) : nullptr;
    if (takesUnit && next && IsUnitText(*next)) {
      auto* unit = static_cast<QLabel*>(MakeWidget(*next, parent));
      unit->setWordWrap(false);
      m_widgets[next->id] = unit;
      field = new QWidget(parent);
      auto* row = new QHBoxLayout(field);
      row->setContentsMargins(0, 0, 0, 0);
      row->addWidget(w, 1);
      row->addWidget(unit, 0);
      ++i;
    }
    const bool prompted = c->kind == ControlKind::Edit || c->kind == ControlKind::Combo ||
                          c->kind == ControlKind::ListBox;
    if (prompted && !c->label.empty()) {
      auto* prompt = new QLabel(ToQt(c->label), parent);
      prompt->setBuddy(w);
      m_prompts[id] = prompt;
      addRow(prompt, field);
    } else {
      addRow(nullptr, field);
    }
  }
  if (dialogButtons) {
    // The buttons keep the order of the template; OK first as declared.
    m_outer->addLayout(dialogButtons);
  }
  Arrange();
  InstallKeyFilter(this);
}

QRect DialogWindow::AvailableArea(const QWidget* parent) {
  QScreen* screen = parent ? parent->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void DialogWindow::Arrange() {
  // Sizes as they will be shown: with the style's margins and fonts, and
  // with the texts set since the layouts last measured (widgets not shown
  // yet do not tell their layouts).
  ensurePolished();
  for (QWidget* w : findChildren<QWidget*>()) {
    w->updateGeometry();
    if (w->layout()) w->layout()->invalidate();
  }
  const QRect area = AvailableArea(parentWidget());
  // Room for the window's frame and title bar, which the window system adds.
  const int maxWidth = area.width() - kFrameAllowance.width();
  const int maxHeight = area.height() - kFrameAllowance.height();
  const QMargins margins = m_outer->contentsMargins();
  const int spacing = std::max(m_outer->spacing(), 0);
  int buttonsHeight = 0;
  for (int k = 0; k < m_outer->count(); ++k)
    if (QLayout* l = m_outer->itemAt(k)->layout()) buttonsHeight = std::max(buttonsHeight, l->sizeHint().height());
  const int budget = std::max(maxHeight - margins.top() - margins.bottom() - buttonsHeight - spacing, 100);
  const int widthBudget = std::max(maxWidth - margins.left() - margins.right(), 100);

  // Sizes of the pieces: a row is as tall as its prompt or field.
  const int n = static_cast<int>(m_pieces.size());
  std::vector<int> heights(static_cast<std::size_t>(n)), widths(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const FormPiece& p = m_pieces[static_cast<std::size_t>(k)];
    if (p.group) {
      heights[k] = p.group->sizeHint().height();
      widths[k] = p.group->sizeHint().width();
    } else {
      const QSize f = p.field->sizeHint();
      const QSize l = p.prompt ? p.prompt->sizeHint() : QSize();
      heights[k] = std::max(f.height(), l.height());
      widths[k] = f.width() + (p.prompt ? l.width() + kRowSpacing : 0);
    }
  }

  // Columns take consecutive pieces; the smallest tallest column for k columns.
  auto packed = [&](int columns) { return BalancedColumns(heights, columns, kRowSpacing); };
  auto widthOf = [&](const std::vector<int>& starts) {
    int total = 0;
    for (std::size_t c = 0; c < starts.size(); ++c) {
      const int end = c + 1 < starts.size() ? starts[c + 1] : n;
      int widest = 0;
      for (int k = starts[c]; k < end; ++k) widest = std::max(widest, widths[k]);
      total += widest;
    }
    return total + static_cast<int>(starts.size() - 1) * kColumnSpacing;
  };
  auto heightOf = [&](const std::vector<int>& starts) {
    int tallest = 0;
    for (std::size_t c = 0; c < starts.size(); ++c) {
      const int end = c + 1 < starts.size() ? starts[c + 1] : n;
      int h = 0;
      for (int k = starts[c]; k < end; ++k) h += heights[k] + (k > starts[c] ? kRowSpacing : 0);
      tallest = std::max(tallest, h);
    }
    return tallest;
  };
  // One column while the form is not tall; more while they fit side by
  // side; the first layout that is not taller than the comfortable height,
  // else the first within the screen, else the lowest that fits in width.
  const int comfortable = std::min(budget, kTallForm);
  std::vector<int> chosen = packed(1);
  std::vector<int> lowest = chosen;
  bool fits = heightOf(chosen) <= comfortable;
  if (!fits) {
    std::vector<int> withinScreen;
    for (int columns = 2; columns <= std::max(n, 1); ++columns) {
      std::vector<int> starts = packed(columns);
      if (static_cast<int>(starts.size()) < columns) break;  // no more pieces to spread
      if (widthOf(starts) > widthBudget) break;
      if (heightOf(starts) < heightOf(lowest)) lowest = starts;
      if (heightOf(starts) <= comfortable) {
        chosen = starts;
        fits = true;
        break;
      }
      if (withinScreen.empty() && heightOf(starts) <= budget) withinScreen = starts;
    }
    if (!fits) {
      if (heightOf(chosen) <= budget) fits = true;
      else if (!withinScreen.empty()) chosen = withinScreen, fits = true;
      else chosen = lowest, fits = heightOf(lowest) <= budget;
    }
  }

  // The columns.
  auto* host = new QWidget;
  auto* columns = new QHBoxLayout(host);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(kColumnSpacing);
  for (std::size_t c = 0; c < chosen.size(); ++c) {
    const int end = c + 1 < chosen.size() ? chosen[c + 1] : n;
    auto* column = new QVBoxLayout;
    column->setSpacing(kRowSpacing);
    columns->addLayout(column, 1);
    QFormLayout* rows = nullptr;
    for (int k = chosen[c]; k < end; ++k) {
      const FormPiece& p = m_pieces[static_cast<std::size_t>(k)];
      if (p.group) {
        rows = nullptr;
        column->addWidget(p.group);
        continue;
      }
      if (!rows) {
        rows = new QFormLayout;
        rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        column->addLayout(rows);
      }
      if (p.prompt) rows->addRow(p.prompt, p.field);
      else rows->addRow(p.field);
    }
    column->addStretch(1);
  }
  m_columns = std::max(static_cast<int>(chosen.size()), 1);

  // In place of the previous arrangement, above the buttons.
  QWidget* form = host;
  QScrollArea* scroll = nullptr;
  if (!fits) {
    scroll = new QScrollArea;
    scroll->setObjectName("formScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(host);
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    scroll->setMinimumWidth(std::min(host->sizeHint().width() + bar + 4, widthBudget));
    scroll->setMaximumHeight(budget);
    scroll->setMinimumHeight(std::min(budget, std::max(host->sizeHint().height() / 2, 200)));
    form = scroll;
  }
  if (m_form) {
    m_outer->removeWidget(m_form);
    m_form->hide();
    m_form->deleteLater();
  }
  m_form = form;
  m_scroll = scroll;
  m_outer->insertWidget(0, form, 1);
  adjustSize();
  if (height() > maxHeight || width() > maxWidth)
    resize(std::min(width(), maxWidth), std::min(height(), maxHeight));
}

void DialogWindow::KeepOnScreen() {
  const QRect area = AvailableArea(parentWidget());
  const QRect frame = frameGeometry();
  int x = frame.left(), y = frame.top();
  if (frame.right() > area.right()) x = area.right() - frame.width() + 1;
  if (frame.bottom() > area.bottom()) y = area.bottom() - frame.height() + 1;
  x = std::max(x, area.left());
  y = std::max(y, area.top());
  if (x != frame.left() || y != frame.top()) move(pos() + QPoint(x - frame.left(), y - frame.top()));
}

void DialogWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  KeepOnScreen();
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

void DialogWindow::Key(int vk) {
  if (!m_dialog || m_finished) return;
  PullWidgets();
  m_dialog->PressKey(vk);
  if (!m_dialog) return;  // the handler destroyed the window
  AfterHandler();
}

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
  show();
  raise();
  return true;
}

}  // namespace gui
