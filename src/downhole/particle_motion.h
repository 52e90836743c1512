#pragma once
// The particle-motion box drawn beside downhole traces: the hodogram of two
// horizontal components (and, in mode 2, of the second shot's pair) with
// the polarization direction.
class CHeader;
namespace platform {
class Canvas;
struct Pen;
}  // namespace platform

// mode 1: traces row1 (x) against row2 (y); mode 2 adds row3 against row4.
// The window (absolute ms) limits the samples; with manual 1 the direction
// is angleDeg, else the least-squares angle of the plotted samples.
// The direction is drawn with directionPen when given (else red, width 4).
// Returns the box's right edge, or 0 when nothing was drawn.
int DrawParticleMotion(platform::Canvas& dc, int cx, int cy, int halfWidth, int halfHeight, float** traces,
                       const CHeader* headers, int useWindow, float windowStart, float windowEnd, int sampleCount,
                       int mode, int manual, float angleDeg, int row1, int row2, int row3, int row4,
                       const platform::Pen* directionPen = nullptr);
