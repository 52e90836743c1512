#include "acquisition/procedures/file_list_copy.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "acquisition/procedures/field_data_copy.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/xml_file_list.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace file_list_copy_detail {

// Copies with the retry question; false when the user gave up.
bool CopyWithRetry(const std::string& source, const std::string& folder) {
  std::string error;
  bool done = CopyFieldFile(source, folder, &error);
  while (!done && platform::AfxMessageBox(Tr("Disk full!  Enter a new disk.", "ディスクが一杯です！  新しいディスクを入れてください。"),
                                          platform::MB_OKCANCEL) == platform::IDOK) {
    if (!platform::FolderExists(folder)) platform::MakeFolders(folder);
    done = CopyFieldFile(source, folder, &error);
  }
  return done;
}

}  // namespace file_list_copy_detail

bool CopyOneFieldFile(const std::string& path, const std::string& root) {
  return file_list_copy_detail::CopyWithRetry(path, root);
}

CLineFiles ReadLineFiles(const std::string& listPath) {
  CLineFiles f;
  f.listPath = listPath;
  auto group = std::make_unique<CFileGroup>();
  CXmlFileList list;
  if (list.Read(group.get(), listPath, nullptr, 0, 0, nullptr) < 0) return f;
  f.read = true;
  f.lineId = "aa";
  if (g_pSurveyLine) {
    g_pSurveyLine->m_iLine = std::clamp(list.line_id, 0, 675);
    g_pSurveyLine->m_csLineName.clear();
    f.lineId = g_pSurveyLine->LineIdText();
  }
  for (int i = 0; i < group->nFiles; ++i) f.records.push_back(group->ResolveFilePath(i));
  const std::string listFolder = platform::FolderOf(listPath);
  const std::pair<int, const std::string*> results[] = {
      {list.bHasDatafile, &list.datafile}, {list.bHasResultfile, &list.resultfile}, {list.bHasQuintar, &list.quintar}};
  for (const auto& [present, name] : results)
    if (present == 1 && !name->empty()) f.results.push_back(platform::JoinPath(listFolder, *name));
  return f;
}

int CopyFileListWithRecords(const std::string& listPath, const std::string& root, std::vector<std::string>* notCopied) {
  const CLineFiles f = ReadLineFiles(listPath);
  if (!f.read) return 0;  // refused with a message
  const std::string folder = platform::JoinPath(root, "KVDData_" + f.lineId);
  if (platform::FolderExists(folder) || !platform::MakeFolders(folder)) {
    platform::AfxMessageBox(Tr("Failed to create new directory", "新しいフォルダを作成できません"));
    return 0;
  }
  std::vector<std::string> sources{listPath};
  sources.insert(sources.end(), f.records.begin(), f.records.end());
  sources.insert(sources.end(), f.results.begin(), f.results.end());

  int copied = 0;
  std::vector<std::string> missed;
  bool giveUp = false;
  for (const std::string& source : sources) {
    if (!giveUp && file_list_copy_detail::CopyWithRetry(source, folder)) {
      ++copied;
      continue;
    }
    giveUp = true;
    missed.push_back(platform::FileNameOf(source));
  }
  std::string report = platform::Format(Tr("%d files were copied !", "%d個のファイルをコピーしました！"), copied);
  if (!missed.empty()) {
    report += Tr("\n\nNot copied:", "\n\nコピーされなかったファイル:");
    for (const std::string& n : missed) report += "\n" + n;
  }
  platform::AfxMessageBox(report);
  if (notCopied) *notCopied = missed;
  return copied;
}

CDlgCopyFiles::CDlgCopyFiles(const std::string& folder, const std::string& extension, const std::string& root)
    : CDialog(IDD, "Copy files"), m_csFolder(folder), m_csExtension(extension), m_csRoot(root) {
  BindListBox(IDC_FILES, "", m_iChoice);
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

bool CDlgCopyFiles::OnInitDialog() {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(m_csFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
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
  if (m_iChoice >= 0 && m_iChoice < static_cast<int>(items.size())) {
    const std::string name = items[static_cast<std::size_t>(m_iChoice)];
    const std::string path = platform::JoinPath(m_csFolder, name);
    if (name.find("xml") != std::string::npos) CopyFileListWithRecords(path, m_csRoot);
    else CopyOneFieldFile(path, m_csRoot);
  }
  EndDialog(platform::IDOK);
}
