/*
 * Picks a dispersion curve from a phase velocity image by searching each frequency trace for its
 * strongest or weakest sample within limits. The limits live in the shared parameter object:
 * defaults go in first, the dialog edits them, and the search reads them back. Velocities are kept
 * there in km/s, while the search and the finished picks use m/s. A pick that breaks a limit
 * becomes kNoPhaseVelocity, and the median filter runs last.
 */
#include "surfacewave/active/dispersion_picking.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.h"
#include "core/header.h"
#include "formats/seg2/seg2_file.h"
#include "platform/ui.h"
#include "surfacewave/surface_wave_params.h"

using platform::ControlKind;

namespace dispersion_picking_detail {

// The controls that the Advanced button shows and hides. The two frequency edits and the group
// frames are not in the list and so stay as they are.
const std::vector<int>& AdvancedPickingControls() {
  static const std::vector<int> ids = {
      CDlgMinMaxFrequency::IDC_MEDIAN,      CDlgMinMaxFrequency::IDC_MEDIAN_LENGTH,
      CDlgMinMaxFrequency::IDC_WAVELENGTH_LIMIT, CDlgMinMaxFrequency::IDC_WAVELENGTH_MAX,
      CDlgMinMaxFrequency::IDC_WAVELENGTH_MIN, CDlgMinMaxFrequency::IDC_VELOCITY_MIN,
      CDlgMinMaxFrequency::IDC_VELOCITY_MAX, CDlgMinMaxFrequency::IDC_AREA,
      CDlgMinMaxFrequency::IDC_AREA_WIDTH,  CDlgMinMaxFrequency::IDC_UNIT1,
      CDlgMinMaxFrequency::IDC_UNIT2,       CDlgMinMaxFrequency::IDC_UNIT3};
  return ids;
}

// A foot unit in either the parameters or the global unit string is enough.
bool FeetUnits(const CSurfaceWaveParams& p) {
  return p.csLengthUnit.find("ft") != std::string::npos || g_csUnit.find("ft") != std::string::npos;
}

}  // namespace dispersion_picking_detail

CDlgMinMaxFrequency::CDlgMinMaxFrequency() : CDialog(IDD, "Min. and Max. frequency") {
  AddControl(IDC_MIN_FREQUENCY, ControlKind::Edit, "Minimum Frequency =");
  AddControl(IDC_MAX_FREQUENCY, ControlKind::Edit, "Maximum Frequency =").readOnly = true;
  AddControl(IDC_MEDIAN, ControlKind::Check, "Use median filter");
  AddControl(IDC_MEDIAN_LENGTH, ControlKind::Edit, "# of sample for median filter =");
  AddControl(IDC_WAVELENGTH_GROUP, ControlKind::Group, "Setup min. and max. wavelength");
  AddControl(IDC_WAVELENGTH_LIMIT, ControlKind::Check, "Wavelength limitation");
  AddControl(IDC_WAVELENGTH_MAX, ControlKind::Edit, "Maximum wavelength =");
  AddControl(IDC_WAVELENGTH_MIN, ControlKind::Edit, "Minimum wavelength =");
  AddControl(IDC_PHASE_VELOCITY_GROUP, ControlKind::Group, "Setup min. and max. phase velocity");
  AddControl(IDC_VELOCITY_MIN, ControlKind::Edit, "Minimum phase velocity =");
  AddControl(IDC_UNIT1, ControlKind::Edit, "").readOnly = true;
  AddControl(IDC_VELOCITY_MAX, ControlKind::Edit, "Maximum phase velocity =");
  AddControl(IDC_UNIT2, ControlKind::Edit, "").readOnly = true;
  AddControl(IDC_PICKING_AREA_GROUP, ControlKind::Group, "Setup area for phase-velocity picking");
  AddControl(IDC_AREA, ControlKind::Check, "Use current phase-velocity as minimum velocity for picking");
  AddControl(IDC_AREA_WIDTH, ControlKind::Edit, "Phase-velocity area =");
  AddControl(IDC_UNIT3, ControlKind::Edit, "").readOnly = true;
  AddControl(IDC_ADVANCED, ControlKind::Button, "Advanced menu");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgMinMaxFrequency::DoDataExchange(platform::CDataExchange* pDX) {
  using namespace platform;
  DDX_Text(pDX, IDC_MIN_FREQUENCY, m_fMinFrequency);
  DDX_Text(pDX, IDC_MAX_FREQUENCY, m_fMaxFrequency);
  DDX_Check(pDX, IDC_MEDIAN, m_bMedian);
  DDX_Text(pDX, IDC_MEDIAN_LENGTH, m_nMedianLength);
  DDX_Check(pDX, IDC_WAVELENGTH_LIMIT, m_bWavelengthLimit);
  DDX_Text(pDX, IDC_WAVELENGTH_MAX, m_fWavelengthMax);
  DDX_Text(pDX, IDC_WAVELENGTH_MIN, m_fWavelengthMin);
  DDX_Text(pDX, IDC_VELOCITY_MIN, m_fVelocityMin);
  DDX_Text(pDX, IDC_VELOCITY_MAX, m_fVelocityMax);
  DDX_Check(pDX, IDC_AREA, m_bArea);
  DDX_Text(pDX, IDC_AREA_WIDTH, m_fArea);
  DDV_MinMaxFloat(pDX, m_fArea, 1.0f, 10000000.0f);
  DDX_Text(pDX, IDC_UNIT1, m_csUnit1);
  DDX_Text(pDX, IDC_UNIT2, m_csUnit2);
  DDX_Text(pDX, IDC_UNIT3, m_csUnit3);
}

bool CDlgMinMaxFrequency::OnInitDialog() {
  CDialog::OnInitDialog();
  // Comes after the base class has set the dialog up; the dialog thus opens with the advanced
  // limits hidden, though their values are still exchanged.
  ShowAdvanced(false);
  return true;
}

void CDlgMinMaxFrequency::ShowAdvanced(bool shown) {
  for (int id : dispersion_picking_detail::AdvancedPickingControls()) ShowItem(id, shown);
  m_bAdvancedShown = shown ? 1 : 0;
}

// Handles the Advanced button only; false tells the caller that the command was not taken here.
bool CDlgMinMaxFrequency::OnCommand(int id) {
  if (id != IDC_ADVANCED) return false;
  ShowAdvanced(m_bAdvancedShown != 1);
  return true;
}

// Reads the edits first, so a value just typed is the one stepped, and gives up if that exchange
// fails. The result stays between 0.01 and the maximum frequency.
void CDlgMinMaxFrequency::StepMinimumFrequency(int up) {
  if (!UpdateData(true)) return;
  float f = m_fMinFrequency;
  // The upward tests use < and the downward ones <=, so steps retrace themselves at the limits:
  // 2.0 goes up to 2.5 and back to 2.0, but down from 2.0 to 1.9.
  if (up == 1)
    f = std::min(f + (f < 2.0f ? 0.1f : f < 10.0f ? 0.5f : 1.0f), m_fMaxFrequency);
  else
    f = std::max(f - (f <= 2.0f ? 0.1f : f <= 10.0f ? 0.5f : 1.0f), 0.01f);
  m_fMinFrequency = f;
  UpdateData(false);
}

bool CDlgMinMaxFrequency::OnKeyDown(int vk) {
  switch (vk) {
    case platform::VK_RIGHT: StepMinimumFrequency(1); return true;
    case platform::VK_LEFT: StepMinimumFrequency(0); return true;
    default: return false;
  }
}

// Overwrites the wavelength factors, the lowest frequency and the lowest velocity, but not the
// highest velocity, which PickPhaseVelocityCurve derives from the image. Velocities are in
// thousands of length units per second, so 0.07 means 70 m/s. The 0.5 Hz start applies only to
// metric arrays of 100 m or more.
void ApplyPickingDefaults(CSurfaceWaveParams& p, float arraySize) {
  const bool feet = dispersion_picking_detail::FeetUnits(p);
  if (p.iMethod != 0 && p.iSpacDimension != 1) {
    p.fWavelengthMaxFactor = p.fWavelengthMinFactor = 4.0f;
    p.fPickFrequencyMin = feet ? 2.0f : arraySize >= 100.0f ? 0.5f : 2.0f;
    p.fPickVelocityMin = feet ? 0.2f : 0.07f;
  } else {
    p.fWavelengthMaxFactor = p.fWavelengthMinFactor = 2.0f;
    p.fPickFrequencyMin = 5.0f;
    p.fPickVelocityMin = feet ? 0.15f : 0.035f;
  }
}

// Works in three stages: limits from defaults and dialog, one search per frequency trace, then the
// optional median filter. picks is input as well as output, since the area option searches upward
// from the value already in it; the caller must fill it before turning that option on.
int PickPhaseVelocityCurve(float** rows, const CHeader* headers, int count, float* picks, int* flags, float* values,
                           float* frequencies, CSurfaceWaveParams& p, int showDialog, int clearArea, float arraySize,
                           int maximum) {
  if (count <= 0 || !rows || !headers) return 1;
  // The top of the image in km/s: 1000 samples of 1 m/s give 1.0. It is set anew in each call, so
  // a maximum typed in the dialog lasts only until the next one.
  p.fPickVelocityMax = static_cast<float>(headers[0].i_samples * static_cast<double>(headers[0].f_sampling) / 1.0e6);
  int result = count <= 1 ? 1 : count;
  bool cancelled = false;
  if (showDialog == 1) {
    // Until the first Cancel the defaults replace earlier entries each time the dialog is shown;
    // after it, the values in p are proposed instead.
    if (p.nPickDialogCancels == 0) ApplyPickingDefaults(p, arraySize);
    const float toDialog = p.i_km == 1 ? 1.0f : 1000.0f;
    CDlgMinMaxFrequency dlg;
    dlg.m_fMinFrequency = p.fPickFrequencyMin;
    // Read-only in the dialog and not copied back; there it is the ceiling for the arrow-key
    // steps.
    dlg.m_fMaxFrequency = p.F_END;
    dlg.m_bMedian = p.bMedianFilter;
    // Negative lengths become 0 first, because -1 converted to unsigned would be a huge window.
    dlg.m_nMedianLength = static_cast<unsigned>(std::max(p.nMedianLength, 0));
    dlg.m_bWavelengthLimit = p.MinMaxPlot;
    dlg.m_fWavelengthMax = p.fWavelengthMaxFactor;
    dlg.m_fWavelengthMin = p.fWavelengthMinFactor;
    // With i_km other than 1 a stored 0.07 is shown as 70, and the division after OK turns it
    // back.
    dlg.m_fVelocityMin = p.fPickVelocityMin * toDialog;
    dlg.m_fVelocityMax = p.fPickVelocityMax * toDialog;
    dlg.m_bArea = p.bPhaseVelocityArea;
    dlg.m_fArea = p.i_km == 1 ? p.PhaseVelocityArea / 1000.0f : p.PhaseVelocityArea;
    dlg.m_csUnit1 = dlg.m_csUnit2 = dlg.m_csUnit3 = p.csVelocityUnit;
    if (dlg.DoModal() != platform::IDOK) {
      ++p.nPickDialogCancels;
      cancelled = true;
      // The 0 also tells the 2-D file-list run to stop altogether, not just to skip this gather.
      result = 0;
    } else {
      p.fPickFrequencyMin = dlg.m_fMinFrequency;
      p.bMedianFilter = dlg.m_bMedian;
      // A median window longer than the curve means nothing more.
      p.nMedianLength = static_cast<int>(std::min<unsigned>(dlg.m_nMedianLength, 100000u));
      p.MinMaxPlot = dlg.m_bWavelengthLimit;
      p.fWavelengthMaxFactor = dlg.m_fWavelengthMax;
      p.fWavelengthMinFactor = dlg.m_fWavelengthMin;
      p.fPickVelocityMin = dlg.m_fVelocityMin / toDialog;
      p.fPickVelocityMax = dlg.m_fVelocityMax / toDialog;
      p.bPhaseVelocityArea = dlg.m_bArea;
      p.PhaseVelocityArea = p.i_km == 1 ? dlg.m_fArea * 1000.0f : dlg.m_fArea;
    }
  }
  if (!cancelled) {
    // Done after the dialog, so it overrides a box ticked there, and it changes p itself. The 2-D
    // run relies on it: its curves start out unpicked and give no lower limit to search from.
    if (clearArea == 1) p.bPhaseVelocityArea = 0;
    if (p.bPhaseVelocityArea == 1)
      platform::AfxMessageBox(Tr("Caution : Use current phase-velocity as minimum velocity for picking",
                                 "注意：現在の位相速度を最小速度として読み取ります"));
    // Trace 0 is not searched. For it, and for traces below the minimum frequency, values keeps
    // what the caller had in it.
    picks[0] = kNoPhaseVelocity;
    flags[0] = 1;
    frequencies[0] = 0.0f;
    const float topVelocity = p.PV_END * 1000.0f;
    for (int s = 1; s < count; ++s) {
      const float f = headers[s].i_receiver / 100.0f;
      frequencies[s] = f;
      flags[s] = 1;
      if (f < p.fPickFrequencyMin) {
        picks[s] = kNoPhaseVelocity;
        continue;
      }
      float low = p.fPickVelocityMin * 1000.0f, high = p.fPickVelocityMax * 1000.0f;
      // Narrows the search to a band above the current pick: a pick of 300 with an area of 100
      // leaves 300 to 400, both ends excluded.
      if (p.bPhaseVelocityArea == 1) {
        low = std::max(low, picks[s]);
        high = std::min(high, picks[s] + p.PhaseVelocityArea);
      }
      const int n = headers[s].i_samples;
      const float step = headers[s].f_sampling / 1000.0f;
      // With the strict comparison below, a trace of zeros gives no maximum, and among equal
      // samples the lowest velocity wins.
      float best = maximum == 1 ? 0.0f : 1e8f;
      float pick = kNoPhaseVelocity;
      for (int i = 0; i < n; ++i) {
        const float v = static_cast<float>(i) * step;
        if (!(v > low && v < high)) continue;
        const float a = std::fabs(rows[s][i]);
        const bool better = maximum == 1 ? a > best : a < best;
        if (!better) continue;
        best = a;
        pick = v;
        // The curve may not stick to the top of the image.
        if (i == n - 1) {
          // This is the last pass of the loop, so no weaker peak is taken instead: the trace stays
          // unpicked and values gets the reset number.
          pick = kNoPhaseVelocity;
          best = maximum == 1 ? 0.0f : 1e9f;
        }
      }
      if (!(pick > 0.0f && pick < topVelocity)) pick = kNoPhaseVelocity;
      // Tests the pick after the search and drops it without looking for another. For example, 300
      // m/s at 5 Hz is a 60 m wavelength; with a factor of 2 that is 30 m, too long if
      // fDistanceMax is 23 m. The minimum factor works the same way against fSpacingMin.
      if (p.MinMaxPlot == 1 && pick > 0.0f && f > 0.0f) {
        const float wavelength = pick / f;
        if (wavelength / p.fWavelengthMaxFactor > p.fDistanceMax || wavelength / p.fWavelengthMinFactor < p.fSpacingMin)
          pick = kNoPhaseVelocity;
      }
      picks[s] = pick;
      values[s] = best;
    }
  }
  // Comes after all limits, so the filter is given the final picks, with the kNoPhaseVelocity
  // entries still among them.
  if (p.bMedianFilter == 1) CSeg2File::MedianSmoothCurve(count, picks, p.nMedianLength);
  return result;
}
