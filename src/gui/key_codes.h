#pragma once
// Qt keys and the virtual key codes the key handlers of the program expect.
#include <Qt>

namespace gui {

// Virtual key code of a Qt key (0 when it has none). `keypad` tells a key
// of the numeric keypad.
int VirtualKeyFromQt(int qtKey, bool keypad = false);
// Qt key of a virtual key code (0 when it has none); for accelerators.
int QtKeyFromVirtualKey(int vk);

}  // namespace gui
