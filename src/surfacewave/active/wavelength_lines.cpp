/*
 * Works out where lines of constant wavelength leave the plot, and runs the dialog that edits how
 * many there are and their wavelengths. On such a line velocity grows in proportion to frequency,
 * so the end point alone describes it. In the dialog the count decides which of the ten edit
 * fields are visible; the Up and Down buttons change it, and the fields are shown or hidden again
 * after each step.
 */
#include "surfacewave/active/wavelength_lines.h"

#include <algorithm>

#include "platform/text.h"
#include "surfacewave/surface_wave_params.h"

using platform::ControlKind;

std::vector<CWavelengthLine> WavelengthLines(const CPhaseVelocityParams& p, float maxFrequency, float maxVelocity) {
  std::vector<CWavelengthLine> lines;
  // With limits of 30 Hz and 500 m/s, a 10 m line ends at 30 Hz and 300 m/s, while a 20 m line
  // would need 600 m/s and so ends at 25 Hz and 500 m/s. Zero, negative or NaN input adds no line,
  // which also keeps the division below away from zero.
  auto add = [&](float wavelength, int limit) {
    if (!(wavelength > 0.0f) || !(maxFrequency > 0.0f) || !(maxVelocity > 0.0f)) return;
    CWavelengthLine l;
    l.wavelength = wavelength;
    l.limit = limit;
    if (wavelength * maxFrequency <= maxVelocity) {
      l.frequency = maxFrequency;
      l.velocity = wavelength * maxFrequency;
    } else {
      l.frequency = maxVelocity / wavelength;
      l.velocity = maxVelocity;
    }
    lines.push_back(l);
  };
  if (p.MinMaxPlot == 1) {
    add(p.fSpacingMin * p.fWavelengthMinFactor, 1);
    add(p.fDistanceMax * p.fWavelengthMaxFactor, 1);
  }
  for (int i = 0; i < std::clamp(p.nConstantVelocityLines, 0, 10); ++i) add(p.fWavelength[i], 0);
  return lines;
}

CDlgSetupPVView::CDlgSetupPVView() : CDialog(IDD, "Setup phase velocity-frequency view") {
  BindCheck(IDC_SHOW_LIMITS, "Show min. and max. wave-length line", m_bShowLimits);
  BindEdit(IDC_COUNT, "Number of wave-length lines = ", m_nLines, 0, 10).readOnly = true;
  AddControl(IDC_UP, ControlKind::Button, "Up");
  AddControl(IDC_DOWN, ControlKind::Button, "Down");
  AddControl(IDC_WAVELENGTH_GROUP, ControlKind::Group, "Wave-length (m)");
  static const char* const kNames[10] = {"1st line", "2nd line", "3rd line", "4th line", "5th line",
                                         "6th line", "7th line", "8th line", "9th line", "10th line"};
  for (int i = 0; i < 10; ++i) AddControl(IDC_LINE0 + i, ControlKind::Edit, kNames[i]);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

// The ten fields were added without a bound member, so they are exchanged here, hidden ones
// included: a line taken away with Down keeps its wavelength when Up brings it back.
void CDlgSetupPVView::DoDataExchange(platform::CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < 10; ++i) DDX_Text(pDX, IDC_LINE0 + i, m_fWavelength[i]);
}

void CDlgSetupPVView::ShowLines() {
  for (int i = 0; i < 10; ++i) ShowItem(IDC_LINE0 + i, i < m_nLines);
}

bool CDlgSetupPVView::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowLines();
  return true;
}

bool CDlgSetupPVView::OnCommand(int id) {
  if (id != IDC_UP && id != IDC_DOWN) return false;
  // The typed wavelengths must be fetched first, or UpdateData(false) below would overwrite them
  // with the old ones. If a field is refused, the count stays as it is.
  if (!UpdateData(true)) return true;
  m_nLines = std::clamp(m_nLines + (id == IDC_UP ? 1 : -1), 0, 10);
  UpdateData(false);
  ShowLines();
  return true;
}
