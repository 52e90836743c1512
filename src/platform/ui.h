#pragma once
// The one user-interaction service of the program. The Qt adapter
// implements it with widgets; tests use ScriptedUi, which answers from a
// queue and records what was shown. GetUi() is the service in use.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

class Canvas;
class CDialog;
class FrameClient;
class ViewClient;

struct FileDialogSpec {
  std::string title;
  // "SEG-2 files (*.sg2;*.dat)|*.sg2;*.dat|All files (*.*)|*.*||"
  std::string filter;
  std::string defaultExtension;  // without the dot
  std::string initialFolder;
  std::string initialName;
  bool multiSelect = false;
  bool overwritePrompt = true;   // save dialogs
};

// A drawing made outside the window (clipboard, image file, printer): the
// logical extent of the picture in units of 0.1 mm and, for raster
// pictures, its size in pixels (logical units map onto the pixels).
struct RenderRequest {
  int logicalWidth = 0;
  int logicalHeight = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
};

struct PrintRequest {
  std::string documentName;
  bool preview = false;  // show the print preview instead of printing
  std::string pdfPath;   // not empty: print into this PDF file without asking
  // Logical extent of the picture (0.1 mm): the page is turned to landscape
  // for a picture wider than high, unless the user chose an orientation.
  int pictureWidth = 0;
  int pictureHeight = 0;
};

class Ui {
 public:
  virtual ~Ui() = default;

  // Message box; returns IDOK, IDCANCEL, IDYES, IDNO...
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned style) = 0;

  // Dialogs. RunModal: dialog.ResetForRun(), dialog.OnInitDialog(), show
  // the control model, SetHasWindow(true); user input goes to the dialog
  // (PressButton, OnControlChanged, keys through PressKey, focus changes
  // through SetFocusItem; the close box presses 2); after
  // each press that leaves the dialog open with a FailMessage(), show that
  // message; return dialog.Result() once IsEnded(), SetHasWindow(false).
  // ShowModeless: the same opening steps, then return at once; the dialog
  // stays until DestroyModeless (which calls SetHasWindow(false)).
  virtual int RunModal(CDialog& dialog) = 0;
  virtual bool ShowModeless(CDialog& dialog) = 0;
  virtual void DestroyModeless(CDialog& dialog) = 0;
  // Pushes the dialog's control model to its window.
  virtual void RefreshDialog(CDialog& dialog) = 0;
  // A key sent to an open dialog from outside its window (the on-screen
  // key panel): handled as if typed in the dialog (PressKey), the window
  // following what the dialog did (ended, values changed).
  virtual void SendKeyToDialog(CDialog& dialog, int vk);
  // A key sent to the message box that is open now, from outside it (the
  // key panel): Enter presses its default button, Esc its Cancel or No
  // button (OK in a box of one button). True when a message box is open
  // (it takes the key); false when none is.
  virtual bool SendKeyToMessageBox(int vk) { return false; }
  // True while a message box is open.
  virtual bool MessageBoxOpen() const { return false; }

  // File and folder choosers; nullopt / empty when cancelled.
  virtual std::optional<std::string> GetOpenFileName(const FileDialogSpec& spec) = 0;
  virtual std::vector<std::string> GetOpenFileNames(const FileDialogSpec& spec) = 0;
  // The save chooser: a name that holds * or ? (a pattern, not a file) is
  // refused with a message and taken as Cancel.
  std::optional<std::string> GetSaveFileName(const FileDialogSpec& spec);
  virtual std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& initial) = 0;

  // The part of the screen that windows may take (the screen without the
  // desktop's panels), in screen pixels: where the main window is placed
  // and what it is kept within.
  virtual Rect GetWorkArea() { return Rect{0, 0, 1024, 768}; }

  // Keeps the window painted and handles input during long loops.
  virtual void PumpMessages() = 0;
  // Milliseconds since some fixed moment.
  virtual std::uint32_t TickCount() = 0;
  virtual bool IsKeyDown(int vk) = 0;

  // Timers call back on the user-interface thread until killed.
  virtual void SetTimer(void* owner, int id, int ms, std::function<void()> callback) = 0;
  virtual void KillTimer(void* owner, int id) = 0;

  // Clipboard: an SVG picture with a PNG beside it.
  virtual bool SetClipboardPicture(const std::string& svg, const std::string& png) { return false; }
  virtual bool SetClipboardText(const std::string& text) { return false; }

  // Drawings outside the window. `draw` paints on the canvas it is given
  // (logical units of 0.1 mm, y up, (0, 0) the top-left corner).
  // An SVG of the logical extent at true size and a PNG of the pixel size;
  // false when this Ui cannot make pictures.
  virtual bool RenderPicture(const RenderRequest& request, const std::function<void(Canvas&)>& draw,
                             std::string* svg, std::string* png) { return false; }
  // True when images of this format ("png", "jpg", "bmp", "gif") can be written.
  virtual bool CanWriteImageFormat(const std::string& format) { return false; }
  // The encoded bytes of an image of the pixel size in the format.
  virtual bool RenderImage(const RenderRequest& request, const std::string& format,
                           const std::function<void(Canvas&)>& draw, std::string* bytes, std::string* error) {
    if (error) *error = "Images cannot be made here.";
    return false;
  }
  // Prints the drawing on one page at true scale after the print dialog (or
  // into the PDF file of the request). Returns 1 printed, 0 cancelled, -1
  // failed with the reason in *error.
  virtual int PrintDrawing(const PrintRequest& request, const std::function<void(Canvas&)>& draw,
                           std::string* error) {
    if (error) *error = "Printing is not available.";
    return -1;
  }
  // The page set-up of the printer; false when cancelled or not available.
  virtual bool PrintSetup() { return false; }

  // Creates the main window around the frame and its view and attaches the
  // hosts (the frame's OnCreate runs; false when it returned -1). The
  // window starts in the frame's chosen show state.
  virtual bool CreateMainWindow(FrameClient& frame, ViewClient& view) = 0;
  // Called when the event loop is idle with the idle count; while it
  // returns true it is called again soon.
  virtual void SetIdleHandler(std::function<bool(int)> onIdle) = 0;
  // Watches a descriptor on the event loop (the message bus); the callback
  // runs on the user-interface thread when it is readable.
  virtual void WatchDescriptor(int fd, std::function<void()> onReadable) = 0;
  virtual void UnwatchDescriptor(int fd) = 0;
  // Runs the event loop until Quit; returns the exit code.
  virtual int RunEventLoop() = 0;
  // Asks the event loop to stop (the program ends).
  virtual void Quit(int code) = 0;

 protected:
  // The toolkit's save chooser behind GetSaveFileName.
  virtual std::optional<std::string> ChooseSaveFileName(const FileDialogSpec& spec) = 0;
};

Ui& GetUi();
// Installs the service; returns the previous one (nullptr when none was
// installed). The caller owns it. With none installed, GetUi() is a
// headless service: message boxes print to the error stream and take their
// default button, modal dialogs are cancelled, file dialogs cancelled.
Ui* SetUi(Ui* ui);

// Standard message box with the program's caption "Marlock".
int AfxMessageBox(const std::string& text, unsigned style = MB_OK);
// How many message boxes AfxMessageBox has shown so far: a step that must
// never end without a word (a refused open) compares it before and after.
unsigned long AfxMessageBoxCount();

// The answer of a message box of this style taken with its default button
// (the first one, or the second with MB_DEFBUTTON2).
int DefaultMessageBoxAnswer(unsigned style);

}  // namespace platform
