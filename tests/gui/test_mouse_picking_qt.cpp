// First-arrival picking with the real Qt view widget (offscreen): a mouse
// drag across the traces sets their picks, and the picks are drawn on the
// backing image at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <memory>

#include "app/document.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "app/option_commands.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "gui/main_window.h"
#include "gui/qt_ui.h"
#include "gui/view_widget.h"
#include "picking/mouse/plot_position.h"
#include "picking/picking_command_ids.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"

namespace {

// The device point of a logical point of the view (scrolled to the origin).
QPoint DevicePoint(const gui::ViewWidget& widget, platform::Point p) {
  return QPoint(static_cast<int>(p.x * widget.LogPixelsX() / double{platform::kLogicalUnitsPerInch} + 0.5),
                static_cast<int>(-p.y * widget.LogPixelsY() / double{platform::kLogicalUnitsPerInch} + 0.5));
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

}  // namespace

TEST(MousePickingQt, ADragAcrossTracesPicksThemAndDrawsTheMarksAtOnce) {
  testsupport::TempHome home;
  gui::QtUi ui;
  platform::Ui* previous = platform::SetUi(&ui);
  WriteProfileInt("General", "MAXTRACES", 16);
  WriteProfileInt("General", "MAX_SAMPLE", 1024);
  {
    CMarlock95Doc doc;
    CMainFrame frame{nullptr};
    auto view = std::make_unique<CMarlock95View>(&doc);
    doc.SetView(view.get());
    view->SetFrame(&frame);
    ASSERT_TRUE(ui.CreateMainWindow(frame, *view));
    gui::MainWindow* window = ui.Window();
    ASSERT_NE(window, nullptr);
    window->resize(1000, 800);
    window->show();
    QApplication::processEvents();

    std::vector<CHeader> headers(6);
    for (int i = 0; i < 6; ++i) {
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = 100 * i;
      headers[i].f_sampling = 1000.0f;
      headers[i].i_samples = 256;
      for (int j = 0; j < 256; ++j) g_TraceStore.ppData[i][j] = 0.0f;
    }
    {
      // The record's summary message is answered by the scripted user.
      platform::ScriptedUi answers;
      platform::SetUi(&answers);
      bool installed = false;
      view->ReplaceRecordShown([&] { installed = view->InstallReadTraces(6, headers.data()); });
      platform::SetUi(&ui);
      ASSERT_TRUE(installed);
    }
    parameter.ClearPicks();
    view->m_commands.Execute(ID_PICK_FIRST_BREAKS_MANUALLY);
    QApplication::processEvents();
    // The mapping the paint left is the one the mouse uses.
    const platform::Point from = PlotPointOf(10.0f, 1.0f);
    const platform::Point to = PlotPointOf(30.0f, 3.0f);

    gui::ViewWidget* widget = window->View();
    QWidget* target = widget->viewport();
    const QPoint a = DevicePoint(*widget, from), b = DevicePoint(*widget, to);
    ASSERT_TRUE(target->rect().contains(a) && target->rect().contains(b));
    SendMouse(target, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    SendMouse(target, QEvent::MouseMove, (a + b) / 2, Qt::NoButton, Qt::LeftButton);
    SendMouse(target, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    SendMouse(target, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);

    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(parameter.pf_pick[i], 10.0f * i, 0.6f) << i;
    for (int i : {0, 4, 5}) EXPECT_EQ(parameter.pf_pick[i], kNoPick) << i;

    // Before any repaint the backing image shows a red mark at trace 2's pick.
    const QImage& image = widget->BackingImage();
    const QPoint mark = DevicePoint(*widget, PlotPointOf(parameter.pf_pick[2], 2.0f));
    bool red = false;
    for (int dy = -3; dy <= 3 && !red; ++dy)
      for (int dx = -2; dx <= 2 && !red; ++dx) {
        const QPoint q = mark + QPoint(dx, dy);
        if (!image.rect().contains(q)) continue;
        const QColor c(image.pixel(q));
        red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
      }
    EXPECT_TRUE(red);
    view->OnDestroy();
    window->Detach();
  }
  platform::SetUi(previous);
}
