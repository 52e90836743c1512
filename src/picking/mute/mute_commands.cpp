// Muting: a window after each trace's pick, or between two lines drawn with
// the mouse, with linear tapers; zero outside.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/document.h"
#include "core/record_values.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "picking/common/trace_set.h"
#include "picking/mouse/mouse_state.h"
#include "picking/mute/dlg_mute.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "surfacewave/surface_wave_params_services.h"
#include "core/commands/command_transaction.h"


// Silences samples outside a time window on the traces of g_TraceStore, along three routes: after
// the pick, between two lines, or between two apparent velocities. The first two pass a start and
// a length to ApplyTaperWindow, while the third works out its own ramps in MuteApparentVelocity.
// Each route asks for its values first and changes no sample on cancel, then begins a transaction
// before touching a row, and ends by updating the maximum amplitudes and setting bDataModified.
// Window and tapers travel through m_MuteSettings, the velocities through GetApparentVelocityMute
// and SetApparentVelocityMute.
CDlgMute::CDlgMute() : CDialog(IDD, "Mute waveform") {
  BindEdit(IDC_WINDOW, "Window", m_fWindow, 0.0f, 1000000.0f);
  BindEdit(IDC_TAPER_BEFORE, "Taper(before)", m_fTaperBefore, 0.0f, 1000.0f);
  BindEdit(IDC_TAPER_AFTER, "Taper(after)", m_fTaperAfter, 0.0f, 1000.0f);
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

// The maximum starts at 0.000001 because MuteApparentVelocity divides by it and leaves the trace
// alone unless it is above 0. The minimum may be 0, which means no late limit.
CDlgMuteApparentVelocity::CDlgMuteApparentVelocity() : CDialog(IDD, "Apparent velocity mute") {
  BindEdit(IDC_MIN_VELOCITY, "Min. velocity", m_fMinVelocity, 0.0f, 1.0e6f);
  AddControl(platform::IDC_STATIC, platform::ControlKind::Static, "km/sec");
  BindEdit(IDC_MAX_VELOCITY, "Max. velocity", m_fMaxVelocity, 0.000001f, 1.0e6f);
  AddControl(platform::IDC_STATIC, platform::ControlKind::Static, "km/sec");
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

// record holds minimum velocity, maximum velocity (km/s) and taper (ms). Metres divided by km/s
// give milliseconds, so no factor is needed. Returns the index where the zeroed tail starts, which
// can lie beyond the trace, or 0 with the samples untouched when the sampling or the maximum
// velocity is not above 0.
int MuteApparentVelocity(float* samples, CHeader header, const float* record, int zeroSource) {
  const float dt = header.f_sampling / 1000.0f;
  const int n = std::max(static_cast<int>(header.i_samples), 0);
  if (!(dt > 0.0f) || !(record[1] > 0.0f)) return 0;
  const float source = zeroSource == 1 ? 0.0f : CmToMetres(header.i_source);
  const float x = std::fabs(CmToMetres(header.i_receiver) - source);
  const float fast = x / record[1];
  const float slow = record[0] > 0.0f ? x / record[0] : n * dt;
  const float taper = record[2];
  // The clamp comes before the cast because converting a float outside the int range is undefined.
  auto index = [dt](float t) { return static_cast<int>(std::clamp(t / dt, -2.0e9f, 2.0e9f)); };
  // With dt 0.5, x 100 m, velocities 0.5 and 2 and taper 10, fast is 50 ms and slow 200 ms, giving
  // 80, 100, 400 and 420; samples 90 and 410 are both halved.
  const int u0 = index(fast - taper), u1 = index(fast), u2 = index(slow), u3 = index(slow + taper);
  for (int i = 0; i < n; ++i) {
    // A taper of 0 has no samples of its own (u0 = u1, u2 = u3).
    if (i < u0 || i >= u3) samples[i] = 0.0f;
    else if (i < u1) samples[i] *= static_cast<float>(i - u0) / static_cast<float>(u1 - u0);
    else if (i >= u2) samples[i] *= static_cast<float>(u3 - i) / static_cast<float>(u3 - u2);
  }
  return u3;
}

namespace mute_commands_detail {

// Load and Save both run this one list, so a key added here is read and written alike.
void ExchangeMuteSettings(CMuteSettings& m, CSettingsExchange& x) {
  x.Float("MUTE_window", m.window);
  x.Float("MUTE_taper", m.taper);
  x.Float("MUTE_taper2", m.taper2);
}

}  // namespace mute_commands_detail

void CMuteSettings::Load() {
  CSettingsSection settings;
  window = taper = taper2 = 30.0f;
  ReadSettings(settings, *this, mute_commands_detail::ExchangeMuteSettings);
}

void CMuteSettings::Save() {
  CSettingsSection settings;
  WriteSettings(settings, *this, mute_commands_detail::ExchangeMuteSettings);
}

namespace mute_commands_detail {

// Bounds the count a header claims before it drives a loop over a row: 5000 with nMaxSamples 4096
// gives 4096, and a negative count gives 0.
int RowSamples(const CHeader& h) { return std::clamp(static_cast<int>(h.i_samples), 0, g_TraceStore.nMaxSamples); }

}  // namespace mute_commands_detail

void CMarlock95View::OnMutePickedArrival() {
  using mute_commands_detail::RowSamples;
  const int n = picking_traces::Count();
  if (n <= 0) return;
  m_MuteSettings.Load();
  CDlgMute dlg;
  dlg.m_fWindow = m_MuteSettings.window;
  dlg.m_fTaperBefore = m_MuteSettings.taper;
  dlg.m_fTaperAfter = m_MuteSettings.taper2;
  if (dlg.DoModal() != platform::IDOK) return;
  m_MuteSettings.window = dlg.m_fWindow;
  m_MuteSettings.taper = dlg.m_fTaperBefore;
  m_MuteSettings.taper2 = dlg.m_fTaperAfter;
  m_MuteSettings.Save();
  CCommandTransaction transaction;
  transaction.Begin();
  CMarlock95Functions functions(this);
  float pick = 0.0f;
  for (int i = 0; i < n; ++i) {
    const CHeader& h = g_TraceStore.pHeaders[i];
    // A trace without a pick reuses the last pick before it, and traces ahead of the first pick
    // use 0. Picks 12, -1, 20 give window starts 12, 12, 20. A pick of exactly 0 counts.
    if (parameter.pf_pick[i] > -0.001f) pick = parameter.pf_pick[i];
    functions.ApplyTaperWindow(g_TraceStore.ppData[i], h.f_sampling / 1000.0f, RowSamples(h), pick,
                               m_MuteSettings.window, m_MuteSettings.taper, m_MuteSettings.taper2);
  }
  functions.UpdateMaxAmplitudes();
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

// a and b are the lines' times at position 0, c and d their velocities, which must not be 0. With
// a 10, c 2 and a receiver at 100 m the window starts at 60 ms. Returns 0 on cancel and 1 after
// muting; redrawing is left to the caller.
int CMarlock95View::MuteOutsideLines(float a, float b, float c, float d) {
  using mute_commands_detail::RowSamples;
  CDlgFloatInput prompt(0.0f, kMaxDelayMicroseconds / 1000.0f);
  prompt.m_csPrompt = "Enter taper (msec)";
  prompt.m_fValue = m_MuteSettings.taper;
  if (prompt.DoModal() != platform::IDOK) return 0;
  m_MuteSettings.taper = prompt.m_fValue;
  CCommandTransaction transaction;
  transaction.Begin();
  CMarlock95Functions functions(this);
  const int n = picking_traces::Count();
  for (int i = 0; i < n; ++i) {
    const CHeader& h = g_TraceStore.pHeaders[i];
    const float x = CmToMetres(h.i_receiver);
    const float start = a + x / c;
    const float end = b + x / d;
    functions.ApplyTaperWindow(g_TraceStore.ppData[i], h.f_sampling / 1000.0f, RowSamples(h), start, end - start,
                               m_MuteSettings.taper, m_MuteSettings.taper);
  }
  functions.UpdateMaxAmplitudes();
  g_TraceStore.bDataModified = 1;
  return 1;
}

void MuteTracesApparentVelocity(float** rows, const CHeader* headers, int count, int zeroSource) {
  const CApparentVelocityMute p = GetApparentVelocityMute();
  const float record[3] = {p.minVelocity, p.maxVelocity, p.taper};
  for (int i = 0; i < count; ++i) {
    // A copy, so that the bounded sample count does not reach the stored header.
    CHeader h = headers[i];
    h.i_samples = mute_commands_detail::RowSamples(h);
    MuteApparentVelocity(rows[i], h, record, zeroSource);
  }
}

// The search is case-sensitive and covers the folders of the path too. A 1 makes the receiver
// position itself count as the offset.
int CmpGatherZeroSource(const std::string& path) { return path.find("cmp_") != std::string::npos ? 1 : 0; }

bool AskMuteVelocities() {
  CDlgMuteApparentVelocity dlg;
  const CApparentVelocityMute mute = GetApparentVelocityMute();
  dlg.m_fMinVelocity = mute.minVelocity;
  dlg.m_fMaxVelocity = mute.maxVelocity;
  if (dlg.DoModal() != platform::IDOK) return false;
  SetApparentVelocityMute(dlg.m_fMinVelocity, dlg.m_fMaxVelocity);
  return true;
}

void CMarlock95View::OnMuteApparentVelocity() {
  const int n = picking_traces::Count();
  // The trace count is tested first, so no dialog opens on an empty record.
  if (n <= 0 || !AskMuteVelocities()) return;
  CCommandTransaction transaction;
  transaction.Begin();
  MuteTracesApparentVelocity(g_TraceStore.ppData, g_TraceStore.pHeaders, n,
                             m_pDocument ? CmpGatherZeroSource(m_pDocument->GetPathName()) : 0);
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

// Changes no samples; it loads the stored taper that MuteOutsideLines offers in its prompt and
// restarts the mouse sequence from state 0.
void CMarlock95View::OnManualMute() {
  m_MuteSettings.Load();
  m_PickMouse->muteState = 0;
  g_nMouseMode = kMouseManualMute;
  Invalidate();
}
