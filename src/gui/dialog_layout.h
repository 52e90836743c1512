#pragma once
// The layout of a dialog description, before any widget: what each control
// is to the form (a field, its unit, its prompt, a note), the dialog's
// tables as grids of control indices, and the columns the pieces of the
// form go into within the room of the screen. The widgets that show it are
// in dialog_widgets.h; the window that builds and arranges them is
// dialog_window.h.
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace gui {

// Spacing between rows and between columns of the form, and between the
// cells of a table.
inline constexpr int kRowSpacing = 6;
inline constexpr int kColumnSpacing = 18;
inline constexpr int kCellSpacing = 4;
// The narrowest edit of a table cell, and the lowest a scrolling table gets.
inline constexpr int kCellWidth = 56;
inline constexpr int kSmallestTable = 160;
// A form taller than this goes into columns when they fit side by side.
inline constexpr int kTallForm = 640;

// A field: what takes a value and a prompt.
bool IsField(const platform::Control& c);
// A field that a unit text may follow on its line.
bool TakesUnit(const platform::Control& c);
// What reads as the unit of the field before it: a short static text on one
// line ("msec", "m", "Hz"; often filled in later), or a read-only box
// without a prompt that the dialog fills with the unit.
bool IsUnit(const platform::Control& c);
// A static text that is a note of its own, not the prompt of what follows.
bool IsNote(const platform::Control& c);
// The prompt of a field that continues the line of the field before it
// ("from [ ] to [ ]").
bool IsJoining(const std::string& prompt);
// A cell that names itself with a caption beside it.
bool Captioned(const platform::Control& c);

// A table of the dialog as control indices: the control of each column's
// title and of the row above the titles (-1 none), and the cells row by
// row (-1 an empty cell).
struct GridCells {
  std::vector<int> titles;
  std::vector<int> headings;
  std::vector<std::vector<int>> cells;
};
// The dialog's tables as grids; gridOf receives, by control index, the
// grid the control belongs to (-1 none). A control belongs to one grid only.
std::vector<GridCells> GridsOfTables(const platform::CDialog& dialog, std::vector<int>& gridOf);

// The first piece of each column when the pieces of these heights are laid
// in consecutive runs over at most `columns` columns so that the tallest
// column is as low as it can be (spacing between the pieces of a column).
std::vector<int> BalancedColumns(const std::vector<int>& heights, int columns, int spacing);
// The height of the tallest column and the width of all columns side by
// side when the pieces are laid in columns from `starts`.
int ColumnsHeight(const std::vector<int>& heights, const std::vector<int>& starts);
int ColumnsWidth(const std::vector<int>& widths, const std::vector<int>& starts);

// The room the form has: the height it may take, the height it is
// comfortable in (beyond which it goes into columns), and its width.
struct FormRoom {
  int budget = 0;
  int comfortable = 0;
  int widthBudget = 0;
};
// The columns of the pieces (the first piece of each) and whether they fit
// the room: one column while it is comfortable; else the fewest columns
// side by side within the width that are comfortable, or else within the
// height; else the lowest columns found.
struct ColumnChoice {
  std::vector<int> starts;
  bool fits = false;
};
ColumnChoice ChooseColumns(const std::vector<int>& heights, const std::vector<int>& widths, const FormRoom& room);

}  // namespace gui
