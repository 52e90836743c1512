/*
 * Runs a menu of nine rows, where one index ties together a row's radio, its button, its label and
 * its case in RunAction. Clicks and keys first read the controls into the members, then act, then
 * write the members back while the dialog stays open. m_iRow is the marked row and m_iAction the
 * one Enter would run, with -1 meaning that Enter confirms the dialog. The ID and line rows change
 * the global acquisition and survey line at once, so the values found at the start are kept for
 * Cancel.
 */
#include "acquisition/procedures/disk_dialog.h"

#include <algorithm>
#include <ctime>

#include "acquisition/acquisition.h"
#include "acquisition/recording_services.h"
#include "acquisition/backend/acquisition_geometry.h"
#include "acquisition/procedures/field_data_copy.h"
#include "acquisition/procedures/today_list_copy.h"
#include "acquisition/procedures/file_list_copy.h"
#include "acquisition/procedures/geometry_entry_dialogs.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/types.h"
#include "platform/ui.h"

using platform::ControlKind;

namespace disk_dialog_detail {

// Indexed by the row constants, so the order has to follow the enum: entry 4 is the label of
// kSaveCurrentData. Moving one alone would put a label on another row's action.
const char* const kRowLabels[CDlgDisk::kRows] = {
    "Copy all today file list to USB memory", "Copy all today waveform files to USB memory",
    "Copy file list to USB memory",           "Copy file list to FD",
    "Save current data",                      "Set ID",
    "Set line ID",                            "Copy waveform files to USB memory",
    "Copy waveform files to FD"};

}  // namespace disk_dialog_detail

CDlgDisk::CDlgDisk(CMarlock95View* view) : CDialog(IDD, "Disk"), m_pView(view) {
  using namespace disk_dialog_detail;
  // All nine radios name the first as their group, which lets DDX_Radio exchange the marked row as
  // one index.
  for (int r = 0; r < kRows; ++r) AddRadio(IDC_ROW_FIRST + r, IDC_ROW_FIRST, "");
  for (int r = 0; r < kRows; ++r) AddControl(IDC_ACTION_FIRST + r, ControlKind::Button, kRowLabels[r]);
  // An action per row: the row's mark and its button.
  Table actions;
  for (int r = 0; r < kRows; ++r) actions.rows.push_back({IDC_ROW_FIRST + r, IDC_ACTION_FIRST + r});
  AddTable(std::move(actions));
  AddControl(IDC_ID, ControlKind::Edit, "ID No.");
  AddControl(IDC_LINE_ID, ControlKind::Edit, "Line ID").readOnly = true;
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
  // The floppy rows are kept for the layout; there is no floppy drive.
  EnableItem(IDC_ACTION_FIRST + kCopyListToFloppy, false);
  EnableItem(IDC_ACTION_FIRST + kCopyRecordsToFloppy, false);
}

void CDlgDisk::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Radio(pDX, IDC_ROW_FIRST, m_iRow);
  platform::DDX_Text(pDX, IDC_ID, m_nID);
  // When the ID is out of range UpdateData(true) fails, and the handlers return before any action
  // runs.
  platform::DDV_MinMaxInt(pDX, m_nID, 0, 9999);
  platform::DDX_Text(pDX, IDC_LINE_ID, m_csLineId);
}

bool CDlgDisk::OnInitDialog() {
  UpdateData(false);
  // Matches the initial m_iRow of 1, so the mark, the focus and the action of Enter start on the
  // same row.
  m_iAction = kCopyTodayRecords;
  m_focus.Set(*this, IDC_ACTION_FIRST + kCopyTodayRecords);
  m_nNextIdAtStart = g_pAcquisition ? g_pAcquisition->NextID : 0;
  m_iLineAtStart = g_pSurveyLine ? g_pSurveyLine->m_iLine : 0;
  return false;
}

// Works by offset within each block of ids: 1204 and 1214 both give row 4. The two edit fields
// belong to the rows that set them, so Enter in the ID field runs "Set ID".
int CDlgDisk::RowOfControl(int id) {
  if (id >= IDC_ROW_FIRST && id < IDC_ROW_FIRST + kRows) return id - IDC_ROW_FIRST;
  if (id >= IDC_ACTION_FIRST && id < IDC_ACTION_FIRST + kRows) return id - IDC_ACTION_FIRST;
  if (id == IDC_ID) return kSetID;
  if (id == IDC_LINE_ID) return kSetLineID;
  return -1;
}

void CDlgDisk::FollowUserFocus() {
  const int focus = m_focus.TakeUserMove(*this);
  // Zero means that the user has not moved the focus, so the action chosen by the arrow keys
  // stands.
  if (focus == 0) return;
  const int row = RowOfControl(focus);
  if (row >= 0) {
    const platform::Control* button = FindControl(IDC_ACTION_FIRST + row);
    m_iRow = row;
    // A row with a disabled button can be marked but leaves no action for Enter.
    m_iAction = button && button->enabled ? row : -1;
  } else if (focus == platform::IDOK || focus == platform::IDCANCEL) {
    m_iAction = -1;
  }
}

void CDlgDisk::OnControlChanged(int id) {
  if (id < IDC_ROW_FIRST || id >= IDC_ROW_FIRST + kRows || !UpdateData(true)) return;
  const platform::Control* button = FindControl(IDC_ACTION_FIRST + m_iRow);
  m_iAction = button && button->enabled ? m_iRow : -1;
  // The result is dropped on purpose: the click's own focus move is used up here, so the next key
  // does not take it for a new choice.
  m_focus.TakeUserMove(*this);
}

// Undoes only the two numbers; files already copied stay. A save cannot be followed by this, since
// that row ends the dialog with OK.
void CDlgDisk::OnCancel() {
  if (g_pAcquisition) g_pAcquisition->NextID = m_nNextIdAtStart;
  if (g_pSurveyLine) g_pSurveyLine->m_iLine = m_iLineAtStart;
  CDialog::OnCancel();
}

CFieldDrive CDlgDisk::Drive() const {
  CFieldDrive drive;
  drive.root = ExternalDriveFolder(m_pView ? m_pView->cMODrive : std::string("e:"));
  if (m_pView) drive.mounted = m_pView->m_driveMounted;
  return drive;
}

// Returns true only from the save row, which has ended the dialog; the callers then leave the
// controls alone.
bool CDlgDisk::RunAction(int row) {
  switch (row) {
    case kCopyTodayRecords: {
      CFieldDataCopy copy;
      copy.dataFolder = CAcquisition::DataFolder();
      copy.drive = Drive();
      copy.inUse = g_pSurveyLine ? g_pSurveyLine->FilesInUse() : std::vector<std::string>();
      copy.now = std::time(nullptr);
      copy.CopyTodayRecords();
      return false;
    }
    case kSaveCurrentData: {
      const int n = parameter.i_number_of_traces;
      if (n < 1 || !g_pAcquisition) {
        platform::AfxMessageBox(Tr("No waveform data !", "波形データがありません！"));
        return false;
      }
      // The record a question is open about is saved (or not) by its answer:
      // never a second time, nor with what is shown beside it.
      if (m_pView && m_pView->RecordQuestionOpen()) {
        platform::AfxMessageBox(Tr("Answer the question about the record first (Enter or Esc).",
                                   "先に記録についての質問に答えてください（Enter または Esc）。"));
        return false;
      }
      // What the crew recorded and has not saved (a shot whose save failed,
      // a stack) is saved as the record it is, and held no more.
      bool saved = false;
      // A held recording goes first, so that it is not passed over for the traces on show. Without
      // one the view saves its own record, and without a view the trace store is saved directly.
      // An empty result from either of the last two counts as not saved.
      if (m_pView && HoldsUnsavedRecording(*m_pView, RecordingBoundary::kOpen)) {
        saved = SaveUnsavedRecording(*m_pView);
      } else if (m_pView) {
        saved = !m_pView->SaveRecordOwnTraces().empty();
      } else {
        const CHeaderXY position = CAcquisition::DocumentPosition(nullptr);
        saved = !g_pAcquisition->SaveShotRecord(n, g_TraceStore.ppData, g_TraceStore.pHeaders, position).empty();
      }
      if (saved) platform::AfxMessageBox(Tr("Waveform data file has been saved !", "波形データを保存しました！"));
      EndDialog(platform::IDOK);
      return true;
    }
    case kSetID: {
      CDlgSetID dialog(m_nID);
      if (dialog.DoModal() == platform::IDOK) {
        m_nID = dialog.Value();
        // Takes effect at once, not on OK; OnCancel puts the old number back.
        if (g_pAcquisition) g_pAcquisition->NextID = m_nID;
      }
      return false;
    }
    case kSetLineID: {
      if (!g_pSurveyLine) return false;
      // A line without a name goes by its number, so a negative one is raised first: -1 opens the
      // number dialog at 0.
      if (g_pSurveyLine->m_csLineName.empty()) g_pSurveyLine->m_iLine = std::max(0, g_pSurveyLine->m_iLine);
      CDlgSetLineID dialog(g_pSurveyLine->m_iLine);
      if (dialog.DoModal() == platform::IDOK) {
        g_pSurveyLine->m_iLine = dialog.Value();
        m_csLineId = g_pSurveyLine->LineIdText();
      }
      return false;
    }
    case kCopyList:
    case kCopyRecords: {
      // Line lists are kept only where the instrument writes them.
      if (row == kCopyList && g_iLanguage == 0) {
        platform::AfxMessageBox("Sorry! This unction cannot be used.");
        return false;
      }
      const std::string folder = CAcquisition::DataFolder();
      // Both rows share this dialog, and the extension decides what it offers: "xml" for line
      // lists, "sg2" for waveform records.
      CDlgCopyFiles copy(folder, row == kCopyList ? "xml" : "sg2", Drive());
      copy.DoModal();
      return false;
    }
    case kCopyTodayLists: {
      CTodayListCopy copy;
      copy.dataFolder = CAcquisition::DataFolder();
      copy.drive = Drive();
      copy.inUse = g_pSurveyLine ? g_pSurveyLine->FilesInUse() : std::vector<std::string>();
      copy.now = std::time(nullptr);
      copy.CopyTodayLists();
      return false;
    }
    default:
      return false;
  }
}

bool CDlgDisk::OnCommand(int id) {
  if (id < IDC_ACTION_FIRST || id >= IDC_ACTION_FIRST + kRows) return false;
  // A field that fails its check uses up the command: the action is not run with a stale ID.
  if (!UpdateData(true)) return true;
  if (!RunAction(id - IDC_ACTION_FIRST) && !IsEnded()) UpdateData(false);
  return true;
}

bool CDlgDisk::OnKeyDown(int vk) {
  if (!UpdateData(true)) return true;
  // Has to follow UpdateData(true), which sets m_iRow from the radios and would overwrite the row
  // chosen here by focus.
  FollowUserFocus();
  switch (vk) {
    case platform::VK_UP:
    case platform::VK_DOWN: {
      int row = m_iRow + (vk == platform::VK_UP ? -1 : 1);
      // There is no floppy drive: its rows are skipped.
      if (row == kCopyListToFloppy) row += vk == platform::VK_UP ? -1 : 1;
      // Floppy row 8 is the last, so the upper limit of 7 keeps it out: Down from 2 goes to 4, Up
      // from 4 to 2, and Down from 7 stays at 7. The rows left all have enabled buttons, so
      // m_iAction needs no check.
      m_iRow = std::clamp(row, 0, static_cast<int>(kCopyRecords));
      m_iAction = m_iRow;
      m_focus.Set(*this, IDC_ACTION_FIRST + m_iRow);
      break;
    }
    case platform::VK_LEFT:
    case platform::VK_RIGHT:
      m_iAction = -1;
      m_focus.Set(*this, platform::IDOK);
      break;
    case platform::VK_RETURN:
      if (m_iAction < 0) {
        OnOK();
        return true;
      }
      if (RunAction(m_iAction)) return true;
      // After an action that leaves the dialog open, the next Enter confirms it instead of running
      // the same row again.
      m_iAction = -1;
      m_focus.Set(*this, platform::IDOK);
      break;
    case platform::VK_ESCAPE:
      OnCancel();
      return true;
    default:
      return false;
  }
  UpdateData(false);
  return true;
}
