#include "batch/frame/batch_processing.h"

#include <cstdlib>
#include <exception>

#include "core/globals.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "formats/seg2/seg2_file.h"
#include "formats/win/win_file_reader.h"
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
  CSeg2File seg2;
  try {
    switch (CSeg2File::FileTypeFromName(path, 0, scratch)) {
      case kFileSeg2:
        return seg2.OpenSeg2File(path, rows, headers, 0, 1);
      case kFileOrg:
        return seg2.OpenOrgFile(path, rows, headers, 0);
      case kFile8hd:
        return seg2.Open8hdFile(path, rows, headers, 0, 1);
      case kFileNsEwUdDat:
        return seg2.ReadNsEwUdFile(path, rows[0], 0, headers[0]) > 0 ? 1 : 0;
      case kFileWin:
        return CWinFileReader().ReadWinFile(path, 3, 1.0f, rows, headers, 0, 0);
      default:
        return 0;
    }
  } catch (const std::exception&) {
    // A reader that gives up half-way counts as a file that could not be read.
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
