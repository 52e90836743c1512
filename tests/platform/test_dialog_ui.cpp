/*
 * Exercises the dialog, main window, command, menu and canvas code of the platform layer without a
 * display. Many tests install a ScopedScriptedUi, queue the answers a user would give, run the
 * real dialog or chooser code, and then read back both the members and what the scripted UI
 * recorded. Queued entries are used up in order, so a test must queue them before the call that
 * needs them. The two dialogs at namespace scope supply a full set of controls and a
 * keyboard-driven box. The command, menu and canvas tests mostly work on plain objects and need
 * the scripted UI only where messages appear.
 */
#include <gtest/gtest.h>

#include "support/temp_home.h"

#include <unistd.h>

#include <new>

#include "core/globals.h"
#include "platform/command.h"
#include "platform/dialog.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

using namespace platform;

namespace {

// A prompt like the program's float and integer inputs, with more controls.
class TestDialog : public CDialog {
 public:
  // The id 329 must match the one in the queued scripts, or the run is refused. The three radio
  // buttons name 1500 as their group, which is also the id that the exchange uses for the whole
  // group.
  TestDialog() : CDialog(329, "Input float") {
    AddControl(IDOK, ControlKind::Button, "OK");
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
    AddControl(1253, ControlKind::Edit).readOnly = true;
    AddControl(1380, ControlKind::Edit);
    AddControl(1326, ControlKind::Edit);
    AddControl(1400, ControlKind::Check, "Auto");
    AddRadio(1500, 1500, "Wiggle");
    AddRadio(1501, 1500, "Colour");
    AddRadio(1502, 1500, "Lines");
    AddControl(1600, ControlKind::Combo).items = {"Metre", "Feet"};
    AddControl(1700, ControlKind::Edit);
    AddControl(1800, ControlKind::Button, "Apply");
  }
  std::string m_prompt = "Gain";
  float m_value = 0.0f;
  int m_count = 0;
  int m_auto = 0;
  // Position of the chosen button within the radio group, not its id: 0 is 1500, 1 is 1501 and 2
  // is 1502.
  int m_mode = 0;
  int m_unit = 1;  // "Feet"
  double m_scale = 1.5;
  int m_applied = 0;

 protected:
  // Runs in both directions: members to controls when the dialog opens, controls to members on OK.
  // The range checks take no control id, so each must directly follow the transfer of its own
  // member; that is how a failed check can report the right control through FailControl.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1253, m_prompt);
    DDX_Text(pDX, 1380, m_value);
    DDV_MinMaxFloat(pDX, m_value, 0.0f, 10.0f);
    DDX_Text(pDX, 1326, m_count);
    DDV_MinMaxInt(pDX, m_count, -5, 100);
    DDX_Check(pDX, 1400, m_auto);
    DDX_Radio(pDX, 1500, m_mode);
    DDX_CBIndex(pDX, 1600, m_unit);
    DDX_Text(pDX, 1700, m_scale);
  }
  // Counts presses of the extra button and reports them as handled. For other ids it returns
  // false, which leaves them to the caller.
  bool OnCommand(int id) override {
    if (id != 1800) return false;
    ++m_applied;
    return true;
  }
};

}  // namespace

TEST(Dialog, InitialTextsShowTheMembers) {
  TestDialog d;
  d.m_value = 0.05f;
  d.m_scale = 0.1;
  d.m_mode = 2;
  ASSERT_TRUE(d.OnInitDialog());
  EXPECT_EQ(d.GetDlgItemText(1380), "0.05");
  EXPECT_EQ(d.GetDlgItemText(1253), "Gain");
  EXPECT_EQ(d.GetDlgItemText(1700), "0.1");
  EXPECT_EQ(d.GetDlgItemText(1326), "0");
  EXPECT_EQ(d.IsDlgButtonChecked(1502), 1);
  EXPECT_EQ(d.IsDlgButtonChecked(1500), 0);
  EXPECT_EQ(d.FindControl(1600)->value, 1);
  d.m_value = 123456789.0f;
  // Changing a member does not touch the shown text; UpdateData(false) copies the members out
  // again.
  d.UpdateData(false);
  // Numbers are shown with six significant digits, so 123456789 becomes 1.23457e+08. The same
  // rounding makes 0.05f appear as 0.05 and not as its longer binary value.
  EXPECT_EQ(d.GetDlgItemText(1380), "1.23457e+08");
}

TEST(Dialog, ScriptedRunsExchangeValuesBothWays) {
  ScopedScriptedUi s;
  TestDialog d;
  // A script holds the dialog id, the texts to type, the values to set, an optional action and the
  // closing button. The spaces around 1e-3 are accepted, and -5 is the lower limit itself, so the
  // range is inclusive. Setting 1501 must also clear 1500, which was chosen at first, for m_mode
  // to become 1.
  s.ui.QueueDialog({329, {{1380, " 1e-3 "}, {1326, "-5"}, {1700, "2.25"}}, {{1400, 1}, {1501, 1}, {1600, 0}}, nullptr, IDOK});
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_FLOAT_EQ(d.m_value, 0.001f);
  EXPECT_EQ(d.m_count, -5);
  EXPECT_EQ(d.m_auto, 1);
  EXPECT_EQ(d.m_mode, 1);
  EXPECT_EQ(d.m_unit, 0);  // "Metre"
  EXPECT_DOUBLE_EQ(d.m_scale, 2.25);
  EXPECT_EQ(s.ui.shownDialogs, std::vector<int>{329});
  EXPECT_TRUE(s.ui.dialogErrors.empty());
  EXPECT_FALSE(d.HasWindow());

  // Cancel keeps the members; an extra button runs its handler first.
  s.ui.QueueDialog({329, {{1380, "7"}}, {}, [](CDialog& dlg) { dlg.PressButton(1800); }, IDCANCEL});
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_FLOAT_EQ(d.m_value, 0.001f);
  EXPECT_EQ(d.m_applied, 1);

  // Nothing queued: the default button with the values as shown.
  EXPECT_EQ(d.DoModal(), IDOK);
  // The members went out to the controls as text and came back on OK, so this also checks that
  // 0.001 survives the round trip.
  EXPECT_FLOAT_EQ(d.m_value, 0.001f);
  EXPECT_EQ(d.m_mode, 1);
}

TEST(Dialog, ValidationFailuresKeepTheDialogOpenWithTheStandardMessage) {
  // A text that does not convert leaves the member alone; a range check
  // runs on the converted member, as in the original framework. The message
  // is in the language chosen.
  struct { int id; const char* text; const char* message; const char* japanese; } cases[] = {
      {1380, "abc", "Please enter a number.", "数値を入力してください。"},
      {1380, "", "Please enter a number.", "数値を入力してください。"},
      {1380, "nan", "Please enter a number.", "数値を入力してください。"},
      {1380, "1e39", "Please enter a number.", "数値を入力してください。"},
      {1326, "200", "Please enter an integer between -5 and 100.", "-5 から 100 までの整数を入力してください。"},
      {1326, "12x", "Please enter an integer.", "整数を入力してください。"},
      {1326, "99999999999", "Please enter an integer.", "整数を入力してください。"},
      {1380, "-0.5", "Please enter a number between 0 and 10.", "0 から 10 までの数値を入力してください。"},
      {1700, "1,5", "Please enter a number.", "数値を入力してください。"},
  };
  // Language 0 expects the English message and 1 the Japanese one, so the whole table is run
  // twice.
  for (const int language : {0, 1})
    for (const auto& c : cases) {
      g_iLanguage = language;
      // A new UI and a new dialog for each case keep the error count at one and stop a value from
      // one case reaching the next.
      ScopedScriptedUi s;
      TestDialog d;
      d.m_value = 3.0f;
      s.ui.QueueDialog({329, {{c.id, c.text}}, {}, nullptr, IDOK});
      // The script presses OK, but the failed exchange keeps the dialog open. With nothing left in
      // the script the run ends as cancelled. As examples of failed conversion, 1e39 is beyond the
      // largest float (about 3.4e38) and 99999999999 is beyond a 32-bit int.
      EXPECT_EQ(d.DoModal(), IDCANCEL) << c.text;
      ASSERT_EQ(s.ui.dialogErrors.size(), 1u) << c.text;
      EXPECT_EQ(s.ui.dialogErrors[0], language ? c.japanese : c.message);
      EXPECT_EQ(d.FailControl(), c.id);
      EXPECT_TRUE(s.ui.messages.empty());
      // The case -0.5 is left out because it converts: the member already holds -0.5 when the
      // range check refuses it. The other texts for 1380 fail in conversion, so the starting 3
      // must still be there.
      if (c.id == 1380 && c.text[0] != '-') {
        EXPECT_FLOAT_EQ(d.m_value, 3.0f);
      }
    }
  // The language is a global, so it is put back for the tests that follow, which expect English
  // messages.
  g_iLanguage = 0;
}

TEST(Dialog, ScriptMistakesAreRecorded) {
  ScopedScriptedUi s;
  TestDialog d;
  s.ui.QueueDialog(999, IDOK);
  // The queued id 999 is not this dialog's 329, so the run is cancelled despite the scripted OK,
  // and one error is recorded.
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  ASSERT_EQ(s.ui.dialogErrors.size(), 1u);
  s.ui.QueueDialog({329, {{4242, "x"}}, {}, nullptr, IDOK});
  // An unknown control id is a smaller mistake: it adds an error, but the rest of the script still
  // runs and OK closes the dialog.
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(s.ui.dialogErrors.size(), 2u);
  // The script with the wrong dialog id was used up too, so it cannot spill over into a later run.
  EXPECT_EQ(s.ui.PendingDialogs(), 0u);
}

namespace {
// Arrow keys choose the answer and move the focus, as the program's own
// message box does; Enter then presses the focused button.
class ArrowBox : public CDialog {
 public:
  ArrowBox() : CDialog(292, "Marlock") {
    AddControl(IDOK, ControlKind::Button, "OK(Enter)");
    AddControl(IDCANCEL, ControlKind::Button, "Cancel(Escape)");
  }
  // Cancel takes the focus once the base class has filled the controls, so Enter without an arrow
  // key first answers IDCANCEL.
  bool OnInitDialog() override {
    CDialog::OnInitDialog();
    SetFocusItem(IDCANCEL);
    return true;
  }
  // Returning true means the key was used here. Enter and Escape return false and so reach the
  // dialog's own handling, which presses the focused button or cancels.
  bool OnKeyDown(int vk) override {
    if (vk == VK_LEFT) SetFocusItem(IDOK);
    return vk == VK_LEFT;
  }
};
}  // namespace

TEST(Dialog, KeysGoToTheDialogFirstThenEnterPressesTheFocusedButton) {
  ScopedScriptedUi s;
  ArrowBox box;
  // In these three runs the scripted closing button is the opposite of the expected result, so the
  // answer can only have come from the keys pressed in the action.
  s.ui.QueueDialog({292, {}, {}, [](CDialog& d) { d.PressKey(VK_RETURN); }, IDOK});
  EXPECT_EQ(box.DoModal(), IDCANCEL);
  s.ui.QueueDialog({292, {}, {}, [](CDialog& d) { EXPECT_TRUE(d.PressKey(VK_LEFT)); d.PressKey(VK_RETURN); }, IDCANCEL});
  EXPECT_EQ(box.DoModal(), IDOK);
  s.ui.QueueDialog({292, {}, {}, [](CDialog& d) { EXPECT_FALSE(d.PressKey(VK_F1)); d.PressKey(VK_ESCAPE); }, IDOK});
  EXPECT_EQ(box.DoModal(), IDCANCEL);
  EXPECT_TRUE(s.ui.dialogErrors.empty());
}

TEST(Dialog, EveryDeclaredControlIsKeptWhateverItsId) {
  // Texts and group boxes the dialog never addresses share the id 0.
  CDialog d(235, "Automatic picking");
  d.AddControl(0, ControlKind::Group, "Picking");
  d.AddControl(0, ControlKind::Static, "Center frequency");
  d.AddControl(1162, ControlKind::Edit);
  d.AddControl(0, ControlKind::Static, "Portion");
  d.AddControl(1164, ControlKind::Edit);
  d.AddControl(0, ControlKind::Group, "Filter");
  std::vector<std::string> labels;
  for (const Control& c : d.Controls()) labels.push_back(c.label);
  // The empty entries are the two edit controls, which were declared without a label.
  EXPECT_EQ(labels, (std::vector<std::string>{"Picking", "Center frequency", "", "Portion", "", "Filter"}));
  // An id addresses the first control declared with it.
  ASSERT_NE(d.FindControl(0), nullptr);
  EXPECT_EQ(d.FindControl(0)->label, "Picking");
  // The text has to land in the fifth control declared, index 4, although controls sharing the id
  // 0 stand around it.
  d.SetDlgItemText(1164, "8");
  EXPECT_EQ(d.Controls()[4].text, "8");
}

TEST(Dialog, ModelessWindowsComeAndGo) {
  ScopedScriptedUi s;
  {
    TestDialog d;
    ASSERT_TRUE(d.Create());
    EXPECT_TRUE(d.HasWindow());
    EXPECT_EQ(d.GetDlgItemText(1253), "Gain");  // initialised
    ASSERT_EQ(s.ui.modeless.size(), 1u);
    d.SetDlgItemText(1380, "4");
    // OK on a modeless dialog exchanges the data as a modal one does, then removes the window,
    // while the object lives on and can be read.
    d.PressButton(IDOK);
    EXPECT_TRUE(d.IsEnded());
    EXPECT_FLOAT_EQ(d.m_value, 4.0f);
    EXPECT_FALSE(d.HasWindow());
    EXPECT_TRUE(s.ui.modeless.empty());
    // The same object can be opened again: Create clears the ended state and registers the window
    // anew.
    ASSERT_TRUE(d.Create());
    EXPECT_FALSE(d.IsEnded());
    EXPECT_EQ(s.ui.modeless.size(), 1u);
  }
  EXPECT_TRUE(s.ui.modeless.empty());  // destroyed with the object
}

TEST(Ui, MessageBoxesAnswerFromTheQueueOrTheFirstButton) {
  ScopedScriptedUi s;
  EXPECT_EQ(AfxMessageBox("Are you sure you want to exit?", MB_OKCANCEL), IDOK);
  // The scripted UI ignores MB_DEFBUTTON2 and answers with the first button. A test that needs
  // another answer must queue it.
  EXPECT_EQ(AfxMessageBox("q", MB_YESNO | MB_DEFBUTTON2), IDYES);
  EXPECT_EQ(AfxMessageBox("q", MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(AfxMessageBox("q", MB_ABORTRETRYIGNORE), IDABORT);
  s.ui.QueueAnswer(IDNO);
  EXPECT_EQ(AfxMessageBox("q", MB_YESNO), IDNO);
  ASSERT_EQ(s.ui.messages.size(), 5u);
  EXPECT_EQ(s.ui.messages[0].caption, "Marlock");
  EXPECT_EQ(s.ui.messages[0].text, "Are you sure you want to exit?");
  EXPECT_EQ(s.ui.messages[4].answer, IDNO);
}

TEST(Ui, WithoutAnInstalledUiNothingBlocks) {
  // SetUi returns the UI that was installed before. Null here shows that the earlier scoped UIs
  // removed themselves, and GetUi still gives a usable fallback.
  ASSERT_EQ(SetUi(nullptr), nullptr);
  EXPECT_EQ(AfxMessageBox("headless", MB_YESNO), IDYES);
  // Unlike the scripted UI, the fallback follows the default button, so the second button, No, is
  // the answer.
  EXPECT_EQ(AfxMessageBox("headless", MB_YESNO | MB_DEFBUTTON2), IDNO);
  TestDialog d;
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_FALSE(GetUi().GetOpenFileName({}).has_value());
  ASSERT_TRUE(d.Create());
  d.DestroyWindow();
  EXPECT_FALSE(d.HasWindow());
}

TEST(Ui, FileDialogsTimersAndClock) {
  ScopedScriptedUi s;
  s.ui.QueueFile("/data/a.sg2");
  s.ui.QueueCancelFile();
  s.ui.QueueFiles({"/x", "/y"});
  FileDialogSpec spec;
  spec.title = "Open";
  EXPECT_EQ(GetUi().GetOpenFileName(spec), "/data/a.sg2");
  EXPECT_FALSE(GetUi().GetSaveFileName(spec).has_value());
  EXPECT_EQ(GetUi().GetOpenFileNames(spec), (std::vector<std::string>{"/x", "/y"}));
  // The three queued answers are used up, and an empty queue counts as a cancelled chooser.
  EXPECT_FALSE(GetUi().GetOpenFileName(spec).has_value());
  EXPECT_FALSE(GetUi().BrowseForFolder("Select Folder", "/").has_value());
  // Cancelled choosers are recorded too, as is the folder browser: two single opens, one save, one
  // multiple open and one folder make five.
  EXPECT_EQ(s.ui.fileDialogs.size(), 5u);

  int fired = 0;
  int owner = 0;
  // A timer is identified by its owner's address together with its id. The callback stops its own
  // timer on the second firing, so removal has to work while the callback is still running.
  GetUi().SetTimer(&owner, 1, 100, [&] {
    if (++fired == 2) GetUi().KillTimer(&owner, 1);
  });
  EXPECT_TRUE(s.ui.FireTimer(&owner, 1));
  EXPECT_TRUE(s.ui.FireTimer(&owner, 1));
  EXPECT_FALSE(s.ui.TimerActive(&owner, 1));
  EXPECT_FALSE(s.ui.FireTimer(&owner, 1));
  EXPECT_EQ(fired, 2);
  // Time moves here through AdvanceTime, without waiting. Only the difference is compared, so the
  // starting tick does not matter.
  std::uint32_t t0 = GetUi().TickCount();
  s.ui.AdvanceTime(250);
  EXPECT_EQ(GetUi().TickCount() - t0, 250u);
}

namespace {
class TestFrame : public FrameClient {
 public:
  // The host is already attached when this runs, so title and status can be set. A result of -1
  // makes CreateMainWindow fail, which the last check of the window test relies on.
  int OnCreate() override {
    Host()->SetTitle("Marlock");
    Host()->SetStatusText(3, "ready");
    return m_fail ? -1 : 0;
  }
  bool m_fail = false;
};
class TestView : public ViewClient {};
}  // namespace

TEST(Ui, MainWindowEventLoopAndClose) {
  ScopedScriptedUi s;
  TestFrame frame;
  TestView view;
  ASSERT_TRUE(GetUi().CreateMainWindow(frame, view));
  EXPECT_EQ(s.ui.frameHost->title, "Marlock");
  EXPECT_EQ(s.ui.frameHost->GetStatusText(3), "ready");
  EXPECT_EQ(view.Host(), s.ui.viewHost.get());
  {
    auto canvas = view.Host()->GetClientCanvas();
    canvas->MoveTo(0, 0);
    canvas->LineTo(10, -10);
  }
  // The canvas has been released at the closing brace by now. The move and the line together leave
  // one entry.
  EXPECT_EQ(s.ui.viewHost->clientCalls.size(), 1u);

  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  int readable = 0, idles = 0;
  // The callback must read the byte: an unread byte would keep the descriptor readable, and the
  // count would go past one.
  GetUi().WatchDescriptor(pipefd[0], [&] {
    char c;
    (void)!read(pipefd[0], &c, 1);
    ++readable;
  });
  // The idle calls drive the test: the third writes a byte that the loop has to notice through the
  // watched descriptor, and the sixth asks for the close that ends the loop. Returning true asks
  // for another idle call, here only while count is 0.
  GetUi().SetIdleHandler([&](int count) {
    if (++idles == 3) { (void)!write(pipefd[1], "x", 1); }
    if (idles == 6) frame.Host()->PostClose();  // the frame's OnClose destroys the window
    return count < 1;
  });
  EXPECT_EQ(GetUi().RunEventLoop(), 0);
  EXPECT_TRUE(s.ui.frameHost->destroyed);
  EXPECT_TRUE(s.ui.m_quit);
  EXPECT_EQ(readable, 1);
  EXPECT_EQ(idles, 6);
  // The watch is removed before the descriptor is closed, since the system may give the same
  // number to another file and the callback refers to this test's locals.
  GetUi().UnwatchDescriptor(pipefd[0]);
  close(pipefd[0]);
  close(pipefd[1]);

  TestFrame failing;
  failing.m_fail = true;
  EXPECT_FALSE(GetUi().CreateMainWindow(failing, view));
}

TEST(Commands, RoutingUpdateRulesAndDisabledWithoutHandler) {
  CommandTable view, frame;
  int ran = 0, rangeId = 0;
  view.On(100, [&] { ran = 100; });
  frame.On(100, [&] { ran = -1; });
  frame.On(200, [&] { ran = 200; }, [](CCmdUI& ui) { ui.SetCheck(1); });
  // The update rule receives the id as well, so one rule serves the whole range: 306 is enabled
  // and 305 is not.
  view.OnRange(300, 310, [&](int id) { rangeId = id; }, [](int id, CCmdUI& ui) { ui.Enable(id % 2 == 0); });
  view.OnUpdate(400, [](CCmdUI& ui) { ui.Enable(true); ui.SetText("Only text"); });
  CommandRouter router;
  router.SetTables({&view, &frame});

  EXPECT_TRUE(router.Execute(100));
  EXPECT_EQ(ran, 100);  // the first table wins
  EXPECT_TRUE(router.Execute(200));
  // Execute runs the handler of 305 although Query reports it as disabled: the update rule governs
  // how the command is shown, not whether it runs.
  EXPECT_TRUE(router.Execute(305));
  EXPECT_EQ(rangeId, 305);
  EXPECT_FALSE(router.Execute(999));

  EXPECT_TRUE(router.Query(100).m_enabled);
  EXPECT_EQ(router.Query(200).m_check, 1);
  EXPECT_FALSE(router.Query(305).m_enabled);
  EXPECT_TRUE(router.Query(306).m_enabled);
  EXPECT_FALSE(router.Query(999).m_enabled);
  // The rule enables the item, but without a handler for 400 the router leaves it disabled. The
  // text set by the rule is kept.
  CCmdUI only = router.Query(400);
  EXPECT_FALSE(only.m_enabled);  // an update rule without a handler
  EXPECT_EQ(only.m_text, "Only text");
}

// Memory running out in a command never ends the program: the command is
// refused with a message, which says nothing was changed when its
// transaction gave everything back, and otherwise that Undo does.
TEST(Commands, ACommandThatRunsOutOfMemoryIsRefusedAndTheProgramGoesOn) {
  ScopedScriptedUi s;
  CommandTable table;
  table.On(1, [] { throw std::bad_alloc(); });
  table.On(2, [] {
    // The note has to come before the exception, because it decides which of the two messages the
    // refusal shows.
    NoteCommandStateGivenBack();
    throw std::bad_alloc();
  });
  table.On(3, [&table] { table.Execute(1); });
  // The result is true even though the command was stopped: a handler was found, and the refusal
  // itself has been dealt with.
  EXPECT_NO_THROW(EXPECT_TRUE(table.Execute(1)));
  EXPECT_EQ(s.ui.LastMessage(), "There is not enough memory for this command: it was stopped. Undo gives back the "
                                "traces as they were before it.");
  EXPECT_NO_THROW(EXPECT_TRUE(table.Execute(2)));
  EXPECT_EQ(s.ui.LastMessage(), "There is not enough memory for this command: nothing was changed.");
  // A command run by another is part of it: the outer one is refused once.
  const std::size_t shown = s.ui.messages.size();
  EXPECT_NO_THROW(EXPECT_TRUE(table.Execute(3)));
  EXPECT_EQ(s.ui.messages.size(), shown + 1);
}

TEST(Commands, MenuResourceHelpers) {
  MenuResource menu;
  menu.top = {
      MenuPopup("&File", {MenuCommand("&Open...\tCtrl+O", 10), MenuItem{},
                          MenuPopup("&Recent", {MenuCommand("1", 11), MenuCommand("2", 12)}, "recent")},
                "file"),
      MenuPopup("&View", {MenuCommand("Zoom", 20)}, "view"),
  };
  // The innermost popup holding the command is returned: 12 sits in Recent inside File, so Recent
  // is the answer.
  ASSERT_NE(menu.FindPopupOf(12), nullptr);
  EXPECT_EQ(menu.FindPopupOf(12)->text, "&Recent");
  EXPECT_EQ(menu.FindPopupOf(10)->text, "&File");
  EXPECT_EQ(menu.FindPopupOf(99), nullptr);
  EXPECT_TRUE(menu.top[0].items[1].IsSeparator());
  // Ids come in menu order, with a nested popup's commands in its place and the separator left
  // out.
  EXPECT_EQ(menu.CommandIds(), (std::vector<int>{10, 11, 12, 20}));
  // Popups are found by their keys, whatever their captions.
  EXPECT_EQ(menu.FindPopup("file/recent"), menu.FindPopupOf(12));
  // A key is the full path from the top, so recent alone finds nothing. Zoom is a command under
  // another popup, so file/zoom finds nothing either.
  EXPECT_EQ(menu.FindPopup("recent"), nullptr);
  EXPECT_EQ(menu.FindPopup("file/zoom"), nullptr);
  // An alias maps a further name to a full path and is tried by the same lookup.
  menu.aliases = {{"history", "file/recent"}};
  EXPECT_EQ(menu.FindPopup("history"), menu.FindPopupOf(12));
  EXPECT_NE(menu.FindPopup("view"), nullptr);
  EXPECT_TRUE(menu.RemoveTop("view"));
  EXPECT_FALSE(menu.RemoveTop("view"));
  EXPECT_EQ(menu.top.size(), 1u);
}

TEST(RecordingCanvas, RecordsCallsWithTheCurrentState) {
  RecordingCanvas c;
  Pen red{PS_SOLID, 3, Rgb(255, 0, 0)};
  c.SelectPen(red);
  c.MoveTo(1, 2);
  c.LineTo(3, -4);
  c.LineTo(5, -6);
  c.SetTextColor(Rgb(0, 0, 255));
  c.SetTextAlign(TA_CENTER | TA_BASELINE);
  c.TextOut(7, 8, "Trace 1");
  Image img{2, 3, std::vector<Color>(6)};
  c.StretchImage(img, 10, 20, 100, 50);
  auto lines = c.CallsOf(CanvasCall::Line);
  ASSERT_EQ(lines.size(), 2u);
  // LineTo moves the current position, so the second line starts at (3, -4), where the first one
  // ended.
  EXPECT_EQ(lines[1].points, (std::vector<Point>{{3, -4}, {5, -6}}));
  EXPECT_EQ(lines[0].pen, red);
  const CanvasCall* text = c.FindText("Trace 1");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->color, Rgb(0, 0, 255));
  EXPECT_EQ(text->textAlign, static_cast<unsigned>(TA_CENTER | TA_BASELINE));
  // The height runs towards smaller y: from (10, 20), a size of 100 by 50 puts the opposite corner
  // at (110, -30).
  EXPECT_EQ(c.CallsOf(CanvasCall::Image)[0].points[1], (Point{110, -30}));
  Font f;
  f.height = -40;
  c.SelectFont(f);
  // A narrow character is half the font height wide, so two take 2 x 20 = 40. The Japanese
  // characters below take the full height each, 2 x 40 = 80.
  EXPECT_EQ(c.GetTextExtent("ab"), (Size{40, 40}));
  EXPECT_EQ(c.GetTextExtent("終了"), (Size{80, 40}));
}

// Every save chooser refuses a pattern typed as the name (the chooser would
// hand back "*.png" as a file name) with a message, as if cancelled; a real
// name passes.
TEST(Dialog, ASaveChooserRefusesAPatternAsAFileName) {
  ScopedScriptedUi s;
  const FileDialogSpec spec{"Save As", "All files (*.*)|*.*||", "sg2", "", "*.*"};
  for (const char* name : {"/data/*.sg2", "/data/shot?.sg2", "/data/*.*"}) {
    s.ui.QueueFile(name);
    EXPECT_FALSE(GetUi().GetSaveFileName(spec).has_value()) << name;
    EXPECT_NE(s.ui.LastMessage().find("is not a file name: a name cannot hold * or ?."), std::string::npos) << name;
  }
  s.ui.QueueFile("/data/shot 7.sg2");
  EXPECT_EQ(GetUi().GetSaveFileName(spec).value_or(""), "/data/shot 7.sg2");
}

// A save chooser gets its filter's suffix, so that the dialog adds it and
// asks before replacing; a name whose extension is none of the filter's
// gets the suffix too, and a file of the whole name that is there is asked
// about (No: nothing is chosen).
TEST(Dialog, ASaveChooserAddsItsFiltersSuffixAndAsksBeforeReplacing) {
  ScopedScriptedUi s;
  testsupport::TempHome home;
  const std::string folder = home.Home();
  // The existing file has the name with the suffix added, so the question can only come if the
  // check is made after the suffix is put on.
  testsupport::WriteFileBytes(home.Path("line.v2.xml"), "a list");
  FileDialogSpec spec;
  spec.filter = "File list (*.xml)|*.xml|All files (*.*)|*.*||";
  // The part after the dot, v2, is not an extension of the filter, so .xml is appended rather than
  // put in its place.
  s.ui.QueueFile(folder + "/line.v2");
  s.ui.QueueAnswer(IDNO);
  EXPECT_FALSE(GetUi().GetSaveFileName(spec).has_value());
  EXPECT_EQ(s.ui.fileDialogs.back().defaultExtension, "xml");
  EXPECT_NE(s.ui.LastMessage().find("line.v2.xml already exists"), std::string::npos);
  s.ui.QueueFile(folder + "/line.v2");
  s.ui.QueueAnswer(IDYES);
  EXPECT_EQ(GetUi().GetSaveFileName(spec).value_or(""), folder + "/line.v2.xml");
  const std::size_t asked = s.ui.messages.size();
  // The extension is compared without regard to case, and the name is returned as typed: new.XML
  // gets no second suffix.
  for (const char* name : {"/new.xml", "/new.XML"}) {
    s.ui.QueueFile(folder + name);
    EXPECT_EQ(GetUi().GetSaveFileName(spec).value_or(""), folder + name);
  }
  spec.filter = "Traveltime data file (*.vs)|*.vs||";
  s.ui.QueueFile(folder + "/line1");
  EXPECT_EQ(GetUi().GetSaveFileName(spec).value_or(""), folder + "/line1.vs");
  // The count was taken after the two questions about line.v2.xml, so it must not have grown for
  // the three new names.
  EXPECT_EQ(s.ui.messages.size(), asked) << "no file of those names was there";
}
