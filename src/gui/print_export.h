#pragma once
// The display outside the window on Qt: SVG and PNG pictures for the
// clipboard, encoded image files, and printing at true scale on QPrinter.
// Every drawing goes through the program's canvas in logical units of
// 0.1 mm.
#include <QImage>
#include <functional>
#include <string>

#include "platform/drawing/canvas.h"
#include "platform/ui.h"

class QPrinter;
class QWidget;

namespace gui {

using DrawCallback = std::function<void(platform::Canvas&)>;

// The drawing on a white image of the request's pixel size: the logical
// extent is scaled onto the pixels.
QImage RenderRaster(const platform::RenderRequest& request, const DrawCallback& draw);
// An SVG of the logical extent at true size (one user unit per 0.1 mm) and a
// PNG of the pixel size.
bool RenderPicture(const platform::RenderRequest& request, const DrawCallback& draw, std::string* svg,
                   std::string* png);
// True when an image writer for the format is here ("png", "jpg", "bmp" of
// Qt, "gif" of giflib).
bool CanWriteImageFormat(const std::string& format);
bool RenderImage(const platform::RenderRequest& request, const std::string& format, const DrawCallback& draw,
                 std::string* bytes, std::string* error);

// The printer the print, preview and page set-up commands share.
QPrinter& SharedPrinter();
// Turns the page for a picture of this logical extent: landscape when it is
// wider than high, portrait otherwise, unless the user chose an orientation
// (in the page set-up or the print dialog); an empty extent changes nothing.
void ChoosePageOrientation(QPrinter& printer, int pictureWidth, int pictureHeight, bool orientationChosenByUser);
// Draws once on the printer's first page; -1 with *error when the printer
// cannot be opened. A picture of the given logical extent (0.1 mm) is
// printed at true scale when it fits the page, else at the one smaller
// scale that puts all of it on the page (an empty extent: true scale).
int PaintOnPrinter(QPrinter& printer, const DrawCallback& draw, std::string* error, QSize picture = QSize());
// PaintOnPrinter, and for a printer that prints into a file (a PDF) through
// a temporary file that replaces the file only when it was written whole:
// -1 with *error, the file as it was, when it was not.
int PaintOnPrinterOrFile(QPrinter& printer, const DrawCallback& draw, std::string* error, QSize picture = QSize());
// The print and the page set-up; orientationChosenByUser is set when the
// user changes the orientation in their dialogs.
int PrintDrawing(QWidget* parent, const platform::PrintRequest& request, const DrawCallback& draw, std::string* error,
                 bool& orientationChosenByUser);
bool PrintSetup(QWidget* parent, bool& orientationChosenByUser);

}  // namespace gui
