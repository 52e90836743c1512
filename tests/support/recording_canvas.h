#pragma once
// A canvas that records every call in logical units, for tests.
#include <string>
#include <vector>

#include "platform/drawing/canvas.h"

namespace platform {

struct CanvasCall {
  enum Kind { Line, Polyline, Polygon, Rectangle, Ellipse, FillRect, Pixel, Text, Image } kind;
  std::vector<Point> points;   // Line: from, to; Rectangle/Ellipse/FillRect/Image: top-left, bottom-right
  std::string text;
  Pen pen;
  Brush brush;
  Font font;
  Color color = 0;             // FillRect/Pixel colour, text colour for Text
  int bkMode = OPAQUE;
  unsigned textAlign = 0;
  int rop2 = R2_COPYPEN;
  int imageWidth = 0, imageHeight = 0;
};

class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(Rect clip = {0, 0, 3000, -2000}) : m_clip(clip) {}

  void LineTo(int x, int y) override;
  void Polyline(const Point* points, int count) override;
  void Polygon(const Point* points, int count) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void FillSolidRect(const Rect& r, Color color) override;
  void SetPixel(int x, int y, Color color) override;
  void TextOut(int x, int y, const std::string& text) override;
  Size GetTextExtent(const std::string& text) override;
  void StretchImage(const Image& image, int x, int y, int width, int height) override;
  Rect ClipBox() const override { return m_clip; }
  bool IsPrinting() const override { return m_printing; }
  // The calls as the plotters make them, every point of every curve,
  // unless the drawing for a screen is what is wanted.
  bool WantsEveryPoint() const override { return m_everyPoint; }
  void SetEveryPoint(bool every) { m_everyPoint = every; }

  void SetPrinting(bool p) { m_printing = p; }
  const std::vector<CanvasCall>& Calls() const { return m_calls; }
  std::vector<CanvasCall> CallsOf(CanvasCall::Kind k) const;
  // Texts drawn, in order.
  std::vector<std::string> Texts() const;
  // The first Text call with exactly this text, or nullptr.
  const CanvasCall* FindText(const std::string& text) const;
  void Clear() { m_calls.clear(); }

 private:
  CanvasCall Make(CanvasCall::Kind k) const;
  std::vector<CanvasCall> m_calls;
  Rect m_clip;
  bool m_printing = false;
  bool m_everyPoint = true;
};

}  // namespace platform
