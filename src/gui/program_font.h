#pragma once
// The font of the program's widgets (menus, dialogs, the key panel, status
// panes). Their layouts are made for a proportional sans-serif face; the
// system's generic "Sans Serif" can resolve to a fixed-pitch face where
// DejaVu is missing, which hides menu titles and cuts labels. The program
// names its faces instead, at the size the platform gives.

namespace gui {

// Sets the application's font; call once after the QApplication exists.
void UseProgramFont();

}  // namespace gui
