/*
 * Keeps a list of drawing calls instead of painting them, so that a test can read back what was
 * drawn and with which settings. Each drawing method starts from Make, which copies the pen,
 * brush, font and other settings of that moment, then adds its own geometry and appends the result
 * to m_calls. CallsOf, Texts and FindText search that list in drawing order.
 */
#include "support/recording_canvas.h"

#include <cstdlib>

namespace platform {

CanvasCall RecordingCanvas::Make(CanvasCall::Kind k) const {
  CanvasCall c;
  c.kind = k;
  c.pen = m_pen;
  c.brush = m_brush;
  c.font = m_font;
  c.color = m_textColor;
  c.bkMode = m_bkMode;
  c.textAlign = m_textAlign;
  c.rop2 = m_rop2;
  return c;
}

void RecordingCanvas::LineTo(int x, int y) {
  CanvasCall c = Make(CanvasCall::Line);
  // The line starts at the current position, so m_pos may move only after this has been stored.
  c.points = {m_pos, {x, y}};
  m_calls.push_back(std::move(c));
  m_pos = {x, y};
}

void RecordingCanvas::Polyline(const Point* points, int count) {
  CanvasCall c = Make(CanvasCall::Polyline);
  // A null pointer or a count of zero or less still records the call, with no points.
  if (points && count > 0) c.points.assign(points, points + count);
  m_calls.push_back(std::move(c));
}

void RecordingCanvas::Polygon(const Point* points, int count) {
  CanvasCall c = Make(CanvasCall::Polygon);
  if (points && count > 0) c.points.assign(points, points + count);
  m_calls.push_back(std::move(c));
}

void RecordingCanvas::Rectangle(int left, int top, int right, int bottom) {
  CanvasCall c = Make(CanvasCall::Rectangle);
  c.points = {{left, top}, {right, bottom}};
  m_calls.push_back(std::move(c));
}

void RecordingCanvas::Ellipse(int left, int top, int right, int bottom) {
  CanvasCall c = Make(CanvasCall::Ellipse);
  c.points = {{left, top}, {right, bottom}};
  m_calls.push_back(std::move(c));
}

void RecordingCanvas::FillSolidRect(const Rect& r, Color color) {
  CanvasCall c = Make(CanvasCall::FillRect);
  c.points = {{r.left, r.top}, {r.right, r.bottom}};
  // Replaces the text colour that Make filled in.
  c.color = color;
  m_calls.push_back(std::move(c));
}

void RecordingCanvas::SetPixel(int x, int y, Color color) {
  CanvasCall c = Make(CanvasCall::Pixel);
  c.points = {{x, y}};
  c.color = color;
  m_calls.push_back(std::move(c));
}

void RecordingCanvas::TextOut(int x, int y, const std::string& text) {
  CanvasCall c = Make(CanvasCall::Text);
  c.points = {{x, y}};
  c.text = text;
  m_calls.push_back(std::move(c));
}

Size RecordingCanvas::GetTextExtent(const std::string& text) {
  // A fixed-pitch estimate: half the height per narrow character, the full
  // height per wide (CJK) character.
  int height = m_font.height == 0 ? 40 : std::abs(m_font.height);
  // Counting in half heights keeps the sum in whole numbers: at height 40, one narrow and one wide
  // character make 3 halves, 60 wide.
  int halfUnits = 0;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    // The first byte tells the UTF-8 length. A character cut short at the end of the text still
    // counts, since i then passes the size and the loop ends.
    std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    halfUnits += len >= 3 ? 2 : 1;
    i += len;
  }
  return {halfUnits * height / 2, height};
}

void RecordingCanvas::StretchImage(const Image& image, int x, int y, int width, int height) {
  CanvasCall c = Make(CanvasCall::Image);
  // The second corner lies at y - height, as y grows upwards: a 30 by 20 picture at (10, 100)
  // reaches (40, 80).
  c.points = {{x, y}, {x + width, y - height}};
  c.imageWidth = image.width;
  c.imageHeight = image.height;
  m_calls.push_back(std::move(c));
}

std::vector<CanvasCall> RecordingCanvas::CallsOf(CanvasCall::Kind k) const {
  std::vector<CanvasCall> out;
  for (const CanvasCall& c : m_calls)
    if (c.kind == k) out.push_back(c);
  return out;
}

std::vector<std::string> RecordingCanvas::Texts() const {
  std::vector<std::string> out;
  for (const CanvasCall& c : m_calls)
    if (c.kind == CanvasCall::Text) out.push_back(c.text);
  return out;
}

// Gives the first exact match, or null. The pointer leads into m_calls, so use it before drawing
// more: a further call may move the elements.
const CanvasCall* RecordingCanvas::FindText(const std::string& text) const {
  for (const CanvasCall& c : m_calls)
    if (c.kind == CanvasCall::Text && c.text == text) return &c;
  return nullptr;
}

}  // namespace platform
