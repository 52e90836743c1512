#pragma once
// Message boxes in the styles of the program (MB_OK, MB_YESNO, icons...).
#include <string>

class QWidget;

namespace gui {

// Shows the box modally and returns IDOK, IDCANCEL, IDYES, IDNO, IDABORT,
// IDRETRY or IDIGNORE. Closing the box answers Cancel (or No when the box
// has no Cancel; OK for a plain OK box).
int ShowMessageBox(QWidget* parent, const std::string& text, const std::string& caption, unsigned style);

}  // namespace gui
