#pragma once
// A font given in tenths of a point, as the mouse texts and amplitude
// labels ask for it. Such a font is made for the screen, not for the
// drawing: its height is the character height in pixels of a 96-dpi screen
// (30 points: 40 pixels), which the drawing in units of 0.1 mm then takes
// as that many logical units (4 mm). So a 30-point text is as tall as the
// plots' normal font and does not grow with the drawing's scale.
#include <string>

#include "platform/drawing/canvas.h"

platform::Font MakePointFont(int tenthsOfPoint, const std::string& face, int charset = 0);
