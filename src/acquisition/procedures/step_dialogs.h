#pragma once
// The dialogs of the step machine: the step confirmation before every step
// after the first, and the geometry edit of the current record counters.
#include "acquisition/procedures/key_focus.h"
#include "platform/dialog.h"

// "Ready to proceed?": Yes (1, default), Back (-1), Cancel (0, also Esc).
class CDlgStepConfirmation : public platform::CDialog {
 public:
  enum { IDD = 254, IDC_BACK = 1010, IDC_TEXT = 1011 };
  CDlgStepConfirmation();
  // Runs the dialog; the answer.
  int Ask();
  bool OnCommand(int id) override;
  bool OnKeyDown(int vk) override;
  void OnOK() override;
  void OnCancel() override;
  int m_iResult = 0;
};

// "Geometry setup": next record ID, source, source interval, first
// receiver and whether the receivers move; the back button steps the line
// back by one record (file count, ID, source, receivers) at once.
class CDlgEditStep : public platform::CDialog {
 public:
  enum {
    IDD = 290,
    IDC_ROW_FIRST = 1100,  // six radios
    IDC_BACK = 1110,
    IDC_SET_ID = 1111,
    IDC_SET_SOURCE = 1112,
    IDC_SET_INTERVAL = 1113,
    IDC_SET_RECEIVER = 1114,
    IDC_ID = 1120,
    IDC_SOURCE = 1121,
    IDC_INTERVAL = 1122,
    IDC_RECEIVER = 1123,
    IDC_MOVE_FIRST = 1130,  // "Fixed", "Move with receivers"
    IDC_ROW_NAME_FIRST = 1140,  // the names of rows 1 to 5 (1141 ... 1145)
    IDC_NO_TITLE = 1150,        // the rows' columns go without titles
  };
  CDlgEditStep();
  bool OnInitDialog() override;
  bool OnCommand(int id) override;
  bool OnKeyDown(int vk) override;
  // A row chosen with the mouse (its radio) becomes the active row.
  void OnControlChanged(int id) override;
  // Cancel gives the file group back the files the back action took away.
  void OnCancel() override;
  // The back action: the file group's count - 1 (not below 0), ID - 1 (not
  // below 0), source - interval, first receiver - interval when moving.
  void StepBack();
  // Runs the action of a row (1 to 4).
  void RunRow(int row);
  // The row a control belongs to (its radio, name, value or button); -1 none.
  static int RowOfControl(int id);

  int m_iRow = 0;
  int m_iActive = 0;  // the active row, -1 none
  int m_nID = 0;
  float m_fSource = 0.0f;
  float m_fInterval = 0.0f;
  float m_fReceiver = 0.0f;
  int m_iMove = 0;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  // A focus the user moved (a click, Tab) chooses the row the keys act on.
  void FollowUserFocus();
  CKeyFocus m_focus;
  int m_nFilesAtStart = 0;
};

// "Show analysis result" of a line resumed from its file list: show the
// stored dispersion curves, show the S-velocity model, or start the
// analysis again. A choice whose files the line does not have is hidden.
class CDlgStartProcedure : public platform::CDialog {
 public:
  enum { IDD = 326, IDC_CHOICE_FIRST = 1001, kShowCurves = 0, kShowModel = 1, kStartAgain = 2 };
  // The present flags of the first and second dispersion files and the
  // model file.
  CDlgStartProcedure(int hasDatafile, int hasResultfile, int hasModel);
  bool OnInitDialog() override;
  int m_iChoice = kShowModel;
  int m_bHasDatafile, m_bHasResultfile, m_bHasModel;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
