#pragma once
// A font given in tenths of a point, as the mouse texts and amplitude
// labels use it: the character height in logical units of 0.1 mm.
#include <string>

#include "platform/canvas.h"

platform::Font MakePointFont(int tenthsOfPoint, const std::string& face, int charset = 0);
