/*
 * Appends the traces of further files behind those in memory. Both importers only build a list of
 * paths; one shared loop finds each file's type, hands the file to the matching reader and moves
 * the insertion index on by the traces read. The starting index comes from the global trace count,
 * which is read but not written here, so a second import must wait until the caller has stored the
 * returned count.
 */
#include "filelist/batch_append.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/globals.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "filelist/file_group.h"
#include "formats/recorders/logger_file_reader.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

constexpr int kMaxSelectedFiles = 50;

// Appends the files one by one behind `count`; returns the new count.
int AppendPaths(const std::vector<std::string>& paths, float** rows, CHeader* headers, CHeaderXY* coordinates,
                bool skipUnknown) {
  // Clamping keeps the start index within the store even if the global count is out of range.
  int count = std::clamp(parameter.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
  std::string notRead;
  for (const std::string& path : paths) {
    // Tested before each file, so the message appears only when a file is still waiting; the files
    // after it are neither read nor named.
    if (count >= g_TraceStore.nMaxTraces) {
      AfxMessageBox(Format("Number of traces is too large ! \n\n Maximum trace number is  %d", g_TraceStore.nMaxTraces));
      break;
    }
    const int type = AppendFileType(path);
    // The folder import passes true, so unrecognised files are passed over silently. A file with a
    // recognised type but no reader is still named in the message.
    if (type < 0 && skipUnknown) continue;
    const int n = type < 0 ? -1 : ReadFileOfType(path, type, rows, headers, count, coordinates);
    if (n < 0) {
      notRead += "\n" + FileNameOf(path);
      continue;
    }
    // Limits the step to the room left: with a maximum of 100 and a count of 96, a result of 10
    // adds 4. A result of 0 leaves the index in place, so the next file uses the same rows.
    count += std::clamp(n, 0, g_TraceStore.nMaxTraces - count);
  }
  if (!notRead.empty())
    AfxMessageBox(Tr("These files were not appended: their formats cannot be appended yet in this version.",
                     "次のファイルは追加できません(この版では未対応の形式です)。") +
                  notRead);
  return count;
}

}  // namespace

CBatchProcessing::CBatchProcessing() : CDialog(IDD, "Batch processing") {}

int AppendFileType(const std::string& path) {
  // The content tests below run only when this call gives no type.
  const int type = CSeg2File::ListFileTypeFromName(path, 1);
  if (type >= 0) return type;
  if (CSeg2File::IsSuspensionFile(path) == 1) return 17;
  if (CSeg2File::IsVelocityLogFile(path) == 1) return 11;
  return -1;
}

int ReadFileOfType(const std::string& path, int type, float** rows, CHeader* headers, int first,
                   CHeaderXY* coordinates) {
  CTraceStore& s = g_TraceStore;
  // Returns 0 rather than -1, so the caller does not report an unsupported format.
  if (!rows || !headers || first < 0 || first >= s.nMaxTraces) return 0;
  CSeg2File seg2;
  int n = 0;
  switch (type) {
    case 0:
      n = seg2.OpenSeg2FileWithCoordinates(path, rows, headers, first, 1, coordinates);
      break;
    case 1:
      n = seg2.OpenOrgFile(path, rows, headers, first);
      break;
    case 2:
      n = seg2.Open8hdFile(path, rows, headers, first, 1);
      break;
    case 9:
      n = seg2.OpenSegyFile(path, rows, headers, &g_FileGroup, first, 0);
      break;
    case 14:
      n = seg2.OpenTextColumnsFile(path, rows, headers, first);
      break;
    case 6:
      n = seg2.OpenSeg1File(path, rows, headers, first);
      break;
    case 8: {
      const int end = seg2.OpenDztFile(path, rows, first, headers);
      // This reader returns the index after its last trace, not a count: first 24 and end 30 give
      // 6.
      n = end < 0 ? end : end - first;
      break;
    }
    case 10:
      n = seg2.ReadCdmFile(path, headers[first], rows[first], s.nMaxSamples);
      // The receiver value follows the row index, so row 3 gets 300.
      if (n > 0) headers[first].i_receiver = first * 100;
      break;
    case 11:
      n = seg2.OpenVelocityLogFile(path, rows, headers, first);
      break;
    case 12:
      n = CLoggerFileReader().ReadCsvFile(path, rows, headers, first);
      break;
    case 13:
      n = CLoggerFileReader().ReadLoggerTextFile(path, rows, headers, first);
      break;
    case 17:
      n = seg2.OpenSuspensionFile(path, rows, headers, 0, first);
      break;
    default:
      return -1;
  }
  // Turns a reader's negative result into 0, which keeps -1 for types without a case above.
  return std::max(n, 0);
}

int AppendSelectedFiles(CBatchProcessing& batch, float** rows, CHeader* headers, CStrongMotionDataSet* strongMotion,
                        CHeaderXY* coordinates, CFileGroup& group, int coordinateSystem) {
  (void)batch;
  (void)strongMotion;
  (void)group;
  (void)coordinateSystem;
  FileDialogSpec spec;
  spec.title = Tr("Append files", "ファイルの追加");
  spec.filter = "Waveform files (*.*)|*.*||";
  spec.initialFolder = g_csDataFolder;
  spec.multiSelect = true;
  std::vector<std::string> paths = GetUi().GetOpenFileNames(spec);
  if (static_cast<int>(paths.size()) > kMaxSelectedFiles) {
    AfxMessageBox(Format(Tr("Only the first %d files are appended.", "最初の %d ファイルだけを追加します。"),
                         kMaxSelectedFiles));
    paths.resize(kMaxSelectedFiles);
  }
  return AppendPaths(paths, rows, headers, coordinates, false);
}

int AppendFolderFiles(const std::string& folder, float** rows, CHeader* headers, CStrongMotionDataSet* strongMotion,
                      platform::Canvas* canvas, CHeaderXY* coordinates, int coordinateSystem) {
  (void)strongMotion;
  (void)canvas;
  (void)coordinateSystem;
  std::vector<std::string> paths;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception. Subfolders are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError)) paths.push_back(entry.path().string());
  }
  // Directory iteration has no defined order, so sorting fixes the trace order. The comparison is
  // by character: "10.dat" comes before "2.dat".
  std::sort(paths.begin(), paths.end());
  return AppendPaths(paths, rows, headers, coordinates, true);
}
