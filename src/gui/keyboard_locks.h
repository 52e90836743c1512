#pragma once
// The keyboard's lock states, for the lock indicators of the status bar:
// read from the X server's keyboard indicators (by their names, "Kana",
// "Caps Lock", "Num Lock", "Scroll Lock") when the program runs on X; not
// known elsewhere (the indicators then stay blank).
#include <functional>
#include <optional>

namespace gui {

struct KeyboardLocks {
  bool kana = false;
  bool caps = false;
  bool num = false;
  bool scroll = false;
};

std::optional<KeyboardLocks> ReadKeyboardLocks();
// Where the lock indicators learn the locks: ReadKeyboardLocks in the program.
using KeyboardLockReader = std::function<std::optional<KeyboardLocks>()>;

}  // namespace gui
