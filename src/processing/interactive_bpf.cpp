/*
 * Resets the stepped band-pass state and words its cuts for display; ResetForNewData also restores
 * the step parameters, which Reset leaves alone.
 */
#include "processing/interactive_bpf.h"

#include "platform/text.h"

CInteractiveBpf g_interactiveBpf;

// A cut of -1 means unset, and StatusText omits it.
void CInteractiveBpf::Reset() {
  m_bActive = 0;
  m_fLowCut = -1.0f;
  m_fHighCut = -1.0f;
}

void CInteractiveBpf::ResetForNewData() {
  Reset();
  m_fStepParams[0] = 1000.0f;
  m_fStepParams[1] = 5.0f;
  m_fStepParams[2] = 0.8f;
  m_fStepParams[3] = 1.5f;
}

std::string CInteractiveBpf::StatusText() const {
  std::string text = "Status :";
  if (m_fLowCut >= 0.0f) text += platform::Format(" Low cut = %.1f Hz", m_fLowCut);
  if (m_fHighCut >= 0.0f) text += platform::Format(" High cut = %.1f Hz", m_fHighCut);
  return text;
}
