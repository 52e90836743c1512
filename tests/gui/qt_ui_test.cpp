// The Qt user-interaction service: message boxes, file filters, key codes,
// timers, the idle handler, descriptor watches and the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <QEventLoop>
#include <QFileDialog>
#include <QFile>
#include <QTreeView>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <unistd.h>

#include "gui/file_filter.h"
#include "gui/key_codes.h"
#include "gui/qt_ui.h"

using namespace platform;

namespace {

// Runs the event loop until `done` holds or a second passes.
template <class F>
void SpinUntil(F done, int ms = 1000) {
  // Running out of time is not reported, so callers check the outcome themselves. A condition that
  // stays false turns this into a plain wait during which events are still handled.
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

TEST(QtUi, FileFiltersBecomeQtNameFilters) {
  struct Case {
    std::string filter;
    QStringList expected;
  };
  // A pattern is followed by its other letter case, as file names may be case-sensitive: "*.TXT"
  // gives "*.TXT *.txt". "*.*" becomes "*", which also matches names without a dot. An empty
  // filter or one without a separator falls back to all files.
  const Case cases[] = {
      {"SEG-2 files (*.sg2;*.dat)|*.sg2;*.dat|All files (*.*)|*.*||",
       {"SEG-2 files (*.sg2 *.SG2 *.dat *.DAT)", "All files (*)"}},
      {"Text (*.TXT)|*.TXT||", {"Text (*.TXT *.txt)"}},
      {"", {"All files (*)"}},
      {"broken", {"All files (*)"}},
      {"地震ファイル|*.sgm||", {"地震ファイル (*.sgm *.SGM)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(gui::QtNameFilters(c.filter), c.expected) << c.filter;
}

TEST(QtUi, KeyCodesMatchTheVirtualKeys) {
  struct Case {
    int qt;
    bool keypad;
    int vk;
  };
  // The keypad flag matters for digits: Key_7 gives '7' from the main keys and 0x67 from the
  // keypad. Return and the keypad's Enter share one virtual key.
  const Case cases[] = {
      {Qt::Key_F1, false, VK_F1},     {Qt::Key_F12, false, VK_F12},   {Qt::Key_Left, false, VK_LEFT},
      {Qt::Key_Down, false, VK_DOWN}, {Qt::Key_Return, false, VK_RETURN}, {Qt::Key_Enter, true, VK_RETURN},
      {Qt::Key_Escape, false, VK_ESCAPE}, {Qt::Key_Q, false, 'Q'},    {Qt::Key_7, false, '7'},
      {Qt::Key_7, true, 0x67},        {Qt::Key_Delete, false, VK_DELETE}, {Qt::Key_PageDown, false, VK_NEXT},
      {Qt::Key_Space, false, VK_SPACE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gui::VirtualKeyFromQt(c.qt, c.keypad), c.vk) << c.qt;
    // The way back is checked for main keys alone: VK_RETURN came from two Qt keys and can return
    // just one of them.
    if (!c.keypad) {
      EXPECT_EQ(gui::QtKeyFromVirtualKey(c.vk), c.qt);
    }
  }
  EXPECT_EQ(gui::VirtualKeyFromQt(Qt::Key_unknown), 0);
}

TEST(QtUi, MessageBoxShowsCaptionTextAndAnswersByButton) {
  gui::QtUi ui;
  struct Case {
    unsigned style;
    QMessageBox::StandardButton press;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, QMessageBox::Ok, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, QMessageBox::Cancel, IDCANCEL},
      {MB_YESNO, QMessageBox::No, IDNO},
      {MB_YESNOCANCEL | MB_ICONWARNING, QMessageBox::Yes, IDYES},
      {MB_RETRYCANCEL, QMessageBox::Retry, IDRETRY},
  };
  for (const Case& c : cases) {
    QString caption, text;
    // Queued before the call that blocks, and run by the message box's own loop once it is up. The
    // locals captured by reference are still alive then, because MessageBox has not returned.
    QTimer::singleShot(0, qApp, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      caption = box->windowTitle();
      text = box->text();
      // The button pressed must be one that the style offers; button() gives null for others.
      box->button(c.press)->click();
    });
    EXPECT_EQ(ui.MessageBox("終了しますか？", "Marlock", c.style), c.answer);
    EXPECT_EQ(caption, "Marlock");
    EXPECT_EQ(text, "終了しますか？");
  }
}

TEST(QtUi, MessageBoxClosedWithEscapeAnswersCancel) {
  gui::QtUi ui;
  // close() stands in for the Escape key: the box is dismissed without a button being clicked, and
  // the answer is that of its Cancel button.
  QTimer::singleShot(0, qApp, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_EQ(ui.MessageBox("Continue?", "Marlock", MB_OKCANCEL), IDCANCEL);
}

TEST(QtUi, QuitBeforeTheLoopClosesTheMessageBoxUpAndEndsTheLoopAtOnce) {
  // The program is still starting (a file named on the command line has put
  // up its message box) when something asks it to end.
  gui::QtUi ui;
  int rescues = 0;  // boxes the quit left up: closed here so the test ends
  QTimer rescue;
  // Far longer than the quit should need. If it does fire, the box is closed and the count makes
  // the test fail at the end instead of hanging.
  rescue.setInterval(20000);
  QObject::connect(&rescue, &QTimer::timeout, [&] {
    ++rescues;
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  rescue.start();
  // Runs inside the message box's loop, before RunEventLoop has been called. The quit must
  // therefore close the box and also be remembered, with its code 3, for the loop still to come.
  // The later question expects IDNO, the second button, which MB_DEFBUTTON2 makes the default.
  QTimer::singleShot(0, qApp, [&] { ui.Quit(3); });
  ui.MessageBox(" Number of trace = 12 ", "Marlock", MB_OK);
  // Later questions are answered unseen, later file dialogs give nothing.
  EXPECT_EQ(ui.MessageBox("Save the changes?", "Marlock", MB_YESNO | MB_DEFBUTTON2), IDNO);
  FileDialogSpec spec;
  EXPECT_FALSE(ui.GetOpenFileName(spec).has_value());
  EXPECT_EQ(ui.RunEventLoop(), 3);
  EXPECT_EQ(rescues, 0);
  rescue.stop();
}

TEST(QtUi, TimersRepeatUntilKilledEvenFromTheirOwnCallback) {
  gui::QtUi ui;
  int ticks = 0;
  int owner = 0;
  // A timer is known by its owner's address together with its number; the value of owner is not
  // used. The third tick kills the timer while its own callback is running, so the callback must
  // outlive its removal.
  ui.SetTimer(&owner, 7, 1, [&] {
    if (++ticks == 3) ui.KillTimer(&owner, 7);
  });
  EXPECT_TRUE(ui.TimerActive(&owner, 7));
  SpinUntil([&] { return ticks >= 3; });
  // One more round of events gives a tick already under way the chance to show itself.
  QApplication::processEvents();
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(ui.TimerActive(&owner, 7));
  const auto t0 = ui.TickCount();
  // Waits 100 ms and accepts 90 to allow for the clock's granularity. A 1 ms timer still running
  // would have raised the tick count many times over.
  SpinUntil([] { return false; }, 100);
  EXPECT_GE(ui.TickCount() - t0, 90u);
  EXPECT_EQ(ticks, 3);
}

TEST(QtUi, IdleHandlerRunsWithRisingCountWhileItAsksForMore) {
  gui::QtUi ui;
  std::vector<int> counts;
  // True asks for another call with the next count: 0 and 1 ask for more, 2 does not, so a run
  // makes three calls.
  ui.SetIdleHandler([&](int count) {
    counts.push_back(count);
    return count < 2;
  });
  SpinUntil([&] { return counts.size() >= 3; });
  // Shows that no fourth call follows once the handler has declined.
  QApplication::processEvents();
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2}));
  // Input starts idle processing again from 0.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QWidget target;
  // The widget is not shown and the service is not told of it, yet the key must be noticed. No
  // release is sent, so 'A' still counts as down afterwards.
  QApplication::sendEvent(&target, &key);
  EXPECT_TRUE(ui.IsKeyDown('A'));
  SpinUntil([&] { return counts.size() >= 6; });
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 0, 1, 2}));
  // The handler refers to counts, which is destroyed before ui, so it is taken out first.
  ui.SetIdleHandler(nullptr);
}

TEST(QtUi, IdleProcessingWaitsWhileAMessageBoxIsAnswered) {
  // The start-up's idle step shows the main window; a question put up
  // meanwhile has its own loop, in which the step does not run, however
  // long the user takes to answer.
  gui::QtUi ui;
  int phase = 0;  // 0 before the box, 1 while it is up, 2 once it is answered
  int calls[3] = {0, 0, 0};
  ui.SetIdleHandler([&](int) {
    ++calls[phase];
    return false;
  });
  QTimer::singleShot(0, qApp, [&] {
    phase = 1;
    // Events are processed all this time, so idle processing would have ample opportunity to run
    // under the box.
    SpinUntil([] { return false; }, 300);  // the user reads the box
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(ui.MessageBox(" Number of trace = 12 ", "Marlock", MB_OK), IDOK);
  // From here a call counts as made after the answer. Idle processing has to resume without
  // further input; calls made before the box are not checked.
  phase = 2;
  SpinUntil([&] { return calls[2] > 0; });
  EXPECT_EQ(calls[1], 0);
  EXPECT_GT(calls[2], 0);
  ui.SetIdleHandler(nullptr);
}

TEST(QtUi, WatchedDescriptorCallsBackWhenReadable) {
  gui::QtUi ui;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int calls = 0;
  // The pipe stays readable until its byte is taken, so the callback reads it. It then ends its
  // own watch while being called, and the descriptors are closed once nothing watches them.
  ui.WatchDescriptor(fds[0], [&] {
    char c;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    ++calls;
    ui.UnwatchDescriptor(fds[0]);
  });
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  SpinUntil([&] { return calls > 0; });
  EXPECT_EQ(calls, 1);
  close(fds[0]);
  close(fds[1]);
}

TEST(QtUi, ClipboardTakesSvgWithPngAndText) {
  gui::QtUi ui;
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::red);
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
  }
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
  // PNG data contains zero bytes, so the length is passed explicitly; built from the pointer
  // alone, the string would stop at the first one.
  ASSERT_TRUE(ui.SetClipboardPicture(svg, std::string(png.constData(), static_cast<std::size_t>(png.size()))));
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_EQ(mime->data("image/svg+xml").toStdString(), svg);
  EXPECT_TRUE(mime->hasImage());
  ASSERT_TRUE(ui.SetClipboardText("走時 1.5"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("走時 1.5"));
}

TEST(QtUi, SaveDialogTakesTheFilterFolderAndDefaultExtension) {
  gui::QtUi ui;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList filters;
  QString folder;
  QTimer::singleShot(0, qApp, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // Read while the dialog is open, since it may be gone once it has been accepted.
    filters = dialog->nameFilters();
    folder = dialog->directory().absolutePath();
    dialog->selectFile("shot12");
    // accept() is protected in QFileDialog, so it is called by name through the meta-object. The
    // name was given without an extension; the "sg2" in the result comes from the default
    // extension.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  FileDialogSpec spec;
  spec.title = "Save as";
  spec.filter = "SEG-2 files (*.sg2)|*.sg2||";
  spec.defaultExtension = "sg2";
  spec.initialFolder = dir.path().toStdString();
  const auto chosen = ui.GetSaveFileName(spec);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, dir.filePath("shot12.sg2").toStdString());
  EXPECT_EQ(filters, QStringList{"SEG-2 files (*.sg2 *.SG2)"});
  EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
}

// The chooser lists a folder's files with their size, type and date shown
// whole beside the names.
TEST(QtUi, TheChooserShowsSizeTypeAndDateWhole) {
  gui::QtUi ui;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The long name competes with the other columns for width, and the 123456 bytes give a size text
  // of several digits.
  for (const char* name : {"shot_record_of_the_long_line_0001.sg2", "b.sg2"}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(123456, 'x'));
  }
  std::vector<std::pair<int, int>> columns;  // width, width its contents need
  // The folder is read in the background, so the listing gets 300 ms to fill before the columns
  // are measured.
  QTimer::singleShot(300, qApp, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->setViewMode(QFileDialog::Detail);
    QApplication::processEvents();
    auto* tree = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(tree, nullptr);
    // Starts after the name column, which may be cut short; size, type and date are left.
    for (int c = 1; c < tree->header()->count(); ++c) {
      // QTreeView makes sizeHintForColumn protected while its base class has it public, hence the
      // pointer to the base.
      const QAbstractItemView* view = tree;  // the width the column's texts need
      const int needs = std::max(view->sizeHintForColumn(c), tree->header()->sectionSizeHint(c));
      columns.emplace_back(tree->header()->sectionSize(c), needs);
    }
    dialog->reject();
  });
  FileDialogSpec spec;
  spec.initialFolder = dir.path().toStdString();
  EXPECT_FALSE(ui.GetOpenFileName(spec).has_value());
  // If the callback gave up early the list would be empty and the loop below would pass without
  // checking anything.
  ASSERT_EQ(columns.size(), 3u);
  for (const auto& [width, needs] : columns) EXPECT_GE(width, needs);
}

TEST(QtUi, CancelledChoosersAnswerNothing) {
  gui::QtUi ui;
  // Queues a single close, so it is called again before each chooser. The chooser for several
  // files answers with an empty list, the other two with no value.
  auto cancel = [] {
    QTimer::singleShot(0, qApp, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
  };
  cancel();
  EXPECT_FALSE(ui.GetOpenFileName({}).has_value());
  cancel();
  EXPECT_TRUE(ui.GetOpenFileNames({}).empty());
  cancel();
  EXPECT_FALSE(ui.BrowseForFolder("Select Folder", "").has_value());
}
