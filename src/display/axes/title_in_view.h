#pragma once
// Axis titles that stay in view: a title is centred on the part of its axis
// the canvas shows, and moved inside the shown part of the canvas when its
// place beside the axis has been scrolled out of it, so that a zoomed plot
// names both of its axes at every scroll position. On a canvas that shows
// the whole plot (a page, an exported image) the titles keep their places.
#include <string>
#include <vector>

#include "platform/drawing/canvas.h"

// The middle of the part of an axis (from..to) that the canvas shows (the
// axis's own middle when none of it shows). Horizontal axes in x; vertical
// axes as downward offsets (the canvas's y is minus the offset).
int VisibleAxisCentreX(const platform::Canvas& dc, int from, int to);
int VisibleAxisCentreDown(const platform::Canvas& dc, int from, int to);

// One axis title, made of one or more texts (a title in pieces, as the
// Japanese titles are), drawn as one block: when any part of the block lies
// outside the canvas's clip box, the whole block moves the least distance
// that brings it inside (to the top-left corner of the clip box when it is
// larger than the box). The texts are laid out from the top-left corner of
// their cells, in any of the plot fonts (plain, or turned by a quarter).
class CAxisTitle {
 public:
  explicit CAxisTitle(platform::Canvas& dc) : m_dc(dc) {}
  void Text(const platform::Font& font, int x, int y, const std::string& text);
  // The block begins no further left than x (a text on its line ends there).
  void KeepRightOf(int x) { m_leftmost = x; m_keepRight = true; }
  // Draws the texts, moved into view; the canvas keeps its font.
  void Draw();

 private:
  struct CPiece {
    platform::Font font;
    int x = 0, y = 0;
    std::string text;
  };
  platform::Canvas& m_dc;
  std::vector<CPiece> m_pieces;
  int m_leftmost = 0;
  bool m_keepRight = false;
};
