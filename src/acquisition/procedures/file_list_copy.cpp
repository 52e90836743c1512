/*
 * Copies one record, or a line's file list with its records and result files, onto the external
 * drive. CDlgCopyFiles offers the files of a folder and passes the chosen one to
 * CopyFileListWithRecords or CopyOneFieldFile; both check the drive, build a list of
 * CFieldCopyFile entries and give it to CopyAndReport, which runs the copy and shows the outcome.
 * ReadLineFiles turns a list into the paths it names and also serves the copy of the day's
 * records.
 */
#include "acquisition/procedures/file_list_copy.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "acquisition/procedures/field_copy_run.h"
#include "acquisition/procedures/field_data_copy.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/xml_file_list.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace file_list_copy_detail {

// Copies the files onto the drive with the retry question (Cancel ends the
// copying), then shows "%d files were copied !" with what was not; the
// number copied.
int CopyAndReport(std::vector<CFieldCopyFile>& files, const CFieldDrive& drive, std::vector<std::string>* notCopied) {
  CFieldCopyRun run(drive);
  CFieldCopyRun::Options options;
  options.stopWhenGivenUp = true;
  run.Run(files, std::string(), options);
  int copied = 0;
  for (const CFieldCopyFile& f : files) {
    // Counted from the marks the run left on each file. A file with neither mark, not copied and
    // not handled, is missing from both the count and notCopied.
    if (f.copied) ++copied;
    else if (notCopied && f.handled) notCopied->push_back(f.name);
  }
  platform::AfxMessageBox(platform::Format(Tr("%d files were copied !", "%d個のファイルをコピーしました！"), copied) +
                          CFieldCopyRun::FileReport(files, false));
  return copied;
}

}  // namespace file_list_copy_detail

bool CopyOneFieldFile(const std::string& path, const CFieldDrive& drive) {
  if (!drive.Found()) {
    SayFieldDriveNotFound(drive.root);
    return false;
  }
  std::vector<CFieldCopyFile> files{FieldCopyFile(path, CFieldCopyFile::kRecord, drive.root, std::string())};
  // There is one entry, so a count of 1 means that it was copied.
  return file_list_copy_detail::CopyAndReport(files, drive, nullptr) == 1;
}

CLineFiles ReadLineFiles(const std::string& listPath, bool quiet) {
  CLineFiles f;
  f.listPath = listPath;
  // The list is read into a group of its own that is dropped on return; only the paths are kept.
  auto group = std::make_unique<CFileGroup>();
  CXmlFileList list;
  list.m_bQuietRefusal = quiet;
  // A negative result is a refusal: read stays false and only listPath is filled, so callers must
  // test read before using the rest.
  if (list.Read(group.get(), listPath, nullptr, 0, 0, nullptr) < 0) return f;
  f.read = true;
  // Two letters give 26 x 26 = 676 IDs, so an index outside 0 to 675 is brought to the nearest end
  // before it is turned into one.
  f.lineId = CSurveyLine::LineIdOfIndex(std::clamp(list.line_id, 0, 675));
  for (int i = 0; i < group->nFiles; ++i) f.records.push_back(group->ResolveFilePath(i));
  const std::string listFolder = platform::FolderOf(listPath);
  const std::pair<int, const std::string*> results[] = {
      {list.bHasDatafile, &list.datafile}, {list.bHasResultfile, &list.resultfile}, {list.bHasQuintar, &list.quintar}};
  // A result file counts only when its flag is exactly 1 and its name is not empty; an empty name
  // would join to the folder itself.
  for (const auto& [present, name] : results)
    if (present == 1 && !name->empty()) f.results.push_back(platform::JoinPath(listFolder, *name));
  return f;
}

int CopyFileListWithRecords(const std::string& listPath, const CFieldDrive& drive, std::vector<std::string>* notCopied) {
  if (!drive.Found()) {
    SayFieldDriveNotFound(drive.root);
    return 0;
  }
  const CLineFiles f = ReadLineFiles(listPath);
  if (!f.read) return 0;  // refused with a message
  const std::string folder = platform::JoinPath(drive.root, "KVDData_" + f.lineId);
  // An existing folder is refused, so the files never mix with those of an earlier copy of the
  // same line.
  if (platform::FolderExists(folder) || !platform::MakeFolders(folder)) {
    platform::AfxMessageBox(Tr("Failed to create new directory", "新しいフォルダを作成できません"));
    return 0;
  }
  std::vector<CFieldCopyFile> files{FieldCopyFile(listPath, CFieldCopyFile::kList, folder, std::string())};
  for (const std::string& record : f.records) files.push_back(FieldCopyFile(record, CFieldCopyFile::kRecord, folder, std::string()));
  for (const std::string& result : f.results) files.push_back(FieldCopyFile(result, CFieldCopyFile::kResult, folder, std::string()));
  return file_list_copy_detail::CopyAndReport(files, drive, notCopied);
}

CDlgCopyFiles::CDlgCopyFiles(const std::string& folder, const std::string& extension, CFieldDrive drive)
    : CDialog(IDD, "Copy files"), m_csFolder(folder), m_csExtension(extension), m_Drive(std::move(drive)) {
  BindListBox(IDC_FILES, "", m_iChoice);
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

bool CDlgCopyFiles::OnInitDialog() {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(m_csFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Comparing from position 0 is fine for names shorter than two characters: "r" simply does not
    // match.
    if (it->is_regular_file(ec) && name.compare(0, 2, "rl") == 0 && platform::ExtensionOf(name) == m_csExtension)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  Item(IDC_FILES).items = names;
  return CDialog::OnInitDialog();
}

void CDlgCopyFiles::OnOK() {
  if (!UpdateData(true)) return;
  const auto& items = Item(IDC_FILES).items;
  // The choice starts at -1; with nothing chosen OK copies nothing and just closes the dialog.
  if (m_iChoice >= 0 && m_iChoice < static_cast<int>(items.size())) {
    const std::string name = items[static_cast<std::size_t>(m_iChoice)];
    const std::string path = platform::JoinPath(m_csFolder, name);
    if (name.find("xml") != std::string::npos) CopyFileListWithRecords(path, m_Drive);
    else CopyOneFieldFile(path, m_Drive);
  }
  // Closes whether or not the copy succeeded; the functions above have shown their own messages by
  // now.
  EndDialog(platform::IDOK);
}
