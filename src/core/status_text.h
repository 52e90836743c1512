#pragma once
// Where the view's status texts are written: the progress of a command, the
// readings and prompts of the mouse modes, "No waveform data" and the
// messages of the file and modelling commands all start at this point of
// the view (logical units, y upwards), each over the previous one. Further
// texts of the same line keep its y.
#include <functional>
#include <string>

#include "platform/types.h"

namespace platform {
class Canvas;
}

inline constexpr platform::Point kStatusTextOrigin{10, -18};

// A command's progress text at (x, y) of the view: in acquisition mode that
// place is the instrument screen's key help, and the text goes to the
// screen's prompt line instead (g_acquisitionStatusText, filled by the
// acquisition back-end, says it took the text); elsewhere it is written
// there.
void DrawStatusText(platform::Canvas& dc, int x, int y, const std::string& text);
extern std::function<bool(const std::string&)> g_acquisitionStatusText;
