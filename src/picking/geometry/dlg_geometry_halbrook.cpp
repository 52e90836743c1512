/*
 * Edits the shot and receiver positions of a set of trace headers, one page of channels at a time,
 * on the dialog's own copy. LoadHeaders fills that copy, each button first stores the visible
 * fields in it through UpdateData, and StoreHeaders hands it back. Headers hold centimetres while
 * the fields hold metres. m_sourceTrace runs parallel to m_headers and gives the loaded trace that
 * each header came from, so the two must change together.
 */
#include "picking/geometry/dlg_geometry_halbrook.h"

#include <algorithm>

#include "core/globals.h"
#include "formats/common/position_limits.h"
#include "picking/geometry/geometry_key_file.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace dlg_geometry_halbrook_detail {

FileDialogSpec KeyFileSpec() {
  FileDialogSpec spec;
  spec.filter = "Geometry(Key) file(*.*)|*.*||";
  return spec;
}

}  // namespace dlg_geometry_halbrook_detail

CDlgGeometryHalbrook::CDlgGeometryHalbrook() : CDialog(IDD, "Geometry") {
  AddControl(IDC_SHOT, ControlKind::Edit, "Shot coordinate");
  AddControl(IDC_CHANNELS, ControlKind::Edit, "Number of channels").readOnly = true;
  AddControl(IDC_STATIC, ControlKind::Group, "Units");
  AddRadio(IDC_METERS, IDC_METERS, "meters");
  AddRadio(IDC_FEET, IDC_METERS, "feet");
  AddControl(IDC_STATIC, ControlKind::Group, "");
  AddControl(IDC_GROUP_INTERVAL, ControlKind::Edit, "Group interval");
  AddControl(IDC_FIRST_GEOPHONE, ControlKind::Edit, "First geophone coordinate");
  AddControl(IDC_SET, ControlKind::Button, "Set");
  for (int k = 0; k < kPage; ++k) {
    AddControl(IDC_CHANNEL_FIRST + k, ControlKind::Edit, k == 0 ? "Channel" : "").readOnly = true;
    // Intervals lie between neighbouring rows, so there is one fewer than rows. They are read-only
    // because they are derived from the coordinates.
    if (k < kPage - 1) AddControl(IDC_INTERVAL_FIRST + k, ControlKind::Edit, k == 0 ? "Interval" : "").readOnly = true;
    AddControl(IDC_COORDINATE_FIRST + k, ControlKind::Edit, k == 0 ? "Geophone\ncoordinate" : "");
  }
  // A channel per row; the interval to the next channel between the two.
  Table page;
  for (int k = 0; k < kPage; ++k)
    page.rows.push_back({IDC_CHANNEL_FIRST + k, k < kPage - 1 ? IDC_INTERVAL_FIRST + k : 0, IDC_COORDINATE_FIRST + k});
  AddTable(std::move(page));
  AddControl(IDC_BACK, ControlKind::Button, "Back");
  AddControl(IDC_NEXT, ControlKind::Button, "Next");
  AddControl(IDC_OPEN_FILE, ControlKind::Button, "Open geometry file");
  AddControl(IDC_SAVE_FILE, ControlKind::Button, "Save geometry file");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgGeometryHalbrook::LoadHeaders(int count, const CHeader* headers, const std::string& unitText) {
  count = std::max(count, 0);
  m_headers.assign(headers, headers + count);
  m_sourceTrace.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) m_sourceTrace[i] = i;
  m_nChannels = count;
  m_iFirstChannel = std::max(0, std::min(0, count - kPage));
  // The unit is a label only: choosing feet changes the text handed back by StoreHeaders, not the
  // numbers.
  m_iUnits = unitText.find("ft") != std::string::npos ? 1 : 0;
  m_fShotCoordinate = count > 0 ? CmToMetres(headers[0].i_source) : 0.0f;
  m_fFirstGeophone = count > 0 ? CmToMetres(headers[0].i_receiver) : 0.0f;
  // The suggested interval comes from the first two channels alone, so an irregular spread is not
  // detected here.
  m_fGroupInterval = count > 1 ? CmToMetres(headers[1].i_receiver - headers[0].i_receiver) : 0.0f;
  FillPage();
}

int CDlgGeometryHalbrook::StoreHeaders(CHeader* headers, std::string& unitText) {
  // Picks up edits still in the controls, but only once OnInitDialog has filled them; before that
  // there is nothing valid to read. The returned count can differ from the loaded one after
  // OpenKeyFile, so the caller has to use it.
  if (m_bShown) UpdateData(true);
  for (int i = 0; i < m_nChannels; ++i) headers[i] = m_headers[i];
  unitText = m_iUnits == 1 ? "ft" : "m";
  return m_nChannels;
}

void CDlgGeometryHalbrook::FillPage() {
  for (int k = 0; k < kPage; ++k) {
    const int i = m_iFirstChannel + k;
    m_fCoordinates[k] = i < m_nChannels ? CmToMetres(m_headers[i].i_receiver) : 0.0f;
  }
}

void CDlgGeometryHalbrook::DoDataExchange(CDataExchange* pDX) {
  DDX_Position(pDX, IDC_SHOT, m_fShotCoordinate);
  DDX_Text(pDX, IDC_CHANNELS, m_nChannels);
  DDX_Radio(pDX, IDC_METERS, m_iUnits);
  DDX_Position(pDX, IDC_GROUP_INTERVAL, m_fGroupInterval);
  DDX_Position(pDX, IDC_FIRST_GEOPHONE, m_fFirstGeophone);
  for (int k = 0; k < kPage; ++k) {
    const int i = m_iFirstChannel + k;
    if (i >= m_nChannels) break;
    // Channel number and interval are exchanged through locals, so whatever a save reads from
    // these fields is dropped and the headers stay the source.
    int channel = i + 1;
    DDX_Text(pDX, IDC_CHANNEL_FIRST + k, channel);
    if (k < kPage - 1 && i + 1 < m_nChannels) {
      float interval = CmToMetres(m_headers[i + 1].i_receiver - m_headers[i].i_receiver);
      DDX_Text(pDX, IDC_INTERVAL_FIRST + k, interval);
    }
    DDX_Position(pDX, IDC_COORDINATE_FIRST + k, m_fCoordinates[k]);
  }
  // Headers change only on a save in which no field failed; one bad entry leaves all of them as
  // they were.
  if (!pDX->m_bSaveAndValidate || pDX->m_bFailed) return;
  // The page and the shot coordinate go into the dialog's headers.
  for (int k = 0; k < kPage && m_iFirstChannel + k < m_nChannels; ++k)
    m_headers[m_iFirstChannel + k].i_receiver = PositionCentimetres(m_fCoordinates[k]);
  // All channels share one shot, so its position goes to every header and not just to those on the
  // page.
  for (CHeader& h : m_headers) h.i_source = PositionCentimetres(m_fShotCoordinate);
}

// Also serves as the refresh after each button, so it must stay repeatable. Row visibility is
// worked out anew because a key file can change the number of channels.
bool CDlgGeometryHalbrook::OnInitDialog() {
  m_bShown = true;
  for (int k = 0; k < kPage; ++k) {
    const bool shown = k < m_nChannels;
    ShowItem(IDC_CHANNEL_FIRST + k, shown);
    ShowItem(IDC_COORDINATE_FIRST + k, shown);
    // An interval needs a channel after it: three channels show at most two intervals.
    if (k < kPage - 1) ShowItem(IDC_INTERVAL_FIRST + k, k + 1 < m_nChannels);
  }
  UpdateData(false);
  SetFocusItem(IDC_GROUP_INTERVAL);
  return false;
}

void CDlgGeometryHalbrook::SetRegularSpread() {
  // n channels span n - 1 intervals: from 10 m with interval 2 m, 24 channels end at 56 m. The
  // check precedes any write, so a refused spread leaves the headers unchanged.
  const double last = m_fFirstGeophone + static_cast<double>(m_fGroupInterval) * std::max(m_nChannels - 1, 0);
  if (std::fabs(last) > kMaxPositionMetres) {
    AfxMessageBox(Tr("The spread reaches beyond the range of positions !", "測線が位置の範囲を超えます！"));
    return;
  }
  for (int i = 0; i < m_nChannels; ++i)
    m_headers[i].i_receiver = PositionCentimetres(m_fFirstGeophone + static_cast<double>(m_fGroupInterval) * i);
  // Without this the page would keep the old coordinates, and the next save would write them back
  // over the new spread.
  FillPage();
}

void CDlgGeometryHalbrook::MovePage(int step) {
  // Clamped so that the last page is full: if a page held 24 of 30 channels, Next from 0 would
  // stop at 6. With fewer channels than a page the outer max gives 0.
  m_iFirstChannel = std::max(0, std::min(m_iFirstChannel + step, m_nChannels - kPage));
  FillPage();
}

bool CDlgGeometryHalbrook::OpenKeyFile(const std::string& path) {
  std::vector<CGeometryKeyLine> lines;
  std::string error;
  if (!ReadGeometryKeyFile(path, lines, &error)) {
    AfxMessageBox(error);
    return false;
  }
  // The new lists are built aside and moved in at the end, so an unreadable or unmatched file
  // leaves the dialog as it was.
  std::vector<CHeader> headers;
  std::vector<int> sources;
  const std::vector<int> kept = GeometryKeyChannels(lines, m_nChannels);
  for (int channel : kept) {
    // Channels in the key file count from 1 in the current set, not in the set first loaded. The
    // line found is used directly, so every kept channel must have one.
    const int b = channel - 1;
    const CGeometryKeyLine* line = FindGeometryKeyLine(lines, channel);
    CHeader h = m_headers[b];
    h.i_channel = static_cast<int>(headers.size());
    h.i_receiver = line->receiver;
    h.f_receiver = static_cast<float>(line->receiver);
    headers.push_back(h);
    // Looking up the old entry carries the origin through repeated files: after keeping channels 2
    // and 4, keeping channel 2 of those still points to loaded trace 3.
    sources.push_back(m_sourceTrace[b]);
  }
  if (headers.empty()) {
    AfxMessageBox(Tr("The geometry key file names none of the channels in memory !",
                     "ジオメトリキーファイルにメモリ上のチャンネルがありません！"));
    return false;
  }
  // Has to be composed before m_nChannels is replaced, as it needs the old count. It is shown only
  // once the new set is in place.
  const std::string dropped = GeometryKeyDropNotice(
      path, kept, m_nChannels,
      Tr("Cancel leaves the traces as they were; after OK, Undo gives them back.",
         "キャンセルすればトレースは元のままです。OK の後は元に戻す (Undo) で戻せます。"));
  m_headers = std::move(headers);
  m_sourceTrace = std::move(sources);
  m_nChannels = static_cast<int>(m_headers.size());
  m_iFirstChannel = 0;
  FillPage();
  if (!dropped.empty()) AfxMessageBox(dropped);
  return true;
}

bool CDlgGeometryHalbrook::SaveKeyFile(const std::string& path) {
  std::string error;
  // Writes the dialog's copy, so fields edited on screen must have been stored by UpdateData
  // beforehand, as OnCommand does.
  if (!WriteTextFileSafely(path, FormatGeometryKeyFile(m_headers.data(), m_nChannels, true), &error)) {
    AfxMessageBox("Error in opening file");
    return false;
  }
  return true;
}

bool CDlgGeometryHalbrook::OnCommand(int id) {
  using namespace dlg_geometry_halbrook_detail;
  switch (id) {
    case IDC_SET:
      if (UpdateData(true)) SetRegularSpread();
      break;
    case IDC_NEXT:
    case IDC_BACK:
      // The page must be stored before it moves, because FillPage overwrites its coordinates. On a
      // failed entry the handler stops without a refresh, which leaves the typed text in place for
      // correction.
      if (!UpdateData(true)) return true;
      MovePage(id == IDC_NEXT ? kPage : -kPage);
      SetFocusItem(IDC_COORDINATE_FIRST);
      break;
    case IDC_OPEN_FILE: {
      if (!UpdateData(true)) return true;
      const auto path = GetUi().GetOpenFileName(KeyFileSpec());
      if (path) OpenKeyFile(*path);
      break;
    }
    case IDC_SAVE_FILE: {
      if (!UpdateData(true)) return true;
      const auto path = GetUi().GetSaveFileName(KeyFileSpec());
      if (path) SaveKeyFile(*path);
      break;
    }
    default:
      // Ids not handled here, OK and Cancel among them, are reported as such and skip the refresh
      // below.
      return false;
  }
  OnInitDialog();
  return true;
}
