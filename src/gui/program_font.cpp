#include "gui/program_font.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

namespace gui {

void UseProgramFont() {
  QFont font = QApplication::font();
  // DejaVu Sans first (what the layouts were drawn with), then a face of
  // Arial's widths, then the Japanese face, which also draws the Japanese
  // texts of the other faces.
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans CJK JP")});
  font.setStyleHint(QFont::SansSerif);
  QApplication::setFont(font);
}

}  // namespace gui
