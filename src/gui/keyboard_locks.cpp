/*
 * Asks the X server which lock indicators are lit and returns the four answers together, or
 * nothing when the application has no X11 display.
 */
#include "gui/keyboard_locks.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace gui {

namespace keyboard_locks_detail {

// Whether the named indicator is lit; false when the server has no such
// indicator.
bool Lit(Display* display, const char* name) {
  // With True the atom is looked up but not created, so a name unknown to the server gives None
  // and counts as unlit.
  const Atom atom = XInternAtom(display, name, True);
  if (atom == None) return false;
  Bool on = False;
  if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
  return on == True;
}

}  // namespace keyboard_locks_detail

std::optional<KeyboardLocks> ReadKeyboardLocks() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return std::nullopt;
  using keyboard_locks_detail::Lit;
  KeyboardLocks locks;
  locks.kana = Lit(display, "Kana");
  locks.caps = Lit(display, "Caps Lock");
  locks.num = Lit(display, "Num Lock");
  locks.scroll = Lit(display, "Scroll Lock");
  return locks;
}

}  // namespace gui
