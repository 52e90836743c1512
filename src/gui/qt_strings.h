#pragma once
// Conversions between the program's UTF-8 strings and Qt's strings, and
// between file names and their bytes on disk.
#include <QFile>
#include <QString>
#include <string>

#include "platform/types.h"
#include <QColor>

namespace gui {

inline QString ToQt(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string FromQt(const QString& s) {
  const QByteArray b = s.toUtf8();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}
// File names keep their bytes as the file system has them.
inline QString PathToQt(const std::string& s) { return QFile::decodeName(QByteArray(s.data(), static_cast<qsizetype>(s.size()))); }
inline std::string PathFromQt(const QString& s) {
  const QByteArray b = QFile::encodeName(s);
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

inline QColor ToQColor(platform::Color c) { return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)); }
inline platform::Color FromQColor(const QColor& c) { return platform::Rgb(c.red(), c.green(), c.blue()); }

}  // namespace gui
