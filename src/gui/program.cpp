#include "gui/program.h"

#include <QApplication>

#include "gui/qt_ui.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace gui {

int RunProgram(int argc, char** argv, const std::function<int()>& startApplication) {
  QApplication app(argc, argv);
  // QApplication sets the locale from the environment; numbers stay in C.
  platform::UseCNumericLocale();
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
