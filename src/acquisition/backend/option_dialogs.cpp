// The option dialogs with a few rows: the cable spread, the automatic shift
// stack, the networked recorder's signal-trigger set-up and the display.
// Up and Down choose the row, Left and Right change its value.
#include <algorithm>

#include "acquisition/backend/acquisition_dialogs.h"
#include "acquisition/backend/option_dialogs.h"
#include "platform/text.h"

using platform::CDataExchange;
using platform::ControlKind;

namespace option_dialogs_detail {

bool IsArrowKey(int vk) {
  return vk == platform::VK_UP || vk == platform::VK_DOWN || vk == platform::VK_LEFT || vk == platform::VK_RIGHT;
}

constexpr const char* kSectionNames[4] = {"First", "Second", "Third", "Fourth"};
// Indexed by row, then by direction: 0 the normal order, 1 the reversed one. The radio buttons are
// added in this order, so a button's place in its pair is the value kept in m_iDirection.
constexpr const char* kSectionOrders[4][2] = {
    {"1 to 12", "12 to 1"}, {"13 to 24", "24 to 13"}, {"25 to 36", "36 to 25"}, {"37 to 48", "48 to 37"}};
constexpr const char* kModuleOrders[2][2] = {{"1 to 24", "24 to 1"}, {"25 to 48", "48 to 25"}};

}  // namespace option_dialogs_detail

// ---- Spread -----------------------------------------------------------------

CDlgSpread::CDlgSpread() : CDialog(IDD, "Spread") {
  using namespace option_dialogs_detail;
  // The second argument is the first button of the group, the one DoDataExchange names to read or
  // set the whole group.
  AddRadio(IDC_CABLE12, IDC_CABLE12, "12 channel cables (use Tab key to change)");
  AddRadio(IDC_CABLE24, IDC_CABLE12, "24 channel cables (use Tab key to change)");
  // Each section takes two consecutive ids from 1382, so the fourth ends at 1389, just below
  // IDC_MODULE_FIRST. A fifth row would collide with the modules.
  for (int r = 0; r < 4; ++r) {
    AddControl(IDC_SECTION_LABEL + r, ControlKind::Static, kSectionNames[r]);
    AddRadio(IDC_SECTION_FIRST + 2 * r, IDC_SECTION_FIRST + 2 * r, kSectionOrders[r][0]);
    AddRadio(IDC_SECTION_FIRST + 2 * r + 1, IDC_SECTION_FIRST + 2 * r, kSectionOrders[r][1]);
  }
  for (int r = 0; r < 2; ++r) {
    AddRadio(IDC_MODULE_FIRST + 2 * r, IDC_MODULE_FIRST + 2 * r, kModuleOrders[r][0]);
    AddRadio(IDC_MODULE_FIRST + 2 * r + 1, IDC_MODULE_FIRST + 2 * r, kModuleOrders[r][1]);
  }
  // A cable section (or module) per row: its name and its two orders.
  Table sections, modules;
  for (int r = 0; r < 4; ++r)
    sections.rows.push_back({IDC_SECTION_LABEL + r, IDC_SECTION_FIRST + 2 * r, IDC_SECTION_FIRST + 2 * r + 1});
  for (int r = 0; r < 2; ++r) modules.rows.push_back({IDC_MODULE_FIRST + 2 * r, IDC_MODULE_FIRST + 2 * r + 1});
  AddTable(std::move(sections));
  AddTable(std::move(modules));
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

// Rounds up to whole 12-channel sections: 13 channels give 24 / 12 = 2 rows. At least one row
// stays, even for 0 channels, and at most the four that exist.
int CDlgSpread::SectionRows(int channels) { return std::clamp((channels + 11) / 12, 1, 4); }

// Up to 12 channels there is no module row, so callers must cope with 0; 13 to 24 give one row and
// more give two.
int CDlgSpread::ModuleRows(int channels) { return channels <= 12 ? 0 : channels <= 24 ? 1 : 2; }

// Brings visibility, enabling and focus into line with the members. Both cable types show the rows
// the channel count calls for, but just the chosen type's rows are enabled. It must run again
// after each change of m_iCableChannel or m_iRow.
void CDlgSpread::ShowGroups() {
  const int sections = SectionRows(m_nChannels), modules = ModuleRows(m_nChannels);
  // The cable type can be changed from 24 channels up; the Tab branch of OnKeyDown tests the same
  // limit, and the two must agree.
  const bool switchable = m_nChannels > 23;
  EnableItem(IDC_CABLE12, switchable);
  EnableItem(IDC_CABLE24, switchable);
  for (int r = 0; r < 4; ++r) {
    ShowItem(IDC_SECTION_LABEL + r, r < sections);
    for (int k = 0; k < 2; ++k) {
      ShowItem(IDC_SECTION_FIRST + 2 * r + k, r < sections);
      EnableItem(IDC_SECTION_FIRST + 2 * r + k, m_iCableChannel == 0);
    }
  }
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 2; ++k) {
      ShowItem(IDC_MODULE_FIRST + 2 * r + k, r < modules);
      EnableItem(IDC_MODULE_FIRST + 2 * r + k, m_iCableChannel == 1);
    }
  const int rows = m_iCableChannel == 0 ? sections : modules;
  // The row may come from the other cable type, where more rows exist: row 3 of four sections
  // becomes row 1 of two modules. With no rows it is 0 and the focus stays where it is.
  m_iRow = std::clamp(m_iRow, 0, std::max(rows - 1, 0));
  if (rows > 0) SetFocusItem((m_iCableChannel == 0 ? IDC_SECTION_FIRST : IDC_MODULE_FIRST) + 2 * m_iRow);
}

bool CDlgSpread::OnInitDialog() {
  // Done before ShowGroups, which enables a group by comparing with exactly 0 or 1; another value
  // would leave both groups disabled.
  m_iCableChannel = std::clamp(m_iCableChannel, 0, 1);
  const bool ok = CDialog::OnInitDialog();
  ShowGroups();
  return ok;
}

void CDlgSpread::DoDataExchange(CDataExchange* pDX) {
  platform::DDX_Radio(pDX, IDC_CABLE12, m_iCableChannel);
  for (int r = 0; r < 4; ++r) platform::DDX_Radio(pDX, IDC_SECTION_FIRST + 2 * r, m_iDirection[r]);
  for (int r = 0; r < 2; ++r) platform::DDX_Radio(pDX, IDC_MODULE_FIRST + 2 * r, m_iDirection24[r]);
  // The corrections below apply to values read from the controls; when filling the controls the
  // members stay untouched.
  if (!pDX->m_bSaveAndValidate) return;
  // A group with no button checked counts as the normal order.
  m_iCableChannel = std::max(m_iCableChannel, 0);
  for (int& d : m_iDirection) d = std::max(d, 0);
  for (int& d : m_iDirection24) d = std::max(d, 0);
}

// Reads the controls first, so that a choice made by mouse is not lost, then changes the members
// and writes them back. False leaves a key other than Tab and the arrows unhandled.
bool CDlgSpread::OnKeyDown(int vk) {
  if (vk != platform::VK_TAB && !option_dialogs_detail::IsArrowKey(vk)) return false;
  UpdateData(true);
  const int rows = m_iCableChannel == 0 ? SectionRows(m_nChannels) : ModuleRows(m_nChannels);
  // The keys act on the row whose order has the focus (a click, Tab).
  const int focus = FocusItem();
  const int first = m_iCableChannel == 0 ? IDC_SECTION_FIRST : IDC_MODULE_FIRST;
  // Two buttons make a row, so halving the offset finds it: for sections, focus 1387 gives (1387 -
  // 1382) / 2 = 2, the third. Focus elsewhere keeps the row last used.
  if (focus >= first && focus < first + 2 * rows) m_iRow = (focus - first) / 2;
  if (vk == platform::VK_TAB) {
    // With fewer than 24 channels Tab is still consumed but changes nothing.
    if (m_nChannels > 23) {
      m_iCableChannel = 1 - m_iCableChannel;
      m_iRow = 0;
    }
  } else if (vk == platform::VK_UP) {
    m_iRow = std::max(m_iRow - 1, 0);
  } else if (vk == platform::VK_DOWN) {
    m_iRow = std::min(m_iRow + 1, std::max(rows - 1, 0));
  } else if (rows > 0) {
    // Left and Right set the order outright instead of toggling it, so repeating a key has no
    // further effect.
    int* direction = m_iCableChannel == 0 ? &m_iDirection[m_iRow] : &m_iDirection24[m_iRow];
    *direction = vk == platform::VK_LEFT ? 0 : 1;
  }
  UpdateData(false);
  // Needed after the controls are filled, as Tab may have switched the group that is enabled and
  // Up or Down the row that has the focus.
  ShowGroups();
  RefreshWindow();
  return true;
}

// ---- Automatic shift stack ----------------------------------------------------

CDlgAutomaticShiftStack::CDlgAutomaticShiftStack() : CDialog(IDD, "Automatic shift stack") {
  AddControl(IDC_AUTOMATIC_SHIFT_LABEL, ControlKind::Static, "Automatic shift");
  AddRadio(IDC_OFF, IDC_OFF, "Off");
  AddRadio(IDC_ON, IDC_OFF, "On");
  AddControl(IDC_REFERENCE_CHANNEL_LABEL, ControlKind::Static, "Reference channel");
  AddControl(IDC_CHANNEL, ControlKind::Edit, "(Use left and right key)");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

bool CDlgAutomaticShiftStack::OnInitDialog() {
  // Reduced to 0 or 1 because it is added to IDC_OFF to find the button to focus: 1319 + 1 is
  // IDC_ON.
  m_bAutomaticShift = m_bAutomaticShift != 0 ? 1 : 0;
  const bool ok = CDialog::OnInitDialog();
  SetFocusItem(m_iRow == 0 ? IDC_OFF + m_bAutomaticShift : IDC_CHANNEL);
  return ok;
}

void CDlgAutomaticShiftStack::DoDataExchange(CDataExchange* pDX) {
  platform::DDX_Radio(pDX, IDC_OFF, m_bAutomaticShift);
  // A group with no button checked counts as "Off".
  if (pDX->m_bSaveAndValidate) m_bAutomaticShift = m_bAutomaticShift == 1 ? 1 : 0;
  platform::DDX_Text(pDX, IDC_CHANNEL, m_iReferenceChannel);
}

bool CDlgAutomaticShiftStack::OnKeyDown(int vk) {
  if (!option_dialogs_detail::IsArrowKey(vk)) return false;
  // When the controls cannot be read, the key is consumed and no setting changes.
  if (!UpdateData(true)) return true;
  // The row of the focused control (a click, Tab) is the one the keys change.
  if (FocusItem() == IDC_OFF || FocusItem() == IDC_ON) m_iRow = 0;
  else if (FocusItem() == IDC_CHANNEL) m_iRow = 1;
  // Left steps down and Right steps up; Up and Down choose the row and ignore the step. The
  // reference channel stops at 0 and at m_nChannels.
  const int step = vk == platform::VK_LEFT ? -1 : 1;
  if (vk == platform::VK_UP) m_iRow = 0;
  else if (vk == platform::VK_DOWN) m_iRow = 1;
  else if (m_iRow == 0) m_bAutomaticShift = step > 0 ? 1 : 0;
  else m_iReferenceChannel = std::clamp(m_iReferenceChannel + step, 0, std::max(m_nChannels, 0));
  UpdateData(false);
  SetFocusItem(m_iRow == 0 ? IDC_OFF + m_bAutomaticShift : IDC_CHANNEL);
  RefreshWindow();
  return true;
}

// ---- Signal trigger set-up of the networked recorder ---------------------------

CDlgSignalTriggerLevelPellow::CDlgSignalTriggerLevelPellow() : CDialog(IDD, "Signal trigger setup") {
  AddControl(IDC_LEVEL_LABEL, ControlKind::Static, "Trigger level");
  BindEdit(IDC_LEVEL, "%", m_fLevel, 0.0f, 100.0f);
  AddControl(IDC_PRE_TRIGGER_LABEL, ControlKind::Static, "Pre-trigger");
  BindEdit(IDC_PRE_TRIGGER, "samples", m_nPreTrigger, 0, kPreTriggerMax);
  AddControl(IDC_TRACES_GROUP, ControlKind::Group, "Traces used for signal trigger");
  // All 48 boxes are created, labelled from 1 while their ids and m_bActive count from 0;
  // OnInitDialog hides those beyond the channel count.
  for (int i = 0; i < kTraces; ++i) AddControl(IDC_TRACE_FIRST + i, ControlKind::Check, platform::Format("%d", i + 1));
  AddControl(IDC_ROW_KEYS_NOTE, ControlKind::Static, "Use up and down arrow keys to select setting to be changed. ");
  AddControl(IDC_VALUE_KEYS_NOTE, ControlKind::Static, "Use right and left arrow keys to change setting. ");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

bool CDlgSignalTriggerLevelPellow::OnInitDialog() {
  // Takes m_nChannels as it stands now, so the caller must set it before the run.
  for (int i = 0; i < kTraces; ++i) ShowItem(IDC_TRACE_FIRST + i, i < m_nChannels);
  const bool ok = CDialog::OnInitDialog();
  SetFocusItem(m_iRow == 0 ? IDC_LEVEL : IDC_PRE_TRIGGER);
  return ok;
}

void CDlgSignalTriggerLevelPellow::DoDataExchange(CDataExchange* pDX) {
  // The base class exchanges the two edits bound in the constructor; the trace boxes are not bound
  // and follow here, hidden ones included.
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < kTraces; ++i) platform::DDX_Check(pDX, IDC_TRACE_FIRST + i, m_bActive[i]);
}

bool CDlgSignalTriggerLevelPellow::OnKeyDown(int vk) {
  if (!option_dialogs_detail::IsArrowKey(vk)) return false;
  if (!UpdateData(true)) return true;
  // The row of the focused box (a click, Tab) is the one the keys change.
  if (FocusItem() == IDC_LEVEL) m_iRow = 0;
  else if (FocusItem() == IDC_PRE_TRIGGER) m_iRow = 1;
  // Means raising the value with Right, not the Up key, which chooses the row. The pre-trigger
  // moves by 50 and is held at its ends: 1980 goes to 2000, and Left then gives 1950.
  const bool up = vk == platform::VK_RIGHT;
  if (vk == platform::VK_UP) m_iRow = 0;
  else if (vk == platform::VK_DOWN) m_iRow = 1;
  else if (m_iRow == 0)
    m_fLevel = up ? CDlgSignalTriggerLevel::StepUp(m_fLevel) : CDlgSignalTriggerLevel::StepDown(m_fLevel);
  else
    m_nPreTrigger = std::clamp(m_nPreTrigger + (up ? kPreTriggerStep : -kPreTriggerStep), 0, kPreTriggerMax);
  UpdateData(false);
  SetFocusItem(m_iRow == 0 ? IDC_LEVEL : IDC_PRE_TRIGGER);
  RefreshWindow();
  return true;
}

// ---- Display --------------------------------------------------------------------

CDlgDisplay::CDlgDisplay() : CDialog(IDD, "Display") {
  AddControl(IDC_NORMALIZE_LABEL, ControlKind::Static, "Normalize");
  BindRadio({{IDC_NORMALIZE_ON, "On"}, {IDC_NORMALIZE_OFF, "Off"}}, m_iNormalize);
  AddControl(IDC_WAVEFORM_LABEL, ControlKind::Static, "Waveform");
  // The buttons are bound to m_iWaveform, their index, and not to m_iPlotMode, whose -1 is no
  // button index.
  BindRadio({{IDC_WIGGLE, "Wiggle"}, {IDC_PLUS, "Plus"}, {IDC_MINUS, "Minus"}}, m_iWaveform);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

bool CDlgDisplay::OnInitDialog() {
  m_iNormalize = std::clamp(m_iNormalize, 0, 1);
  // Turns the plot mode into a button index: -1 becomes 2 (Minus), 1 stays 1 (Plus) and anything
  // else is 0 (Wiggle). It comes before the base class call so that the index is ready when the
  // controls are filled.
  m_iWaveform = m_iPlotMode == -1 ? 2 : m_iPlotMode == 1 ? 1 : 0;
  const bool ok = CDialog::OnInitDialog();
  SetFocusItem(m_iRow == 0 ? IDC_NORMALIZE_ON + m_iNormalize : IDC_WIGGLE + m_iWaveform);
  return ok;
}

void CDlgDisplay::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  if (!pDX->m_bSaveAndValidate) return;
  // The clamps also turn the missing choice of an unchecked group into the first button.
  m_iNormalize = std::clamp(m_iNormalize, 0, 1);
  m_iWaveform = std::clamp(m_iWaveform, 0, 2);
  // The reverse of the mapping in OnInitDialog: 2 gives -1, while 0 and 1 stand for themselves.
  m_iPlotMode = m_iWaveform == 2 ? -1 : m_iWaveform;
}

bool CDlgDisplay::OnKeyDown(int vk) {
  if (!option_dialogs_detail::IsArrowKey(vk)) return false;
  UpdateData(true);
  // The row of the focused choice (a click, Tab) is the one the keys change.
  const int focus = FocusItem();
  // The range test relies on the three waveform ids being consecutive, as does adding m_iWaveform
  // to IDC_WIGGLE for the focus.
  if (focus == IDC_NORMALIZE_ON || focus == IDC_NORMALIZE_OFF) m_iRow = 0;
  else if (focus >= IDC_WIGGLE && focus <= IDC_MINUS) m_iRow = 1;
  const int step = vk == platform::VK_LEFT ? -1 : 1;
  if (vk == platform::VK_UP) m_iRow = 0;
  else if (vk == platform::VK_DOWN) m_iRow = 1;
  else if (m_iRow == 0) m_iNormalize = std::clamp(m_iNormalize + step, 0, 1);
  else m_iWaveform = std::clamp(m_iWaveform + step, 0, 2);
  UpdateData(false);
  UpdateData(true);  // m_iPlotMode follows the waveform row
  SetFocusItem(m_iRow == 0 ? IDC_NORMALIZE_ON + m_iNormalize : IDC_WIGGLE + m_iWaveform);
  RefreshWindow();
  return true;
}
