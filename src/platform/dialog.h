#pragma once
// The dialog base. A dialog has a resource template id, a caption and a
// list of controls addressed by numeric ids (declared by the dialog's
// constructor, like a resource template). DoDataExchange binds members to
// control ids with the DDX_ functions, in both directions, as the original
// framework's data exchange did. A control bound with one of the Bind
// calls declares the control and its exchange at once; the default
// DoDataExchange runs the bound exchanges in the order bound (a dialog with
// more exchange logic overrides it and calls CDialog::DoDataExchange). The Ui shows the dialog (the Qt adapter
// builds a form from the control list; the scripted Ui of the tests sets
// control values by id and presses buttons).
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

class Canvas;
class CDialog;

enum class ControlKind {
  Static,    // read-only label text
  Edit,      // text edit (also numbers; DDX decides the conversion)
  Check,     // check box: value 0/1
  Radio,     // radio button: value 0/1; group = id of the group's first button
  Combo,     // drop-down list: value = selected index (-1 none), items
  ListBox,   // list: value = selected index, items
  Button,    // push button: pressing calls OnCommand(id) (1 = OK, 2 = Cancel)
  Progress,  // progress bar: value within [rangeMin, rangeMax]
  Custom,    // custom-drawn pane: the dialog draws it in OnDrawControl
  Group,     // group box: a caption around following controls
};

// The id of the labels and group boxes that nothing addresses (they may
// all share it).
constexpr int IDC_STATIC = 0;

struct Control {
  int id = 0;
  ControlKind kind = ControlKind::Edit;
  std::string label;  // caption of checks, radios, buttons, statics, groups; prompt of edits
  std::string text;   // edit text
  int value = 0;      // check state, radio state, selected index, progress position
  std::vector<std::string> items;
  int group = 0;      // radios: id of the first button of the group
  int rangeMin = 0, rangeMax = 100;
  bool enabled = true;
  bool visible = true;
  bool readOnly = false;
  bool multiline = false;
  int width = 0, height = 0;  // custom panes: size in pixels (0: default)
  int chars = 0;              // edits: the characters the box is made for (0: as its use needs)
  // A number shown in an edit: its text and its exact value, which a save
  // gives back while the text is the one shown (a value the text rounds
  // is never changed by an OK with nothing typed).
  std::string shownText;
  double shownValue = 0.0;
  bool shownNumber = false;
};

// Exchange state for one UpdateData pass. Fail records the first failure;
// the DDX_/DDV_ calls after it do nothing.
class CDataExchange {
 public:
  CDataExchange(CDialog* dlg, bool save) : m_pDlgWnd(dlg), m_bSaveAndValidate(save) {}
  CDialog* m_pDlgWnd;
  bool m_bSaveAndValidate;
  bool m_bFailed = false;
  int m_idLastControl = 0;
  std::string m_failMessage;
  void Fail(int id, const std::string& message);
};

// The language of the standard messages of the exchange ("Please enter a
// number." and its kin): the program says which of its languages is chosen
// (Japanese when the query answers true); without a query, English.
using JapaneseQuery = bool (*)();
void SetStandardMessageLanguage(JapaneseQuery japanese);
// The English or the Japanese text of a standard message, by that choice.
const char* StandardMessage(const char* english, const char* japanese);

// Member <-> control exchange (save: control -> member).
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, unsigned& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);   // shown with six significant digits
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// `firstId` is the first button of a radio group; value = index of the checked button (-1 none).
void DDX_Radio(CDataExchange* pDX, int firstId, int& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
// Range checks after a save; a failure shows the standard message and keeps the dialog open.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);

class CDialog {
 public:
  CDialog(int templateId, std::string caption);
  virtual ~CDialog();
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  int TemplateId() const { return m_templateId; }
  const std::string& Caption() const { return m_caption; }
  void SetCaption(std::string c) { m_caption = std::move(c); }

  // Modal run through the Ui; returns IDOK, IDCANCEL or the EndDialog value.
  // The Ui calls ResetForRun() and OnInitDialog(), shows the control model
  // and runs until the dialog is ended.
  virtual int DoModal();
  // Modeless: the Ui calls ResetForRun() and OnInitDialog() and shows the
  // window (true when shown; true at once when it is already shown).
  bool Create();
  // Modeless: takes the window away (through Ui::DestroyModeless). Ending a
  // modeless dialog (OK, Cancel, EndDialog) destroys its window too.
  virtual void DestroyWindow();
  bool HasWindow() const { return m_hasWindow; }
  bool IsModal() const { return m_modal; }
  // The innermost dialog running modally now (nullptr when none).
  static CDialog* ActiveModal();
  // A modeless window that stays usable while a modal dialog runs (the
  // on-screen key panel that operates that dialog).
  bool m_bUsableDuringModalRuns = false;

  // Called by the Ui.
  virtual bool OnInitDialog();           // default: UpdateData(false)
  virtual void OnOK();                   // default: UpdateData(true), then EndDialog(IDOK)
  virtual void OnCancel();               // default: EndDialog(IDCANCEL)
  virtual bool OnCommand(int id);        // buttons other than OK/Cancel; true when handled
  virtual void OnControlChanged(int id); // edits, checks, radios, combos changed by the user
  // True when the key was consumed. Not consumed: the Ui's dialog keys
  // apply (Enter presses button 1, Esc button 2).
  virtual bool OnKeyDown(int vk);
  // A key let go in the dialog; true when consumed (a box that passes its
  // keys on to its owner passes the releases too).
  virtual bool OnKeyUp(int vk);
  virtual void OnDrawControl(int id, Canvas& canvas) {}
  // A click of the left button on a custom-drawn pane, at a point in the
  // pane's logical units (0.1 mm, (0, 0) its top-left corner, y up).
  virtual void OnControlClick(int id, Point logical) {}
  virtual void OnTimer(int id) {}
  // Button presses (1 and 2 included) come here first.
  void PressButton(int id);
  // A key pressed in the dialog: OnKeyDown first; when it does not consume
  // the key, Enter presses the focused push button (button 1 when the focus
  // is elsewhere) and Esc presses 2. True when the key was handled.
  bool PressKey(int vk);
  // Keyboard focus within the dialog (a control id; 0 none). Cleared by
  // ResetForRun, so OnInitDialog sets it.
  void SetFocusItem(int id) { m_focusId = id; m_bDirty = true; }
  int FocusItem() const { return m_focusId; }

  // False when a value failed to convert or validate (save only); the
  // message is then in FailMessage() and the control in FailControl().
  bool UpdateData(bool save);
  // The message of the last failed UpdateData(true), for the Ui to show
  // inside the dialog (the dialog stays open); empty after a success.
  const std::string& FailMessage() const { return m_failMessage; }
  int FailControl() const { return m_failControl; }
  void EndDialog(int result);
  bool IsEnded() const { return m_ended; }
  int Result() const { return m_result; }
  void ResetForRun();

  // Control declarations (the template) and run-time control state. Every
  // declared control is kept in the order declared, whatever its id: the
  // texts and group boxes a dialog never addresses may share one id (0).
  // An id addresses the first control declared with it.
  Control& AddControl(int id, ControlKind kind, const std::string& label = "");
  Control& AddRadio(int id, int groupFirstId, const std::string& label);
  Control* FindControl(int id);
  const Control* FindControl(int id) const;

  // One binding per control: declares the control (as AddControl does) and
  // registers its exchange with `member` (with the range check when a range
  // is given). The member must outlive the dialog's exchanges (a member of
  // the dialog).
  template <class T>
  Control& BindEdit(int id, const std::string& label, T& member) {
    return Bind(id, ControlKind::Edit, label, [id, &member](CDataExchange* pDX) { DDX_Text(pDX, id, member); });
  }
  Control& BindEdit(int id, const std::string& label, int& member, int minVal, int maxVal);
  Control& BindEdit(int id, const std::string& label, float& member, float minVal, float maxVal);
  // A static text showing `member`.
  template <class T>
  Control& BindStatic(int id, const std::string& label, T& member) {
    return Bind(id, ControlKind::Static, label, [id, &member](CDataExchange* pDX) { DDX_Text(pDX, id, member); });
  }
  template <class T>
  Control& BindCheck(int id, const std::string& label, T& member) {
    return Bind(id, ControlKind::Check, label, [id, &member](CDataExchange* pDX) { DDX_Check(pDX, id, member); });
  }
  // A group of radio buttons with the ids firstId, firstId + 1, ... in the
  // order of `labels`; `member` is the index of the checked one (-1 none).
  void BindRadio(int firstId, const std::vector<std::string>& labels, int& member);
  // A group of radio buttons with ids of their own; the group is named by
  // the first.
  struct RadioButton {
    int id;
    std::string label;
  };
  void BindRadio(const std::vector<RadioButton>& buttons, int& member);
  Control& BindCombo(int id, const std::string& label, int& index);    // selected index
  Control& BindListBox(int id, const std::string& label, int& index);  // selected index
  // The controls bound so far, in the order bound (the first button of a
  // radio group stands for the group).
  const std::vector<int>& BoundControls() const { return m_boundIds; }
  Control& Item(int id);  // declares an Edit when unknown
  std::deque<Control>& Controls() { return m_controls; }
  const std::deque<Control>& Controls() const { return m_controls; }

  // Controls that form rows and columns, one record per row: the Ui draws
  // them as a grid with each column's title above it. A column's title is
  // the static text `titles[c]` when not 0, otherwise the prompt of the
  // column's first field that has one. A cell of 0 is empty.
  // `headings` (optional) is a row above the titles: a static text over
  // the columns that share it.
  struct Table {
    std::vector<int> titles;
    std::vector<std::vector<int>> rows;
    std::vector<int> headings;
  };
  void AddTable(Table table) { m_tables.push_back(std::move(table)); }
  const std::vector<Table>& Tables() const { return m_tables; }

  void SetDlgItemText(int id, const std::string& text);
  std::string GetDlgItemText(int id) const;
  void CheckDlgButton(int id, int state);
  int IsDlgButtonChecked(int id) const;
  void EnableItem(int id, bool enable);
  void ShowItem(int id, bool show);
  // Pushes the control model to the window (modeless dialogs, progress).
  void RefreshWindow();

  // Screen position (pixels) of the window's top-left corner: where the
  // Ui shows the window when set, and where the window was when the Ui
  // took it away (the Ui writes it back before the window goes).
  void SetWindowPosition(Point screen) { m_windowPosition = screen; }
  std::optional<Point> WindowPosition() const { return m_windowPosition; }

  // Marks that a run-time change needs the window to refresh.
  bool m_bDirty = false;
  // Set by the adapter/scripted Ui while the window exists.
  void SetHasWindow(bool h) { m_hasWindow = h; }

 protected:
  // Runs the bound exchanges in the order bound.
  virtual void DoDataExchange(CDataExchange* pDX);

 private:
  Control& Bind(int id, ControlKind kind, const std::string& label, std::function<void(CDataExchange*)> exchange);
  std::vector<std::function<void(CDataExchange*)>> m_exchanges;  // one per bound control or radio group
  std::vector<int> m_boundIds;                                    // the control of each exchange
  int m_templateId;
  std::string m_caption;
  std::deque<Control> m_controls;      // in declaration order
  std::map<int, Control*> m_firstById; // the control each id addresses
  std::vector<Table> m_tables;
  bool m_ended = false;
  int m_result = 0;
  bool m_hasWindow = false;
  bool m_modal = false;
  int m_focusId = 0;
  std::optional<Point> m_windowPosition;
  std::string m_failMessage;
  int m_failControl = 0;
};

}  // namespace platform
