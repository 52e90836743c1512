#pragma once
// Progress of a long command. The command's own progress texts are drawn
// at the status text origin of the view, each over the previous one; once
// the command has run for half a second the "Now calculating !" window
// appears with a bar and a Cancel button. Step() pumps messages, so the window stays
// painted and Cancel can be pressed; after Cancel, Step() returns false and
// the command leaves everything as it was.
#include <memory>
#include <string>

class CMarlock95View;
class CDlgCancellableProgress;

class CCommandProgress {
 public:
  // steps: the number of Step() calls the command will make.
  CCommandProgress(CMarlock95View* view, int steps);
  // A command that says what it does: the window shows at once, with the
  // text above its bar.
  CCommandProgress(CMarlock95View* view, int steps, const std::string& text);
  ~CCommandProgress();
  CCommandProgress(const CCommandProgress&) = delete;
  CCommandProgress& operator=(const CCommandProgress&) = delete;

  // Draws the text at the status text origin of the view (nothing without a view).
  void DrawText(const std::string& text);
  // One step done; false once the user pressed Cancel.
  bool Step();
  bool Cancelled() const { return m_bCancelled; }

  // Milliseconds after which the window appears.
  static constexpr unsigned kShowAfterMs = 500;

 private:
  CMarlock95View* m_pView;
  int m_nSteps;
  unsigned m_nStart;
  bool m_bCancelled = false;
  std::unique_ptr<CDlgCancellableProgress> m_pDialog;
  void ShowWindow();
};
