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

// Room the window system takes around a dialog (frame and title bar).
const QSize kFrameAllowance(16, 48);
// Spacing between rows and between columns of the form, and between the
// cells of a table.
constexpr int kRowSpacing = 6;
constexpr int kColumnSpacing = 18;
constexpr int kCellSpacing = 4;
// The narrowest edit of a table cell, and the lowest a scrolling table gets.
constexpr int kCellWidth = 56;
constexpr int kSmallestTable = 160;
// A form taller than this goes into columns when they fit side by side.
constexpr int kTallForm = 640;

// A field: what takes a value and a prompt.
bool IsField(const Control& c) {
  return c.kind == ControlKind::Edit || c.kind == ControlKind::Combo || c.kind == ControlKind::ListBox;
}

// A field that a unit text may follow on its line.
bool TakesUnit(const Control& c) {
  return (c.kind == ControlKind::Edit && !c.multiline) || c.kind == ControlKind::Combo;
}

// What reads as the unit of the field before it: a short static text on one
// line ("msec", "m", "Hz"; often filled in later), or a read-only box
// without a prompt that the dialog fills with the unit.
bool IsUnit(const Control& c) {
  if (c.kind == ControlKind::Static) return c.label.size() <= 16 && c.label.find('\n') == std::string::npos;
  return c.kind == ControlKind::Edit && c.readOnly && !c.multiline && c.label.empty();
}

// A static text that is a note of its own, not the prompt of what follows.
bool IsNote(const Control& c) { return c.label.empty() || c.label.find('\n') != std::string::npos || c.label.size() > 60; }

// The prompt of a field that continues the line of the field before it
// ("from [ ] to [ ]").
bool IsJoining(const std::string& prompt) { return prompt == "to" || prompt == "-" || prompt == "~" || prompt == "\xef\xbd\x9e"; }

// A cell that names itself with a caption beside it.
bool Captioned(const Control& c) { return c.kind == ControlKind::Check || c.kind == ControlKind::Radio; }

// An edit that asks for the width its use needs: a table's cell, as wide as
// a number; a unit, as wide as its text; any other, Qt's width for it.
class BoxEdit : public QLineEdit {
 public:
  enum Use { kField, kCell, kUnit };
  BoxEdit(Use use, QWidget* parent) : QLineEdit(parent), m_use(use) {}
  QSize sizeHint() const override {
    QSize s = QLineEdit::sizeHint();
    const QFontMetrics fm = fontMetrics();
    // A read-only cell or a unit shows its text as it is; an editable cell
    // has room for a number.
    if (m_use == kUnit || (m_use == kCell && isReadOnly())) s.setWidth(std::max(24, fm.horizontalAdvance(text()) + 12));
    else if (m_use == kCell) s.setWidth(std::max(kCellWidth, fm.horizontalAdvance(QStringLiteral("-00000.000")) + 12));
    return s;
  }
  QSize minimumSizeHint() const override { return m_use == kField ? QLineEdit::minimumSizeHint() : sizeHint(); }
  Use BoxUse() const { return m_use; }

 private:
  Use m_use;
};

// A scroll area that asks for the size it is given: its content's whole
// size, or a height that scrolls the content.
class FittedScroll : public QScrollArea {
 public:
  explicit FittedScroll(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  void Fit(QSize content, int height) {
    const bool scrolls = height < content.height();
    const int bar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2 : 0;
    m_hint = QSize(content.width() + bar, std::min(height, content.height()));
    setMinimumWidth(m_hint.width());
    setFixedHeight(m_hint.height());
    updateGeometry();
  }
  QSize sizeHint() const override { return m_hint; }
  QSize minimumSizeHint() const override { return m_hint; }

 private:
  QSize m_hint;
};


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
  m_host = new QWidget(this);
  m_host->setObjectName("form");
  std::deque<Control>& controls = m_dialog->Controls();
  const int n = static_cast<int>(controls.size());
  m_controlWidgets.assign(static_cast<std::size_t>(n), nullptr);

  // The tables: which control belongs to which grid.
  std::map<int, int> indexOf;
  for (int i = 0; i < n; ++i) indexOf.try_emplace(controls[static_cast<std::size_t>(i)].id, i);
  auto index = [&](int id) {
    auto it = indexOf.find(id);
    return it == indexOf.end() ? -1 : it->second;
  };
  std::vector<int> gridOf(static_cast<std::size_t>(n), -1);
  for (const platform::CDialog::Table& table : m_dialog->Tables()) {
    Grid g;
    const int t = static_cast<int>(m_grids.size());
    std::size_t columns = table.titles.size();
    for (const auto& row : table.rows) columns = std::max(columns, row.size());
    for (std::size_t c = 0; c < columns; ++c) {
      const int title = c < table.titles.size() && table.titles[c] != 0 ? index(table.titles[c]) : -1;
      g.titles.push_back(title);
      if (title >= 0) gridOf[static_cast<std::size_t>(title)] = t;
      const int heading = c < table.headings.size() && table.headings[c] != 0 ? index(table.headings[c]) : -1;
      g.headings.push_back(heading);
      if (heading >= 0) gridOf[static_cast<std::size_t>(heading)] = t;
    }
    for (const auto& row : table.rows) {
      std::vector<int> cells(columns, -1);
      for (std::size_t c = 0; c < row.size(); ++c) {
        const int k = row[c] != 0 ? index(row[c]) : -1;
        if (k < 0 || gridOf[static_cast<std::size_t>(k)] >= 0) continue;
        cells[c] = k;
        gridOf[static_cast<std::size_t>(k)] = t;
      }
      g.cells.push_back(std::move(cells));
    }
    m_grids.push_back(std::move(g));
  }

  // Edits in tables and edits that hold a unit take the widths of their use.
  m_use.assign(static_cast<std::size_t>(n), BoxEdit::kField);
  for (int i = 0; i < n; ++i)
    if (gridOf[static_cast<std::size_t>(i)] >= 0) m_use[static_cast<std::size_t>(i)] = BoxEdit::kCell;
  int groupPiece = -1;                  // the piece of the group the lines go into, if any
  QHBoxLayout* buttonRow = nullptr;     // a run of consecutive buttons in the form
  QHBoxLayout* dialogButtons = nullptr; // OK and Cancel at the bottom
  std::vector<char> done(static_cast<std::size_t>(n), 0);
  auto addEntry = [&](Entry e) {
    if (groupPiece >= 0) m_pieces[static_cast<std::size_t>(groupPiece)].entries.push_back(e);
    else m_pieces.push_back({-1, nullptr, {e}});
  };
  auto parentNow = [&]() -> QWidget* {
    return groupPiece >= 0 ? static_cast<QWidget*>(m_pieces[static_cast<std::size_t>(groupPiece)].box) : m_host;
  };
  auto makeWidget = [&](int k, QWidget* parent) {
    Control& c = controls[static_cast<std::size_t>(k)];
    QWidget* w = MakeWidget(c, k, parent);
    m_controlWidgets[static_cast<std::size_t>(k)] = w;
    m_widgets.try_emplace(c.id, w);
    InstallKeyFilter(w);
    done[static_cast<std::size_t>(k)] = 1;
    return w;
  };
  auto next = [&](int k) -> Control* {
    return k + 1 < n && !done[static_cast<std::size_t>(k) + 1] && gridOf[static_cast<std::size_t>(k) + 1] < 0
               ? &controls[static_cast<std::size_t>(k) + 1]
               : nullptr;
  };

  for (int i = 0; i < n; ++i) {
    if (done[static_cast<std::size_t>(i)]) continue;
    Control& c = controls[static_cast<std::size_t>(i)];
    if (gridOf[static_cast<std::size_t>(i)] >= 0) {
      // The whole table where its first control is declared.
      buttonRow = nullptr;
      const int t = gridOf[static_cast<std::size_t>(i)];
      Grid& g = m_grids[static_cast<std::size_t>(t)];
      auto* scroll = new FittedScroll(parentNow());
      scroll->setObjectName(QString("table%1").arg(t));
      g.scroll = scroll;
      g.host = new QWidget;
      g.host->setObjectName(QString("grid%1").arg(t));
      std::vector<int> headers = g.headings;
      headers.insert(headers.end(), g.titles.begin(), g.titles.end());
      for (int title : headers)
        if (title >= 0 && !done[static_cast<std::size_t>(title)]) {
          auto* label = static_cast<QLabel*>(makeWidget(title, g.host));
          label->setWordWrap(false);
          label->setProperty("tableTitle", true);
          label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        }
      for (const auto& row : g.cells)
        for (int k : row)
          if (k >= 0)
            if (auto* edit = qobject_cast<QLineEdit*>(makeWidget(k, g.host))) edit->setMinimumWidth(kCellWidth);
      scroll->setWidget(g.host);
      addEntry({-1, t});
      continue;
    }
    if (c.kind == ControlKind::Group) {
      buttonRow = nullptr;
      done[static_cast<std::size_t>(i)] = 1;
      if (c.label.empty()) {
        // An empty group ends the group before it.
        groupPiece = -1;
        continue;
      }
      auto* box = new QGroupBox(StaticText(c.label), m_host);
      box->setObjectName(QString::number(c.id));
      m_controlWidgets[static_cast<std::size_t>(i)] = box;
      m_widgets.try_emplace(c.id, box);
      m_pieces.push_back({i, box, {}});
      groupPiece = static_cast<int>(m_pieces.size()) - 1;
      continue;
    }
    QWidget* parent = parentNow();
    if (c.kind == ControlKind::Button && (c.id == platform::IDOK || c.id == platform::IDCANCEL)) {
      QWidget* w = makeWidget(i, this);
      if (!dialogButtons) {
        dialogButtons = new QHBoxLayout;
        dialogButtons->addStretch(1);
      }
      dialogButtons->addWidget(w);
      continue;
    }
    if (c.kind == ControlKind::Button) {
      if (!buttonRow) {
        // Buttons keep their widths, left-aligned (laid out by Arrange).
        auto* row = new QWidget(parent);
        buttonRow = new QHBoxLayout(row);
        m_lines.push_back({nullptr, row, {}, -1, true});
        addEntry({static_cast<int>(m_lines.size()) - 1, -1});
      }
      makeWidget(i, m_lines.back().field);
      m_lines.back().shownWith.push_back(i);
      continue;
    }
    buttonRow = nullptr;
    Line line;
    // A static text right before a field without a prompt is its prompt.
    int f = i;
    if (c.kind == ControlKind::Static && !IsNote(c)) {
      if (Control* nx = next(i); nx && IsField(*nx) && nx->label.empty()) {
        auto* prompt = static_cast<QLabel*>(makeWidget(i, parent));
        prompt->setWordWrap(false);
        line.prompt = prompt;
        line.promptOf = i;
        f = i + 1;
      }
    }
    Control& fc = controls[static_cast<std::size_t>(f)];
    QWidget* w = makeWidget(f, parent);
    line.shownWith.push_back(f);
    if (!line.prompt && IsField(fc) && !fc.label.empty()) {
      auto* prompt = new QLabel(ToQt(fc.label), parent);
      prompt->setBuddy(w);
      m_prompts[f] = prompt;
      line.prompt = prompt;
      line.promptOf = f;
    }
    // The field's unit, and fields joined to it ("from [ ] to [ ]"), on its line.
    QWidget* field = w;
    QHBoxLayout* row = nullptr;
    auto rowLayout = [&]() {
      if (!row) {
        field = new QWidget(parent);
        row = new QHBoxLayout(field);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(w, 1);
      }
      return row;
    };
    int last = f;
    for (;;) {
      const Control& lc = controls[static_cast<std::size_t>(last)];
      Control* nx = next(last);
      if (!nx) break;
      if (TakesUnit(lc) && IsUnit(*nx) && !(nx->kind == ControlKind::Static && next(last + 1) &&
                                            IsField(*next(last + 1)) && next(last + 1)->label.empty())) {
        m_use[static_cast<std::size_t>(last) + 1] = BoxEdit::kUnit;
        QWidget* unit = makeWidget(last + 1, field == w ? parent : field);
        if (auto* label = qobject_cast<QLabel*>(unit)) label->setWordWrap(false);
        rowLayout()->addWidget(unit, 0);
        ++last;
        continue;
      }
      if (TakesUnit(lc) && TakesUnit(*nx) && IsJoining(nx->label)) {
        QHBoxLayout* r = rowLayout();
        QWidget* joined = makeWidget(last + 1, field);
        auto* joint = new QLabel(ToQt(nx->label), field);
        joint->setBuddy(joined);
        m_prompts[last + 1] = joint;
        r->addWidget(joint, 0);
        r->addWidget(joined, 1);
        line.shownWith.push_back(last + 1);
        ++last;
        continue;
      }
      break;
    }
    line.field = field;
    if (field == w) m_lineOf[f] = static_cast<int>(m_lines.size());
    if (line.promptOf != f && line.promptOf >= 0) m_lineOf[line.promptOf] = static_cast<int>(m_lines.size());
    m_lines.push_back(line);
    addEntry({static_cast<int>(m_lines.size()) - 1, -1});
    i = last;
  }
  if (dialogButtons) {
    // The buttons keep the order of the template; OK first as declared.
    m_outer->addLayout(dialogButtons);
  }
  m_outer->insertWidget(0, m_host, 1);
  Arrange();
  InstallKeyFilter(this);
}

QRect DialogWindow::AvailableArea(const QWidget* parent) {
  QScreen* screen = parent ? parent->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool DialogWindow::Scrolls() const {
  if (m_scroll) return true;
  for (const Grid& g : m_grids)
    if (g.scroll && g.scroll->isVisibleTo(this) && g.host->sizeHint().height() > g.scroll->height() + 1) return true;
  return false;
}

bool DialogWindow::Shown(int index) const {
  if (!m_dialog || index < 0 || index >= static_cast<int>(m_dialog->Controls().size())) return false;
  return m_dialog->Controls()[static_cast<std::size_t>(index)].visible;
}

bool DialogWindow::LineShown(const Line& line) const {
  // A static text without text on a line of its own takes no room until it has some.
  if (line.shownWith.size() == 1 && !line.prompt && !line.buttons) {
    const Control& c = m_dialog->Controls()[static_cast<std::size_t>(line.shownWith[0])];
    if (c.kind == ControlKind::Static && c.label.empty()) return false;
  }
  return std::any_of(line.shownWith.begin(), line.shownWith.end(), [this](int k) { return Shown(k); });
}

bool DialogWindow::EntryShown(const Entry& e) const {
  if (e.line >= 0) return LineShown(m_lines[static_cast<std::size_t>(e.line)]);
  for (const auto& row : m_grids[static_cast<std::size_t>(e.grid)].cells)
    for (int k : row)
      if (Shown(k)) return true;
  return false;
}

std::vector<char> DialogWindow::ShownControls() const {
  std::vector<char> shown;
  if (!m_dialog) return shown;
  for (const Control& c : m_dialog->Controls())
    shown.push_back(static_cast<char>((c.visible ? 1 : 0) | (c.kind == ControlKind::Static && c.label.empty() ? 2 : 0)));
  return shown;
}

void DialogWindow::FillEntries(QVBoxLayout* column, const std::vector<Entry>& entries) {
  QFormLayout* rows = nullptr;
  for (const Entry& e : entries) {
    if (!EntryShown(e)) continue;
    if (e.grid >= 0) {
      rows = nullptr;
      column->addWidget(m_grids[static_cast<std::size_t>(e.grid)].scroll);
      continue;
    }
    const Line& line = m_lines[static_cast<std::size_t>(e.line)];
    if (!rows) {
      rows = new QFormLayout;
      rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
      rows->setHorizontalSpacing(kRowSpacing * 2);
      column->addLayout(rows);
    }
    if (line.prompt) rows->addRow(line.prompt, line.field);
    else rows->addRow(line.field);
  }
}

QString DialogWindow::ColumnTitle(const Grid& grid, std::size_t c, bool* fromCaptions) const {
  if (fromCaptions) *fromCaptions = false;
  const std::deque<Control>& controls = m_dialog->Controls();
  if (grid.titles[c] >= 0)
    return Shown(grid.titles[c]) ? StaticText(controls[static_cast<std::size_t>(grid.titles[c])].label) : QString();
  // Otherwise the prompt of the column's first field, or the caption that
  // every check or radio of the column has.
  QString caption;
  bool same = true;
  for (const auto& row : grid.cells) {
    if (row[c] < 0) continue;
    const Control& cell = controls[static_cast<std::size_t>(row[c])];
    if (IsField(cell)) {
      if (!cell.label.empty()) return ToQt(cell.label);
      continue;
    }
    if (!Captioned(cell)) continue;
    const QString s = ToQt(cell.label);
    if (s.isEmpty() || (!caption.isEmpty() && s != caption)) same = false;
    caption = s;
  }
  if (!same || caption.isEmpty()) return {};
  if (fromCaptions) *fromCaptions = true;
  return caption;
}

std::vector<QString> DialogWindow::TableTitleTexts() const {
  std::vector<QString> titles;
  for (const Grid& g : m_grids)
    for (std::size_t c = 0; c < g.titles.size(); ++c) titles.push_back(ColumnTitle(g, c, nullptr));
  return titles;
}

QSize DialogWindow::GridBlockSize(const Grid& grid, int blocks) const {
  // Rows and columns as the grid shows them now: the tallest cell of each
  // shown row, the widest cell (or title) of each shown column.
  std::vector<int> rowHeights;
  std::vector<int> widths(grid.titles.size(), 0);
  std::vector<char> columnShown(grid.titles.size(), 0);
  for (const auto& row : grid.cells) {
    int h = 0;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (!Shown(row[c])) continue;
      const QSize s = m_controlWidgets[static_cast<std::size_t>(row[c])]->sizeHint();
      h = std::max(h, s.height());
      widths[c] = std::max(widths[c], s.width());
      columnShown[c] = 1;
    }
    if (h > 0) rowHeights.push_back(h);
  }
  int titleHeight = 0, width = 0;
  const QFontMetrics fm = fontMetrics();
  for (std::size_t c = 0; c < widths.size(); ++c) {
    if (!columnShown[c]) continue;
    const QString title = ColumnTitle(grid, c, nullptr);
    if (!title.isEmpty()) {
      titleHeight = std::max(titleHeight, fm.height() + 4);
      // A title over several columns shares their width.
      if (c + 1 >= widths.size() || grid.titles[c] < 0 || grid.titles[c + 1] != grid.titles[c])
        widths[c] = std::max(widths[c], fm.horizontalAdvance(title) + 4);
    }
    width += widths[c] + kCellSpacing;
  }
  bool headed = false;
  for (std::size_t c = 0; c < grid.headings.size(); ++c) headed = headed || (columnShown[c] && Shown(grid.headings[c]));
  if (headed) titleHeight += fm.height() + 4;
  const int n = static_cast<int>(rowHeights.size());
  blocks = std::clamp(blocks, 1, std::max(n, 1));
  const int perBlock = (n + blocks - 1) / blocks;
  int height = 0;
  for (int b = 0; b < blocks; ++b) {
    int h = titleHeight;
    for (int r = b * perBlock; r < std::min(n, (b + 1) * perBlock); ++r) h += rowHeights[static_cast<std::size_t>(r)] + kCellSpacing;
    height = std::max(height, h);
  }
  return QSize(blocks * width + (blocks - 1) * kColumnSpacing, height);
}

void DialogWindow::LayOutGrid(Grid& grid, int blocks) {
  // The titles of the last layout go; copies of title texts are made again.
  m_titleLabels.erase(std::remove_if(m_titleLabels.begin(), m_titleLabels.end(),
                                     [&](QLabel* l) {
                                       if (l->parentWidget() != grid.host) return false;
                                       l->hide();
                                       if (l->property("titleCopy").toBool()) l->deleteLater();
                                       return true;
                                     }),
                      m_titleLabels.end());
  delete grid.host->layout();
  const std::size_t columns = grid.titles.size();
  std::vector<char> columnShown(columns, 0);
  std::vector<std::size_t> rows;
  for (std::size_t r = 0; r < grid.cells.size(); ++r) {
    bool any = false;
    for (std::size_t c = 0; c < columns; ++c)
      if (Shown(grid.cells[r][c])) any = true, columnShown[c] = 1;
    if (any) rows.push_back(r);
  }
  // A check or radio under a column title named by its caption goes without
  // the caption, centred under the title; the others keep theirs.
  std::vector<char> centred(columns, 0);
  for (std::size_t c = 0; c < columns; ++c) {
    bool fromCaptions = false;
    ColumnTitle(grid, c, &fromCaptions);
    centred[c] = fromCaptions;
    for (const auto& row : grid.cells) {
      if (row[c] < 0) continue;
      auto* button = qobject_cast<QAbstractButton*>(m_controlWidgets[static_cast<std::size_t>(row[c])]);
      if (!button || qobject_cast<QPushButton*>(button)) continue;
      button->setProperty("titledByColumn", fromCaptions);
      const QString caption =
          fromCaptions ? QString() : ToQt(m_dialog->Controls()[static_cast<std::size_t>(row[c])].label);
      if (button->text() != caption) button->setText(caption);
    }
  }
  bool headed = false;
  for (std::size_t c = 0; c < grid.headings.size(); ++c) headed = headed || (columnShown[c] && Shown(grid.headings[c]));
  const int top = headed ? 2 : 1;  // grid rows above the cells

  // A header label: the control's own label in the first block, a copy of
  // its text in the others; a text without a control is always a copy.
  auto header = [&](int control, const QString& text, int block) -> QLabel* {
    QLabel* label = nullptr;
    if (control >= 0) {
      if (!Shown(control)) return nullptr;
      auto* own = static_cast<QLabel*>(m_controlWidgets[static_cast<std::size_t>(control)]);
      if (block == 0) {
        label = own;
      } else {
        label = new QLabel(own->text(), grid.host);
        label->setProperty("titleCopy", true);
        label->setProperty("titleOf", control);
      }
    } else {
      if (text.isEmpty()) return nullptr;
      label = new QLabel(text, grid.host);
      label->setProperty("titleCopy", true);
    }
    label->setWordWrap(false);
    label->show();
    m_titleLabels.push_back(label);
    return label;
  };

  auto* blocksLayout = new QHBoxLayout(grid.host);
  blocksLayout->setContentsMargins(0, 0, 0, 0);
  blocksLayout->setSpacing(kColumnSpacing);
  const int n = static_cast<int>(rows.size());
  blocks = std::clamp(blocks, 1, std::max(n, 1));
  const int perBlock = (n + blocks - 1) / blocks;
  for (int b = 0; b < blocks; ++b) {
    auto* cells = new QGridLayout;
    cells->setHorizontalSpacing(kCellSpacing);
    cells->setVerticalSpacing(kCellSpacing);
    blocksLayout->addLayout(cells);
    // The grid column of each shown column.
    std::vector<int> at(columns, -1);
    int gc = 0;
    for (std::size_t c = 0; c < columns; ++c)
      if (columnShown[c]) at[c] = gc++;
    // Headings and titles over the shown columns that share them.
    auto spans = [&](const std::vector<int>& ids, int gridRow, bool titles) {
      for (std::size_t c = 0; c < columns && c < ids.size();) {
        if (!columnShown[c]) {
          ++c;
          continue;
        }
        std::size_t end = c + 1;
        while (ids[c] >= 0 && end < columns && end < ids.size() && (ids[end] == ids[c] || !columnShown[end])) ++end;
        while (end > c + 1 && !columnShown[end - 1]) --end;
        int span = 0;
        for (std::size_t k = c; k < end; ++k) span += columnShown[k] ? 1 : 0;
        const QString text = titles ? ColumnTitle(grid, c, nullptr) : QString();
        if (QLabel* label = header(ids[c], text, b)) {
          const bool centre = titles && span == 1 && centred[c];
          label->setAlignment((centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignBottom);
          cells->addWidget(label, gridRow, at[c], 1, span);
        }
        c = end;
      }
    };
    if (headed) spans(grid.headings, 0, false);
    spans(grid.titles, top - 1, true);
    for (std::size_t c = 0; c < columns; ++c) {
      if (!columnShown[c]) continue;
      for (int r = b * perBlock; r < std::min(n, (b + 1) * perBlock); ++r) {
        const int k = grid.cells[rows[static_cast<std::size_t>(r)]][c];
        if (k < 0 || !Shown(k)) continue;
        cells->addWidget(m_controlWidgets[static_cast<std::size_t>(k)], r - b * perBlock + top, at[c],
                         centred[c] ? Qt::AlignHCenter : Qt::Alignment());
      }
    }
    cells->setColumnStretch(gc, 1);
    cells->setRowStretch(perBlock + top, 1);
  }
  // Cells of rows not laid out (hidden) stay hidden; the rest show as the model says.
  for (const auto& row : grid.cells)
    for (int k : row)
      if (k >= 0) m_controlWidgets[static_cast<std::size_t>(k)]->setVisible(Shown(k));
  for (const std::vector<int>* ids : {&grid.titles, &grid.headings})
    for (int title : *ids)
      if (title >= 0) {
        QWidget* own = m_controlWidgets[static_cast<std::size_t>(title)];
        own->setVisible(std::find(m_titleLabels.begin(), m_titleLabels.end(), own) != m_titleLabels.end());
      }
}

void DialogWindow::Arrange() {
  if (!m_dialog || m_arranging) return;
  m_arranging = true;
  // Sizes as they will be shown: with the style's margins and fonts, and
  // with the texts set since the layouts last measured (widgets not shown
  // yet do not tell their layouts).
  ensurePolished();
  for (QWidget* w : findChildren<QWidget*>()) {
    w->updateGeometry();
    if (w->layout()) w->layout()->invalidate();
  }
  m_arrangedShown = ShownControls();
  m_arrangedTitles = TableTitleTexts();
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
  const int comfortable = std::min(budget, kTallForm);

  // The lines shown or not, with their prompts.
  for (const Line& line : m_lines) {
    const bool shown = LineShown(line);
    line.field->setVisible(shown);
    if (line.prompt) line.prompt->setVisible(shown && Shown(line.promptOf));
  }
  // Runs of buttons wider than the screen wrap onto more rows.
  for (const Line& line : m_lines) {
    if (!line.buttons) continue;
    delete line.field->layout();
    auto* rows = new QVBoxLayout(line.field);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kRowSpacing);
    QHBoxLayout* row = nullptr;
    int used = 0;
    for (int k : line.shownWith) {
      QWidget* button = m_controlWidgets[static_cast<std::size_t>(k)];
      const int w = button->sizeHint().width() + kRowSpacing;
      if (!row || (used + w > widthBudget && used > 0)) {
        if (row) row->addStretch(1);
        row = new QHBoxLayout;
        row->setSpacing(kRowSpacing);
        rows->addLayout(row);
        used = 0;
      }
      row->addWidget(button);
      used += w;
    }
    if (row) row->addStretch(1);
  }
  // The tables: in as few side-by-side blocks as keep them comfortable.
  for (Grid& g : m_grids) {
    int blocks = 1;
    const QSize one = GridBlockSize(g, 1);
    if (one.height() > comfortable) {
      int best = 1;
      for (int b = 2; b <= 8; ++b) {
        const QSize s = GridBlockSize(g, b);
        if (s.width() > widthBudget) break;
        best = b;
        if (s.height() <= comfortable) break;
      }
      blocks = best;
    }
    LayOutGrid(g, blocks);
    const QSize hint = g.host->sizeHint();
    auto* scroll = static_cast<FittedScroll*>(g.scroll);
    scroll->Fit(hint, hint.height());
  }
  // The group boxes with their shown entries; a box without any is hidden.
  for (Piece& p : m_pieces) {
    if (!p.box) continue;
    delete p.box->layout();
    auto* column = new QVBoxLayout(p.box);
    column->setSpacing(kRowSpacing);
    FillEntries(column, p.entries);
    const bool any = std::any_of(p.entries.begin(), p.entries.end(), [this](const Entry& e) { return EntryShown(e); });
    p.box->setVisible(any && Shown(p.group));
  }
  std::vector<const Piece*> shown;
  for (const Piece& p : m_pieces) {
    if (p.box ? !p.box->isHidden() : EntryShown(p.entries.front())) shown.push_back(&p);
    else if (!p.box && p.entries.front().grid >= 0) m_grids[static_cast<std::size_t>(p.entries.front().grid)].scroll->hide();
  }
  for (const Grid& g : m_grids) {
    bool any = false;
    for (const auto& row : g.cells)
      for (int k : row) any = any || Shown(k);
    g.scroll->setVisible(any);
  }

  // Sizes of the pieces: a line is as tall as its prompt or field.
  auto measure = [&](std::vector<int>& heights, std::vector<int>& widths) {
    heights.assign(shown.size(), 0);
    widths.assign(shown.size(), 0);
    for (std::size_t k = 0; k < shown.size(); ++k) {
      const Piece& p = *shown[k];
      if (p.box) {
        p.box->layout()->invalidate();
        heights[k] = p.box->sizeHint().height();
        widths[k] = std::max(p.box->sizeHint().width(), p.box->minimumSizeHint().width());
      } else if (p.entries.front().grid >= 0) {
        const QSize s = m_grids[static_cast<std::size_t>(p.entries.front().grid)].scroll->sizeHint();
        heights[k] = s.height();
        widths[k] = s.width();
      } else {
        const Line& line = m_lines[static_cast<std::size_t>(p.entries.front().line)];
        const QSize f = line.field->sizeHint();
        const QSize l = line.prompt ? line.prompt->sizeHint() : QSize();
        heights[k] = std::max(f.height(), l.height());
        widths[k] = f.width() + (line.prompt ? l.width() + 2 * kRowSpacing : 0);
      }
    }
  };
  std::vector<int> heights, widths;
  measure(heights, widths);
  const int n = static_cast<int>(shown.size());

  // Columns take consecutive pieces; the smallest tallest column for k columns.
  auto packed = [&](int columns) { return BalancedColumns(heights, columns, kRowSpacing); };
  auto heightOf = [&](const std::vector<int>& starts) {
    int tallest = 0;
    for (std::size_t c = 0; c < starts.size(); ++c) {
      const int end = c + 1 < starts.size() ? starts[c + 1] : n;
      int h = 0;
      for (int k = starts[c]; k < end; ++k) h += heights[static_cast<std::size_t>(k)] + (k > starts[c] ? kRowSpacing : 0);
      tallest = std::max(tallest, h);
    }
    return tallest;
  };
  auto widthOf = [&](const std::vector<int>& starts) {
    int total = 0;
    for (std::size_t c = 0; c < starts.size(); ++c) {
      const int end = c + 1 < starts.size() ? starts[c + 1] : n;
      int w = 0;
      for (int k = starts[c]; k < end; ++k) w = std::max(w, widths[static_cast<std::size_t>(k)]);
      total += w + (c > 0 ? kColumnSpacing : 0);
    }
    return total;
  };
  auto choose = [&](bool& fits) {
    std::vector<int> chosen = packed(1);
    std::vector<int> lowest = chosen;
    fits = heightOf(chosen) <= comfortable;
    if (fits) return chosen;
    std::vector<int> withinScreen;
    for (int columns = 2; columns <= std::max(n, 1); ++columns) {
      std::vector<int> starts = packed(columns);
      if (static_cast<int>(starts.size()) < columns) break;  // no more pieces to spread
      if (widthOf(starts) > widthBudget) break;
      if (heightOf(starts) < heightOf(lowest)) lowest = starts;
      if (heightOf(starts) <= comfortable) {
        fits = true;
        return starts;
      }
      if (withinScreen.empty() && heightOf(starts) <= budget) withinScreen = starts;
    }
    if (heightOf(chosen) <= budget) fits = true;
    else if (!withinScreen.empty()) chosen = withinScreen, fits = true;
    else chosen = lowest, fits = heightOf(lowest) <= budget;
    return chosen;
  };
  bool fits = false;
  std::vector<int> chosen = choose(fits);
  // Too tall still: the tables scroll within the room left to them, so that
  // the controls around them (paging buttons, options) stay in view.
  if (!fits) {
    for (Grid& g : m_grids) {
      if (g.scroll->isHidden()) continue;
      const int excess = heightOf(chosen) - budget;
      if (excess <= 0) break;
      auto* scroll = static_cast<FittedScroll*>(g.scroll);
      const QSize hint = g.host->sizeHint();
      const int room = std::max(hint.height() - excess, std::min(hint.height(), kSmallestTable));
      scroll->Fit(hint, room);
      for (Piece& p : m_pieces)
        if (p.box) p.box->layout()->invalidate();
      measure(heights, widths);
      chosen = choose(fits);
    }
  }

  // The columns.
  delete m_host->layout();
  auto* columns = new QHBoxLayout(m_host);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(kColumnSpacing);
  for (std::size_t c = 0; c < chosen.size(); ++c) {
    const int end = c + 1 < chosen.size() ? chosen[c + 1] : n;
    auto* column = new QVBoxLayout;
    column->setSpacing(kRowSpacing);
    columns->addLayout(column, 1);
    std::vector<Entry> loose;  // lines outside groups share a form, so their prompts align
    auto flush = [&]() {
      FillEntries(column, loose);
      loose.clear();
    };
    for (int k = chosen[c]; k < end; ++k) {
      const Piece& p = *shown[static_cast<std::size_t>(k)];
      if (p.box) {
        flush();
        column->addWidget(p.box);
      } else {
        loose.push_back(p.entries.front());
      }
    }
    flush();
    column->addStretch(1);
  }
  m_columns = std::max(static_cast<int>(chosen.size()), 1);

  // Above the buttons: the columns, or a scroll area around them.
  if (!fits && !m_scroll) {
    m_outer->removeWidget(m_host);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("formScroll");
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_host);
    m_outer->insertWidget(0, m_scroll, 1);
  } else if (fits && m_scroll) {
    m_outer->removeWidget(m_scroll);
    m_host = m_scroll->takeWidget();
    m_host->setParent(this);
    delete m_scroll;
    m_scroll = nullptr;
    m_outer->insertWidget(0, m_host, 1);
    m_host->show();
  }
  if (m_scroll) {
    const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    m_host->layout()->activate();
    m_scroll->setMinimumWidth(std::min(m_host->sizeHint().width() + bar + 4, widthBudget));
    m_scroll->setMaximumHeight(budget);
    m_scroll->setMinimumHeight(std::min(budget, std::max(m_host->sizeHint().height() / 2, 200)));
  }
  // Every layout measures again, the new ones and those around them.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w->layout()) w->layout()->invalidate();
    w->updateGeometry();
  }
  m_outer->invalidate();
  m_outer->activate();
  // The window takes the size the form asks for (smaller too), within the area.
  const QSize wanted = sizeHint().expandedTo(minimumSizeHint());
  resize(std::min(wanted.width(), maxWidth), std::min(wanted.height(), maxHeight));
  m_arranging = false;
  if (isVisible()) KeepOnScreen();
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
        auto* edit = new BoxEdit(use, parent);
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
      connect(radio, &QRadioButton::clicked, this, [this, id, index] {
        if (m_pushing || !m_dialog || m_finished) return;
        PullWidgets();
        if (index >= static_cast<int>(m_dialog->Controls().size())) return;
        Control* clicked = &m_dialog->Controls()[static_cast<std::size_t>(index)];
        const int group = clicked->group != 0 ? clicked->group : id;
        for (Control& o : m_dialog->Controls())
          if (o.kind == ControlKind::Radio && (o.group != 0 ? o.group : o.id) == group) o.value = 0;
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
      auto* box = static_cast<QGroupBox*>(w);
      if (box->title() != StaticText(CaptionOf(c))) box->setTitle(StaticText(CaptionOf(c)));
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
