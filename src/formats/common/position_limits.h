#pragma once
// Positions in trace headers are whole centimetres in 32 bits; dialogs
// accept positions in metres only within this range, so that every value
// they give back fits a header.
#include <cmath>

#include "core/units.h"
#include "platform/dialog.h"

inline constexpr float kMaxPositionMetres = 2.0e7f;  // 2,000,000,000 cm

// metres x 100 truncated toward zero (the caller keeps metres within range).
inline int PositionCentimetres(double metres) { return static_cast<int>(std::trunc(MetresToCm<double>(metres))); }

// A position field of a dialog: the exchange and its range check.
inline void DDX_Position(platform::CDataExchange* pDX, int id, float& metres) {
  platform::DDX_Text(pDX, id, metres);
  platform::DDV_MinMaxFloat(pDX, metres, -kMaxPositionMetres, kMaxPositionMetres);
}
