#include "gui/program.h"

#include <QApplication>
#include <QBuffer>
#include <QMainWindow>
#include <QTimer>

#include <cstdlib>

#include "gui/program_font.h"
#include "gui/qt_strings.h"
#include "gui/qt_ui.h"
#include "platform/number_reader.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace gui {

int RunProgram(int argc, char** argv, const std::function<int()>& startApplication) {
  QApplication app(argc, argv);
  // QApplication sets the locale from the environment; numbers stay in C.
  platform::UseCNumericLocale();
  UseProgramFont();
  // MARLOCK_SCREENSHOT=<file.png> saves a picture of the main window a few
  // seconds after the start (MARLOCK_SCREENSHOT_DELAY, ms) and ends the
  // program; used to make the picture of the README.
  if (const char* shot = std::getenv("MARLOCK_SCREENSHOT")) {
    const char* delayText = std::getenv("MARLOCK_SCREENSHOT_DELAY");
    const int delay = delayText ? platform::NumberOf<int>(delayText, 0, 600000).value_or(3500) : 3500;
    QString path = QString::fromLocal8Bit(shot);
    QTimer::singleShot(delay, &app, [path] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* frame = qobject_cast<QMainWindow*>(w);
        if (!frame || !frame->isVisible()) continue;
        // The picture replaces an earlier one only when made whole.
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        if (frame->grab().save(&png, "PNG"))
          platform::WriteFileAtomically(PathFromQt(path), png.data().toStdString(), nullptr);
      }
      platform::GetUi().Quit(0);
    });
  }
  int code = 1;
  {
    QtUi ui;
    platform::Ui* previous = platform::SetUi(&ui);
    code = startApplication ? startApplication() : 0;
    platform::SetUi(previous);
  }
  return code;
}

}  // namespace gui
