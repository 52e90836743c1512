#pragma once
// GIF images, written with giflib: the picture is reduced to a palette of
// at most 256 colours (Qt's reduction: exact where the picture has no more
// colours, dithered where it has) and stored as one GIF image.
#include <QImage>
#include <string>

namespace gui {

// The GIF file of the image in *bytes; false with *error when giflib
// refused it.
bool EncodeGif(const QImage& image, std::string* bytes, std::string* error);

}  // namespace gui
