// Acquisition on the Qt widgets with the simulated recorder: keys reach the
// view through the widget, the monitor loop runs from Qt timers and draws
// into the backing image, a record triggered by Enter is asked about in the
// modeless box and saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <functional>

#include "acquisition/acquisition.h"
#include "acquisition/backend/monitor_loop.h"
#include "acquisition/keypanel/touch_panel.h"
#include "acquisition/library/measurement_library.h"
#include "acquisition/networked/pellow_blocks.h"
#include "acquisition/survey_line.h"
#include "app/document.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "display/display_hooks.h"
#include "gui/main_window.h"
#include "gui/qt_canvas.h"
#include "gui/qt_ui.h"
#include "gui/view_widget.h"
#include "platform/paths.h"
#include "support/recording_canvas.h"
#include "support/temp_home.h"
#include "surfacewave/active/quick_masw_keys.h"


namespace acquisition_qt_test {

// Lets the event loop run until the condition holds (false after a minute).
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 60000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

void PressKey(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

int DarkPixels(const QImage& image, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
    for (int x = std::max(0, left); x < std::min(image.width(), right); ++x)
      if (QColor(image.pixel(x, y)).lightness() < 200) ++n;
  return n;
}

// Records the drawing with the text extents the widgets measure.
class MeasuringCanvas : public platform::RecordingCanvas {
 public:
  MeasuringCanvas() : m_image(8, 8, QImage::Format_RGB32), m_qt(m_image, 96, 96) {}
  platform::Size GetTextExtent(const std::string& text) override { return Measure(GetFont(), text); }
  platform::Size Measure(const platform::Font& font, const std::string& text) {
    m_qt.SelectFont(font);
    return m_qt.GetTextExtent(text);
  }

 private:
  QImage m_image;
  gui::QtCanvas m_qt;
};

// Closes any modal window that opens while it lives and keeps its text.
class ModalCloser {
 public:
  ModalCloser() {
    m_timer.setInterval(100);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        QString text = w->windowTitle();
        for (QLabel* l : w->findChildren<QLabel*>()) text += " | " + l->text();
        shown.push_back(text.toStdString());
        w->close();
      }
    });
    m_timer.start();
  }
  std::vector<std::string> shown;

 private:
  QTimer m_timer;
};

// Acquisition mode with the back-end and a survey line of the procedure type.
void StartAcquisition(CAcquisition* backEnd, int procedureType, int language = 0) {
  g_bAcquisitionMode = 1;
  g_bKVDInstrument = 1;
  g_bKVDXP = dynamic_cast<CAcquisitionXP*>(backEnd) != nullptr && dynamic_cast<CAcquisitionPellow*>(backEnd) == nullptr;
  g_bNetworkedRecorder = dynamic_cast<CAcquisitionPellow*>(backEnd) != nullptr;
  g_iLanguage = language;
  XORG_0 = YORG_0 = 300;
  g_pAcquisition = backEnd;
  g_pSurveyLine = new CSurveyLine();
  g_pSurveyLine->m_iType = procedureType;
  g_pSurveyLine->CreateProcedure();
}

// Back to office mode without a back-end.
void EndAcquisition() {
  delete g_pAcquisition;
  g_pAcquisition = nullptr;
  delete g_pSurveyLine;
  g_pSurveyLine = nullptr;
  g_DisplayHooks = CDisplayHooks{};
  g_bAcquisitionMode = 0;
  g_bCompleteMenu = 0;
  g_bKVDInstrument = 0;
  g_bKVDXP = 0;
  g_bNetworkedRecorder = 0;
  g_iLanguage = 0;
  parameter.i_number_of_traces = 0;
}

}  // namespace acquisition_qt_test

// The acquisition screens in the windows the program opens for them (the
// plain recorder's 810 x 580, the XP recorders' 1030 x 744, also the
// networked recorder's) and, for the networked recorder, on a whole 1366 x
// 768 screen, in both languages and with the procedures whose texts are
// longest (a 2-D MASW or refraction line's status, a downhole line's next
// ID): with the widgets' own font metrics every text of the screen lies
// inside the view, the procedure's next ID is there, and no text, nor the
// band a text clears behind it, covers another.
TEST(AcquisitionOnQt, ScreenTextsFitTheWindowAndNeverOverlap) {
  enum Kind { Plain, XP, Networked };
  struct Case {
    Kind kind;
    int channelCode;
    platform::Rect window;  // the networked recorder's window is the user's
    int maswStep = 0;       // the quick MASW step F7 names (1 once a record was shown)
    int procedure = 3;      // 2-D MASW (3), refraction (4), downhole (6)
    int language = 0;
  } cases[] = {{Plain, 4, {}},
               {Plain, 6, {}},
               {XP, 6, {}},
               {Networked, 6, {0, 0, 1366, 740}},
               {Networked, 6, {0, 0, 1366, 740}, 1},
               {Networked, 6, {0, 0, 1366, 740}, 5},
               {XP, 6, {}, 0, 4, 1},
               {XP, 6, {}, 0, 4, 0},
               {Plain, 4, {}, 0, 4, 1},
               {Networked, 6, {}, 0, 6, 1},
               {Networked, 6, {}, 1, 4, 1}};
  for (const Case& c : cases) {
    g_MaswKeySteps.m_iState = c.maswStep;
    testsupport::TempHome home;
    acquisition_qt_test::StartAcquisition(
        c.kind == XP ? new CAcquisitionXP() : c.kind == Networked ? new CAcquisitionPellow() : new CAcquisition(),
        c.procedure, c.language);
    // The procedure's texts as a line in progress has them: records planned.
    g_pSurveyLine->m_pProcedure->m_nPlannedRecords = 5;
    g_pAcquisition->NextID = 12;
    g_pAcquisition->fSourcePosition = -11.0f;
    gui::QtUi ui;
    platform::Ui* previous = platform::SetUi(&ui);
    acquisition_qt_test::ModalCloser closer;
    {
      CMarlock95Doc doc;
      CMarlock95View view(&doc);
      doc.SetView(&view);
      CMainFrame frame(nullptr);
      view.SetFrame(&frame);
      ASSERT_TRUE(ui.CreateMainWindow(frame, view));
      gui::MainWindow* window = ui.Window();
      if (c.window.Width() > 0) window->MoveWindow(c.window);
      view.m_bAcquisitionFirstPaintDone = 1;  // no controller to start here
      window->show();
      QCoreApplication::processEvents();
      gui::ViewWidget* widget = window->View();
      const QSize viewport = widget->viewport()->size();
      CAcquisition& a = *g_pAcquisition;
      a.setPRM.disp_ch = static_cast<std::uint8_t>(c.channelCode);
      if (auto* p = dynamic_cast<CAcquisitionPellow*>(&a)) p->NoiseRows()->channels = 24;
      acquisition_qt_test::MeasuringCanvas canvas;
      a.DrawScreen(&view, 1, canvas);
      if (c.kind == Networked) {
        // What the paint adds in this mode: the status and the line ID on the top row.
        a.DrawStatus(canvas);
        CAcquisition::DrawLineId(canvas, 1250, -18);
      }
      a.DrawPromptLine(canvas, "Ready for trigger:No(Cancel) Yes(Enter)");
      const int dpi = widget->LogPixelsX();
      struct Box {
        std::string text;
        QRect r;     // its ink
        QRect band;  // what it clears behind it (its cell; nothing when drawn transparent)
      };
      // The ink of each text (pixels of the view), its top-left corner at
      // the point given.
      std::vector<Box> boxes;
      for (const platform::CanvasCall& t : canvas.CallsOf(platform::CanvasCall::Text)) {
        if (t.text.find_first_not_of(' ') == std::string::npos || t.font.escapement != 0) continue;  // the rotated title
        const QFontMetrics metrics(gui::QtCanvas::MakeFont(t.font, dpi));
        const QString text = QString::fromStdString(t.text);
        const QPoint at(platform::LogicalToDevice(t.points[0].x, dpi), platform::LogicalToDevice(-t.points[0].y, dpi));
        const QRect ink = metrics.tightBoundingRect(text).translated(at.x(), at.y() + metrics.ascent());
        const QRect band = t.bkMode == platform::OPAQUE
                               ? QRect(at, QSize(metrics.horizontalAdvance(text), metrics.height())).adjusted(0, 0, -1, -1)
                               : QRect();
        boxes.push_back({t.text, ink, band});
      }
      const std::string name = std::to_string(c.kind) + "/" + std::to_string(c.channelCode) + " F7:" +
                               g_MaswKeySteps.GetStepLabel() + " procedure " + std::to_string(c.procedure) +
                               (c.language == 1 ? " (ja)" : "");
      ASSERT_GT(boxes.size(), 20u) << name;
      const std::string next = g_pSurveyLine->m_pProcedure->GetNextIdText();
      EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.text == next; }))
          << name << ": the next ID \"" << next << "\" is not drawn";
      for (const Box& b : boxes)
        EXPECT_TRUE(QRect(QPoint(0, 0), viewport).contains(b.r)) << name << " " << b.text << " outside the view";
      for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = 0; j < boxes.size(); ++j) {
          if (i == j) continue;
          if (i < j) {
            EXPECT_FALSE(boxes[i].r.intersects(boxes[j].r)) << name << " \"" << boxes[i].text << "\" over \"" << boxes[j].text << "\"";
          } else {
            // A text drawn later clears its band over the ink before it.
            EXPECT_FALSE(boxes[i].band.intersects(boxes[j].r))
                << name << " the band of \"" << boxes[i].text << "\" cuts into \"" << boxes[j].text << "\"";
          }
        }
      view.OnDestroy();
      window->Detach();
    }
    EXPECT_EQ(closer.shown, std::vector<std::string>{}) << "no question is asked";
    platform::SetUi(previous);
    acquisition_qt_test::EndAcquisition();
    g_MaswKeySteps.m_iState = 0;
  }
}

// The key panel's labels, measured with the widgets' own fonts, each lie
// inside their buttons, the F7 button's steps too.
TEST(AcquisitionOnQt, KeyPanelLabelsFitTheirButtons) {
  testsupport::TempHome home;
  CDlgTouchPanel panel(nullptr);
  const int dpi = 96;
  const int width = platform::DeviceToLogical(CDlgTouchPanel::kColumns * CDlgTouchPanel::kButtonWidthPx, dpi);
  const int height = platform::DeviceToLogical(CDlgTouchPanel::kRows * CDlgTouchPanel::kButtonHeightPx, dpi);
  for (const char* step : {"MASW", "Pick PV 1D", "Disp PV 2D"}) {
    panel.SetF7Label(step);
    acquisition_qt_test::MeasuringCanvas canvas;
    panel.Draw(canvas, width, height);
    const auto texts = canvas.CallsOf(platform::CanvasCall::Text);
    ASSERT_EQ(texts.size(), CDlgTouchPanel::Buttons().size()) << step;
    for (const platform::CanvasCall& t : texts) {
      // Centred on x, its top at y.
      const int id = panel.ButtonAt(t.points[0], width, height);
      ASSERT_NE(id, 0) << t.text;
      const platform::Rect button = panel.ButtonRect(id, width, height);
      const QFontMetrics metrics(gui::QtCanvas::MakeFont(t.font, dpi));
      const int ink = metrics.horizontalAdvance(QString::fromStdString(t.text));
      const int centre = platform::LogicalToDevice(t.points[0].x, dpi);
      EXPECT_GE(centre - ink / 2, platform::LogicalToDevice(button.left, dpi)) << t.text;
      EXPECT_LE(centre + (ink + 1) / 2, platform::LogicalToDevice(button.right, dpi)) << t.text;
      EXPECT_GE(metrics.height(), 14) << t.text << ": still readable";
    }
  }
}

// In both languages, in the plain recorder's window as a window manager
// leaves it (808 x 555): F1's noise monitor draws the channels into the
// backing image (and the status panes, Japanese ones too, never make the
// view lay the screen out anew over them), F3 arms, Enter triggers, the
// record is asked about in the modeless box and saved. The menu bar shows
// every title, and the record's screen needs no scroll bar: the prompt
// under the record is whole in the view.
TEST(AcquisitionOnQt, MonitorArmTriggerAndSaveThroughTheWidgets) {
  for (int language : {0, 1}) {
    SCOPED_TRACE(language ? "Japanese" : "English");
    testsupport::TempHome home;
    acquisition_qt_test::StartAcquisition(new CAcquisition(), 1, language);
    // The complete menu, the longest bar, as a field computer shows it.
    g_bCompleteMenu = 1;
    gui::QtUi ui;
    platform::Ui* previous = platform::SetUi(&ui);
    {
      CMarlock95Doc doc;
      CMarlock95View view(&doc);
      doc.SetView(&view);
      CMainFrame frame(nullptr);
      view.SetFrame(&frame);
      ASSERT_TRUE(ui.CreateMainWindow(frame, view));
      gui::MainWindow* window = ui.Window();
      ASSERT_NE(window, nullptr);
      window->show();
      window->resize(808, 555);
      QCoreApplication::processEvents();
      for (QAction* title : window->menuBar()->actions()) {
        const QRect r = window->menuBar()->actionGeometry(title);
        EXPECT_TRUE(!r.isEmpty() && r.right() < window->menuBar()->width())
            << title->text().toStdString() << " hidden behind the menu bar's extension";
      }
      gui::ViewWidget* widget = window->View();
      CAcquisition& a = *g_pAcquisition;
      ASSERT_TRUE(a.EnsureLibrary(false));
      auto set = reinterpret_cast<int (*)(const char*, double)>(MeasurementLibrary().Symbol("SimRec_Set"));
      ASSERT_NE(set, nullptr);
      set("reset", 1);
      set("stepped", 1);
      set("shot_volts", 0.03);
      set("noise_volts", 200e-6);
      a.setPRM.stk_flg = kStackNo;

      // F1: the noise monitor draws the channels into the backing image, over
      // the screen drawn before.
      acquisition_qt_test::PressKey(widget, Qt::Key_F1);
      ASSERT_EQ(a.bMonitoring, 1);
      ASSERT_TRUE(acquisition_qt_test::WaitFor([&] { return a.MonitorLoop()->PassesDrawn() >= 1; }));
      QCoreApplication::processEvents();
      const QImage& image = widget->BackingImage();
      ASSERT_FALSE(image.isNull());
      const int left = platform::LogicalToDevice(a.m_nMonitorLeft, widget->LogPixelsX());
      const int top = platform::LogicalToDevice(a.nMonitorTop, widget->LogPixelsY());
      const int right = platform::LogicalToDevice(a.m_nMonitorLeft + static_cast<int>(20 * 24 * a.fTimeScale),
                                                  widget->LogPixelsX());
      const int bottom = platform::LogicalToDevice(a.nMonitorBottom, widget->LogPixelsY());
      const QImage screen = image.copy();
      ASSERT_TRUE(acquisition_qt_test::WaitFor([&] { return a.MonitorLoop()->PassesDrawn() >= 20; }));
      QCoreApplication::processEvents();
      const int frameOnly = acquisition_qt_test::DarkPixels(screen, left + 2, top, right, bottom);
      EXPECT_GT(acquisition_qt_test::DarkPixels(widget->BackingImage(), left + 2, top, right, bottom), frameOnly + 500);
      // F3 arms, Enter triggers; the record is asked about in the modeless box.
      acquisition_qt_test::PressKey(widget, Qt::Key_F3);
      ASSERT_EQ(a.bArmed, 1);
      ASSERT_TRUE(acquisition_qt_test::WaitFor([&] { return a.setFLG.status == kFlagArmed && a.MonitorLoop()->PassesDrawn() >= 2; }));
      acquisition_qt_test::PressKey(widget, Qt::Key_Return);
      ASSERT_TRUE(acquisition_qt_test::WaitFor([&] { return view.m_bStackBoxOpen == 1; }));
      EXPECT_EQ(parameter.i_number_of_traces, 13);
      EXPECT_FALSE(ui.TimerActive(a.MonitorLoop(), CMonitorLoop::kPollTimerId));
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
      EXPECT_FALSE(widget->horizontalScrollBar()->isVisible());
      EXPECT_FALSE(widget->verticalScrollBar()->isVisible());
      const QSize viewport = widget->viewport()->size();
      const int dpi = widget->LogPixelsY();
      EXPECT_EQ(a.m_csPrompt, language ? "トリガーを受けました" : "Trigger received");
      EXPECT_LE(platform::LogicalToDevice(-a.m_rcPromptBand.bottom, dpi), viewport.height());
      EXPECT_LE(platform::LogicalToDevice(a.m_rcPromptBand.right, widget->LogPixelsX()), viewport.width());

      // Enter answers the box: the record is saved.
      acquisition_qt_test::PressKey(widget, Qt::Key_Return);
      EXPECT_EQ(view.m_bStackBoxOpen, 0);
      EXPECT_TRUE(platform::FileExists(home.Path("Data/rlaa0001.sg2")));
      EXPECT_EQ(a.NextID, 2);
      view.OnDestroy();
      window->Detach();
    }
    platform::SetUi(previous);
    acquisition_qt_test::EndAcquisition();
  }
}

// The lock indicators of the acquisition screen's status bar show the
// keyboard's locks, as the office window's do: dark while a lock is off, in
// the plain recorder's narrow window and in the XP recorders' wide one.
TEST(AcquisitionOnQt, LockIndicatorsFollowTheLocks) {
  for (const bool xp : {false, true}) {
    SCOPED_TRACE(xp ? "XP" : "plain");
    testsupport::TempHome home;
    acquisition_qt_test::StartAcquisition(xp ? new CAcquisitionXP() : new CAcquisition(), 1);
    gui::KeyboardLocks locks;
    gui::QtUi ui({.readKeyboardLocks = [&locks] { return std::optional<gui::KeyboardLocks>(locks); }});
    platform::Ui* previous = platform::SetUi(&ui);
    {
      CMarlock95Doc doc;
      CMarlock95View view(&doc);
      doc.SetView(&view);
      CMainFrame frame(nullptr);
      view.SetFrame(&frame);
      ASSERT_TRUE(ui.CreateMainWindow(frame, view));
      gui::MainWindow* window = ui.Window();
      window->show();
      // The screen's paint sets the recorder's panes.
      ASSERT_TRUE(acquisition_qt_test::WaitFor([&] { return !window->GetStatusText(2).empty(); }));
      auto pane = [&](int i) { return window->statusBar()->findChild<QLabel*>(QString("pane%1").arg(i)); };
      const char* const names[4] = {"KANA", "CAP", "NUM", "SCRL"};
      for (int k = 0; k < 4; ++k) EXPECT_TRUE(pane(8 + k)->text().isEmpty()) << names[k] << " is off";
      locks.caps = locks.kana = true;
      window->RefreshLockIndicators();
      g_pAcquisition->ShowStatusPanes();
      QCoreApplication::processEvents();
      for (int k = 0; k < 4; ++k)
        EXPECT_EQ(pane(8 + k)->text(), k <= 1 ? QString(names[k]) : QString()) << names[k];
      view.OnDestroy();
      window->Detach();
    }
    platform::SetUi(previous);
    acquisition_qt_test::EndAcquisition();
  }
}
