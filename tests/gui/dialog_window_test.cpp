// Dialogs built from their control lists and run through the Qt Ui: values
// typed into the widgets reach the members on OK, a failed exchange keeps
// the dialog open with its message, keys go to the dialog first, modeless
// windows follow their control model and go away safely.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "gui/dialog_window.h"
#include "gui/qt_ui.h"
#include "platform/drawing/canvas.h"
#include "platform/dialog.h"

using namespace platform;

namespace {

// Each test puts a Qt Ui in place through UiScope, builds a dialog and works its widgets, which it
// finds by control id. DoModal does not return until the dialog ends, so the steps are queued with
// WhenShown beforehand and run inside the modal loop; the members are checked after it returns.
// The modeless tests call Create and act on the window directly. No event loop runs there, so they
// deliver Qt's deferred deletes themselves before checking that the widget is gone.
enum { IDC_PROMPT = 1253, IDC_VALUE = 1326, IDC_FLAG = 1400, IDC_RADIO_A = 1410, IDC_RADIO_B = 1411,
       IDC_KIND = 1420, IDC_APPLY = 1430, IDC_BAR = 1299, IDC_PANE = 1500 };

class PromptDialog : public CDialog {
 public:
  // Both radio buttons name IDC_RADIO_A as their group, the id DDX_Radio is given, so m_radio
  // holds the position within the group: 0 for First, 1 for Second.
  PromptDialog() : CDialog(296, "Enter integer") {
    AddControl(IDC_PROMPT, ControlKind::Edit).readOnly = true;
    AddControl(IDC_VALUE, ControlKind::Edit, "Value");
    AddControl(IDC_FLAG, ControlKind::Check, "Keep");
    AddRadio(IDC_RADIO_A, IDC_RADIO_A, "First");
    AddRadio(IDC_RADIO_B, IDC_RADIO_A, "Second");
    AddControl(IDC_KIND, ControlKind::Combo, "Kind").items = {"P wave", "S wave", "地震"};
    AddControl(IDC_APPLY, ControlKind::Button, "Apply");
    AddControl(IDOK, ControlKind::Button, "OK");
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
  }
  // Only Apply is claimed here. False for other ids leaves OK and Cancel to the usual handling
  // that ends the dialog.
  bool OnCommand(int id) override {
    if (id == IDC_APPLY) {
      ++applied;
      SetDlgItemText(IDC_PROMPT, "Applied");
      return true;
    }
    return false;
  }
  void OnControlChanged(int id) override { changed.push_back(id); }
  // Each key is recorded before the answer is given, so a test can see keys the dialog declines.
  // False lets Enter and Escape go on to close the dialog.
  bool OnKeyDown(int vk) override {
    keys.push_back(vk);
    return vk == VK_F2;  // F2 is the dialog's own key
  }
  std::string m_prompt = "Number of traces";
  int m_value = 5;
  int m_flag = 0;
  int m_radio = 0;
  int m_kind = 1;
  int applied = 0;
  std::vector<int> changed;
  std::vector<int> keys;

 protected:
  // The same list serves both directions: it fills the controls when the dialog opens and reads
  // them back on OK. The range check must follow the transfer of m_value, since it tests the
  // number just read.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_PROMPT, m_prompt);
    DDX_Text(pDX, IDC_VALUE, m_value);
    DDV_MinMaxInt(pDX, m_value, 1, 1000);
    DDX_Check(pDX, IDC_FLAG, m_flag);
    DDX_Radio(pDX, IDC_RADIO_A, m_radio);
    DDX_CBIndex(pDX, IDC_KIND, m_kind);
  }
};

// The Qt Ui installed as the program's service for one test.
struct UiScope {
  // ui is declared before previous, so it is fully built when SetUi receives its address. The
  // destructor puts the former service back while ui still exists.
  UiScope() : previous(SetUi(&ui)) {}
  ~UiScope() { SetUi(previous); }
  gui::QtUi ui;
  Ui* previous;
};

// Gives null when no modal window is up or when the top one is something else, such as a message
// box.
gui::DialogWindow* ActiveDialog() { return qobject_cast<gui::DialogWindow*>(QApplication::activeModalWidget()); }

template <class W>
W* Find(QWidget* dialog, int id) {
  // The widget's object name is its control id in decimal, so 1326 is looked up as "1326". A
  // widget of another class than W also gives null.
  return dialog ? dialog->findChild<W*>(QString::number(id)) : nullptr;
}

// Runs `step` once the modal window is up.
void WhenShown(std::function<void()> step) { QTimer::singleShot(0, qApp, std::move(step)); }

// sendEvent delivers before it returns, so the event may live on the stack and its effects can be
// checked on the next line.
void SendKey(QWidget* w, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

}  // namespace

TEST(DialogWindow, WidgetValuesReachTheMembersOnOk) {
  UiScope scope;
  gui::QtUi& ui = scope.ui;
  PromptDialog dlg;
  // Starts false so that the check after DoModal also fails if the queued step never got this far.
  bool sawInitialValues = false;
  WhenShown([&] {
    gui::DialogWindow* w = ActiveDialog();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Enter integer");
    auto* prompt = Find<QLineEdit>(w, IDC_PROMPT);
    auto* value = Find<QLineEdit>(w, IDC_VALUE);
    ASSERT_TRUE(prompt && value);
    sawInitialValues = prompt->text() == "Number of traces" && prompt->isReadOnly() && value->text() == "5" &&
                       Find<QRadioButton>(w, IDC_RADIO_A)->isChecked() && Find<QComboBox>(w, IDC_KIND)->currentIndex() == 1;
    value->setText("42");
    Find<QCheckBox>(w, IDC_FLAG)->click();
    Find<QRadioButton>(w, IDC_RADIO_B)->click();
    Find<QPushButton>(w, IDC_APPLY)->click();
    EXPECT_EQ(prompt->text(), "Applied");  // the handler's change is shown
    Find<QPushButton>(w, IDOK)->click();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(sawInitialValues);
  EXPECT_EQ(dlg.m_value, 42);
  EXPECT_EQ(dlg.m_flag, 1);
  EXPECT_EQ(dlg.m_radio, 1);
  EXPECT_EQ(dlg.m_kind, 1);
  EXPECT_EQ(dlg.applied, 1);
  // Only the user's clicks on the check box and the radio button are reported; setText on the
  // value and the handler's own change of the prompt add nothing.
  EXPECT_EQ(dlg.changed, (std::vector<int>{IDC_FLAG, IDC_RADIO_B}));
  EXPECT_FALSE(dlg.HasWindow());
  EXPECT_EQ(ui.WindowOf(dlg), nullptr);
}

// Three steps are nested because each needs the window the one before brings up: the dialog, the
// message box over it, then the dialog again.
TEST(DialogWindow, FailedExchangeShowsItsMessageAndKeepsTheDialogOpen) {
  UiScope scope;
  PromptDialog dlg;
  QString shownMessage;
  WhenShown([&] {
    gui::DialogWindow* w = ActiveDialog();
    ASSERT_NE(w, nullptr);
    Find<QLineEdit>(w, IDC_VALUE)->setText("abc");
    // The message box comes up inside the OK press.
    QTimer::singleShot(0, qApp, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      shownMessage = box->text();
      box->accept();
      // Queued rather than run here, so that the box has closed and the dialog is the active modal
      // window again when the step looks for it.
      QTimer::singleShot(0, qApp, [&] {
        gui::DialogWindow* again = ActiveDialog();
        ASSERT_NE(again, nullptr);
        Find<QLineEdit>(again, IDC_VALUE)->setText("7");
        Find<QPushButton>(again, IDOK)->click();
      });
    });
    // This click does not return until the message box is dismissed, so the step that answers the
    // box has to be queued before it.
    Find<QPushButton>(w, IDOK)->click();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(shownMessage, "Please enter an integer.");
  EXPECT_EQ(dlg.m_value, 7);
}

TEST(DialogWindow, KeysGoToTheDialogFirstThenEnterAndEscape) {
  struct Case {
    Qt::Key key;
    int result;
  };
  for (const Case c : {Case{Qt::Key_Escape, IDCANCEL}, Case{Qt::Key_Return, IDOK}}) {
    UiScope scope;
    PromptDialog dlg;
    WhenShown([&] {
      gui::DialogWindow* w = ActiveDialog();
      ASSERT_NE(w, nullptr);
      auto* value = Find<QLineEdit>(w, IDC_VALUE);
      value->setText("9");
      // The key goes to the edit field, not to the dialog, which shows that the dialog sees keys
      // sent to its child widgets.
      SendKey(value, Qt::Key_F2);  // consumed by the dialog
      SendKey(value, c.key);
    });
    EXPECT_EQ(dlg.DoModal(), c.result);
    ASSERT_EQ(dlg.keys.size(), 2u);
    EXPECT_EQ(dlg.keys[0], VK_F2);
    // Both runs type 9. Enter carries it into the member, while Escape skips the exchange and
    // leaves the initial 5.
    EXPECT_EQ(dlg.m_value, c.result == IDOK ? 9 : 5);
  }
}

TEST(DialogWindow, CloseBoxCancels) {
  UiScope scope;
  PromptDialog dlg;
  WhenShown([&] { ActiveDialog()->close(); });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

namespace {

class ProgressDialog : public CDialog {
 public:
  ProgressDialog() : CDialog(267, "Now calculating !") {
    AddControl(1120, ControlKind::Edit).readOnly = true;
    AddControl(IDC_BAR, ControlKind::Progress);
    Control& pane = AddControl(IDC_PANE, ControlKind::Custom);
    pane.width = 40;
    pane.height = 30;
  }
  // The bottom is negative because logical y grows upwards, so the fill extends down from the
  // pane's top left corner.
  void OnDrawControl(int id, Canvas& dc) override {
    if (id == IDC_PANE) dc.FillSolidRect({0, 0, 1000, -1000}, Rgb(0, 0, 255));
  }
  // Enter ends a modeless box from inside its own key handler.
  bool OnKeyDown(int vk) override {
    if (vk != VK_RETURN) return false;
    DestroyWindow();
    return true;
  }
};

}  // namespace

TEST(DialogWindow, ModelessWindowFollowsItsModelAndGoesAwaySafely) {
  UiScope scope;
  gui::QtUi& ui = scope.ui;
  ProgressDialog dlg;
  ASSERT_TRUE(dlg.Create());
  EXPECT_TRUE(dlg.HasWindow());
  gui::DialogWindow* w = ui.WindowOf(dlg);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());

  Control& bar = dlg.Item(IDC_BAR);
  bar.rangeMin = 0;
  bar.rangeMax = 10;
  bar.value = 4;
  dlg.SetDlgItemText(1120, "Trace 4");
  // The bar's fields were assigned directly in the model; this call brings the widgets into line
  // with it.
  dlg.RefreshWindow();
  EXPECT_EQ(Find<QProgressBar>(w, IDC_BAR)->value(), 4);
  EXPECT_EQ(Find<QLineEdit>(w, 1120)->text(), "Trace 4");

  QWidget* pane = Find<QWidget>(w, IDC_PANE);
  ASSERT_NE(pane, nullptr);
  const QImage drawn = pane->grab().toImage();
  EXPECT_EQ(drawn.pixel(drawn.width() / 2, drawn.height() / 2), qRgb(0, 0, 255));

  // QPointer turns null when its object is destroyed, so it can be asked about the window after w
  // must no longer be used.
  QPointer<gui::DialogWindow> guard(w);
  SendKey(Find<QLineEdit>(w, 1120), Qt::Key_Return);
  EXPECT_FALSE(dlg.HasWindow());
  EXPECT_EQ(ui.WindowOf(dlg), nullptr);
  // Deferred deletes normally wait for the event loop; sending them here completes the deletion at
  // once.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
}

// DestroyWindow is not called here: the end of the inner block destroys the dialog object, and
// that alone must remove the window.
TEST(DialogWindow, DestroyingTheDialogObjectTakesItsWindowAway) {
  UiScope scope;
  gui::QtUi& ui = scope.ui;
  QPointer<gui::DialogWindow> guard;
  {
    ProgressDialog dlg;
    ASSERT_TRUE(dlg.Create());
    guard = ui.WindowOf(dlg);
    ASSERT_FALSE(guard.isNull());
  }
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
}
