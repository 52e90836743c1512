#pragma once
// The "File list" dialog: the file group's records, ten to a page, with
// the geometry of each file; paging, the geometry of all files from a
// source and receiver pattern, the auxiliary channels of all files,
// deletion of marked rows, and export and import of the list as text. It
// works on a copy: the group changes only through SaveToGroup after OK.
#include <string>
#include <vector>

#include "core/group/group_file_record.h"
#include "core/group/processing_mode.h"
#include "platform/dialog.h"

class CFileGroup;

class CDlgFileList : public platform::CDialog {
 public:
  enum {
    IDD = 223,
    kRows = 10,
    IDC_INDEX = 1551,
    IDC_MARK = 1136,
    IDC_ID = 1531,
    IDC_SIDE_L = 1461,
    IDC_SIDE_R = 1471,
    IDC_SIDE_P = 1601,
    IDC_SOURCE = 1521,
    IDC_FIRST_RECEIVER = 1501,
    IDC_INTERVAL = 1511,
    IDC_AUXILIARY = 1541,
    IDC_FILE_COUNT = 1248,
    IDC_NEXT = 1080,
    IDC_BACK = 1095,
    IDC_SET_UP = 1096,
    IDC_SET_AUXILIARY = 1097,
    IDC_DELETE = 1098,
    IDC_EXPORT = 1081,
    IDC_IMPORT = 1082,
    IDC_APPLY_SOURCE = 1368,
    IDC_APPLY_RECEIVER = 1369,
    IDC_TITLE_SOURCE = 1268,
    IDC_TITLE_FIRST_RECEIVER = 1269,
    IDC_TITLE_INTERVAL = 1270,
    IDC_TITLE_SIDE = 1271,
    IDC_TITLE_AUXILIARY = 1272,
  };
  CDlgFileList();

  // Copies the group's records and the position flags of its file type,
  // makes the column titles with the length unit and fills the first page.
  void LoadFromGroup(CFileGroup& group, const std::string& unit);
  // Writes the position flags back to the file type's naming row and the
  // dialog's records into the group; returns their number (the caller
  // makes it the group's nFiles).
  int SaveToGroup(CFileGroup& group);

  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id) override;

  // The buttons, callable without the window.
  void OnNext();
  void OnBack();
  void OnSetUp();
  void OnSetAuxiliary();
  void OnDelete();
  // Writes (reads) the records as text lines "%d %f %f %f %d %d"; 1 when done.
  int ExportList(const std::string& path);
  int ImportList(const std::string& path);
  // Shows the page that starts at m_nFirst; StorePage keeps the shown rows'
  // edits and marks (false when a field does not convert).
  void ShowPage();
  bool StorePage();

  std::vector<CGroupFileRecord> m_records;
  std::vector<int> m_marks;
  int m_nFirst = 0;
  int m_nSetUps = 0;
  int processing_mode = kGeneralProcessing;
  int n_source_component = 1;
  int bAnalyzePWaveTogether = 0;
  int m_bApplySource = 0;
  int m_bApplyReceiver = 0;
  int m_nFiles = 0;
  std::string m_csUnit = "m";

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  void ShowRows();
  int Count() const { return static_cast<int>(m_records.size()); }
  // Row buffers of the shown page.
  int m_rowIndex[kRows] = {};
  int m_rowMark[kRows] = {};
  int m_rowId[kRows] = {};
  int m_rowSide[kRows] = {};
  float m_rowSource[kRows] = {};
  float m_rowFirst[kRows] = {};
  float m_rowInterval[kRows] = {};
  int m_rowAuxiliary[kRows] = {};
};
