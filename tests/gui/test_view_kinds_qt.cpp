// The main window on the 1366 x 768 test screen with the bundled sample in
// each kind of view the toolbar and the menus offer: every kind paints the
// record over a good part of the view.
//
// With MARLOCK_DIALOG_PICTURES naming a folder, a picture of the main window
// in each kind is written there (scripts/dialog-pictures.sh).
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/document.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "app/view_state.h"
#include "display/commands/display_commands_ids.h"
#include "picking/picking_command_ids.h"
#include "gui/main_window.h"
#include "gui/qt_ui.h"
#include "gui/view_widget.h"
#include "processing/processing_command_ids.h"
#include "support/temp_home.h"

namespace test_view_kinds_qt {

struct ViewKind {
  const char* name;
  std::vector<int> commands;  // run one after another
  std::function<void()> before = {};  // what the user set before them
  std::function<void()> after = {};   // puts back what the kind changed
};

// Pixels that are not the white of the background.
int PaintedPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (QColor(image.pixel(x, y)).lightness() < 230) ++n;
  return n;
}

}  // namespace test_view_kinds_qt

TEST(ViewKindsOnQt, EveryKindOfViewPaintsTheSampleRecord) {
  using test_view_kinds_qt::ViewKind;
  const QByteArray samples = qgetenv("MARLOCK_SAMPLES_DIR");
  if (samples.isEmpty()) GTEST_SKIP() << "MARLOCK_SAMPLES_DIR is not set";
  const ViewKind kinds[] = {
      {"wiggle", {ID_PLOT_WIGGLE}},
      {"line plot", {ID_PLOT_LINE}},
      {"density", {ID_PLOT_DENSITY}},
      {"colour contour", {ID_PLOT_COLOR_CONTOUR}},
      {"fine colour contour", {ID_PLOT_FINE_COLOR_CONTOUR}},
      {"contour lines", {ID_PLOT_CONTOUR_LINES}},
      {"fine contour lines", {ID_PLOT_FINE_CONTOUR_LINES}},
      {"amplitude spectra", {ID_PLOT_WIGGLE, ID_FFT}},
      // The record again in the time domain, in Japanese.
      {"wiggle in Japanese", {ID_EDIT_UNDO_TRACES, ID_PLOT_WIGGLE}, [] { g_iLanguage = 1; }, [] { g_iLanguage = 0; }},
      // The filter test of the sixth trace and the traveltime model over the record.
      {"filter test", {ID_FILTER_TEST}, [] { parameter.pi_selected[5] = 1; }, [] {
         g_nMouseMode = kMouseNone;
         parameter.pi_selected[5] = 0;
       }},
      {"traveltime model", {ID_TWO_LAYER_MODEL_MOUSE}, {}, [] { g_nMouseMode = kMouseNone; }},
  };
  testsupport::TempHome home;
  WriteProfileInt("General", "MAXTRACES", 48);
  WriteProfileInt("General", "MAX_SAMPLE", 4096);
  gui::QtUi ui;
  platform::Ui* previous = platform::SetUi(&ui);
  {
    CMarlock95Doc doc;
    auto view = std::make_unique<CMarlock95View>(&doc);
    doc.SetView(view.get());
    CMainFrame frame(nullptr);
    view->SetFrame(&frame);
    ASSERT_TRUE(ui.CreateMainWindow(frame, *view));
    gui::MainWindow* window = ui.Window();
    window->show();
    QApplication::processEvents();
    // Messages the commands show are answered as they come.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    answer.start(50);
    ASSERT_TRUE(doc.OnOpenDocument(std::string(samples.constData()) + "/sample.sg2"));
    const QByteArray folder = qgetenv("MARLOCK_DIALOG_PICTURES");
    for (const ViewKind& k : kinds) {
      SCOPED_TRACE(k.name);
      if (k.before) k.before();
      for (int id : k.commands) EXPECT_TRUE(view->m_commands.Execute(id));
      window->View()->repaint();
      QApplication::processEvents();
      const QImage image = window->View()->grab().toImage();
      EXPECT_GT(test_view_kinds_qt::PaintedPixels(image), image.width() * image.height() / 50) << "nothing painted";
      if (!folder.isEmpty()) {
        QDir().mkpath(QString::fromUtf8(folder));
        QString file = QString("view-%1.png").arg(k.name);
        file.replace(' ', '-');
        window->grab().save(QString::fromUtf8(folder) + "/" + file);
      }
      if (k.after) k.after();
    }
    view->OnDestroy();
    window->Detach();
  }
  platform::SetUi(previous);
}
