/*
 * Places boxes in call order: each is fitted to the frame, then refused if it meets an accepted
 * one, so earlier traces win.
 */
#include "display/plots/particle_box_layout.h"

#include <algorithm>

CParticleBoxLayout::CParticleBoxLayout(int frameRight, int frameTop, int frameBottom, int spacingHalf)
    : m_frameRight(frameRight),
      m_top(std::min(frameTop, frameBottom)),
      m_bottom(std::max(frameTop, frameBottom)),
      m_half(std::max(spacingHalf, kParticleBoxMinHalf)),
      m_gap(m_half > spacingHalf ? kParticleBoxGap : 0) {}

bool CParticleBoxLayout::Place(int b, CParticleBox* box) {
  int centre = b;
  int half = m_half;
  if (m_bottom - m_top >= 2 * kParticleBoxMinHalf) {
    // Near an edge of the frame: smaller, then moved inwards.
    half = std::clamp(std::min(b - m_top, m_bottom - b), kParticleBoxMinHalf, m_half);
    // In a frame from 0 to 1000, a baseline at 30 gives half 60 and centre 60. The height test
    // above keeps these bounds in order.
    centre = std::clamp(b, m_top + half, m_bottom - half);
  }
  const Span span{centre - half, centre + half};
  const bool clear = std::all_of(m_placed.begin(), m_placed.end(), [&](const Span& other) {
    return span.bottom + m_gap <= other.top || other.bottom + m_gap <= span.top;
  });
  // A refused box leaves *box unchanged.
  if (!clear) return false;
  m_placed.push_back(span);
  box->cx = m_frameRight + kParticleBoxGap + half;
  box->cb = centre;
  box->half = half;
  return true;
}
