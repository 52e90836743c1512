#pragma once
// Where the particle-motion boxes beside a downhole gather go. Each box is
// drawn at its trace's baseline, its left edge just right of the frame, as
// large as the receiver spacing on screen allows (0.49 of it, half size)
// but never smaller than a box a hodogram can be read in. A box that would
// overlap the box drawn before it is left out (at a larger distance scale
// the depths move apart and each gets its box). A box stays within the
// frame's height, so it never covers the time labels above the frame: near
// the frame's top or bottom it is made smaller, down to the smallest box,
// and only then moved inwards. Coordinates are the plot's downward
// distances (a trace's baseline b is drawn at y = -b).
#include <vector>

// Half the side of the smallest box drawn (logical units: a 12 mm box).
inline constexpr int kParticleBoxMinHalf = 60;
// The room between the frame and the boxes, and between enlarged boxes.
inline constexpr int kParticleBoxGap = 10;

struct CParticleBox {
  int cx = 0, cb = 0;  // the centre: x, downward distance
  int half = 0;        // half the side
};

class CParticleBoxLayout {
 public:
  // frameRight: the x of the frame's right edge; frameTop, frameBottom: the
  // downward distances of its top and bottom; spacingHalf: 0.49 of the
  // receiver spacing on screen.
  CParticleBoxLayout(int frameRight, int frameTop, int frameBottom, int spacingHalf);

  // The box of the trace whose baseline is b; false when it would overlap
  // a box placed before.
  bool Place(int b, CParticleBox* box);

 private:
  struct Span {
    int top, bottom;
  };
  int m_frameRight;
  int m_top, m_bottom;
  int m_half;
  int m_gap;  // between two boxes: none for boxes of the spacing's size, which leave room by themselves
  std::vector<Span> m_placed;
};
