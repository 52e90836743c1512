/*
 * Carries the channel assignment of a file group through the dialog and back. LoadFromGroup fills
 * the members from the group, the table and the saved settings, and must run before OnInitDialog,
 * which copies them to the controls. The buttons and the monitor check box read the controls,
 * change a member and refresh what is shown. StoreToGroup finally writes the members to the group,
 * the table and the settings. Visibility also matters to validation, because the exchange checks
 * the range of visible channel fields only, so a change that affects the rows is followed by
 * UpdateLayout.
 */
#include "downhole/dlg_setup_component.h"

#include <algorithm>

#include "core/settings_section.h"
#include "downhole/downhole_table.h"
#include "filelist/geometry/downhole_geometry.h"
#include "filelist/group/file_list.h"
#include "platform/ui.h"

using namespace platform;

namespace dlg_setup_component_detail {

// Each id listed here needs a case in ChannelField, because DoDataExchange dereferences the
// pointer it gets without testing it.
constexpr int kChannelFields[] = {CDlgSetupComponentInWorkgroup::IDC_X,
                                  CDlgSetupComponentInWorkgroup::IDC_Y,
                                  CDlgSetupComponentInWorkgroup::IDC_X2,
                                  CDlgSetupComponentInWorkgroup::IDC_Y2,
                                  CDlgSetupComponentInWorkgroup::IDC_Z,
                                  CDlgSetupComponentInWorkgroup::IDC_MONITOR_LEFT,
                                  CDlgSetupComponentInWorkgroup::IDC_MONITOR_RIGHT,
                                  CDlgSetupComponentInWorkgroup::IDC_MONITOR_PWAVE};

// The group's channel of a code, or the profile value when no channel has it.
int ChannelOrSetting(const CFileGroup& g, int code, const char* setting, int fallback) {
  // Channel 0 is a valid result, so only a negative one leads to the setting.
  const int col = g.FindReceiverByComponent(code);
  if (col >= 0) return col;
  int v = fallback;
  CSettingsSection().GetInt(setting, v);
  return v;
}

// A monitor channel as the dialog shows it: -1 (none) unless it is a channel
// of the records (any channel when their count is not known).
int RecordChannelOrNone(int channel, int channels) {
  // With three channels, 2 is kept while 3 and 4 become -1. With a count of 0 only negative
  // numbers are turned into -1.
  if (channel < 0 || (channels > 0 && channel >= channels)) return -1;
  return channel;
}

}  // namespace dlg_setup_component_detail

CDlgSetupComponentInWorkgroup::CDlgSetupComponentInWorkgroup() : CDialog(IDD, "Set up channel components") {
  BindEdit(IDC_CHANNELS, "Channels per record", m_nChannels).readOnly = true;
  AddControl(IDC_NOTE, ControlKind::Static, "(Channel numbers start at 0)");
  BindEdit(IDC_ANALYSIS, "Number of channels for analysis", m_nAnalysis, 0, 3);
  AddControl(IDC_ANALYSIS + kUp, ControlKind::Button, "Up");
  AddControl(IDC_ANALYSIS + kDown, ControlKind::Button, "Down");
  // The button ids follow from the field id, which lets OnCommand find the field by subtraction: X
  // is 1803, its Up button 1903 and its Down button 2003.
  auto channel = [this](int id, const char* label) {
    AddControl(id, ControlKind::Edit, label);
    AddControl(id + kUp, ControlKind::Button, "Up");
    AddControl(id + kDown, ControlKind::Button, "Down");
  };
  AddControl(IDC_GROUP1, ControlKind::Group, m_csGroup1);
  channel(IDC_X, "Channel for X");
  channel(IDC_Y, "Channel for Y");
  AddControl(IDC_GROUP2, ControlKind::Group, m_csGroup2);
  channel(IDC_X2, "Channel for X");
  channel(IDC_Y2, "Channel for Y");
  channel(IDC_Z, "Channel for Z (P)");
  AddControl(IDC_USE_MONITOR, ControlKind::Check, "Use monitor");
  channel(IDC_MONITOR_LEFT, "Left shot");
  channel(IDC_MONITOR_RIGHT, "Right shot");
  channel(IDC_MONITOR_PWAVE, "Vertical shot");
  AddControl(IDC_STATIC, ControlKind::Group, "Static shift (msec)");
  AddControl(IDC_STATIC_LEFT, ControlKind::Edit, "Left shot");
  AddControl(IDC_STATIC_RIGHT, ControlKind::Edit, "Right shot");
  AddControl(IDC_STATIC_PWAVE, ControlKind::Edit, "Vertical shot");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgSetupComponentInWorkgroup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int id : dlg_setup_component_detail::kChannelFields) {
    DDX_Text(pDX, id, *ChannelField(id));
    // Relies on the monitor ids being numbered above those of the component channels. A monitor
    // may be -1 for none, whereas a component channel starts at 0; with 24 channels both end at
    // 23.
    const bool monitor = id >= IDC_MONITOR_LEFT;
    // Only the channels in use are checked against the record.
    const Control* c = FindControl(id);
    if (m_nChannels > 0 && c && c->visible)
      DDV_MinMaxInt(pDX, *ChannelField(id), monitor ? -1 : 0, m_nChannels - 1);
  }
  DDX_Check(pDX, IDC_USE_MONITOR, m_bUseMonitor);
  DDX_Text(pDX, IDC_STATIC_LEFT, m_fStaticLeft);
  DDX_Text(pDX, IDC_STATIC_RIGHT, m_fStaticRight);
  DDX_Text(pDX, IDC_STATIC_PWAVE, m_fStaticPWave);
}

// The one mapping from a field id to its member, shared by the exchange and the buttons. Null
// means that the id is not a channel field.
int* CDlgSetupComponentInWorkgroup::ChannelField(int id) {
  switch (id) {
    case IDC_X: return &m_iX;
    case IDC_Y: return &m_iY;
    case IDC_X2: return &m_iX2;
    case IDC_Y2: return &m_iY2;
    case IDC_Z: return &m_iZ;
    case IDC_MONITOR_LEFT: return &m_iMonitorLeft;
    case IDC_MONITOR_RIGHT: return &m_iMonitorRight;
    case IDC_MONITOR_PWAVE: return &m_iMonitorPWave;
    default: return nullptr;
  }
}

bool CDlgSetupComponentInWorkgroup::HasSecondGroup() const { return m_iDownholeMode == 2 || m_bOppositeShots == 1; }

void CDlgSetupComponentInWorkgroup::LoadFromGroup(const CFileGroup& g, const CDownholeTable& table) {
  namespace d = dlg_setup_component_detail;
  m_iDownholeMode = g.i_downhole_mode;
  m_bOppositeShots = g.b_file_include_opposite_shots;
  m_bPTogether = g.bAnalyzePWaveTogether;
  m_nAnalysis = m_bPTogether == 1 ? 3 : 2;
  // Reset first, because the lookups below depend on the mode and the count, and a number they
  // skip would otherwise remain from an earlier load.
  m_iX = 1, m_iY = 2, m_iX2 = 3, m_iY2 = 4, m_iZ = 0;
  const bool sides = m_bOppositeShots == 1 && m_iDownholeMode == 1;
  m_csGroup1 = sides ? "Left hitting" : "Shallower receiver";
  m_csGroup2 = sides ? "Right hitting" : "Deeper receiver";
  // The count is cumulative: 1 covers X, 2 adds Y and 3 adds Z, which has code 5.
  if (m_iDownholeMode > 0) {
    if (m_nAnalysis >= 1) m_iX = d::ChannelOrSetting(g, 1, kComponentXSetting, 1);
    if (m_nAnalysis >= 2) m_iY = d::ChannelOrSetting(g, 2, kComponentYSetting, 2);
    if (m_nAnalysis >= 3) m_iZ = d::ChannelOrSetting(g, 5, kComponentZSetting, 0);
  }
  // The second group has no saved setting, so a code that no channel carries leaves the default 3
  // or 4.
  if (HasSecondGroup()) {
    const int x2 = g.FindReceiverByComponent(3), y2 = g.FindReceiverByComponent(4);
    if (m_nAnalysis >= 1 && x2 >= 0) m_iX2 = x2;
    if (m_nAnalysis >= 2 && y2 >= 0) m_iY2 = y2;
  }
  m_nChannels = g.n_receiver;
  // A monitor channel the records do not have is no monitor: the field's
  // monitor channels (3, 3 and 4, for five-channel records) name channels a
  // three-channel record lacks, and a record's trigger trace, filed as its
  // auxiliary trace, is none of its channels.
  const int left = d::RecordChannelOrNone(g.i_monitor_channel_left, m_nChannels);
  const int right = d::RecordChannelOrNone(g.i_monitor_channel_Right, m_nChannels);
  const int pWave = d::RecordChannelOrNone(g.i_monitor_channel_PWave, m_nChannels);
  m_bUseMonitor = left >= 0 || pWave >= 0 ? 1 : 0;
  if (m_bUseMonitor == 1) {
    m_iMonitorLeft = left;
    m_iMonitorRight = right;
    m_iMonitorPWave = pWave;
  }
  m_fStaticLeft = table.m_fStaticLeft;
  m_fStaticRight = table.m_fStaticRight;
  m_fStaticPWave = table.m_fStaticPWave;
}

int CDlgSetupComponentInWorkgroup::StoreToGroup(CFileGroup& g, CDownholeTable& table) {
  const bool second = HasSecondGroup();
  CSettingsSection settings;
  // Old codes go first; otherwise a channel that X has just left would still be marked as X. Only
  // the codes covered by the count are then set again.
  g.ClearReceiverComponents();
  if (m_nAnalysis >= 1) {
    g.SetReceiverComponent(1, m_iX);
    settings.PutInt(kComponentXSetting, m_iX);
    if (second) g.SetReceiverComponent(3, m_iX2);
  }
  if (m_nAnalysis >= 2) {
    g.SetReceiverComponent(2, m_iY);
    settings.PutInt(kComponentYSetting, m_iY);
    if (second) g.SetReceiverComponent(4, m_iY2);
  }
  if (m_nAnalysis >= 3) {
    g.SetReceiverComponent(5, m_iZ);
    settings.PutInt(kComponentZSetting, m_iZ);
  }
  bool same = false;
  if (m_nAnalysis >= 2) {
    same = m_iX == m_iY;
    if (second) same = same || m_iX == m_iX2 || m_iY == m_iY2 || m_iX2 == m_iY2;
  }
  // This only warns: the codes are already stored, and the rest is stored after it.
  if (same) AfxMessageBox("Caution! Same component is selected.");
  // Two distinct horizontal channels of one receiver make a particle-motion
  // pair (not so for two receivers of one component each).
  g.b_particle_motion_data = m_nAnalysis >= 2 && m_iX != m_iY && m_iDownholeMode != 2 ? 1 : 0;
  // An unused monitor is stored as -1, which LoadFromGroup reads back as none.
  g.i_monitor_channel_left = m_bUseMonitor == 1 ? m_iMonitorLeft : -1;
  g.i_monitor_channel_Right = m_bUseMonitor == 1 ? m_iMonitorRight : -1;
  g.i_monitor_channel_PWave = m_bUseMonitor == 1 ? m_iMonitorPWave : -1;
  table.m_fStaticLeft = m_fStaticLeft;
  table.m_fStaticRight = m_fStaticRight;
  table.m_fStaticPWave = m_fStaticPWave;
  return g.nFiles;
}

bool CDlgSetupComponentInWorkgroup::OnInitDialog() {
  // The constructor made the captions from the default texts, and LoadFromGroup may have changed
  // them since.
  SetDlgItemText(IDC_GROUP1, m_csGroup1);
  SetDlgItemText(IDC_GROUP2, m_csGroup2);
  UpdateData(false);
  UpdateLayout();
  return true;
}

bool CDlgSetupComponentInWorkgroup::OnCommand(int id) {
  // Up ids run from 1901 to 1917 and Down ids from 2001 to 2017, so the ranges cannot overlap.
  // Other ids, such as OK, are left unhandled.
  const bool up = id >= IDC_CHANNELS + kUp && id <= IDC_NOTE + kUp;
  const bool down = id >= IDC_CHANNELS + kDown && id <= IDC_NOTE + kDown;
  if (!up && !down) return false;
  const int field = up ? id - kUp : id - kDown;
  const int step = up ? 1 : -1;
  if (field == IDC_ANALYSIS) {
    // During acquisition the count is fixed: the press counts as handled but changes nothing.
    if (m_bAcquisition == 1) return true;
    // Reads the controls first, so that text typed in other fields is not overwritten when the
    // members are written back.
    UpdateData(true);
    m_nAnalysis = std::clamp(m_nAnalysis + step, 0, 3);
    UpdateData(false);
    UpdateLayout();
    return true;
  }
  int* value = ChannelField(field);
  // Ids inside the range that belong to no channel, such as those derived from the static shifts,
  // end here.
  if (!value) return false;
  // The step starts from the number now in the field. The inner max keeps the upper limit from
  // falling below 0 when there are no channels, since std::clamp needs ordered limits; with 24
  // channels, Up at 23 stays at 23.
  UpdateData(true);
  *value = std::clamp(*value + step, 0, std::max(m_nChannels - 1, 0));
  UpdateData(false);
  return true;
}

void CDlgSetupComponentInWorkgroup::OnControlChanged(int id) {
  if (id != IDC_USE_MONITOR) return;
  // Exchanges the check box alone, so toggling it does not validate channel fields that are still
  // being edited.
  CDataExchange dx(this, true);
  DDX_Check(&dx, IDC_USE_MONITOR, m_bUseMonitor);
  UpdateLayout();
}

void CDlgSetupComponentInWorkgroup::UpdateLayout() {
  // Treats a field and its two buttons as one row.
  auto show = [this](int id, bool visible) {
    for (int k : {id, id + int(kUp), id + int(kDown)})
      if (FindControl(k)) ShowItem(k, visible);
  };
  const bool second = HasSecondGroup();
  ShowItem(IDC_GROUP1, second);
  ShowItem(IDC_GROUP2, second);
  // When P waves are analyzed together, X and Y show whatever the count is. Otherwise a count of 1
  // shows X alone and 2 shows both.
  const bool x = m_bPTogether == 1 || m_nAnalysis >= 1;
  const bool y = m_bPTogether == 1 || m_nAnalysis >= 2;
  show(IDC_X, x);
  show(IDC_Y, y);
  show(IDC_X2, second && x);
  show(IDC_Y2, second && y);
  show(IDC_Z, m_bPTogether == 1);
  ShowItem(IDC_USE_MONITOR, m_iDownholeMode != 2);
  // The left and right rows follow the check box, while the vertical shot also needs the P-wave
  // analysis.
  const bool monitors = m_bUseMonitor == 1;
  show(IDC_MONITOR_LEFT, monitors);
  show(IDC_MONITOR_RIGHT, monitors);
  show(IDC_MONITOR_PWAVE, monitors && m_bPTogether == 1);
}
