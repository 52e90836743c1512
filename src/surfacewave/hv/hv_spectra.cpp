/*
 * Turns three channels of the record into amplitude curves for the graph viewer and starts the
 * dispersion program in its H/V mode. ShowHvSpectrum puts the frequency range into the family
 * block, then PrepareHvSpectra asks for the channels with CDlgHPV, marks them in the trace
 * headers, sends their curves through the link and launches. TraceCurve supplies the points, from
 * time traces or from traces already transformed. The component codes 1, 2 and 3 in the headers
 * tie the steps together: they preset the dialog and label the curves.
 */
#include "surfacewave/hv/hv_spectra.h"

#include <algorithm>
#include <vector>

#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "links/family_data.h"
#include "links/lumisk_link.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "processing/spectral/spectral_toolbox.h"
#include "surfacewave/handover/sulvat_link.h"
#include "surfacewave/passive_common.h"

using platform::ControlKind;

namespace hv_spectra_detail {

// Size of the spectrum and of both curve buffers; the loops of TraceCurve stay below it, so a
// caller's vectors must hold this many values.
constexpr int kPoints = 8192;

// The first trace with the component code, or -1.
int FirstWithComponent(int count, int code) {
  for (int i = 0; i < count; ++i)
    if (g_TraceStore.pHeaders[i].i_component == code) return i;
  return -1;
}

// The spectrum of trace t as (frequency, amplitude) points up to fmax.
int TraceCurve(int t, int position, float fmax, std::vector<float>& frequency, std::vector<float>& amplitude) {
  CTraceStore& s = g_TraceStore;
  const CHeader& h = s.pHeaders[t];
  const int samples = std::clamp(h.i_samples, 0, s.nMaxSamples);
  int points = 0;
  if (parameter.i_data_domain == kDomainTime) {
    std::vector<float> spectrum(kPoints, 0.0f);
    int nfft = 0;
    // In the time domain f_sampling is in microseconds: 2000 gives dt = 0.002 s.
    const float dt = h.f_sampling / 1000000.0f;
    const float df = AmplitudeSpectrum(spectrum.data(), kPoints, s.ppData[t], samples, dt, &nfft);
    const float scale = s.pHeaders[position].f_sampling / 1000000.0f * static_cast<float>(nfft) * 0.5f;
    // Bin 0, the constant part, is left out, so bin k lands in slot k - 1. With df = 0.1 and fmax
    // = 0.35 bins 1 to 3 are kept and points ends at 3; when bin 1 is already above fmax the curve
    // is empty.
    for (int k = 1; k < kPoints; ++k) {
      const float f = static_cast<float>(k) * df;
      if (f > fmax) break;
      amplitude[static_cast<std::size_t>(k - 1)] = scale * spectrum[static_cast<std::size_t>(k)];
      frequency[static_cast<std::size_t>(k - 1)] = f;
      points = k;
    }
  } else {
    // Here the samples are the spectrum itself and f_sampling / 1000 is the step in Hz: 100 gives
    // 0.1 Hz.
    const float df = h.f_sampling / 1000.0f;
    // The current header describes the spectrum, so the length of the time trace comes from the
    // undo header of the same index. 1000 samples of 2000 microseconds last 2 s, and half of that
    // gives the scale 1.0. A length of 0 leaves the amplitudes unscaled instead of wiping them
    // out.
    const CHeader& time = s.pHeadersUndo1[t];
    const float scale = static_cast<float>(time.i_samples) * time.f_sampling / 1000000.0f * 0.5f;
    for (int j = 1; j < std::min(samples, kPoints); ++j) {
      const float f = static_cast<float>(j) * df;
      if (f > fmax) break;
      const float v = s.ppData[t][j];
      amplitude[static_cast<std::size_t>(j - 1)] = scale > 0.0f ? scale * v : v;
      frequency[static_cast<std::size_t>(j - 1)] = f;
      points = j;
    }
  }
  return points;
}

}  // namespace hv_spectra_detail

std::string BlankedText(const std::string& text) { return std::string(text.size(), '_'); }

CDlgHPV::CDlgHPV() : CDialog(IDD, "H/V calculation") {
  // The components are the rows' names, the channels their values.
  AddControl(IDC_CHANNEL_TITLE, ControlKind::Static, "Channel of each component");
  BindEdit(IDC_H1, "Horizontal (x)", m_iH1, 0, 10000);
  AddControl(IDC_H1_UP, ControlKind::Button, "Up");
  AddControl(IDC_H1_DOWN, ControlKind::Button, "Down");
  BindEdit(IDC_H2, "Horizontal (y)", m_iH2, 0, 10000);
  AddControl(IDC_H2_UP, ControlKind::Button, "Up");
  AddControl(IDC_H2_DOWN, ControlKind::Button, "Down");
  BindEdit(IDC_V, "Vertical (z)", m_iV, 0, 10000);
  AddControl(IDC_V_UP, ControlKind::Button, "Up");
  AddControl(IDC_V_DOWN, ControlKind::Button, "Down");
  AddControl(IDC_COMPONENT_TITLE, ControlKind::Static, "Component").visible = false;
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgHPV::Step(int& field, int delta) {
  // Takes over what the user typed before stepping; if that fails, the field stays as it is. The
  // result is held within the record, so m_nTraces must be set before the dialog runs: with 3
  // traces, Up on a typed 50 gives 2.
  if (!UpdateData(true)) return;
  field = delta > 0 ? std::min(field + 1, m_nTraces - 1) : std::max(field - 1, 0);
  UpdateData(false);
}

bool CDlgHPV::OnCommand(int id) {
  switch (id) {
    case IDC_H1_UP: Step(m_iH1, 1); return true;
    case IDC_H1_DOWN: Step(m_iH1, -1); return true;
    case IDC_H2_UP: Step(m_iH2, 1); return true;
    case IDC_H2_DOWN: Step(m_iH2, -1); return true;
    case IDC_V_UP: Step(m_iV, 1); return true;
    case IDC_V_DOWN: Step(m_iV, -1); return true;
    default: return false;
  }
}

int CMarlock95Functions::PrepareHvSpectra(const std::string& mode, const std::string& dataName,
                                          const std::string& unit, float low, float high) {
  using namespace hv_spectra_detail;
  const int count = TracesInMemory();
  if (count < 1) return 0;
  CLumiskLink local;
  // Without an application-wide link a local one serves, and it lives until this call returns.
  CLumiskLink& link = g_pLumiskLink ? *g_pLumiskLink : local;
  std::vector<float> frequency(kPoints, 0.0f), amplitude(kPoints, 0.0f);
  link.BeginCurves("Frequency(Hz)", platform::Format("%s*sec", unit.c_str()));
  CDlgHPV dlg;
  dlg.m_nTraces = count;
  // The channels chosen last, kept between runs.
  const auto exchange = [&](CSettingsExchange& x) {
    // ReadSettings and WriteSettings both run this one lambda, so the keys read and written cannot
    // drift apart.
    x.Int("HPV_CHANNEL_HORIZONTAL_1", dlg.m_iH1);
    x.Int("HPV_CHANNEL_HORIZONTAL_2", dlg.m_iH2);
    x.Int("HPV_CHANNEL_VERTICAL", dlg.m_iV);
  };
  // Component codes in the headers win over the saved channels, but only as a full set: if one is
  // missing, all three come from the settings. Those may stem from a longer record, hence the
  // clamp: a saved channel 5 becomes 2 when there are 3 traces.
  const int h1 = FirstWithComponent(count, 1), h2 = FirstWithComponent(count, 2), v = FirstWithComponent(count, 3);
  if (h1 >= 0 && h2 >= 0 && v >= 0) {
    dlg.m_iH1 = h1;
    dlg.m_iH2 = h2;
    dlg.m_iV = v;
  } else {
    CSettingsSection settings;
    ReadSettings(settings, exchange);
    dlg.m_iH1 = std::clamp(dlg.m_iH1, 0, count - 1);
    dlg.m_iH2 = std::clamp(dlg.m_iH2, 0, count - 1);
    dlg.m_iV = std::clamp(dlg.m_iV, 0, count - 1);
  }
  if (dlg.DoModal() != platform::IDOK) return 0;
  // The edit fields accept up to 10000, so a typed channel can lie beyond the record; it must be
  // stopped before it indexes the headers.
  if (std::max({dlg.m_iH1, dlg.m_iH2, dlg.m_iV}) >= count) {
    platform::AfxMessageBox(platform::Format("Channels must be below the number of traces (%d).", count));
    return 0;
  }
  CHeader* headers = g_TraceStore.pHeaders;
  // The next run finds these codes through FirstWithComponent and offers the same channels again.
  headers[dlg.m_iH1].i_component = 1;
  headers[dlg.m_iH2].i_component = 2;
  headers[dlg.m_iV].i_component = 3;
  CSettingsSection settings;
  WriteSettings(settings, exchange);
  const int channels[3] = {dlg.m_iH1, dlg.m_iH2, dlg.m_iV};
  // A record of one or two traces sends that many curves, in the order x, y, z.
  for (int p = 0; p < std::min(count, 3); ++p) {
    const int t = channels[p];
    const int points = TraceCurve(t, p, parameter.f_max_hpv_frequency, frequency, amplitude);
    link.AddCurve(p, headers[t].i_component, points, frequency.data(), amplitude.data());
  }
  const std::string name = dataName.find(' ') != std::string::npos ? BlankedText(dataName) : dataName;
  std::string path = m_pView ? m_pView->m_csSulvatPath : std::string();
  CSulvatLink().LaunchSulvatHv(path, mode, name, low, high);
  // The launch may have changed the path when the user located the program; storing it back spares
  // the question next time.
  if (m_pView) m_pView->m_csSulvatPath = path;
  return 1;
}

int CMarlock95View::ShowHvSpectrum(const std::string& mode, const std::string& dataName) {
  // The frequency range of the H/V display, both ends 0: the dispersion
  // program chooses it. The family block carries it to that program.
  const float low = 0.0f, high = 0.0f;
  // Must come before PrepareHvSpectra, which already starts the program that reads these values.
  if (m_pFamilyData) m_pFamilyData->PutHvValues(low, high);
  // The spectra's labels once they are shown (Cancel leaves the display).
  const int shown = CMarlock95Functions(this).PrepareHvSpectra(mode, dataName, parameter.cs_amplitude_unit, low, high);
  if (shown == 1) parameter.i_axis_label_mode = 1;
  return shown;
}

void CMarlock95View::OnHvMaximumFrequency() {
  CDlgFloatInput dlg(0.001f, 1000000.0f);  // Hz
  dlg.m_csPrompt = "Setup maximum frequency for H/V analysis";
  dlg.m_fValue = parameter.f_max_hpv_frequency;
  if (dlg.DoModal() != platform::IDOK) return;
  // TraceCurve cuts the spectra at this value from the next run on; the settings keep a copy.
  parameter.f_max_hpv_frequency = dlg.m_fValue;
  CSettingsSection().PutFloat(kMaxHpvFrequencySetting, dlg.m_fValue);
}
