// One QApplication for all the tests of the Qt adapter, on the offscreen
// platform unless another one is asked for. The offscreen screen is a
// laptop's 1366 x 768, the smallest screen the windows and dialogs are
// made to fit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <cstdio>

#include "gui/program_font.h"

namespace {

// The offscreen platform's screen, as its configuration file gives it.
constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

QString WriteOffscreenConfiguration() {
  const QString path = QDir::tempPath() + QString("/marlock-offscreen-%1.json").arg(QCoreApplication::applicationPid());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  file.write(QString(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,
  "screens": [{"name": "laptop", "x": 0, "y": 0, "width": %1, "height": %2,
               "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                 .arg(kScreenWidth)
                 .arg(kScreenHeight)
                 .toUtf8());
  return path;
}

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
      m_config = WriteOffscreenConfiguration();
      qputenv("QT_QPA_PLATFORM", m_config.isEmpty() ? QByteArray("offscreen")
                                                    : ("offscreen:configfile=" + m_config).toUtf8());
    }
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    m_app = new QApplication(argc, argv);
    gui::UseProgramFont();
    s_previous = qInstallMessageHandler(&QtEnvironment::Message);
  }
  void TearDown() override {
    qInstallMessageHandler(s_previous);
    delete m_app;
    m_app = nullptr;
    if (!m_config.isEmpty()) QFile::remove(m_config);
  }

 private:
  // The offscreen platform says, at every window, what it cannot do (raise,
  // size hints); those lines would bury a failing test's own output.
  static void Message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (s_previous) s_previous(type, context, text);
    else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  }
  static inline QtMessageHandler s_previous = nullptr;
  QApplication* m_app = nullptr;
  QString m_config;
};

[[maybe_unused]] ::testing::Environment* const g_qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
