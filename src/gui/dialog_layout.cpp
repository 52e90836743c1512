// The layout of a dialog description (see the header).
#include "gui/dialog_layout.h"

#include <algorithm>
#include <limits>
#include <map>

namespace gui {

using platform::Control;
using platform::ControlKind;

// Sorts dialog controls into roles by kind and label, turns a dialog's tables into grids of
// control indexes, and splits a vertical sequence of pieces into side-by-side columns. A column
// split is passed around as the index of the first piece in each column, with a column ending
// where the next one starts. ChooseColumns drives that half: BalancedColumns proposes the starts
// for a given count, and ColumnsHeight and ColumnsWidth measure them against the room.
bool IsField(const Control& c) {
  return c.kind == ControlKind::Edit || c.kind == ControlKind::Combo || c.kind == ControlKind::ListBox;
}

bool TakesUnit(const Control& c) {
  return (c.kind == ControlKind::Edit && !c.multiline) || c.kind == ControlKind::Combo;
}

// The limit of 16 counts bytes, so multi-byte text reaches it sooner, and an empty static label
// passes too.
bool IsUnit(const Control& c) {
  if (c.kind == ControlKind::Static) return c.label.size() <= 16 && c.label.find('\n') == std::string::npos;
  return c.kind == ControlKind::Edit && c.readOnly && !c.multiline && c.label.empty();
}

bool IsNote(const Control& c) { return c.label.empty() || c.label.find('\n') != std::string::npos || c.label.size() > 60; }

bool IsJoining(const std::string& prompt) { return prompt == "to" || prompt == "-" || prompt == "~" || prompt == "\xef\xbd\x9e"; }

bool Captioned(const Control& c) { return c.kind == ControlKind::Check || c.kind == ControlKind::Radio; }

// Table ids become indexes into Controls(), with -1 for an empty slot or an unknown id. gridOf is
// reset here and ends up holding, per control, the index of its grid or -1. When ids repeat,
// try_emplace keeps the first control.
std::vector<GridCells> GridsOfTables(const platform::CDialog& dialog, std::vector<int>& gridOf) {
  const std::deque<Control>& controls = dialog.Controls();
  const int n = static_cast<int>(controls.size());
  std::map<int, int> indexOf;
  for (int i = 0; i < n; ++i) indexOf.try_emplace(controls[static_cast<std::size_t>(i)].id, i);
  auto index = [&](int id) {
    auto it = indexOf.find(id);
    return it == indexOf.end() ? -1 : it->second;
  };
  gridOf.assign(static_cast<std::size_t>(n), -1);
  std::vector<GridCells> grids;
  for (const platform::CDialog::Table& table : dialog.Tables()) {
    GridCells g;
    const int t = static_cast<int>(grids.size());
    std::size_t columns = table.titles.size();
    // Rows may be longer than the title list, so the widest one sets the width; shorter rows are
    // padded with -1.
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
        // A control already claimed as a title, heading or earlier cell is not placed again, and
        // its slot stays -1.
        if (k < 0 || gridOf[static_cast<std::size_t>(k)] >= 0) continue;
        cells[c] = k;
        gridOf[static_cast<std::size_t>(k)] = t;
      }
      g.cells.push_back(std::move(cells));
    }
    grids.push_back(std::move(g));
  }
  return grids;
}

// Dynamic programming over cut positions, keeping the order of the pieces and minimising the
// tallest column. Heights 30, 10, 20 with spacing 5 in two columns: cutting after the first gives
// max(30, 35), after the second max(45, 20), so the result is {0, 1}. No pieces still yield one
// empty column.
std::vector<int> BalancedColumns(const std::vector<int>& heights, int columns, int spacing) {
  const int n = static_cast<int>(heights.size());
  if (n == 0) return {0};
  columns = std::clamp(columns, 1, n);
  std::vector<long long> prefix(static_cast<std::size_t>(n) + 1, 0);
  for (int k = 0; k < n; ++k) prefix[k + 1] = prefix[k] + heights[k] + spacing;
  // Each prefix step includes a spacing, so the one after the last piece is taken off again.
  auto run = [&](int a, int b) { return prefix[b] - prefix[a] - spacing; };  // pieces a .. b-1
  constexpr long long kNone = std::numeric_limits<long long>::max();
  // best[c][k]: lowest tallest column for the first k pieces in c columns.
  std::vector<std::vector<long long>> best(static_cast<std::size_t>(columns) + 1,
                                           std::vector<long long>(static_cast<std::size_t>(n) + 1, kNone));
  std::vector<std::vector<int>> cut(best.size(), std::vector<int>(static_cast<std::size_t>(n) + 1, 0));
  best[0][0] = 0;
  for (int c = 1; c <= columns; ++c) {
    for (int k = 1; k <= n; ++k) {
      // Starting j at c - 1 leaves at least one piece for each earlier column, and j < k leaves
      // one for this column.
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
  // Walks back from the last column: its cut is also the number of pieces left for the columns
  // before it.
  for (int c = columns, k = n; c >= 1; --c) {
    starts[c - 1] = cut[c][k];
    k = cut[c][k];
  }
  return starts;
}

// Uses kRowSpacing between pieces, which matches the balancing only if that was given the same
// spacing.
int ColumnsHeight(const std::vector<int>& heights, const std::vector<int>& starts) {
  const int n = static_cast<int>(heights.size());
  int tallest = 0;
  for (std::size_t c = 0; c < starts.size(); ++c) {
    const int end = c + 1 < starts.size() ? starts[c + 1] : n;
    int h = 0;
    for (int k = starts[c]; k < end; ++k) h += heights[static_cast<std::size_t>(k)] + (k > starts[c] ? kRowSpacing : 0);
    tallest = std::max(tallest, h);
  }
  return tallest;
}

int ColumnsWidth(const std::vector<int>& widths, const std::vector<int>& starts) {
  const int n = static_cast<int>(widths.size());
  int total = 0;
  for (std::size_t c = 0; c < starts.size(); ++c) {
    const int end = c + 1 < starts.size() ? starts[c + 1] : n;
    int w = 0;
    for (int k = starts[c]; k < end; ++k) w = std::max(w, widths[static_cast<std::size_t>(k)]);
    total += w + (c > 0 ? kColumnSpacing : 0);
  }
  return total;
}

// Takes the fewest columns that are comfortably low, and otherwise falls back in steps.
ColumnChoice ChooseColumns(const std::vector<int>& heights, const std::vector<int>& widths, const FormRoom& room) {
  const int n = static_cast<int>(heights.size());
  auto packed = [&](int columns) { return BalancedColumns(heights, columns, kRowSpacing); };
  auto heightOf = [&](const std::vector<int>& starts) { return ColumnsHeight(heights, starts); };
  ColumnChoice choice;
  choice.starts = packed(1);
  std::vector<int> lowest = choice.starts;
  choice.fits = heightOf(choice.starts) <= room.comfortable;
  if (choice.fits) return choice;
  std::vector<int> withinScreen;
  for (int columns = 2; columns <= std::max(n, 1); ++columns) {
    std::vector<int> starts = packed(columns);
    if (static_cast<int>(starts.size()) < columns) break;  // no more pieces to spread
    if (ColumnsWidth(widths, starts) > room.widthBudget) break;
    // Strictly lower, so a tie keeps the smaller number of columns.
    if (heightOf(starts) < heightOf(lowest)) lowest = starts;
    if (heightOf(starts) <= room.comfortable) return {starts, true};
    if (withinScreen.empty() && heightOf(starts) <= room.budget) withinScreen = starts;
  }
  // One column within the budget beats several that are not comfortable either: with comfortable
  // 400 and budget 600, a single column of 500 stays even if two would give 450.
  if (heightOf(choice.starts) <= room.budget) {
    choice.fits = true;
  } else if (!withinScreen.empty()) {
    choice = {withinScreen, true};
  } else {
    // Every split tried is over the budget here, so fits becomes false and the caller gets the
    // lowest one.
    choice = {lowest, heightOf(lowest) <= room.budget};
  }
  return choice;
}

}  // namespace gui
