// Acquisition on the Qt widgets with the simulated recorder: keys reach the
// view through the widget, the monitor loop runs from Qt timers and draws
// into the backing image, a record triggered by Enter is asked about in the
// modeless box and saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <functional>

#include "acquisition/acquisition.h"
#include "acquisition/backend/monitor_loop.h"
#include "acquisition/library/measurement_library.h"
#include "acquisition/survey_line.h"
#include "app/document.h"
#include "app/globals.h"
#include "app/main_frame.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "display/display_hooks.h"
#include "gui/main_window.h"
#include "gui/qt_ui.h"
#include "gui/view_widget.h"
#include "platform/paths.h"
#include "support/temp_home.h"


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

}  // namespace acquisition_qt_test

TEST(AcquisitionOnQt, MonitorArmTriggerAndSaveThroughTheWidgets) {
  testsupport::TempHome home;
  g_bAcquisitionMode = 1;
  g_bKVDInstrument = 1;
  g_iLanguage = 0;
  XORG_0 = YORG_0 = 300;
  g_pAcquisition = new CAcquisition();
  g_pSurveyLine = new CSurveyLine();
  g_pSurveyLine->m_iType = 1;
  g_pSurveyLine->CreateProcedure();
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

    // F1: the noise monitor draws the channels into the backing image.
    acquisition_qt_test::PressKey(widget, Qt::Key_F1);
    ASSERT_EQ(a.bMonitoring, 1);
    ASSERT_TRUE(acquisition_qt_test::WaitFor([&] { return a.MonitorLoop()->PassesDrawn() >= 20; }));
    const QImage& image = widget->BackingImage();
    ASSERT_FALSE(image.isNull());
    const int left = platform::LogicalToDevice(a.m_nMonitorLeft, widget->LogPixelsX());
    const int top = platform::LogicalToDevice(a.nMonitorTop, widget->LogPixelsY());
    const int right = platform::LogicalToDevice(a.m_nMonitorLeft + static_cast<int>(20 * 24 * a.fTimeScale),
                                                widget->LogPixelsX());
    const int bottom = platform::LogicalToDevice(a.nMonitorBottom, widget->LogPixelsY());
    EXPECT_GT(acquisition_qt_test::DarkPixels(image, left + 2, top, right, bottom), 100);

    // F3 arms, Enter triggers; the record is asked about in the modeless box.
    acquisition_qt_test::PressKey(widget, Qt::Key_F3);
    ASSERT_EQ(a.bArmed, 1);
    ASSERT_TRUE(acquisition_qt_test::WaitFor([&] { return a.setFLG.status == kFlagArmed && a.MonitorLoop()->PassesDrawn() >= 2; }));
    acquisition_qt_test::PressKey(widget, Qt::Key_Return);
    ASSERT_TRUE(acquisition_qt_test::WaitFor([&] { return view.m_bStackBoxOpen == 1; }));
    EXPECT_EQ(parameter.i_number_of_traces, 13);
    EXPECT_FALSE(ui.TimerActive(a.MonitorLoop(), CMonitorLoop::kPollTimerId));

    // Enter answers the box: the record is saved.
    acquisition_qt_test::PressKey(widget, Qt::Key_Return);
    EXPECT_EQ(view.m_bStackBoxOpen, 0);
    EXPECT_TRUE(platform::FileExists(home.Path("Data/rlaa0001.sg2")));
    EXPECT_EQ(a.NextID, 2);
    view.OnDestroy();
    window->Detach();
  }
  platform::SetUi(previous);
  delete g_pAcquisition;
  g_pAcquisition = nullptr;
  delete g_pSurveyLine;
  g_pSurveyLine = nullptr;
  g_DisplayHooks = CDisplayHooks{};
  g_bAcquisitionMode = 0;
  g_bKVDInstrument = 0;
  parameter.i_number_of_traces = 0;
}
