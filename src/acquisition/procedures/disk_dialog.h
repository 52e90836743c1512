#pragma once
// "Disk": the end-of-day dialog of field work. Its rows copy today's
// records to the external drive and archive them, save the record in
// memory, and set the next record ID and the line ID.
#include <string>

#include "acquisition/procedures/field_copy_run.h"
#include "acquisition/procedures/key_focus.h"
#include "platform/dialog.h"

class CMarlock95View;

class CDlgDisk : public platform::CDialog {
 public:
  enum {
    IDD = 262,
    IDC_ROW_FIRST = 1200,     // nine radios
    IDC_ACTION_FIRST = 1210,  // the rows' buttons
    IDC_ID = 1220,
    IDC_LINE_ID = 1221,
    kRows = 9,
    kCopyTodayLists = 0,
    kCopyTodayRecords = 1,
    kCopyList = 2,
    kCopyListToFloppy = 3,
    kSaveCurrentData = 4,
    kSetID = 5,
    kSetLineID = 6,
    kCopyRecords = 7,
    kCopyRecordsToFloppy = 8,
  };
  explicit CDlgDisk(CMarlock95View* view);
  bool OnInitDialog() override;
  bool OnCommand(int id) override;
  bool OnKeyDown(int vk) override;
  // A row chosen with the mouse (its radio) becomes the active action.
  void OnControlChanged(int id) override;
  // Cancel gives back the record ID and the line that the rows changed.
  void OnCancel() override;
  // The row a control belongs to (its radio, button or field); -1 none.
  static int RowOfControl(int id);
  // Runs the action of a row; false when the dialog stays open.
  bool RunAction(int row);
  // The external drive of the copies: the view's drive and its mount check.
  CFieldDrive Drive() const;

  int m_iAction = -1;
  int m_iRow = 1;
  int m_nID = 0;
  std::string m_csLineId;
  CMarlock95View* m_pView;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  // A focus the user moved (a click, Tab) chooses the action Enter runs.
  void FollowUserFocus();
  CKeyFocus m_focus;
  int m_nNextIdAtStart = 0;
  int m_iLineAtStart = 0;
};
