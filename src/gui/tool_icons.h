#pragma once
// Icons of the toolbar buttons. A name is a picture file, an icon of the
// desktop's theme (freedesktop names such as "document-open"), or one of
// the program's own small pictures ("marlock-amplitude-up" and the like),
// which also stand in for the theme's names when the theme has none; the
// style's standard pictures come last. Every button the program declares
// gets a picture of its own.
#include <QIcon>
#include <string>

class QStyle;

namespace gui {

QIcon ToolIcon(const std::string& name, QStyle* style);

}  // namespace gui
