// The display outside the window: copied to the clipboard as a picture at
// true size (SVG, with a PNG beside it), saved as an image file, printed at
// true scale. Each redraws the whole display through the dispatcher with the
// printing and export flags set, so that screen-only items stay out.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "app/command_ids.h"
#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "display/commands/display_commands_ids.h"
#include "display/display_state.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/ui.h"
#include "platform/command_rows.h"

using namespace platform;

namespace {

// Pixels of an exported image: one per 0.355 mm of the drawing.
int ImagePixels(int logical) { return std::max(static_cast<int>(logical / 3.55), 1); }

// The image format of a file name's extension ("" when unknown).
std::string ImageFormatOf(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".png") return "png";
  if (ext == ".jpg" || ext == ".jpeg") return "jpg";
  if (ext == ".bmp") return "bmp";
  if (ext == ".gif") return "gif";
  return "";
}

// Sets the printing and export flags for the life of the object.
class CExportFlags {
 public:
  CExportFlags(int& printing, bool exporting) : m_printing(printing) {
    g_bOnScreen = 0;
    m_printing = 1;
    g_bExporting = exporting ? 1 : 0;
  }
  ~CExportFlags() {
    g_bOnScreen = 1;
    m_printing = 0;
    g_bExporting = 0;
  }
  CExportFlags(const CExportFlags&) = delete;
  CExportFlags& operator=(const CExportFlags&) = delete;

 private:
  int& m_printing;
};

}  // namespace

Size CMarlock95View::ExportExtent() const { return Size{m_nPlotRight + 250, m_nPlotBottom + 200}; }

void CMarlock95View::DrawForExport(Canvas& dc, bool exporting) {
  CExportFlags flags(m_bPrinting, exporting);
  DrawCurrentDisplay(dc);
}

void CMarlock95View::CopyToClipboard() {
  const Size extent = ExportExtent();
  RenderRequest request{extent.cx, extent.cy, ImagePixels(extent.cx), ImagePixels(extent.cy)};
  std::string svg, png;
  Ui& ui = GetUi();
  const bool made = ui.RenderPicture(
      request,
      [this, extent](Canvas& dc) {
        dc.FillSolidRect(Rect{0, 0, extent.cx, -extent.cy}, Rgb(255, 255, 255));
        DrawForExport(dc, true);
      },
      &svg, &png);
  if (!made || !ui.SetClipboardPicture(svg, png))
    AfxMessageBox(Tr("Cannot copy the display to the clipboard.", "表示をクリップボードにコピーできません。"), MB_OK);
}

void CMarlock95View::SaveDisplayImage() {
  FileDialogSpec spec;
  // The chooser offers the shown file's name as a picture's name ("*.png"
  // is the filter, not a name); nothing when no file is shown.
  if (!parameter.cs_data_title.empty()) spec.initialName = FileNameOf(WithoutExtension(parameter.cs_data_title)) + ".png";
  // ... in the folder of the file read last, not the program's current one.
  spec.initialFolder = g_csDataFolder;
  spec.filter =
      "Portable Network Graphic file (PNG)|*.png|JPEG file|*.jpg|Bitmap file|*.bmp|GIF file|*.gif||";
  spec.defaultExtension = "png";
  const std::optional<std::string> chosen = GetUi().GetSaveFileName(spec);
  if (!chosen || chosen->empty()) return;
  std::string path = *chosen;

  char text[1200];
  if (std::filesystem::path(path).extension().empty()) path += ".png";

  const std::string format = ImageFormatOf(path);
  if (format.empty()) {
    std::snprintf(text, sizeof text, "%s\nis not an image file name: use .png, .jpg, .bmp or .gif.", path.c_str());
    AfxMessageBox(text, MB_OK);
    return;
  }
  if (!GetUi().CanWriteImageFormat(format)) {
    std::snprintf(text, sizeof text, "%s images cannot be written on this system. Choose PNG, JPEG or BMP.",
                  format == "gif" ? "GIF" : format.c_str());
    AfxMessageBox(text, MB_OK);
    return;
  }

  const Size extent = ExportExtent();
  RenderRequest request{extent.cx, extent.cy, ImagePixels(extent.cx), ImagePixels(extent.cy)};
  std::string bytes, error;
  const bool made = GetUi().RenderImage(
      request, format,
      [this, extent](Canvas& dc) {
        dc.FillSolidRect(Rect{0, 0, extent.cx, -extent.cy}, Rgb(255, 255, 255));
        DrawForExport(dc, true);
      },
      &bytes, &error);
  bool written = false;
  // An existing image is replaced only by a whole new one.
  if (made) written = WriteFileAtomically(path, bytes, &error);
  if (!written) {
    std::snprintf(text, sizeof text, "Failed to save the image file\n%s\n(%s)", path.c_str(), error.c_str());
    AfxMessageBox(text, MB_OK);
  }
}

namespace image_export_detail {

// What printing and its preview ask of the Ui: the document name and the
// picture's extent, from which the page's orientation follows.
PrintRequest MakePrintRequest(const CMarlock95View& view, bool preview) {
  PrintRequest request;
  request.documentName = parameter.cs_data_title.empty() ? std::string("Marlock") : parameter.cs_data_title;
  request.preview = preview;
  const Size extent = view.ExportExtent();
  request.pictureWidth = extent.cx;
  request.pictureHeight = extent.cy;
  return request;
}

}  // namespace image_export_detail

void CMarlock95View::PrintDisplay(bool preview) {
  const PrintRequest request = image_export_detail::MakePrintRequest(*this, preview);
  std::string error;
  const int result = GetUi().PrintDrawing(
      request,
      [this](Canvas& dc) {
        OnBeginPrinting();
        OnDraw(dc);
        OnEndPrinting();
      },
      &error);
  if (result < 0) AfxMessageBox((preview ? "Print preview failed.\n" : "Printing failed.\n") + error, MB_OK);
}

void CMarlock95View::OnFilePrint() { PrintDisplay(false); }

void CMarlock95View::OnFilePrintPreview() { PrintDisplay(true); }

void CMarlock95View::OnFilePrintSetup() { GetUi().PrintSetup(); }

namespace image_export_detail {

using View = CMarlock95View;

const platform::CommandRow<View> kCommands[] = {
    {ID_COPY_TO_CLIPBOARD, [](View& v) { v.CopyToClipboard(); }},
    {ID_SAVE_DISPLAY_IMAGE, [](View& v) { v.SaveDisplayImage(); }},
    {ID_FILE_PRINT, [](View& v) { v.OnFilePrint(); }},
    {ID_FILE_PRINT_PREVIEW, [](View& v) { v.OnFilePrintPreview(); }},
    {ID_FILE_PRINT_SETUP, [](View& v) { v.OnFilePrintSetup(); }},
};

}  // namespace image_export_detail

void CMarlock95View::RegisterExportCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, image_export_detail::kCommands);
}
