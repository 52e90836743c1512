#include "batch/frame/batch_processing.h"

#include <cstdlib>
#include <exception>

#include "core/globals.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/group/file_group.h"
#include "filelist/group/file_type_table.h"
#include "formats/seg2/seg2_file.h"
#include "platform/number_scanner.h"
#include "platform/ui.h"

using platform::ControlKind;

namespace batch_processing_detail {
// Ids of the two group boxes (they have none in the template).
constexpr int kOutputGroup = 1189;
constexpr int kKeyGroup = 1190;
}  // namespace batch_processing_detail

CBatchProcessing::CBatchProcessing() : CDialog(IDD, "Batch") {
  BindCheck(IDC_FILE_BY_FILE, "Processing is done file by file", m_bFileByFile);
  AddControl(batch_processing_detail::kOutputGroup, ControlKind::Group, "Output file");
  BindRadio({{IDC_SEG2, "Seg2"}, {IDC_EIGHT_HEADER, "8 header"}}, m_iOutputFormat);
  AddControl(batch_processing_detail::kKeyGroup, ControlKind::Group, "Key");
  BindRadio({{IDC_BY_KEY_FILE, "By key file"}, {IDC_BY_DIALOG, "By dialog box"}}, m_iKeySource);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

bool CBatchProcessing::OnInitDialog() {
  const bool result = CDialog::OnInitDialog();
  // The SEG-2 output is not offered by the template.
  ShowItem(IDC_SEG2, false);
  return result;
}

std::vector<std::string> CBatchProcessing::ChooseFiles() const {
  platform::FileDialogSpec spec;
  spec.filter = "All files(*.*)|*.*||";
  spec.initialName = "*.*";
  spec.initialFolder = g_csDataFolder;
  spec.multiSelect = true;
  spec.overwritePrompt = false;
  return platform::GetUi().GetOpenFileNames(spec);
}

int CBatchProcessing::OpenBatchFile(const std::string& path, float** rows, CHeader* headers) {
  if (!rows || !headers) return 0;
  CTraceParams scratch;
  const int type = CSeg2File::FileTypeFromName(path, 0, scratch);
  const FileTypeReader reader = FileTypeReaderFor(type, kReadByBatch);
  if (!reader) return 0;
  CFileTypeRead read;
  read.path = path;
  read.rows = rows;
  read.headers = headers;
  // A WIN input takes the channels as the file list's read does.
  read.winMode = g_FileGroup.iWinOption;
  read.report = CReadReport::ForUser();
  try {
    const int n = reader(read);
    read.report.Show();
    return n;
  } catch (const std::exception&) {
    // A reader that gives up half-way counts as a file that could not be read.
    read.report.Show();
    return -1;
  }
}

int CBatchProcessing::ParseExcludedChannels(const std::string& text, int traceCount, std::int32_t* flags) {
  // Whole numbers separated by blanks, each a whole token; the list ends at
  // the first word that is not one.
  platform::CNumberScanner in(text);
  int read = 0;
  long long n = 0;
  while (read < 20 && in.Number(n)) {
    ++read;
    if (flags && n >= 1 && n <= traceCount) flags[n - 1] = 0;
  }
  return read;
}
