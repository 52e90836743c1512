#pragma once
// Copying one line of field data: a record, or a line's file list with its
// records and result files, onto the external drive ("Copy files").
#include <string>
#include <vector>

#include "acquisition/procedures/field_copy_run.h"
#include "platform/dialog.h"

class CXmlFileList;

// A line's file list read with its line information: the records' paths and
// the flagged result files (in the list's folder), and the two-letter ID of
// the list's line. Reading it changes nothing of the line in progress. A
// list refused is said so, unless quiet (a scan passing by other files).
struct CLineFiles {
  bool read = false;  // false: the list was refused (with its message)
  std::string listPath, lineId;
  std::vector<std::string> records;
  std::vector<std::string> results;
};
CLineFiles ReadLineFiles(const std::string& listPath, bool quiet = false);

// Copies the list (with the line's records and flagged result files) into
// the folder "KVDData_<line ID>" of root. Each failed copy asks "Disk full!
// Enter a new disk." and is tried again on OK; Cancel ends the copying.
// Shows "%d files were copied !" with the files not copied by name. Returns
// the number copied (verified on the drive at the end).
int CopyFileListWithRecords(const std::string& listPath, const CFieldDrive& drive,
                            std::vector<std::string>* notCopied = nullptr);
// One file copied into root with the same retry, and reported; true when
// copied.
bool CopyOneFieldFile(const std::string& path, const CFieldDrive& drive);

// "Copy files": the line folder's "rl*.<extension>" files, sorted; OK copies
// the chosen one (a list with its records) to the root.
class CDlgCopyFiles : public platform::CDialog {
 public:
  enum { IDD = 274, IDC_FILES = 1301 };
  CDlgCopyFiles(const std::string& folder, const std::string& extension, CFieldDrive drive);
  bool OnInitDialog() override;
  void OnOK() override;

  std::string m_csFolder, m_csExtension;
  CFieldDrive m_Drive;
  int m_iChoice = -1;
};
