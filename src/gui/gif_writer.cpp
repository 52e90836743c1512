/*
 * Turns a picture into the bytes of a GIF file held in memory. EncodeGif reduces the picture to
 * indexed pixels, opens a giflib encoder that appends its output to a local string, then writes
 * the screen description, the image description and the rows, in the order giflib requires. The
 * caller's string is replaced only after the encoder has closed without an error, so a failure
 * leaves it as it was.
 */
#include "gui/gif_writer.h"

#include <gif_lib.h>

#include <vector>

namespace gui {

namespace gif_writer_detail {

// giflib's output: appended to the string it was opened with.
int Append(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::string*>(gif->UserData);
  out->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  return length;
}

std::string Reason(int code) {
  const char* text = GifErrorString(code);
  return text ? text : "the GIF writer failed";
}

// The palette as a GIF colour map: 2 to 256 entries, a power of two.
ColorMapObject* MakeColourMap(const QList<QRgb>& table) {
  // Doubled until the table fits: 5 colours give 8 entries, and the unused ones stay black.
  int size = 2;
  while (size < table.size() && size < 256) size *= 2;
  std::vector<GifColorType> colours(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  for (qsizetype i = 0; i < table.size() && i < size; ++i) {
    const QRgb c = table[i];
    colours[static_cast<std::size_t>(i)] =
        GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                     static_cast<GifByteType>(qBlue(c))};
  }
  return GifMakeMapObject(size, colours.data());
}

}  // namespace gif_writer_detail

bool EncodeGif(const QImage& image, std::string* bytes, std::string* error) {
  using namespace gif_writer_detail;
  if (image.isNull()) {
    if (error) *error = "the picture is empty";
    return false;
  }
  const QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
  std::string out;
  int code = 0;
  GifFileType* gif = EGifOpen(&out, Append, &code);
  if (!gif) {
    if (error) *error = Reason(code);
    return false;
  }
  ColorMapObject* map = MakeColourMap(indexed.colorTable());
  const int width = indexed.width(), height = indexed.height();
  bool written = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
                 EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  for (int y = 0; written && y < height; ++y) {
    // giflib takes the row as it is; the scan line is not changed.
    auto* row = const_cast<GifPixelType*>(indexed.constScanLine(y));
    written = EGifPutLine(gif, row, width) == GIF_OK;
  }
  // Read before the close below, which frees gif.
  if (!written && error) *error = Reason(gif->Error);
  // Closed after a failed write too, to release the encoder; the first error is the one kept.
  if (EGifCloseFile(gif, &code) != GIF_OK && written) {
    written = false;
    if (error) *error = Reason(code);
  }
  // giflib made its own copy for the screen description, so this one is still ours to free.
  if (map) GifFreeMapObject(map);
  if (written && bytes) *bytes = std::move(out);
  return written;
}

}  // namespace gui
