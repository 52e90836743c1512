/*
 * Counts the steps of a long command and tells it when to stop. Each Step() call first checks for
 * an earlier Cancel, then opens the window if enough time has passed, and then moves the bar,
 * which pumps messages and so lets a press of Cancel arrive. The command polls the result, so it
 * stops between steps and not inside one.
 */
#include "core/commands/command_progress.h"

#include "core/commands/command_view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/status_text.h"
#include "platform/drawing/canvas.h"
#include "platform/ui.h"
#include "platform/window.h"

// The progress window with a Cancel button.
class CDlgCancellableProgress : public CDlgProgress {
 public:
  CDlgCancellableProgress() { AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel"); }
  void OnCancel() override {
    m_bCancelPressed = true;
    CDlgProgress::OnCancel();
  }
  bool m_bCancelPressed = false;
};

CCommandProgress::CCommandProgress(CMarlock95View* view, int steps)
    : m_pView(view), m_nSteps(steps), m_nStart(platform::GetUi().TickCount()) {}

CCommandProgress::CCommandProgress(CMarlock95View* view, int steps, const std::string& text)
    : CCommandProgress(view, steps) {
  // The dialog must exist before its text can be set. Pumping here lets the window paint before
  // the first step.
  ShowWindow();
  m_pDialog->SetText(text);
  platform::GetUi().PumpMessages();
}

CCommandProgress::~CCommandProgress() {
  if (m_pDialog && m_pDialog->HasWindow()) m_pDialog->DestroyWindow();
}

void CCommandProgress::DrawText(const std::string& text) {
  platform::ViewHost* host = CommandViewHost(m_pView);
  if (!host) return;
  std::unique_ptr<platform::Canvas> dc = host->GetClientCanvas();
  if (dc) DrawStatusText(*dc, kStatusTextOrigin.x, kStatusTextOrigin.y, text);
}

void CCommandProgress::ShowWindow() {
  m_pDialog = std::make_unique<CDlgCancellableProgress>();
  m_pDialog->Create();
  m_pDialog->SetRange(m_nSteps);
}

bool CCommandProgress::Step() {
  if (m_bCancelled) return false;
  // The time is checked only here: a first step of three seconds shows the window after it, not
  // during it.
  if (!m_pDialog && platform::GetUi().TickCount() - m_nStart >= kShowAfterMs) ShowWindow();
  if (m_pDialog) {
    m_pDialog->StepIt();  // pumps messages
    // Kept in m_bCancelled, so later calls return false without moving the bar.
    if (m_pDialog->m_bCancelPressed) m_bCancelled = true;
  }
  return !m_bCancelled;
}
