// The program's main window on Qt, on the 1366 x 768 test screen: every
// toolbar button has a picture of its own and its text as tip, and each of
// the two rows (the picking commands in the second) shows whole in a window
// of 768 pixels; the status panes take the
// widths the program gives and shorten a long title in the middle; View >
// Toolbar and Status bar hide and show the bars; entries the update rules
// leave out are not in the menu; the work area is the screen's.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QComboBox>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <algorithm>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <memory>
#include <utility>

#include "app/command_ids.h"
#include "app/document.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "gui/print_export.h"
#include "display/commands/display_commands_ids.h"
#include "gui/main_window.h"
#include "gui/qt_ui.h"
#include "gui/view_widget.h"
#include "platform/drawing/canvas.h"
#include "picking/picking_command_ids.h"
#include "support/temp_home.h"

using namespace platform;

namespace {

// The program's own frame and view in a Qt main window.
struct ProgramWindow {
  explicit ProgramWindow(gui::QtUiStart start = {}) : ui(std::move(start)), previous(SetUi(&ui)) {
    WriteProfileInt("General", "MAXTRACES", 16);
    WriteProfileInt("General", "MAX_SAMPLE", 1024);
    view = std::make_unique<CMarlock95View>(&doc);
    doc.SetView(view.get());
    view->SetFrame(&frame);
    created = ui.CreateMainWindow(frame, *view);
    window = ui.Window();
  }
  ~ProgramWindow() {
    if (view) view->OnDestroy();
    if (window) window->Detach();
    SetUi(previous);
  }
  testsupport::TempHome home;
  gui::QtUi ui;
  Ui* previous;
  CMarlock95Doc doc;
  CMainFrame frame{nullptr};
  std::unique_ptr<CMarlock95View> view;
  gui::MainWindow* window = nullptr;
  bool created = false;
};

QImage Picture(const QAction* a) { return a->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); }

// The buttons of both rows.
std::vector<QAction*> ToolActions(gui::MainWindow* w) {
  std::vector<QAction*> all;
  for (QToolBar* bar : {w->ToolBar(), w->SecondToolBar()})
    for (QAction* a : bar->actions()) all.push_back(a);
  return all;
}

QAction* ToolAction(gui::MainWindow* w, int id) {
  for (QAction* a : ToolActions(w))
    if (a->property("marlockCommand").toInt() == id) return a;
  return nullptr;
}

}  // namespace

TEST(MainWindowBars, EveryToolbarButtonHasAPictureOfItsOwnAndItsTextAsTip) {
  ProgramWindow p;
  ASSERT_TRUE(p.created);
  std::map<int, QImage> pictures;
  int buttons = 0;
  for (QAction* a : ToolActions(p.window)) {
    if (a->isSeparator()) continue;
    ++buttons;
    const int id = a->property("marlockCommand").toInt();
    SCOPED_TRACE(id);
    EXPECT_FALSE(a->icon().isNull());
    EXPECT_FALSE(a->toolTip().isEmpty());
    EXPECT_EQ(a->toolTip(), a->text());
    // No two buttons look alike.
    const QImage picture = Picture(a);
    for (const auto& [other, seen] : pictures) EXPECT_NE(seen, picture) << "same picture as " << other;
    pictures[id] = picture;
  }
  EXPECT_GT(buttons, 20);
  ASSERT_TRUE(ToolAction(p.window, ID_EDIT_UNDO_TRACES) && ToolAction(p.window, ID_SHOW_LEFT_WAVEFORMS));
  EXPECT_NE(Picture(ToolAction(p.window, ID_EDIT_UNDO_TRACES)), Picture(ToolAction(p.window, ID_SHOW_LEFT_WAVEFORMS)));
  EXPECT_NE(Picture(ToolAction(p.window, ID_EDIT_REDO_TRACES)), Picture(ToolAction(p.window, ID_SHOW_RIGHT_WAVEFORMS)));
}

TEST(MainWindowBars, TheWholeToolbarShowsInAWindowOf768Pixels) {
  ProgramWindow p;
  ASSERT_TRUE(p.created);
  p.window->MoveWindow({0, 0, 768, 537});
  p.window->ShowWindow(ShowState::Normal);
  QApplication::processEvents();
  ASSERT_LE(p.window->width(), 768);
  QToolBar* first = p.window->ToolBar();
  QToolBar* second = p.window->SecondToolBar();
  ASSERT_TRUE(second->isVisible());
  EXPECT_GE(second->mapTo(p.window, QPoint(0, 0)).y(), first->mapTo(p.window, QPoint(0, 0)).y() + first->height())
      << "the second row lies under the first";
  for (QToolBar* bar : {first, second})
    for (QAction* a : bar->actions()) {
      if (a->isSeparator()) continue;
      QWidget* button = bar->widgetForAction(a);
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->isVisible()) << a->toolTip().toStdString();
      const QRect r(button->mapTo(p.window, QPoint(0, 0)), button->size());
      EXPECT_LE(r.right(), p.window->width()) << a->toolTip().toStdString();
    }
}

TEST(MainWindowBars, TheTraveltimeQualityIsChosenOnThePickingRow) {
  ProgramWindow p;
  ASSERT_TRUE(p.created);
  const char* const tips[3] = {"Set traveltime quality to 1 ", "Set traveltime quality to 2",
                               "Set traveltime quality to 3"};
  for (int q = 0; q < 3; ++q) {
    SCOPED_TRACE(q);
    const int id = ID_TRAVELTIME_QUALITY_1 + q;
    QAction* button = ToolAction(p.window, id);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(p.window->SecondToolBar()->actions().contains(button));
    EXPECT_EQ(button->toolTip().toStdString(), tips[q]);
    EXPECT_TRUE(p.window->ActionsOf(id).empty()) << "on the toolbar only";
  }
  ASSERT_NE(ToolAction(p.window, ID_REGISTER_FIRST_BREAK_PICKS), nullptr);
  EXPECT_TRUE(p.window->SecondToolBar()->actions().contains(ToolAction(p.window, ID_PICK_FIRST_BREAKS_MANUALLY)));
}

// The panes keep their widths as the least and grow to their texts: what
// the mode, the filter and the mouse write is shown whole in a window of
// the screen's width. The lock indicators show their names while the lock
// is on and keep their room while it is off.
TEST(MainWindowBars, StatusPanesGrowToTheirTextsAndIndicatorsShowTheLocks) {
  gui::KeyboardLocks locks;
  ProgramWindow p({.readKeyboardLocks = [&locks] { return std::optional<gui::KeyboardLocks>(locks); }});
  ASSERT_TRUE(p.created);
  p.window->MoveWindow({0, 0, 1366, 700});
  p.window->ShowWindow(ShowState::Normal);
  QApplication::processEvents();
  auto pane = [&](int i) { return p.window->statusBar()->findChild<QLabel*>(QString("pane%1").arg(i)); };
  const int dpi = p.window->logicalDpiX();
  struct Case {
    int pane, least;
    std::string text;
  } cases[] = {
      {1, 100, "Status : LCF=7.500000Hz  HCF=800.000000Hz "},
      {1, 100, "Point shot-mark"},
      {4, 100, "12:amp.=0.02886"},
      {5, 200, "survey_2024_line_17_station_0450_shot_record_many240.sg2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    p.window->SetStatusText(c.pane, c.text);
    QApplication::processEvents();
    EXPECT_EQ(pane(c.pane)->text().toStdString(), c.text) << "shown whole";
    EXPECT_TRUE(pane(c.pane)->toolTip().isEmpty());
    EXPECT_GE(pane(c.pane)->width(), c.least * dpi / 96);
    EXPECT_LE(pane(c.pane)->geometry().right(), p.window->statusBar()->width());
  }
  // A shorter text keeps the pane as wide: the panes beside it stay.
  const int wide = pane(4)->width();
  p.window->SetStatusText(4, "3:amp.=0.1");
  QApplication::processEvents();
  EXPECT_EQ(pane(4)->width(), wide);

  const char* const names[4] = {"KANA", "CAP", "NUM", "SCRL"};
  p.window->RefreshLockIndicators();
  QApplication::processEvents();
  std::vector<int> widths;
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(pane(8 + k)->text().isEmpty()) << names[k] << " is off";
    EXPECT_GT(pane(8 + k)->width(), pane(8 + k)->fontMetrics().horizontalAdvance(names[k]));
    widths.push_back(pane(8 + k)->width());
  }
  locks.caps = locks.num = true;
  p.window->RefreshLockIndicators();
  QApplication::processEvents();
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(pane(8 + k)->text(), k == 1 || k == 2 ? QString(names[k]) : QString()) << names[k];
    EXPECT_EQ(pane(8 + k)->width(), widths[static_cast<std::size_t>(k)]) << names[k];
  }
}

// The acquisition screen's panes, each as wide as its text, in the plain
// recorder's window of 808 pixels: with the longest stack mode and trigger
// level every text is shown whole (in a smaller font where the bar's own
// would not hold them all).
TEST(MainWindowBars, TheAcquisitionPanesShowTheirTextsWholeInTheRecordersWindow) {
  ProgramWindow p;
  ASSERT_TRUE(p.created);
  p.window->MoveWindow({0, 0, 808, 580});
  p.window->ShowWindow(ShowState::Normal);
  QApplication::processEvents();
  const std::vector<std::string> texts = {"",         "Next ID=9999(-123.5m)", "SR=1000 micro-sec", "DL=16384 word",
                                          "# of stack=12", "Stack mode=Manual re-arm", "Trigger level=Signal",
                                          "Batt.=12.4V"};
  std::vector<StatusPane> panes(kStatusPaneCount);
  for (std::size_t i = 0; i < texts.size(); ++i) panes[i] = {texts[i], -1};
  for (std::size_t i = texts.size(); i < panes.size(); ++i) panes[i] = {std::string(), -1};
  p.window->SetStatusPanes(panes);
  QApplication::processEvents();
  QStatusBar* bar = p.window->statusBar();
  for (std::size_t i = 1; i < texts.size(); ++i) {
    auto* label = bar->findChild<QLabel*>(QString("pane%1").arg(i));
    ASSERT_NE(label, nullptr) << i;
    EXPECT_EQ(label->text().toStdString(), texts[i]) << "cut";
    EXPECT_LE(label->geometry().right(), bar->width()) << texts[i];
    EXPECT_GE(label->font().pointSizeF(), bar->font().pointSizeF() * 0.75) << texts[i];
  }
  // In a window that holds them, the bar's own font.
  p.window->MoveWindow({0, 0, 1366, 740});
  p.window->SetStatusPanes(panes);
  QApplication::processEvents();
  EXPECT_EQ(bar->findChild<QLabel*>("pane5")->font(), bar->font());
}

TEST(MainWindowBars, AShownPaneShortensWhatTheBarCannotHoldAndCarriesItWholeAsItsTip) {
  // What the panes hold while the user browses a file list with the mouse
  // over the traces; in a window of the screen's width and in a narrow one.
  const std::vector<std::string> texts = {
      "Ready to read the next file of the list", "Pick first arrival", "time=1234.5msec",
      "dist.=123.45m", "12:amp.=0.12345", "survey_2024_line_17_station_0450_shot_record_many240.sg2",
      "GPS: 35.123456 N 139.123456 E", "Battery 12.3 V"};
  for (const int windowWidth : {1366, 768}) {
    SCOPED_TRACE(windowWidth);
    ProgramWindow p;
    ASSERT_TRUE(p.created);
    p.window->MoveWindow({0, 0, windowWidth, 700});
    p.window->ShowWindow(ShowState::Normal);
    QApplication::processEvents();  // the first paint writes its panes
    for (std::size_t i = 0; i < texts.size(); ++i) p.window->SetStatusText(static_cast<int>(i), texts[i]);
    QApplication::processEvents();
    QStatusBar* bar = p.window->statusBar();
    ASSERT_TRUE(bar->isVisible());
    int cut = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      SCOPED_TRACE(i);
      auto* label = bar->findChild<QLabel*>(QString("pane%1").arg(i));
      ASSERT_NE(label, nullptr);
      ASSERT_TRUE(label->isVisible());
      EXPECT_LE(label->geometry().right(), bar->width()) << "within the status bar";
      const QString full = QString::fromStdString(texts[i]);
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
          << label->text().toStdString();
      if (label->text() == full) {
        EXPECT_TRUE(label->toolTip().isEmpty());
      } else {
        ++cut;
        EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
        EXPECT_EQ(label->toolTip().toStdString(), texts[i]);
      }
    }
    // The narrow window cannot hold them all.
    if (windowWidth == 768) {
      EXPECT_GT(cut, 0);
    }
    // A title that fits is shown whole, without a tip.
    auto* title = bar->findChild<QLabel*>("pane5");
    p.window->SetStatusText(5, "many240.sg2");
    QApplication::processEvents();
    EXPECT_EQ(title->text(), "many240.sg2");
    EXPECT_TRUE(title->toolTip().isEmpty());
  }
}

TEST(MainWindowBars, ThePrintDialogAndItsPreviewFollowTheFileShown) {
  ProgramWindow p;
  ASSERT_TRUE(p.created);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // An earlier print went into a PDF named after the file shown then.
  QPrinter& printer = gui::SharedPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.path() + "/sample.pdf");
  const std::string saved = parameter.cs_data_title;
  for (const char* shown : {"shot0002.sg2", "many240.sg2"}) {
    SCOPED_TRACE(shown);
    parameter.cs_data_title = shown;
    QString offered, documentName;
    QTimer::singleShot(0, qApp, [&] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      offered = dialog->printer()->outputFileName();
      documentName = dialog->printer()->docName();
      dialog->reject();
    });
    p.view->m_commands.Execute(ID_FILE_PRINT);
    EXPECT_EQ(documentName.toStdString(), shown);
    EXPECT_EQ(offered, dir.path() + "/" + QString(shown).section('.', 0, 0) + ".pdf");
    // File > Print preview names the file shown in its title.
    QString previewTitle;
    QTimer::singleShot(0, qApp, [&] {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(preview, nullptr);
      previewTitle = preview->windowTitle();
      preview->reject();
    });
    p.view->m_commands.Execute(ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(previewTitle.contains(shown)) << previewTitle.toStdString();
  }
  parameter.cs_data_title = saved;
  printer.setOutputFileName(QString());
  printer.setOutputFormat(QPrinter::NativeFormat);
}

// The view with the bundled sample shown scrolls as far as the display's
// picture reaches (the plot and its margins), no further.
TEST(MainWindowBars, TheViewScrollsToThePlotsMarginsAndNoFurther) {
  const QByteArray samples = qgetenv("MARLOCK_SAMPLES_DIR");
  if (samples.isEmpty()) GTEST_SKIP() << "MARLOCK_SAMPLES_DIR is not set";
  ProgramWindow p;
  ASSERT_TRUE(p.created);
  p.window->MoveWindow({0, 0, 1366, 500});
  p.window->ShowWindow(ShowState::Normal);
  QApplication::processEvents();
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  answer.start(50);
  ASSERT_TRUE(p.doc.OnOpenDocument(std::string(samples.constData()) + "/sample.sg2"));
  answer.stop();
  gui::ViewWidget* v = p.window->View();
  for (int pass = 0; pass < 3; ++pass) {
    v->repaint();
    QApplication::processEvents();
  }
  ASSERT_GT(p.view->m_nPlotBottom, 0);
  const Size extent = p.view->ExportExtent();
  const int bottom = LogicalToDevice(extent.cy, v->LogPixelsY());
  const int right = LogicalToDevice(extent.cx, v->LogPixelsX());
  EXPECT_EQ(v->verticalScrollBar()->maximum(), std::max(0, bottom - v->viewport()->height()));
  EXPECT_EQ(v->horizontalScrollBar()->maximum(), std::max(0, right - v->viewport()->width()));
  EXPECT_GT(v->verticalScrollBar()->maximum(), 0) << "a window of 500 pixels does not hold the plot";
}

// Save display image offers the shown file's name as a PNG in the chooser,
// with "*.png" as the filter only; a pattern typed as the name is refused
// with a message and no file of that name is written.
TEST(MainWindowBars, SaveDisplayImageOffersARealNameAndRefusesAPattern) {
  ProgramWindow p;
  ASSERT_TRUE(p.created);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string shown = parameter.cs_data_title;
  parameter.cs_data_title = "shot0002.sg2";
  QString offered, filter, message;
  int chooserAnswers = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
      auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      if (chooserAnswers++ == 0) {
        offered = name->text();
        filter = chooser->selectedNameFilter();
      }
      chooser->setDirectory(dir.path());
      name->setText(dir.filePath("*.png"));
      QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      message = box->text();
      QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
    }
  });
  answer.start(50);
  p.view->m_commands.Execute(ID_SAVE_DISPLAY_IMAGE);
  answer.stop();
  parameter.cs_data_title = shown;
  EXPECT_EQ(offered, "shot0002.png");
  EXPECT_TRUE(filter.contains("*.png")) << filter.toStdString();
  EXPECT_TRUE(message.contains("is not a file name")) << message.toStdString();
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The picture's type chosen in the save dialog gives a name typed without a
// suffix its suffix: "shot" with JPEG chosen is shot.jpg, written as JPEG.
TEST(MainWindowBars, SaveDisplayImageTakesTheSuffixOfTheTypeChosen) {
  ProgramWindow p;
  ASSERT_TRUE(p.created);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!chooser) return;
    answer.stop();
    auto* types = chooser->findChild<QComboBox*>("fileTypeCombo");
    auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(types && name);
    const int jpeg = types->findText("*.jpg", Qt::MatchContains);
    ASSERT_GE(jpeg, 0);
    types->setCurrentIndex(jpeg);
    emit types->activated(jpeg);  // as the user picks it
    emit types->textActivated(types->itemText(jpeg));
    chooser->setDirectory(dir.path());
    name->setText("shot");
    QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
  });
  answer.start(50);
  p.view->m_commands.Execute(ID_SAVE_DISPLAY_IMAGE);
  answer.stop();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"shot.jpg"});
  QFile file(dir.filePath("shot.jpg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(3).startsWith("\xFF\xD8\xFF")) << "a JPEG file";
}

// Print preview > Print into a PDF file prints through a temporary file put
// in place when whole, as File > Print does: the file the user named is
// replaced by a new one, never written into part by part.
TEST(MainWindowBars, PrintingFromThePreviewPutsTheFileInPlaceWhole) {
  ProgramWindow p;
  ASSERT_TRUE(p.created);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString target = dir.filePath("preview.pdf");
  testsupport::WriteFileBytes(target.toStdString(), "an earlier print");
  struct stat before {};
  ASSERT_EQ(::stat(target.toUtf8().constData(), &before), 0);
  QPrinter& printer = gui::SharedPrinter();
  QTimer::singleShot(0, qApp, [&] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(preview, nullptr);
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    // What the preview's Print button does once its print dialog names the file.
    preview->printer()->setOutputFormat(QPrinter::PdfFormat);
    preview->printer()->setOutputFileName(target);
    pages->print();
    preview->accept();
  });
  p.view->m_commands.Execute(ID_FILE_PRINT_PREVIEW);
  struct stat after {};
  ASSERT_EQ(::stat(target.toUtf8().constData(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "a new file put in place, not the old one written into";
  const std::string bytes = testsupport::ReadFileBytes(target.toStdString());
  EXPECT_EQ(bytes.compare(0, 4, "%PDF"), 0);
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"preview.pdf"});
  printer.setOutputFileName(QString());
  printer.setOutputFormat(QPrinter::NativeFormat);
}

// File > Print into a PDF file and Save display image, run through the view
// as the user runs them, on a disk that takes no more than 512 bytes of a
// file:
// the export fails with a message and the file of an earlier export is left
// whole in its place (no truncated file and no temporary file beside it).
TEST(MainWindowBars, AFailedExportLeavesTheEarlierFileAsItWas) {
  ProgramWindow p;
  ASSERT_TRUE(p.created);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray earlier(4096, 'e');
  const std::string shown = parameter.cs_data_title;
  parameter.cs_data_title = "page.sg2";  // the print dialog offers page.pdf
  struct Case {
    const char* name;
    int command;
  } cases[] = {{"page.pdf", ID_FILE_PRINT}, {"display.png", ID_SAVE_DISPLAY_IMAGE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.name);
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(earlier);
    }
    QPrinter& printer = gui::SharedPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The print dialog is accepted with the file offered, the file chooser
    // answered with the file, and the message that follows is read.
    QString message;
    QPointer<QWidget> answered;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      // The file chooser is answered until it closes (it may put its own
      // first name back while it lists its folder); every other window once.
      const bool chooserOpen = qobject_cast<QFileDialog*>(modal) != nullptr;
      if (!chooserOpen && modal == answered) return;
      answered = modal;
      if (auto* print = qobject_cast<QPrintDialog*>(modal)) {
        QMetaObject::invokeMethod(print, "accept", Qt::QueuedConnection);
      } else if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
        chooser->setOption(QFileDialog::DontConfirmOverwrite, true);  // the user would answer Yes
        chooser->selectFile(path);
        if (auto* name = chooser->findChild<QLineEdit*>("fileNameEdit")) name->setText(path);
        QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        message = box->text();
        QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
      }
    });
    answer.start(50);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 512;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    p.view->m_commands.Execute(c.command);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    answer.stop();
    EXPECT_FALSE(message.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString(c.name)}) << "beside it";
    // With room on the disk the same export replaces the file.
    message.clear();
    answer.start(50);
    p.view->m_commands.Execute(c.command);
    answer.stop();
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_NE(written, earlier);
    EXPECT_GT(written.size(), 512);
    QFile::remove(path);
  }
  parameter.cs_data_title = shown;
  gui::SharedPrinter().setOutputFileName(QString());
  gui::SharedPrinter().setOutputFormat(QPrinter::NativeFormat);
}

TEST(MainWindowBars, ViewMenuSwitchesHideAndShowTheBars) {
  ProgramWindow p;
  ASSERT_TRUE(p.created);
  p.window->ShowWindow(ShowState::Normal);
  QApplication::processEvents();
  for (int bar : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
    SCOPED_TRACE(bar);
    const std::vector<QAction*> entries = p.window->ActionsOf(bar);
    ASSERT_EQ(entries.size(), 1u);
    QAction* entry = entries[0];
    p.window->UpdateCommandUi();
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_TRUE(entry->isChecked());
    entry->trigger();
    QWidget* widget = bar == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(p.window->ToolBar()) : p.window->statusBar();
    EXPECT_FALSE(widget->isVisible());
    if (bar == ID_VIEW_TOOLBAR) { EXPECT_FALSE(p.window->SecondToolBar()->isVisible()) << "both rows go"; }
    p.window->UpdateCommandUi();
    EXPECT_FALSE(entry->isChecked());
    entry->trigger();
    EXPECT_TRUE(widget->isVisible());
    if (bar == ID_VIEW_TOOLBAR) { EXPECT_TRUE(p.window->SecondToolBar()->isVisible()); }
  }
}

TEST(MainWindowBars, EntriesTheRulesLeaveOutAreNotShown) {
  ProgramWindow p;
  ASSERT_TRUE(p.created);
  // Without the application no recent-file rule runs; the frame's own
  // table leaves them disabled. A rule that hides an entry hides it.
  std::vector<QAction*> second = p.window->ActionsOf(ID_FILE_MRU_FILE1 + 1);
  ASSERT_EQ(second.size(), 1u);
  p.frame.m_commands.OnUpdate(ID_FILE_MRU_FILE1 + 1, [](CCmdUI& ui) { ui.SetVisible(false); });
  p.window->UpdateCommandUi();
  EXPECT_FALSE(second[0]->isVisible());
  p.frame.m_commands.OnUpdate(ID_FILE_MRU_FILE1 + 1, [](CCmdUI& ui) { ui.SetText("&2 /data/b.sg2"); });
  p.window->UpdateCommandUi();
  EXPECT_TRUE(second[0]->isVisible());
  EXPECT_EQ(second[0]->text(), "&2 /data/b.sg2");
}

TEST(MainWindowBars, TheWorkAreaIsTheScreensAvailableGeometry) {
  ProgramWindow p;
  ASSERT_TRUE(p.created);
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  const Rect area = p.ui.GetWorkArea();
  EXPECT_EQ(area, (Rect{available.left(), available.top(), available.left() + available.width(),
                        available.top() + available.height()}));
  // The first window is placed within it.
  const Rect r = p.window->GetWindowRect();
  EXPECT_LE(r.right, area.right);
  EXPECT_LE(r.bottom, area.bottom);
}
