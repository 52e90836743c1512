#pragma once
// Where the view's status texts are written: the progress of a command, the
// readings and prompts of the mouse modes, "No waveform data" and the
// messages of the file and modelling commands all start at this point of
// the view (logical units, y upwards), each over the previous one. Further
// texts of the same line keep its y.
#include "platform/types.h"

inline constexpr platform::Point kStatusTextOrigin{10, -18};
