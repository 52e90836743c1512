#pragma once
// The drawing surface of the program: a device context in logical units of
// 0.1 mm with y growing upwards (plotters draw downward positions as negative
// y). It keeps the current pen, brush, font, text colour, background colour
// and mode, fill mode, raster operation, text alignment and current
// position, as the drawing code of the program expects.
//
// Text conventions: the reference point is the top-left corner of the text
// cell by default (see TextAlign); a positive font height is the cell
// height, a negative one the character height; rotated text (escapement in
// tenths of degrees, counter-clockwise) pivots on its reference point; the
// background behind text is filled in OPAQUE mode, the default.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

enum PenStyle : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };
enum BrushStyle : int { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
enum HatchStyle : int { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };
enum BackgroundMode : int { TRANSPARENT = 1, OPAQUE = 2 };
enum PolyFillMode : int { ALTERNATE = 1, WINDING = 2 };
enum RasterOp : int { R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_NOTXORPEN = 10, R2_COPYPEN = 13, R2_WHITE = 16 };
enum TextAlign : unsigned {
  TA_LEFT = 0, TA_TOP = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24,
};
enum FontWeight : int { FW_NORMAL = 400, FW_BOLD = 700 };

struct Pen {
  int style = PS_SOLID;
  int width = 0;  // logical units; 0 draws one device pixel wide
  Color color = 0;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
  int style = BS_SOLID;
  Color color = Rgb(255, 255, 255);
  int hatch = HS_HORIZONTAL;
  friend bool operator==(const Brush&, const Brush&) = default;
};

struct Font {
  std::string face = "Arial";  // Windows face names; the adapter lets fontconfig substitute
  int height = 0;              // logical units: >0 cell height, <0 character height, 0 default
  int width = 0;
  int escapement = 0;          // tenths of degrees, counter-clockwise
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  int charset = 0;             // 128: Japanese
  friend bool operator==(const Font&, const Font&) = default;
};

// A pixel image (0x00BBGGRR per pixel, rows top to bottom).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;
  Color& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  Color At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // State; each Select/Set returns the previous value.
  Pen SelectPen(const Pen& p) { Pen old = m_pen; m_pen = p; StateChanged(); return old; }
  Brush SelectBrush(const Brush& b) { Brush old = m_brush; m_brush = b; StateChanged(); return old; }
  Font SelectFont(const Font& f) { Font old = m_font; m_font = f; StateChanged(); return old; }
  Color SetTextColor(Color c) { Color old = m_textColor; m_textColor = c; return old; }
  Color SetBkColor(Color c) { Color old = m_bkColor; m_bkColor = c; return old; }
  int SetBkMode(int m) { int old = m_bkMode; m_bkMode = m; return old; }
  int SetPolyFillMode(int m) { int old = m_fillMode; m_fillMode = m; return old; }
  int SetROP2(int r) { int old = m_rop2; m_rop2 = r; StateChanged(); return old; }
  unsigned SetTextAlign(unsigned a) { unsigned old = m_textAlign; m_textAlign = a; return old; }
  // Logical point that maps to the device origin of the drawing surface
  // (scrolling moves it). Default (0, 0): logical (0,0) is the top-left.
  Point SetWindowOrg(Point p) { Point old = m_windowOrg; m_windowOrg = p; StateChanged(); return old; }

  const Pen& GetPen() const { return m_pen; }
  const Brush& GetBrush() const { return m_brush; }
  const Font& GetFont() const { return m_font; }
  Color GetTextColor() const { return m_textColor; }
  Color GetBkColor() const { return m_bkColor; }
  int GetBkMode() const { return m_bkMode; }
  int GetPolyFillMode() const { return m_fillMode; }
  int GetROP2() const { return m_rop2; }
  unsigned GetTextAlign() const { return m_textAlign; }
  Point GetWindowOrg() const { return m_windowOrg; }
  Point GetCurrentPosition() const { return m_pos; }

  // Lines with the current pen.
  void MoveTo(int x, int y) { m_pos = {x, y}; }
  void MoveTo(Point p) { MoveTo(p.x, p.y); }
  virtual void LineTo(int x, int y) = 0;  // from the current position; moves it
  void LineTo(Point p) { LineTo(p.x, p.y); }
  virtual void Polyline(const Point* points, int count) = 0;
  // Filled with the current brush, outlined with the current pen.
  virtual void Polygon(const Point* points, int count) = 0;
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  // Solid fill without outline, ignoring the current brush.
  virtual void FillSolidRect(const Rect& r, Color color) = 0;
  virtual void SetPixel(int x, int y, Color color) = 0;
  // Text in the current font, colours, mode and alignment (UTF-8).
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  // Size of the text in logical units in the current font.
  virtual Size GetTextExtent(const std::string& text) = 0;
  // The image stretched (nearest neighbour) into the logical rectangle whose
  // top-left corner is (x, y) and that extends width to the right and
  // height downward (so the bottom edge is at y - height).
  virtual void StretchImage(const Image& image, int x, int y, int width, int height) = 0;

  // Device facts.
  virtual bool IsPrinting() const { return false; }
  virtual int LogPixelsX() const { return 96; }
  virtual int LogPixelsY() const { return 96; }
  // True when dense curves must come with every point; otherwise points
  // that fall into one device pixel may be left out where the picture
  // stays the same (the first, extreme and last of each pixel are kept).
  virtual bool WantsEveryPoint() const { return false; }
  // Visible part of the surface in logical units (top > bottom).
  virtual Rect ClipBox() const = 0;

 protected:
  virtual void StateChanged() {}
  Pen m_pen;
  Brush m_brush;
  Font m_font;
  Color m_textColor = Rgb(0, 0, 0);
  Color m_bkColor = Rgb(255, 255, 255);
  int m_bkMode = OPAQUE;
  int m_fillMode = ALTERNATE;
  int m_rop2 = R2_COPYPEN;
  unsigned m_textAlign = TA_LEFT | TA_TOP;
  Point m_windowOrg{0, 0};
  Point m_pos{0, 0};
};

// Logical units in an inch: a unit is 0.1 mm, an inch 25.4 mm. A device of
// d dots per inch has d / kLogicalUnitsPerInch pixels per logical unit.
inline constexpr int kLogicalUnitsPerInch = 254;

// Logical units (0.1 mm) per device pixel conversions at a given dpi.
inline int LogicalToDevice(int logical, int dpi) {
  return static_cast<int>((static_cast<long long>(logical) * dpi) / kLogicalUnitsPerInch);
}
inline int DeviceToLogical(int device, int dpi) {
  return static_cast<int>((static_cast<long long>(device) * kLogicalUnitsPerInch) / dpi);
}

}  // namespace platform
