#include "gui/print_export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSetupDialog>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSvgGenerator>
#include <memory>

#include "gui/gif_writer.h"
#include "gui/qt_canvas.h"
#include "gui/qt_strings.h"
#include "platform/drawing/canvas.h"
#include "platform/files/file.h"
#include "platform/files/output_gate.h"
#include "platform/files/safe_file.h"

namespace gui {

namespace {

// Qt's name of an image format.
QByteArray QtFormat(const std::string& format) {
  if (format == "jpg" || format == "jpeg") return "jpeg";
  return QByteArray::fromStdString(format);
}

std::string Bytes(const QByteArray& b) { return std::string(b.constData(), static_cast<std::size_t>(b.size())); }

}  // namespace

QImage RenderRaster(const platform::RenderRequest& request, const DrawCallback& draw) {
  const int pw = std::max(request.pixelWidth, 1), ph = std::max(request.pixelHeight, 1);
  const int lw = std::max(request.logicalWidth, 1), lh = std::max(request.logicalHeight, 1);
  QImage image(pw, ph, QImage::Format_RGB32);
  image.fill(Qt::white);
  // One logical unit per device unit, scaled onto the pixels by the painter.
  image.setDotsPerMeterX(static_cast<int>(pw * 10000.0 / lw));
  image.setDotsPerMeterY(static_cast<int>(ph * 10000.0 / lh));
  QPainter painter(&image);
  painter.scale(static_cast<double>(pw) / lw, static_cast<double>(ph) / lh);
  {
    QtCanvas canvas(painter, QSize(lw, lh), platform::kLogicalUnitsPerInch, platform::kLogicalUnitsPerInch, true);
    if (draw) draw(canvas);
  }
  painter.end();
  return image;
}

bool RenderPicture(const platform::RenderRequest& request, const DrawCallback& draw, std::string* svg,
                   std::string* png) {
  const int lw = std::max(request.logicalWidth, 1), lh = std::max(request.logicalHeight, 1);
  QBuffer svgBuffer;
  svgBuffer.open(QIODevice::WriteOnly);
  {
    QSvgGenerator generator;
    generator.setOutputDevice(&svgBuffer);
    generator.setSize(QSize(lw, lh));
    generator.setViewBox(QRect(0, 0, lw, lh));
    generator.setResolution(platform::kLogicalUnitsPerInch);  // one unit of 0.1 mm: the picture keeps its true size
    generator.setTitle("Marlock");
    QtCanvas canvas(&generator, platform::kLogicalUnitsPerInch, platform::kLogicalUnitsPerInch);
    if (!canvas.IsActive()) return false;
    if (draw) draw(canvas);
  }
  svgBuffer.close();
  if (svg) *svg = Bytes(svgBuffer.data());

  const QImage image = RenderRaster(request, draw);
  QBuffer pngBuffer;
  pngBuffer.open(QIODevice::WriteOnly);
  if (!image.save(&pngBuffer, "PNG")) return false;
  if (png) *png = Bytes(pngBuffer.data());
  return true;
}

bool CanWriteImageFormat(const std::string& format) {
  // GIF has a writer of its own (giflib).
  if (format == "gif") return true;
  return QImageWriter::supportedImageFormats().contains(QtFormat(format));
}

bool RenderImage(const platform::RenderRequest& request, const std::string& format, const DrawCallback& draw,
                 std::string* bytes, std::string* error) {
  if (!CanWriteImageFormat(format)) {
    if (error) *error = "no writer for " + format + " images";
    return false;
  }
  const QImage image = RenderRaster(request, draw);
  if (format == "gif") return EncodeGif(image, bytes, error);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, QtFormat(format));
  if (!writer.write(image)) {
    if (error) *error = FromQt(writer.errorString());
    return false;
  }
  if (bytes) *bytes = Bytes(buffer.data());
  return true;
}

QPrinter& SharedPrinter() {
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

namespace print_export_detail {
// The PDF file the print dialog offers is named after the data printed: a
// name kept from an earlier print of other data becomes the new data's name
// (without its extension), in the folder chosen then.
void OfferPdfNamedAfter(QPrinter& printer, const QString& documentName) {
  if (printer.outputFileName().isEmpty() || documentName.isEmpty()) return;
  QString base = QFileInfo(documentName).fileName();
  const int dot = base.lastIndexOf('.');
  if (dot > 0) base.truncate(dot);
  const QFileInfo previous(printer.outputFileName());
  printer.setOutputFileName(previous.absolutePath() + "/" + base + ".pdf");
}
}  // namespace print_export_detail

void ChoosePageOrientation(QPrinter& printer, int pictureWidth, int pictureHeight, bool orientationChosenByUser) {
  if (orientationChosenByUser || pictureWidth <= 0 || pictureHeight <= 0) return;
  printer.setPageOrientation(pictureWidth > pictureHeight ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int PaintOnPrinter(QPrinter& printer, const DrawCallback& draw, std::string* error, QSize picture) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (error) *error = "The printer cannot be opened.";
    return -1;
  }
  const QSize page(printer.width(), printer.height());
  const int dpiX = std::max(printer.logicalDpiX(), 1), dpiY = std::max(printer.logicalDpiY(), 1);
  // True scale when the picture fits the page; else one smaller scale for
  // both directions, so that the whole picture with its frame is on the page.
  double scale = 1.0;
  if (picture.width() > 0 && picture.height() > 0) {
    constexpr double kUnitsPerInch = platform::kLogicalUnitsPerInch;
    const double width = picture.width() * dpiX / kUnitsPerInch, height = picture.height() * dpiY / kUnitsPerInch;
    scale = std::min({1.0, page.width() / width, page.height() / height});
  }
  {
    QtCanvas canvas(painter, page, std::max(static_cast<int>(dpiX * scale), 1), std::max(static_cast<int>(dpiY * scale), 1),
                    false);
    canvas.SetPrinting(true);
    if (draw) draw(canvas);
  }
  if (!painter.end()) {
    if (error) *error = "The printer did not take the page.";
    return -1;
  }
  return 1;
}

namespace print_export_detail {
// A PDF file is whole when it ends with its end-of-file mark (a writer that
// stopped part way, on a full disk, leaves the file without it).
bool PdfIsWhole(const std::string& path) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return false;
  try {
    const std::int64_t length = file.GetLength();
    if (length < 16) return false;
    char tail[32] = {};
    const std::int64_t n = std::min<std::int64_t>(length, sizeof tail - 1);
    file.Seek(-n, platform::CFile::end);
    if (file.Read(tail, static_cast<std::size_t>(n)) != static_cast<std::size_t>(n)) return false;
    return std::string(tail, static_cast<std::size_t>(n)).find("%%EOF") != std::string::npos;
  } catch (const platform::CFileException&) {
    return false;
  }
}
}  // namespace print_export_detail

int PaintOnPrinterOrFile(QPrinter& printer, const DrawCallback& draw, std::string* error, QSize picture) {
  const QString target = printer.outputFileName();
  if (target.isEmpty()) return PaintOnPrinter(printer, draw, error, picture);
  // The file is printed beside its place and put there only when whole, so
  // that a print that fails leaves the file of an earlier print as it was.
  platform::SafeFile file;
  std::string why;
  if (!file.Begin(PathFromQt(target), &why)) {
    if (error) *error = "The PDF file cannot be written (" + why + ").";
    return -1;
  }
  printer.setOutputFileName(PathToQt(file.TemporaryPath()));
  int result = PaintOnPrinter(printer, draw, error, picture);
  printer.setOutputFileName(target);
  if (result == 1 && !print_export_detail::PdfIsWhole(file.TemporaryPath())) {
    if (error) *error = "The PDF file was not written whole.";
    result = -1;
  }
  if (result == 1 && !file.Commit(&why)) {
    if (error) *error = "The PDF file was not written (" + why + ").";
    result = -1;
  }
  if (result != 1) file.Abandon();
  return result;
}

int PrintDrawing(QWidget* parent, const platform::PrintRequest& request, const DrawCallback& draw, std::string* error,
                 bool& orientationChosenByUser) {
  QPrinter& printer = SharedPrinter();
  const QSize picture(request.pictureWidth, request.pictureHeight);
  printer.setDocName(ToQt(request.documentName));
  print_export_detail::OfferPdfNamedAfter(printer, ToQt(request.documentName));
  ChoosePageOrientation(printer, request.pictureWidth, request.pictureHeight, orientationChosenByUser);
  if (!request.pdfPath.empty()) {
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setDocName(ToQt(request.documentName));
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageLayout(printer.pageLayout());
    pdf.setOutputFileName(PathToQt(request.pdfPath));
    return PaintOnPrinterOrFile(pdf, draw, error, picture);
  }
  // An orientation the user changes in a dialog is kept for later prints.
  const QPageLayout::Orientation offered = printer.pageLayout().orientation();
  auto noteChoice = [&printer, &orientationChosenByUser, offered] {
    if (printer.pageLayout().orientation() != offered) orientationChosenByUser = true;
  };
  if (request.preview) {
    QPrintPreviewDialog preview(&printer, parent);
    int printed = 1;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* p) {
      // The pages the preview shows are drawn for it; its Print button
      // prints like File > Print: a file chosen in its print dialog is
      // written beside its place and put there when whole.
      if (p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Picture) {
        PaintOnPrinter(*p, draw, nullptr, picture);
        return;
      }
      if (!p->outputFileName().isEmpty()) platform::ConfirmSavePath(PathFromQt(p->outputFileName()));
      printed = PaintOnPrinterOrFile(*p, draw, error, picture);
    });
    preview.exec();
    noteChoice();
    return printed;
  }
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return 0;
  noteChoice();
  // A file the user settled on in the print dialog, which asked before it
  // named a file that is there, may be replaced by the print.
  if (!printer.outputFileName().isEmpty()) platform::ConfirmSavePath(PathFromQt(printer.outputFileName()));
  return PaintOnPrinterOrFile(printer, draw, error, picture);
}

bool PrintSetup(QWidget* parent, bool& orientationChosenByUser) {
  QPrinter& printer = SharedPrinter();
  const QPageLayout::Orientation before = printer.pageLayout().orientation();
  QPageSetupDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  if (printer.pageLayout().orientation() != before) orientationChosenByUser = true;
  return true;
}

}  // namespace gui
