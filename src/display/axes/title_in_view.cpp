#include "display/axes/title_in_view.h"

#include <algorithm>

using namespace platform;

namespace title_in_view {

int VisibleCentre(int from, int to, int low, int high) {
  if (from > to) std::swap(from, to);
  const int a = std::max(from, low), b = std::min(to, high);
  return a < b ? a + (b - a) / 2 : from + (to - from) / 2;
}

// The shift that brings [low, high] inside [clipLow, clipHigh] with a small
// margin, 0 when it is inside already; a block longer than the clip range
// starts at `start` (clipLow or clipHigh, the side it is read from).
constexpr int kMargin = 10;
int ShiftInto(int low, int high, int clipLow, int clipHigh, bool fromHigh) {
  if (low >= clipLow && high <= clipHigh) return 0;
  if (high - low > clipHigh - clipLow - 2 * kMargin)
    return fromHigh ? clipHigh - kMargin - high : clipLow + kMargin - low;
  if (low < clipLow) return clipLow + kMargin - low;
  return clipHigh - kMargin - high;
}

}  // namespace title_in_view

int VisibleAxisCentreX(const Canvas& dc, int from, int to) {
  const Rect clip = dc.ClipBox();
  return title_in_view::VisibleCentre(from, to, std::min(clip.left, clip.right), std::max(clip.left, clip.right));
}

int VisibleAxisCentreDown(const Canvas& dc, int from, int to) {
  const Rect clip = dc.ClipBox();
  return title_in_view::VisibleCentre(from, to, std::min(-clip.top, -clip.bottom), std::max(-clip.top, -clip.bottom));
}

void CAxisTitle::Text(const Font& font, int x, int y, const std::string& text) {
  if (!text.empty()) m_pieces.push_back(CPiece{font, x, y, text});
}

void CAxisTitle::Draw() {
  if (m_pieces.empty()) return;
  const Font oldFont = m_dc.GetFont();
  // The block the texts cover, in the canvas's units (y up).
  int left = 0, right = 0, bottom = 0, top = 0;
  for (std::size_t i = 0; i < m_pieces.size(); ++i) {
    const CPiece& p = m_pieces[i];
    m_dc.SelectFont(p.font);
    const Size e = m_dc.GetTextExtent(p.text);
    int l = p.x, r = p.x + e.cx, b = p.y - e.cy, t = p.y;  // plain text
    if (p.font.escapement == -900) {                       // reads downward, the cell left of x
      l = p.x - e.cy, r = p.x, b = p.y - e.cx, t = p.y;
    } else if (p.font.escapement == 900) {  // reads upward, the cell right of x
      l = p.x, r = p.x + e.cy, b = p.y, t = p.y + e.cx;
    }
    if (i == 0) {
      left = l, right = r, bottom = b, top = t;
    } else {
      left = std::min(left, l), right = std::max(right, r), bottom = std::min(bottom, b), top = std::max(top, t);
    }
  }
  if (m_keepRight && left < m_leftmost) {
    for (CPiece& p : m_pieces) p.x += m_leftmost - left;
    right += m_leftmost - left;
    left = m_leftmost;
  }
  m_keepRight = false;
  const Rect clip = m_dc.ClipBox();
  const int dx = title_in_view::ShiftInto(left, right, std::min(clip.left, clip.right),
                                          std::max(clip.left, clip.right), false);
  const int dy = title_in_view::ShiftInto(bottom, top, std::min(clip.top, clip.bottom),
                                          std::max(clip.top, clip.bottom), true);
  for (const CPiece& p : m_pieces) {
    m_dc.SelectFont(p.font);
    m_dc.TextOut(p.x + dx, p.y + dy, p.text);
  }
  m_pieces.clear();
  m_dc.SelectFont(oldFont);
}
