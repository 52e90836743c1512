#pragma once
// The window of a dialog: a form built from the dialog's control list.
// Each field is a line with its prompt on the left and its unit text (a
// short text declared right after it) on the right; a static text declared
// right before a field without a prompt is that field's prompt. Controls
// the dialog declares as a table are a grid, one record per row, with the
// column titles above their columns. Only what the dialog shows is laid
// out: a hidden control takes no room, and a group box without a shown
// control is hidden with it. The groups and the lines outside groups go
// into as many columns as it takes to keep the form within the screen's
// available height (one column while the form is not tall); a form that
// still does not fit scrolls its tables, or else the whole form. OK and
// Cancel stay below the form, always visible, and the window is kept
// within the screen's available area whenever it changes.
// Widgets carry the control id as their object name. The control model and
// the widgets are kept in step: the model is pushed to the widgets after
// every handler of the dialog, and the widgets are read into the model
// before every button press, change notification or key handler. The
// focus follows the dialog's focus item both ways.
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QRect>
#include <functional>
#include <map>
#include <vector>

#include "gui/dialog_layout.h"
#include "platform/dialog.h"

class QGroupBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace gui {

class DialogWindow : public QDialog {
  Q_OBJECT

 public:
  DialogWindow(platform::CDialog& dialog, bool modal, QWidget* parent);
  ~DialogWindow() override;

  // Modal run: OnInitDialog, then the event loop of the dialog until a
  // handler ends it. Returns the dialog's result.
  int RunModal();
  // Modeless: OnInitDialog, then shows the window.
  bool ShowModeless();
  // Model -> widgets (also repaints a progress bar promptly). The form is
  // laid out again when the shown controls changed.
  void PushModel();
  // Widgets -> model.
  void PullWidgets();
  // The dialog object lets go of its window: no more calls reach it.
  void Detach();
  bool IsDetached() const { return m_dialog == nullptr; }
  platform::CDialog* Dialog() const { return m_dialog; }

  // The widget of a control (the first control of that id; nullptr when
  // unknown), and the widgets of every control in the dialog's order.
  QWidget* ControlWidget(int id) const;
  const std::vector<QWidget*>& ControlWidgets() const { return m_controlWidgets; }
  // The title widgets of the tables' columns shown now.
  const std::vector<QLabel*>& TableTitles() const { return m_titleLabels; }
  // Presses a button as the user would (tests and the key handling).
  void Press(int id);
  // A key typed into the dialog from outside the window (the key panel).
  void Key(int vk);
  // Number of columns of the form, and whether the form or one of its
  // tables scrolls.
  int ColumnCount() const { return m_columns; }
  bool Scrolls() const;

  // The area a dialog of this parent must fit in: the available geometry of
  // the parent's screen (the primary screen without a parent).
  static QRect AvailableArea(const QWidget* parent);
  // The width a window needs for its title bar to show the title whole.
  static int TitleBarWidth(const QString& title);

 protected:
  void reject() override;
  void accept() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A window that stays usable while dialogs run (the key panel), blocked
  // by a modal window that opens (a dialog, a message box), becomes that
  // window's own window: it is no longer blocked, and stays above it.
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // A line of the form: a field with its prompt and unit, a text, a check,
  // a radio, a pane, or a run of buttons. Shown while any of `shownWith`
  // (control indices) is shown.
  struct Line {
    QWidget* prompt = nullptr;
    QWidget* field = nullptr;
    std::vector<int> shownWith;
    int promptOf = -1;  // the control whose visibility the prompt follows
    bool buttons = false;  // a run of buttons (`shownWith`), wrapped when wider than the screen
  };
  // A table of the dialog: its controls by row and column (control
  // indices, -1 an empty cell), its column titles, and the widget that
  // holds the grid (inside a scroll area of its own).
  struct Grid : GridCells {
    QWidget* host = nullptr;
    QScrollArea* scroll = nullptr;
  };
  // An entry of a piece: a line or a grid.
  struct Entry {
    int line = -1;
    int grid = -1;
  };
  // One piece of the form as the columns take it: a group box with its
  // entries, or one entry outside the groups.
  struct Piece {
    int group = -1;  // control index of the group, -1 outside groups
    QGroupBox* box = nullptr;
    std::vector<Entry> entries;
  };

  // ---- Building the form (dialog_form.cpp), control by control in the
  // dialog's order: a table where its first control is declared, a group
  // box, OK and Cancel below the form, a run of buttons, or a line.
  struct BuildState;
  void Build();
  void AddEntry(BuildState& state, Entry e);
  // The widget the lines go into now: the open group box, or the form.
  QWidget* FormParent(const BuildState& state) const;
  // Makes the widget of control k and keeps it by index and id.
  QWidget* MakeControlWidget(BuildState& state, int k, QWidget* parent);
  // The control after k when no widget is made for it yet and it is in no table.
  platform::Control* NextLoose(const BuildState& state, int k) const;
  void BuildTable(BuildState& state, int t);
  void BuildGroup(BuildState& state, int i);
  void AddDialogButton(BuildState& state, int i);
  void AddFormButton(BuildState& state, int i);
  // The line of control i (a field with its prompt, a text, a check...);
  // returns the last control the line took.
  int BuildLine(BuildState& state, int i);
  // The field's unit, and fields joined to it ("from [ ] to [ ]"), on its
  // line: the field w becomes a row that holds them. Returns the last
  // control of the line.
  int ExtendLine(BuildState& state, Line& line, int f, QWidget* w, QWidget*& field, QWidget* parent);

  // ---- Arranging the form (dialog_form.cpp)
  // Lays the shown pieces out in columns within the available area, with
  // the tables' or the form's scroll area as the last resort.
  void Arrange();
  // The room of the form in a window of at most `most` (without the frame).
  FormRoom RoomOfForm(QSize most) const;
  // Shows the lines the model shows, with their prompts.
  void ShowLines();
  // Runs of buttons wider than the screen wrap onto more rows.
  void WrapButtonRows(int widthBudget);
  // The tables: in as few side-by-side blocks as keep them comfortable.
  void LayOutGrids(const FormRoom& room);
  // The group boxes with their shown entries; a box without any is hidden.
  void FillGroups();
  // The pieces shown (a table without a shown cell is hidden).
  std::vector<const Piece*> ShownPieces();
  void MeasurePieces(const std::vector<const Piece*>& shown, std::vector<int>& heights, std::vector<int>& widths) const;
  // Too tall still: the tables scroll within the room left to them, so that
  // the controls around them (paging buttons, options) stay in view.
  ColumnChoice ScrollTablesToFit(const std::vector<const Piece*>& shown, std::vector<int>& heights,
                                 std::vector<int>& widths, ColumnChoice choice, const FormRoom& room);
  // The columns, each from its first piece.
  void FillColumns(const std::vector<const Piece*>& shown, const std::vector<int>& starts);
  // Above the buttons: the columns, or a scroll area around them.
  void PlaceForm(bool fits, const FormRoom& room);
  // Every layout measures again; the window takes the size the form asks for.
  void FitWindow(QSize most);
  // Keeps the window within the available area.
  void KeepOnScreen();
  QWidget* MakeWidget(platform::Control& c, int index, QWidget* parent);
  void Changed(int id);
  // The radio button of control index `index` chosen, as a click does: the
  // others of its group cleared, the dialog told.
  void ChooseRadio(int index);
  // An arrow key on a radio button the dialog did not take: the choice (and
  // the focus) moves to the previous (Up, Left) or next (Down, Right) shown
  // and enabled button of its group, around at the ends, as the dialog
  // manager does for a group of radio buttons. False when the focus is on
  // no radio button.
  bool MoveRadioChoice(int vk);
  // After a handler of the dialog ran: ends the window when the dialog
  // ended, otherwise brings the widgets up to date. False when the window
  // is finished (or detached).
  bool AfterHandler();
  void ShowValidationFailure();
  void InstallKeyFilter(QWidget* w);
  void PushControl(int index);
  // Focus from the model to the widgets.
  void PushFocus();
  bool Shown(int index) const;
  bool LineShown(const Line& line) const;
  bool EntryShown(const Entry& e) const;
  // Which controls are shown, as the last arrangement took them.
  std::vector<char> ShownControls() const;
  // Fills the layout of an entry list (a group box's or a column's).
  void FillEntries(QVBoxLayout* column, const std::vector<Entry>& entries);
  // Lays a grid's shown rows and columns out in `blocks` side-by-side blocks.
  void LayOutGrid(Grid& grid, int blocks);
  QSize GridBlockSize(const Grid& grid, int blocks) const;
  // A column's title as the dialog gives it now (the title control's text,
  // the first field's prompt, or the caption all its checks or radios
  // share, which they then go without).
  QString ColumnTitle(const Grid& grid, std::size_t column, bool* fromCaptions) const;
  std::vector<QString> TableTitleTexts() const;

  platform::CDialog* m_dialog;
  bool m_modal;
  bool m_pushing = false;
  bool m_finished = false;
  bool m_arranging = false;
  std::vector<QWidget*> m_controlWidgets;  // by control index
  std::vector<int> m_use;                  // by control index: what an edit is for (a field, a cell, a unit)
  std::map<int, QWidget*> m_widgets;       // by id: the first control's
  std::map<int, QLabel*> m_prompts;        // prompts made for fields, by control index
  std::vector<Line> m_lines;
  std::map<int, int> m_lineOf;             // control index -> its line, when the control is the line's field
  std::vector<Grid> m_grids;
  std::vector<Piece> m_pieces;
  std::vector<QLabel*> m_titleLabels;      // the grids' column titles shown now
  QVBoxLayout* m_outer = nullptr;
  QWidget* m_host = nullptr;               // the columns
  QScrollArea* m_scroll = nullptr;         // around the host when the form scrolls
  std::vector<char> m_arrangedShown;
  std::vector<QString> m_arrangedTitles;
  int m_columns = 1;
  int m_pushedFocus = 0;
  // Set when a button other than OK and Cancel was pressed: Enter presses
  // the default button again, not the pressed one, until the user moves the
  // focus himself.
  bool m_enterPressesDefault = false;
  QElapsedTimer m_sinceRepaint;
};

}  // namespace gui
