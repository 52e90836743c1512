#pragma once
// Copying one line of field data: a record, or a line's file list with its
// records and result files, onto the external drive ("Copy files").
#include <string>
#include <vector>

#include "platform/dialog.h"

class CXmlFileList;

// A line's file list read with its line information: the records' paths and
// the flagged result files (in the list's folder). The survey line takes
// the list's line index; lineId is its two-letter ID.
struct CLineFiles {
  bool read = false;  // false: the list was refused (with its message)
  std::string listPath, lineId;
  std::vector<std::string> records;
  std::vector<std::string> results;
};
CLineFiles ReadLineFiles(const std::string& listPath);

// Copies the list (with the line's records and flagged result files) into
// the folder "KVDData_<line ID>" of root; the survey line takes the list's
// line index. Each failed copy asks "Disk full!  Enter a new disk." and is
// tried again on OK; Cancel ends the copying. Shows "%d files were copied !"
// with the files not copied by name. Returns the number copied.
int CopyFileListWithRecords(const std::string& listPath, const std::string& root,
                            std::vector<std::string>* notCopied = nullptr);
// One file copied into root with the same retry; true when copied.
bool CopyOneFieldFile(const std::string& path, const std::string& root);

// "Copy files": the line folder's "rl*.<extension>" files, sorted; OK copies
// the chosen one (a list with its records) to the root.
class CDlgCopyFiles : public platform::CDialog {
 public:
  enum { IDD = 274, IDC_FILES = 1301 };
  CDlgCopyFiles(const std::string& folder, const std::string& extension, const std::string& root);
  bool OnInitDialog() override;
  void OnOK() override;

  std::string m_csFolder, m_csExtension, m_csRoot;
  int m_iChoice = -1;
};
