// The form of a dialog window: built once from the dialog's controls (lines,
// group boxes, tables, buttons) and arranged in columns within the screen
// whenever the shown controls change (see dialog_window.h).
#include "gui/dialog_window.h"

#include <algorithm>
#include <deque>

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/dialog_widgets.h"
#include "gui/qt_strings.h"

namespace gui {

using platform::Control;
using platform::ControlKind;

namespace dialog_form {
// Room the window system takes around a dialog (frame and title bar).
const QSize kFrameAllowance(16, 48);
}  // namespace dialog_form

// What the building of the form keeps from one control to the next.
struct DialogWindow::BuildState {
  std::vector<int> gridOf;               // by control index: its table, -1 none
  std::vector<char> done;                // by control index: 1 once its widget is made
  // An index rather than a pointer, so it stays good while more pieces are appended.
  int groupPiece = -1;                   // the piece of the group the lines go into, if any
  // Non-null while a run of buttons is open. Building a line, a table or a group clears it, so the
  // next button starts a new row.
  QHBoxLayout* buttonRow = nullptr;      // a run of consecutive buttons in the form
  QHBoxLayout* dialogButtons = nullptr;  // OK and Cancel at the bottom
};

// Runs once through the controls in declaration order and makes their widgets, recording lines,
// grids and pieces. The actual placing is left to Arrange, which can be run again when the shown
// controls change.
void DialogWindow::Build() {
  m_outer = new QVBoxLayout(this);
  m_host = new QWidget(this);
  m_host->setObjectName("form");
  std::deque<Control>& controls = m_dialog->Controls();
  const int n = static_cast<int>(controls.size());
  m_controlWidgets.assign(static_cast<std::size_t>(n), nullptr);

  // The tables: which control belongs to which grid.
  BuildState state;
  for (GridCells& cells : GridsOfTables(*m_dialog, state.gridOf)) {
    Grid g;
    static_cast<GridCells&>(g) = std::move(cells);
    m_grids.push_back(std::move(g));
  }
  // Edits in tables and edits that hold a unit take the widths of their use.
  m_use.assign(static_cast<std::size_t>(n), BoxEdit::kField);
  for (int i = 0; i < n; ++i)
    if (state.gridOf[static_cast<std::size_t>(i)] >= 0) m_use[static_cast<std::size_t>(i)] = BoxEdit::kCell;
  state.done.assign(static_cast<std::size_t>(n), 0);

  for (int i = 0; i < n; ++i) {
    // A table makes all its cells and titles when its first control comes up, so later controls of
    // that table are already done when the loop gets to them.
    if (state.done[static_cast<std::size_t>(i)]) continue;
    const Control& c = controls[static_cast<std::size_t>(i)];
    if (state.gridOf[static_cast<std::size_t>(i)] >= 0) {
      // The whole table where its first control is declared.
      BuildTable(state, state.gridOf[static_cast<std::size_t>(i)]);
    } else if (c.kind == ControlKind::Group) {
      BuildGroup(state, i);
    } else if (c.kind == ControlKind::Button && (c.id == platform::IDOK || c.id == platform::IDCANCEL)) {
      AddDialogButton(state, i);
    } else if (c.kind == ControlKind::Button) {
      AddFormButton(state, i);
    } else {
      // A line may take in following controls as field, unit or joined field. BuildLine returns
      // the last index it used, and the loop's own increment moves past it.
      i = BuildLine(state, i);
    }
  }
  if (state.dialogButtons) {
    // The buttons keep the order of the template; OK first as declared.
    m_outer->addLayout(state.dialogButtons);
  }
  // The form goes in above the buttons and takes the spare height. Both must be in the outer
  // layout before Arrange, which measures the button row to learn the room left for the form.
  m_outer->insertWidget(0, m_host, 1);
  Arrange();
  InstallKeyFilter(this);
}

// Inside a group the entry joins the group's piece; outside, it becomes a piece of its own. A
// piece without a box therefore holds exactly one entry, which the measuring and column code
// relies on when it takes the front one.
void DialogWindow::AddEntry(BuildState& state, Entry e) {
  if (state.groupPiece >= 0) m_pieces[static_cast<std::size_t>(state.groupPiece)].entries.push_back(e);
  else m_pieces.push_back({-1, nullptr, {e}});
}

QWidget* DialogWindow::FormParent(const BuildState& state) const {
  return state.groupPiece >= 0 ? static_cast<QWidget*>(m_pieces[static_cast<std::size_t>(state.groupPiece)].box)
                               : m_host;
}

QWidget* DialogWindow::MakeControlWidget(BuildState& state, int k, QWidget* parent) {
  Control& c = m_dialog->Controls()[static_cast<std::size_t>(k)];
  QWidget* w = MakeWidget(c, k, parent);
  m_controlWidgets[static_cast<std::size_t>(k)] = w;
  // When several controls share an id, the first one made keeps it in this map. Lookups by control
  // index are not affected, as each control has its own slot there.
  m_widgets.try_emplace(c.id, w);
  InstallKeyFilter(w);
  state.done[static_cast<std::size_t>(k)] = 1;
  return w;
}

// The control after k if it can still join the current line: not yet built and not part of a
// table. Null at the end of the list, so callers may probe ahead without checking the range.
Control* DialogWindow::NextLoose(const BuildState& state, int k) const {
  const std::size_t next = static_cast<std::size_t>(k) + 1;
  return next < state.done.size() && !state.done[next] && state.gridOf[next] < 0 ? &m_dialog->Controls()[next]
                                                                                 : nullptr;
}

void DialogWindow::BuildTable(BuildState& state, int t) {
  state.buttonRow = nullptr;
  Grid& g = m_grids[static_cast<std::size_t>(t)];
  auto* scroll = new FittedScroll(FormParent(state));
  scroll->setObjectName(QString("table%1").arg(t));
  g.scroll = scroll;
  // Made without a parent; setWidget at the end hands it to the scroll area, which then owns it
  // together with its cells.
  g.host = new QWidget;
  g.host->setObjectName(QString("grid%1").arg(t));
  // A title over several columns appears once per column in this list. The done check below makes
  // its label a single time.
  std::vector<int> headers = g.headings;
  headers.insert(headers.end(), g.titles.begin(), g.titles.end());
  for (int title : headers)
    if (title >= 0 && !state.done[static_cast<std::size_t>(title)]) {
      auto* label = static_cast<QLabel*>(MakeControlWidget(state, title, g.host));
      label->setWordWrap(false);
      label->setProperty("tableTitle", true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
  for (const auto& row : g.cells)
    for (int k : row) {
      if (k < 0) continue;
      QWidget* cell = MakeControlWidget(state, k, g.host);
      if (auto* edit = qobject_cast<QLineEdit*>(cell))
        edit->setMinimumWidth(m_dialog->Controls()[static_cast<std::size_t>(k)].chars > 0 ? edit->sizeHint().width()
                                                                                        : kCellWidth);
      else if (auto* text = qobject_cast<QLabel*>(cell))
        text->setWordWrap(false);  // a row's text on its row
    }
  scroll->setWidget(g.host);
  AddEntry(state, {-1, t});
}

// Opens a new piece that takes the following lines until another group begins. Boxes are made as
// children of the form itself, so groups stand side by side and do not nest.
void DialogWindow::BuildGroup(BuildState& state, int i) {
  const Control& c = m_dialog->Controls()[static_cast<std::size_t>(i)];
  state.buttonRow = nullptr;
  state.done[static_cast<std::size_t>(i)] = 1;
  if (c.label.empty()) {
    // An empty group ends the group before it.
    state.groupPiece = -1;
    return;
  }
  auto* box = new FrameGroupBox(StaticText(c.label), m_host);
  box->setObjectName(QString::number(c.id));
  m_controlWidgets[static_cast<std::size_t>(i)] = box;
  m_widgets.try_emplace(c.id, box);
  m_pieces.push_back({i, box, {}});
  state.groupPiece = static_cast<int>(m_pieces.size()) - 1;
}

void DialogWindow::AddDialogButton(BuildState& state, int i) {
  QWidget* w = MakeControlWidget(state, i, this);
  if (!state.dialogButtons) {
    state.dialogButtons = new QHBoxLayout;
    // The stretch comes first, which pushes the buttons to the right edge.
    state.dialogButtons->addStretch(1);
  }
  state.dialogButtons->addWidget(w);
}

void DialogWindow::AddFormButton(BuildState& state, int i) {
  if (!state.buttonRow) {
    // Buttons keep their widths, left-aligned (laid out by Arrange).
    auto* row = new QWidget(FormParent(state));
    // This layout marks the open run and nothing is added to it. WrapButtonRows deletes it and
    // puts the buttons into rows that fit the width.
    state.buttonRow = new QHBoxLayout(row);
    m_lines.push_back({nullptr, row, {}, -1, true});
    AddEntry(state, {static_cast<int>(m_lines.size()) - 1, -1});
  }
  // The last line is the button line here: any other line clears buttonRow before it is added,
  // which would have opened a new row above.
  MakeControlWidget(state, i, m_lines.back().field);
  m_lines.back().shownWith.push_back(i);
}

// Builds one line and returns the last control index it used. For a text at i, an edit without a
// label at i + 1 and a unit at i + 2, the text becomes the prompt, the unit joins the field, and
// the result is i + 2.
int DialogWindow::BuildLine(BuildState& state, int i) {
  std::deque<Control>& controls = m_dialog->Controls();
  const Control& c = controls[static_cast<std::size_t>(i)];
  QWidget* parent = FormParent(state);
  state.buttonRow = nullptr;
  Line line;
  // A static text right before a field without a prompt is its prompt.
  int f = i;
  if (c.kind == ControlKind::Static && !IsNote(c)) {
    if (Control* nx = NextLoose(state, i); nx && IsField(*nx) && nx->label.empty()) {
      auto* prompt = static_cast<QLabel*>(MakeControlWidget(state, i, parent));
      prompt->setWordWrap(false);
      line.prompt = prompt;
      line.promptOf = i;
      f = i + 1;
    }
  }
  const Control& fc = controls[static_cast<std::size_t>(f)];
  QWidget* w = MakeControlWidget(state, f, parent);
  line.shownWith.push_back(f);
  // A field that carries its own label gets a prompt label made for it. Its visibility then
  // follows the field, since promptOf names the field itself.
  if (!line.prompt && IsField(fc) && !fc.label.empty()) {
    auto* prompt = new QLabel(ToQt(fc.label), parent);
    prompt->setBuddy(w);
    m_prompts[f] = prompt;
    line.prompt = prompt;
    line.promptOf = f;
  }
  QWidget* field = w;
  const int last = ExtendLine(state, line, f, w, field, parent);
  line.field = field;
  // ExtendLine may have wrapped the field in a row widget. The field's index is recorded when it
  // stands alone as the line's field.
  if (field == w) m_lineOf[f] = static_cast<int>(m_lines.size());
  if (line.promptOf != f && line.promptOf >= 0) m_lineOf[line.promptOf] = static_cast<int>(m_lines.size());
  m_lines.push_back(line);
  AddEntry(state, {static_cast<int>(m_lines.size()) - 1, -1});
  return last;
}

// Adds units and joined fields to the line as long as the next control fits. On the first addition
// it replaces field by a container holding w, so a plain line keeps its bare widget.
int DialogWindow::ExtendLine(BuildState& state, Line& line, int f, QWidget* w, QWidget*& field, QWidget* parent) {
  std::deque<Control>& controls = m_dialog->Controls();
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
    Control* nx = NextLoose(state, last);
    if (!nx) break;
    // A text that looks like a unit is left alone when a field without a label follows it, because
    // BuildLine will need that text as the prompt of the next line.
    if (TakesUnit(lc) && IsUnit(*nx) &&
        !(nx->kind == ControlKind::Static && NextLoose(state, last + 1) && IsField(*NextLoose(state, last + 1)) &&
          NextLoose(state, last + 1)->label.empty())) {
      // The use is noted before the widget is made, the same order Build keeps for table cells.
      m_use[static_cast<std::size_t>(last) + 1] = BoxEdit::kUnit;
      QWidget* unit = MakeControlWidget(state, last + 1, field == w ? parent : field);
      if (auto* label = qobject_cast<QLabel*>(unit)) label->setWordWrap(false);
      rowLayout()->addWidget(unit, 0);
      ++last;
      continue;
    }
    if (TakesUnit(lc) && TakesUnit(*nx) && IsJoining(nx->label)) {
      // Must run before the joined widget is made: it may create the container that serves as that
      // widget's parent.
      QHBoxLayout* r = rowLayout();
      QWidget* joined = MakeControlWidget(state, last + 1, field);
      auto* joint = new QLabel(ToQt(nx->label), field);
      joint->setBuddy(joined);
      m_prompts[last + 1] = joint;
      r->addWidget(joint, 0);
      r->addWidget(joined, 1);
      // A joined field can keep the line visible by itself. Units are not entered here, so a unit
      // alone does not hold an otherwise hidden line open.
      line.shownWith.push_back(last + 1);
      ++last;
      continue;
    }
    break;
  }
  return last;
}

QRect DialogWindow::AvailableArea(const QWidget* parent) {
  QScreen* screen = parent ? parent->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool DialogWindow::Scrolls() const {
  if (m_scroll) return true;
  // A table scrolls when its contents are more than one pixel taller than its view: contents of
  // 300 in a view of 299 do not count, in 298 they do.
  for (const Grid& g : m_grids)
    if (g.scroll && g.scroll->isVisibleTo(this) && g.host->sizeHint().height() > g.scroll->height() + 1) return true;
  return false;
}

// An index of -1, used for empty cells and missing titles, counts as not shown, so callers may
// pass such entries straight in.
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

// A snapshot of what decides the arrangement, one value per control: bit 0 for visible, bit 1 for
// a static text that is empty. The second bit is there because LineShown drops an empty text even
// when it is visible.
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
      // A table ends the current form layout. Lines after it start a new one, so prompts align
      // within a run of lines and not across a table.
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

// A column with a title control uses that control's text, or nothing while it is hidden. Otherwise
// the title is worked out from the cells, hidden ones included, so hiding a row does not change
// it.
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
      // A labelled field settles the title at once, even after captions have been collected from
      // rows above it.
      if (!cell.label.empty()) return ToQt(cell.label);
      continue;
    }
    if (!Captioned(cell)) continue;
    const QString s = ToQt(cell.label);
    // One empty or differing caption rules out a shared title. The controls then keep their own
    // captions.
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

// Estimates the size LayOutGrid would give with this many blocks, without touching any widget. It
// must split rows and count titles the same way, or LayOutGrids would choose a block count on
// wrong figures.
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
  // Rounds up, so the last block may be shorter: 10 rows in 3 blocks give 4, 4 and 2. The tallest
  // block decides the height.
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
                                       // The label list is shared by the tables, so labels of
                                       // other grids are left in it. A control's own title label
                                       // is hidden and kept for reuse, while copies are deleted.
                                       if (l->parentWidget() != grid.host) return false;
                                       l->hide();
                                       if (l->property("titleCopy").toBool()) l->deleteLater();
                                       return true;
                                     }),
                      m_titleLabels.end());
  // Qt does not replace a layout a widget already has, so the old one must go first. Deleting it
  // leaves the cell widgets alive as children of the host.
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
      // The caption is taken from the control again when the title no longer comes from the
      // captions, so a text blanked by an earlier layout returns.
      const QString caption =
          fromCaptions ? QString() : ToQt(m_dialog->Controls()[static_cast<std::size_t>(row[c])].label);
      if (button->text() != caption) button->setText(caption);
    }
  }
  bool headed = false;
  for (std::size_t c = 0; c < grid.headings.size(); ++c) headed = headed || (columnShown[c] && Shown(grid.headings[c]));
  // With headings, row 0 holds them and row 1 the titles, so cells start at row 2; without
  // headings the titles move up to row 0.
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
    // Hidden columns get no grid column. For columns shown, hidden, shown, the positions are 0, -1
    // and 1, and gc ends at 2.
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
        // Extends over columns with the same title control and passes hidden ones in between;
        // hidden ones at the end are given back. With the same title on three columns and the
        // middle one hidden, end is 3 and the span is 2 grid columns.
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
    // The empty column and row after the last cells take the spare room, which keeps the cells
    // together at the top left.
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
        // A title's own label shows when header() has just put it in the list. One not placed this
        // time would otherwise stay visible at its old position.
        own->setVisible(std::find(m_titleLabels.begin(), m_titleLabels.end(), own) != m_titleLabels.end());
      }
}

// The steps depend on each other: lines are shown or hidden first, tables are sized before the
// groups that contain them, and pieces are measured after the groups are filled. The flag stops a
// nested call, since these steps themselves change visibility and geometry.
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
  const QSize most(area.width() - dialog_form::kFrameAllowance.width(),
                   area.height() - dialog_form::kFrameAllowance.height());
  const FormRoom room = RoomOfForm(most);

  ShowLines();
  WrapButtonRows(room.widthBudget);
  LayOutGrids(room);
  FillGroups();
  // Pointers into m_pieces, good for the rest of this run because pieces are added by Build and
  // not while arranging.
  const std::vector<const Piece*> shown = ShownPieces();
  std::vector<int> heights, widths;
  MeasurePieces(shown, heights, widths);
  ColumnChoice choice = ChooseColumns(heights, widths, room);
  // Tables are made to scroll first. If that is still not enough, choice.fits stays false and
  // PlaceForm puts the whole form in a scroll area.
  if (!choice.fits) choice = ScrollTablesToFit(shown, heights, widths, choice, room);
  FillColumns(shown, choice.starts);
  PlaceForm(choice.fits, room);
  FitWindow(most);
  m_arranging = false;
  if (isVisible()) KeepOnScreen();
}

FormRoom DialogWindow::RoomOfForm(QSize most) const {
  const QMargins margins = m_outer->contentsMargins();
  const int spacing = std::max(m_outer->spacing(), 0);
  int buttonsHeight = 0;
  for (int k = 0; k < m_outer->count(); ++k)
    if (QLayout* l = m_outer->itemAt(k)->layout()) buttonsHeight = std::max(buttonsHeight, l->sizeHint().height());
  FormRoom room;
  // With 720 pixels of height, margins of 9 above and below, buttons of 30 and a spacing of 6, the
  // form gets 666. The floor of 100 keeps the later steps working on a tiny screen.
  room.budget = std::max(most.height() - margins.top() - margins.bottom() - buttonsHeight - spacing, 100);
  room.widthBudget = std::max(most.width() - margins.left() - margins.right(), 100);
  room.comfortable = std::min(room.budget, kTallForm);
  return room;
}

void DialogWindow::ShowLines() {
  for (const Line& line : m_lines) {
    const bool shown = LineShown(line);
    line.field->setVisible(shown);
    // A prompt that is a control of its own can be hidden while its field stays, so both
    // conditions count.
    if (line.prompt) line.prompt->setVisible(shown && Shown(line.promptOf));
  }
}

void DialogWindow::WrapButtonRows(int widthBudget) {
  for (const Line& line : m_lines) {
    if (!line.buttons) continue;
    // The old layout goes so that a new one can be set; the buttons remain children of the field
    // and are placed again below.
    delete line.field->layout();
    auto* rows = new QVBoxLayout(line.field);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kRowSpacing);
    QHBoxLayout* row = nullptr;
    int used = 0;
    for (int k : line.shownWith) {
      QWidget* button = m_controlWidgets[static_cast<std::size_t>(k)];
      const int w = button->sizeHint().width() + kRowSpacing;
      // A button wider than the budget still gets a row of its own. With a budget of 300 and three
      // buttons of 120, spacing included, two fit and the third starts a new row.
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
}

// Splits a tall table into blocks side by side. It tries 2 to 8 blocks and stops at the first that
// is low enough, or before the first that is too wide. The widest split that fits is kept even if
// still too tall.
void DialogWindow::LayOutGrids(const FormRoom& room) {
  for (Grid& g : m_grids) {
    int blocks = 1;
    const QSize one = GridBlockSize(g, 1);
    if (one.height() > room.comfortable) {
      int best = 1;
      for (int b = 2; b <= 8; ++b) {
        const QSize s = GridBlockSize(g, b);
        if (s.width() > room.widthBudget) break;
        best = b;
        if (s.height() <= room.comfortable) break;
      }
      blocks = best;
    }
    LayOutGrid(g, blocks);
    const QSize hint = g.host->sizeHint();
    auto* scroll = static_cast<FittedScroll*>(g.scroll);
    // Gives the table its full height for now; ScrollTablesToFit lowers it later if the columns do
    // not fit.
    scroll->Fit(hint, hint.height());
  }
}

void DialogWindow::FillGroups() {
  for (Piece& p : m_pieces) {
    if (!p.box) continue;
    delete p.box->layout();
    auto* column = new QVBoxLayout(p.box);
    column->setSpacing(kRowSpacing);
    FillEntries(column, p.entries);
    const bool any = std::any_of(p.entries.begin(), p.entries.end(), [this](const Entry& e) { return EntryShown(e); });
    // A group box the dialog hides takes away its frame and title, not the
    // controls in it: they show as the dialog shows them, as on a template,
    // where a group box is only a frame drawn around its controls.
    p.box->setVisible(any);
    ShowGroupFrame(p.box, Shown(p.group), StaticText(m_dialog->Controls()[static_cast<std::size_t>(p.group)].label));
  }
}

std::vector<const DialogWindow::Piece*> DialogWindow::ShownPieces() {
  std::vector<const Piece*> shown;
  for (const Piece& p : m_pieces) {
    // isHidden tells what FillGroups has just set, even before the window is on screen, where
    // isVisible would still be false. FillGroups must therefore run first.
    if (p.box ? !p.box->isHidden() : EntryShown(p.entries.front())) shown.push_back(&p);
    else if (!p.box && p.entries.front().grid >= 0) m_grids[static_cast<std::size_t>(p.entries.front().grid)].scroll->hide();
  }
  for (const Grid& g : m_grids) {
    bool any = false;
    for (const auto& row : g.cells)
      for (int k : row) any = any || Shown(k);
    g.scroll->setVisible(any);
  }
  return shown;
}

void DialogWindow::MeasurePieces(const std::vector<const Piece*>& shown, std::vector<int>& heights,
                                 std::vector<int>& widths) const {
  heights.assign(shown.size(), 0);
  widths.assign(shown.size(), 0);
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const Piece& p = *shown[k];
    if (p.box) {
      // The layout may hold a size from before its tables were refitted, so it is made to measure
      // again.
      p.box->layout()->invalidate();
      heights[k] = p.box->sizeHint().height();
      widths[k] = std::max(p.box->sizeHint().width(), p.box->minimumSizeHint().width());
    } else if (p.entries.front().grid >= 0) {
      const QSize s = m_grids[static_cast<std::size_t>(p.entries.front().grid)].scroll->sizeHint();
      heights[k] = s.height();
      widths[k] = s.width();
    } else {
      // A line is as tall as its prompt or field.
      const Line& line = m_lines[static_cast<std::size_t>(p.entries.front().line)];
      const QSize f = line.field->sizeHint();
      const QSize l = line.prompt ? line.prompt->sizeHint() : QSize();
      heights[k] = std::max(f.height(), l.height());
      // The gap between prompt and field matches the horizontal spacing that FillEntries gives its
      // form layout; change both together.
      widths[k] = f.width() + (line.prompt ? l.width() + 2 * kRowSpacing : 0);
    }
  }
}

ColumnChoice DialogWindow::ScrollTablesToFit(const std::vector<const Piece*>& shown, std::vector<int>& heights,
                                             std::vector<int>& widths, ColumnChoice choice, const FormRoom& room) {
  for (Grid& g : m_grids) {
    if (g.scroll->isHidden()) continue;
    // Worked out anew for each table, because shrinking one may let ChooseColumns spread the
    // pieces differently and leave less to save.
    const int excess = ColumnsHeight(heights, choice.starts) - room.budget;
    if (excess <= 0) break;
    auto* scroll = static_cast<FittedScroll*>(g.scroll);
    const QSize hint = g.host->sizeHint();
    // The table gives up the whole excess but does not go below kSmallestTable: a table of 500
    // with an excess of 120 becomes 380. A table already lower than that limit keeps its height.
    const int height = std::max(hint.height() - excess, std::min(hint.height(), kSmallestTable));
    scroll->Fit(hint, height);
    for (Piece& p : m_pieces)
      if (p.box) p.box->layout()->invalidate();
    MeasurePieces(shown, heights, widths);
    choice = ChooseColumns(heights, widths, room);
  }
  return choice;
}

// starts holds the first piece of each column: {0, 3} with five pieces puts 0 to 2 in the first
// column and 3 and 4 in the second.
void DialogWindow::FillColumns(const std::vector<const Piece*>& shown, const std::vector<int>& starts) {
  const int n = static_cast<int>(shown.size());
  delete m_host->layout();
  auto* columns = new QHBoxLayout(m_host);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(kColumnSpacing);
  for (std::size_t c = 0; c < starts.size(); ++c) {
    const int end = c + 1 < starts.size() ? starts[c + 1] : n;
    auto* column = new QVBoxLayout;
    column->setSpacing(kRowSpacing);
    columns->addLayout(column, 1);
    std::vector<Entry> loose;  // lines outside groups share a form, so their prompts align
    auto flush = [&]() {
      FillEntries(column, loose);
      loose.clear();
    };
    for (int k = starts[c]; k < end; ++k) {
      const Piece& p = *shown[static_cast<std::size_t>(k)];
      if (p.box) {
        // The loose lines collected so far go in before the box, which keeps the pieces in
        // declaration order.
        flush();
        column->addWidget(p.box);
      } else {
        loose.push_back(p.entries.front());
      }
    }
    flush();
    column->addStretch(1);
  }
  m_columns = std::max(static_cast<int>(starts.size()), 1);
}

// Moves the form into a scroll area or back out when the need changes. If the state is the same as
// last time, just the size limits of an existing scroll area are renewed.
void DialogWindow::PlaceForm(bool fits, const FormRoom& room) {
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
    // Takes the form back from the scroll area, which would otherwise delete it along with itself.
    m_host = m_scroll->takeWidget();
    m_host->setParent(this);
    delete m_scroll;
    m_scroll = nullptr;
    m_outer->insertWidget(0, m_host, 1);
    // Changing a widget's parent hides it, so it has to be shown again.
    m_host->show();
  }
  if (m_scroll) {
    const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    m_host->layout()->activate();
    // There is no horizontal scroll bar, so the area is made wide enough for the form and the
    // vertical bar, as far as the width budget allows.
    m_scroll->setMinimumWidth(std::min(m_host->sizeHint().width() + bar + 4, room.widthBudget));
    m_scroll->setMaximumHeight(room.budget);
    // At least half the form's height and no less than 200, capped by the budget: a form of 1200
    // with a budget of 660 gets a minimum of 600.
    m_scroll->setMinimumHeight(std::min(room.budget, std::max(m_host->sizeHint().height() / 2, 200)));
  }
}

void DialogWindow::FitWindow(QSize most) {
  // Every layout measures again, the new ones and those around them.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w->layout()) w->layout()->invalidate();
    w->updateGeometry();
  }
  m_outer->invalidate();
  m_outer->activate();
  // The window takes the size the form asks for (smaller too), within the
  // area, and is wide enough for its title bar to show the caption whole.
  const QSize wanted = sizeHint().expandedTo(minimumSizeHint());
  // Capped at the available width, so a very long caption cannot force the window off the screen.
  const int titled = std::min(TitleBarWidth(windowTitle()), most.width());
  setMinimumWidth(titled);
  resize(std::min(std::max(wanted.width(), titled), most.width()), std::min(wanted.height(), most.height()));
}

int DialogWindow::TitleBarWidth(const QString& title) {
  // The caption in a bold face as window managers write it, and the room of
  // the window menu and the three buttons beside it.
  constexpr int kTitleBarControls = 140;
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarControls;
}

void DialogWindow::KeepOnScreen() {
  const QRect area = AvailableArea(parentWidget());
  const QRect frame = frameGeometry();
  int x = frame.left(), y = frame.top();
  // QRect's right edge is left + width - 1, hence the + 1: in an area from 0 to 1919, a frame 400
  // wide goes to 1520.
  if (frame.right() > area.right()) x = area.right() - frame.width() + 1;
  if (frame.bottom() > area.bottom()) y = area.bottom() - frame.height() + 1;
  // The left and top limits are applied last and win, so a window larger than the area keeps its
  // title bar in reach and runs over at the right or bottom.
  x = std::max(x, area.left());
  y = std::max(y, area.top());
  if (x != frame.left() || y != frame.top()) move(pos() + QPoint(x - frame.left(), y - frame.top()));
}

}  // namespace gui
