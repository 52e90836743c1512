/*
 * Edits the geometry of a microtremor array in a dialog and writes the confirmed values back to
 * the array. RunSpac2DDialog fills the dialog from the array, runs it and stores the result only
 * after OK. Until then the array itself is left alone: opening an array file goes into a copy held
 * by the dialog, and saving one builds its geometry on another copy. Lengths are held in the array
 * in metres but shown in the user's unit, so they are divided by a factor on the way in and
 * multiplied by it on the way out.
 */
#include "surfacewave/array/dlg_spac2d.h"

#include <algorithm>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "surfacewave/array/mam_array.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/surface_wave_params.h"

using platform::ControlKind;

namespace dlg_spac2d_detail {

// Group boxes without an id of their own.
enum { kGroupGeometry = 1370, kGroupTriangle, kGroupLShape, kGroupArray2D, kGroupCca, kGroupLinear, kGroupEnd };

// The index is the shape number kept in iGeometry and used for the radio button, so the order here
// must follow the shape constants of CMamArray.
const char* const kShapeLabels[CMamArray::kShapes] = {
    "Triangle 4", "Triangle 7", "Triangle 10", "Triangle 13", "L 3",  "L 5",  "L 7",          "L 9",
    "L 11",       "L 13",       "Single circle 9", "Double circle 37", "CCA3", "CCA6", "Linear array", "Manual array"};

// The controls behind "Advanced menu" (the header-distance box unless kept).
std::vector<int> AdvancedControls(bool withHeaderDistance) {
  std::vector<int> ids = {CDlgSpac2D::IDC_DATA_STORAGE,    CDlgSpac2D::IDC_REVERSE,        CDlgSpac2D::IDC_START_CHANNEL,
                          CDlgSpac2D::IDC_START_TEXT,      CDlgSpac2D::IDC_START_NOTE,     CDlgSpac2D::IDC_UNUSED_TEXT,
                          CDlgSpac2D::IDC_UNUSED_CHANNELS, CDlgSpac2D::IDC_OPEN_ARRAY_FILE, CDlgSpac2D::IDC_SAVE_ARRAY_FILE};
  if (withHeaderDistance) ids.push_back(CDlgSpac2D::IDC_HEADER_DISTANCE);
  return ids;
}

}  // namespace dlg_spac2d_detail

// Lists the channels below end whose use flag is 0, each with a blank on both sides: flags 1, 0,
// 1, 0 give " 1  3 ". Limiting end to the number of slots keeps the index inside m_use.
std::string UnusedChannelText(const CMamArray& array, int end) {
  std::string text;
  end = std::min(end, array.Slots());
  for (int i = 0; i < end; ++i)
    if (array.m_use[static_cast<std::size_t>(i)] == 0) text += platform::Format(" %d ", i);
  return text;
}

CDlgSpac2D::CDlgSpac2D() : CDialog(IDD, "2D SPAC") {
  using namespace dlg_spac2d_detail;
  // The shape buttons form one radio group although they stand in different group boxes, so
  // choosing a linear array clears a chosen triangle.
  auto radio = [this](int k) { AddRadio(ShapeButton(k), IDC_SHAPE_FIRST, kShapeLabels[k]); };
  AddControl(kGroupGeometry, ControlKind::Group, "Geometry");
  AddControl(IDC_ARRAY_SIZE, ControlKind::Edit, "Array size =");
  AddControl(IDC_UNIT_SIZE, ControlKind::Edit, "").readOnly = true;
  AddControl(kGroupTriangle, ControlKind::Group, "Triangle");
  for (int k = 0; k <= 3; ++k) radio(k);
  AddControl(kGroupLShape, ControlKind::Group, "L shape");
  for (int k = 4; k <= 9; ++k) radio(k);
  AddControl(IDC_ANGLE, ControlKind::Edit, "Angle=");
  AddControl(platform::IDC_STATIC, ControlKind::Static, "degrees");
  AddControl(kGroupArray2D, ControlKind::Group, "2D array");
  radio(CMamArray::kSingleCircle9);
  radio(CMamArray::kDoubleCircle37);
  AddControl(kGroupCca, ControlKind::Group, "CCA");
  radio(CMamArray::kCca3);
  radio(CMamArray::kCca6);
  AddControl(IDC_CENTRE, ControlKind::Check, "Use center receiver");
  AddControl(kGroupLinear, ControlKind::Group, "Linear array");
  radio(CMamArray::kLinearArray);
  AddControl(IDC_RECEIVERS, ControlKind::Edit, "Number of receivers =");
  AddControl(IDC_RECEIVER_SPACING, ControlKind::Edit, "Receiver spacing =");
  AddControl(IDC_UNIT_SPACING, ControlKind::Edit, "").readOnly = true;
  radio(CMamArray::kManualArray);
  AddControl(IDC_DATA_STORAGE, ControlKind::Group, "Data storage");
  AddControl(IDC_REVERSE, ControlKind::Check, "Reverse cable direction");
  AddControl(IDC_START_TEXT, ControlKind::Static, "Start channel =");
  AddControl(IDC_START_CHANNEL, ControlKind::Edit, "");
  AddControl(IDC_START_NOTE, ControlKind::Static, "(channel number starts at 0)");
  AddControl(IDC_UNUSED_TEXT, ControlKind::Static, "Unused channels (space delimited, starts from 0) =");
  AddControl(IDC_UNUSED_CHANNELS, ControlKind::Edit, "");
  AddControl(IDC_HEADER_DISTANCE, ControlKind::Check, "Use receiver distance in trace header");
  AddControl(IDC_OPEN_ARRAY_FILE, ControlKind::Button, "Open array file");
  AddControl(IDC_SAVE_ARRAY_FILE, ControlKind::Button, "Save array file");
  AddControl(kGroupEnd, ControlKind::Group, "");
  AddControl(IDC_ADVANCED, ControlKind::Button, "Advanced menu");
  AddControl(IDC_SHOW_GEOMETRY, ControlKind::Button, "Show geometry").visible = false;
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
  // These two shapes are hidden rather than left out, so the numbers of the shapes after them
  // still fit their buttons.
  FindControl(ShapeButton(CMamArray::kTriangle13))->visible = false;
  FindControl(ShapeButton(CMamArray::kLShape13))->visible = false;
}

// Moves the values as shown, without converting units: the limits for array size and spacing
// therefore apply to kilometres when the dialog works in kilometres. Each range check stands
// directly after the exchange of its own field, so it tests the value just read.
void CDlgSpac2D::DoDataExchange(platform::CDataExchange* pDX) {
  using namespace platform;
  DDX_Radio(pDX, IDC_SHAPE_FIRST, m_iShape);
  DDX_Text(pDX, IDC_ARRAY_SIZE, m_fArraySize);
  DDV_MinMaxFloat(pDX, m_fArraySize, 0.0f, 1000000.0f);
  DDX_Check(pDX, IDC_REVERSE, m_bReverse);
  DDX_Text(pDX, IDC_START_CHANNEL, m_iStartChannel);
  DDV_MinMaxInt(pDX, m_iStartChannel, 0, kLimitMaxTraces);
  DDX_Text(pDX, IDC_UNUSED_CHANNELS, m_csUnusedChannels);
  DDX_Text(pDX, IDC_ANGLE, m_fAngle);
  DDV_MinMaxFloat(pDX, m_fAngle, 0.0f, 180.0f);
  DDX_Text(pDX, IDC_RECEIVERS, m_nReceivers);
  DDV_MinMaxInt(pDX, m_nReceivers, 0, kLimitMaxTraces);
  DDX_Text(pDX, IDC_RECEIVER_SPACING, m_fReceiverSpacing);
  DDV_MinMaxFloat(pDX, m_fReceiverSpacing, 0.0f, 1e8f);
  DDX_Text(pDX, IDC_UNIT_SIZE, m_csUnit1);
  DDX_Text(pDX, IDC_UNIT_SPACING, m_csUnit2);
  DDX_Check(pDX, IDC_HEADER_DISTANCE, m_bHeaderDistance);
  DDX_Check(pDX, IDC_CENTRE, m_bCentre);
}

bool CDlgSpac2D::OnInitDialog() {
  CDialog::OnInitDialog();
  HideAdvancedControls();
  SetFocusItem(platform::IDOK);
  return true;
}

// True means the command was dealt with here. OK, Cancel and other ids return false and are left
// to the caller.
bool CDlgSpac2D::OnCommand(int id) {
  switch (id) {
    case IDC_ADVANCED: OnAdvancedMenu(); return true;
    case IDC_OPEN_ARRAY_FILE: OnOpenArrayFile(); return true;
    case IDC_SAVE_ARRAY_FILE: OnSaveArrayFile(); return true;
    case IDC_SHOW_GEOMETRY: return true;
    default: return false;
  }
}

// With m_bKeepHeaderDistance at 1 the header-distance box is not in the list, so its visibility
// stays untouched. The state kept here is what OnAdvancedMenu reads to toggle.
void CDlgSpac2D::SetAdvancedShown(bool shown) {
  for (int id : dlg_spac2d_detail::AdvancedControls(m_bKeepHeaderDistance != 1)) ShowItem(id, shown);
  m_bAdvancedShown = shown ? 1 : 0;
}

void CDlgSpac2D::HideAdvancedControls() { SetAdvancedShown(false); }
void CDlgSpac2D::OnAdvancedMenu() { SetAdvancedShown(m_bAdvancedShown != 1); }

void CDlgSpac2D::OnOpenArrayFile() {
  // The entered values are fetched before the file is read, because UpdateData(false) at the end
  // rewrites the fields from the members and would lose them. An invalid entry stops the command.
  if (!m_pArray || !UpdateData(true)) return;
  platform::FileDialogSpec spec;
  spec.filter = "Array file(*.*)|*.*||";
  spec.overwritePrompt = false;
  const std::optional<std::string> path = platform::GetUi().GetOpenFileName(spec);
  if (!path) return;
  // Read into a copy: Cancel leaves the edited array as it was.
  CMamArray opened = m_openedArray ? *m_openedArray : *m_pArray;
  CReadReport report = CReadReport::ForUser();
  const int receivers = opened.ReadArrayFile(TracesInMemory(), g_TraceStore.pHeaders, *path, report);
  report.Show();
  // Only a file giving at least two receivers switches the dialog to the manual array and replaces
  // the receiver count and the unused channels.
  if (receivers > 1) {
    m_iShape = CMamArray::kManualArray;
    m_nReceivers = receivers;
    // The list shows the array's unused channels once each.
    m_csUnusedChannels = UnusedChannelText(opened, opened.nUnused + opened.nReceiver);
  }
  // Held until OK, when RunSpac2DDialog copies it into the real array. A further open or save in
  // the same dialog starts from it.
  m_openedArray = std::move(opened);
  UpdateData(false);
}

void CDlgSpac2D::OnSaveArrayFile() {
  if (!m_pArray || !UpdateData(true)) return;
  platform::FileDialogSpec spec;
  spec.filter = "Array file(*.*)|*.*||";
  const std::optional<std::string> path = platform::GetUi().GetSaveFileName(spec);
  if (!path) return;
  // The geometry of the entered values is built on a copy: the array and
  // the settings change only when the dialog is closed with OK.
  CMamArray shown = m_openedArray ? *m_openedArray : *m_pArray;
  // Entered lengths become metres: 0.5 in a dialog working in kilometres is stored as 500.
  const float factor = m_bKilo == 1 ? 1000.0f : 1.0f;
  shown.iGeometry = m_iShape;
  shown.Angle = m_fAngle;
  shown.ArraySize = m_fArraySize * factor;
  shown.nReceiver = m_nReceivers;
  shown.SpacingForLinearArray = m_fReceiverSpacing * factor;
  shown.Reverse = m_bReverse;
  int count = TracesInMemory();
  // Default-constructed headers, one per trace, go to BuildGeometry instead of those in the trace
  // store.
  const std::vector<CHeader> headers(static_cast<std::size_t>(count));
  shown.BuildGeometry(&count, headers.data(), SurfaceWaveDataFolder(), false);
  // BuildGeometry gets the count by pointer and may change it, so it is limited again to the
  // receivers there are before the bare pointer is handed over.
  CMamArray::SaveArrayFile(std::min(count, static_cast<int>(shown.m_receivers.size())), shown.m_receivers.data(),
                           *path);
}

// Returns 1 when the values were confirmed and stored, and 0 without an array or after Cancel, in
// which case nothing is written to the array.
int CMarlock95Functions::RunSpac2DDialog(CMamArray* array) {
  if (!array) return 0;
  CDlgSpac2D dlg;
  const CSurfaceWaveParams& units = g_SurfaceWaveParams;
  dlg.m_bKilo = units.i_km == 1 ? 1 : 0;
  const float factor = dlg.m_bKilo == 1 ? 1000.0f : 1.0f;
  dlg.m_iShape = array->iGeometry;
  dlg.m_iStartChannel = array->iStartChannel;
  dlg.m_fAngle = array->Angle;
  dlg.m_bReverse = array->Reverse;
  dlg.m_bCentre = array->bCCAUseCenter;
  dlg.m_bHeaderDistance = array->bUseTraceHeaderDistanceInLinearArray;
  dlg.m_nReceivers = std::min(array->nTracesOfRecord, array->nReceiver);
  dlg.m_fArraySize = array->ArraySize / factor;
  dlg.m_fReceiverSpacing = array->SpacingForLinearArray / factor;
  dlg.m_csUnit1 = dlg.m_csUnit2 = units.csLengthUnit;
  // The search has to reach past the start channel and the skipped channels as well as the
  // receivers: start 2, 4 receivers and 1 unused give an end of 7, so channels 0 to 6 are looked
  // at.
  dlg.m_csUnusedChannels = UnusedChannelText(*array, array->nUnused + array->iStartChannel + array->nReceiver);
  dlg.SetArray(array);
  if (dlg.DoModal() != platform::IDOK) return 0;
  // Has to come before the other assignments: it replaces the whole array, and the confirmed
  // dialog values are then laid over it. Placed later, it would undo them.
  if (dlg.m_openedArray) *array = *dlg.m_openedArray;
  array->iStartChannel = dlg.m_iStartChannel;
  // A shape number outside the list, such as -1, is brought back to a valid one.
  array->iGeometry = std::clamp(dlg.m_iShape, 0, CMamArray::kShapes - 1);
  array->Reverse = dlg.m_bReverse;
  // The excluded channels are those of the list as it was confirmed.
  std::fill(array->m_use.begin(), array->m_use.end(), 1);
  CReadReport report = CReadReport::ForUser();
  // The flags were all set to 1 just above, so a channel deleted from the list is used again
  // instead of keeping its old exclusion. nUnused is read further down, after this parse.
  array->ParseUnusedChannels(dlg.m_csUnusedChannels, report);
  report.Show();
  array->Angle = dlg.m_fAngle;
  array->bUseTraceHeaderDistanceInLinearArray = dlg.m_bHeaderDistance;
  array->bCCAUseCenter = dlg.m_bCentre;
  // With header distances on, the entered number includes the unused channels: 24 entered with 2
  // unused leaves 22 receivers. Otherwise 24 stays 24. The clamp below catches a negative
  // difference.
  const int receivers = dlg.m_bHeaderDistance == 1 ? dlg.m_nReceivers - array->nUnused : dlg.m_nReceivers;
  array->nReceiver = std::clamp(receivers, 0, array->Slots());
  array->ArraySize = dlg.m_fArraySize * factor;
  array->SpacingForLinearArray = dlg.m_fReceiverSpacing * factor;
  // Fills in the linear count only while it is still 0, so one set earlier or brought in with an
  // opened array is kept.
  if (array->iGeometry == CMamArray::kLinearArray && array->nLinearReceivers == 0)
    array->nLinearReceivers = std::clamp(dlg.m_nReceivers, 0, array->Slots());
  return 1;
}
