/*
 * Appends files behind the traces in memory and returns the new trace count. AppendSelectedFiles
 * and AppendFolderFiles gather paths, find each file's type and hand both to one CAppendRun, whose
 * Append reads through ReadFileOfType into the rows at the running count. That count moves only by
 * traces actually read, so a refused file leaves no gap. Strong-motion text files take no rows at
 * first: they collect in their data set until Finish lets it fill the rows and supply the count.
 * Finish must therefore follow the last Append, and its result goes to the caller.
 */
#include "batch/append/batch_append.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/globals.h"
#include "batch/frame/batch_run.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/status_text.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "filelist/group/file_list.h"
#include "filelist/group/file_type_table.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "platform/drawing/canvas.h"
#include "platform/number_reader.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace batch_append_detail {

constexpr int kMaxSelectedFiles = 50;

// The number in a file's name: the first digit or minus sign and the
// digits right after it (st01.sg2 gives 1); none when the name has none.
std::optional<int> FileNumber(const std::string& path) {
  std::string digits;
  if (KeepNumericCharacters(platform::FileNameOf(path), digits) < 1) return std::nullopt;
  // A minus sign with no digit behind it is no number.
  if (digits == "-") return std::nullopt;
  // Digits beyond what a number holds are as far out as the clamp.
  const long long v = platform::NumberOf<long long>(digits).value_or(digits[0] == '-' ? -2000000LL : 2000000LL);
  // The bound keeps the callers' multiplication by 100 inside an int: 2000000 * 100 is 200000000.
  return static_cast<int>(std::clamp(v, -2000000LL, 2000000LL));
}

// One appender run: the running count, the strong-motion files met and
// the files that could not be appended.
struct CAppendRun {
  CAppendRun(float** r, CHeader* h, CHeaderXY* c, CStrongMotionDataSet* s)
      : rows(r), headers(h), coordinates(c), strongMotion(s) {}
  float** rows;
  CHeader* headers;
  CHeaderXY* coordinates;
  // May be null; Append and Finish then both use UseStrongMotionDataSet().
  CStrongMotionDataSet* strongMotion;
  bool keepComponents = true;
  // Traces so far, and so also the index of the next free row.
  int count = 0;
  int strongMotionFiles = 0;
  // Names of files whose type has no append reader, each after a line break; Finish shows them in
  // one message.
  std::string notRead;

  // Reads one file of the type behind the running count; `counter` numbers
  // its components when they are not kept. Returns false when the trace
  // store is full (nothing more can be appended).
  bool Append(const std::string& path, int type, int counter) {
    const int capacity = g_TraceStore.nMaxTraces;
    // Strong-motion files need no row yet, so a full store does not stop them.
    if (type != kFileStrongMotionText && count >= capacity) {
      CReadReport report;
      recorder::ShowTooManyTraces(report, capacity);
      report.Show();
      return false;
    }
    const int first = count;
    int n = 0;
    if (type == kFileStrongMotionText) {
      CStrongMotionDataSet& set = strongMotion ? *strongMotion : UseStrongMotionDataSet();
      set.Allocate();
      CReadReport report;
      if (set.OpenKNetTextFile(path, report) > 0) ++strongMotionFiles;
      report.Show();
      return true;
    }
    n = ReadFileOfType(path, type, rows, headers, first, coordinates);
    if (n < 0) {
      notRead += "\n" + platform::FileNameOf(path);
      return true;
    }
    // Keeps the count inside the store whatever the reader answers: with capacity 100 and first
    // 98, an answer of 5 counts as 2.
    n = std::clamp(n, 0, capacity - first);
    count += n;
    if (n < 1) return true;
    if (!keepComponents)
      for (int i = first; i < count; ++i) headers[i].i_component = counter;
    // Only the last trace read is placed here, by its index in the whole set: with count 4 the
    // index is 3 and i_receiver becomes 300.
    if (type == kFileCdm) {
      // Logger files lie one metre apart: the trace's position in metres is its index.
      headers[count - 1].i_receiver = (count - 1) * 100;
      headers[count - 1].f_receiver = static_cast<float>(headers[count - 1].i_receiver);
    }
    const std::optional<int> number = FileNumber(path);
    // A name holds one position, so it serves only a file that gave a single trace. This step
    // comes after the logger placing and replaces it where both apply. A file st12.sg2 gets
    // i_receiver 1200.
    if (n == 1 && number && coordinates && coordinates[first].f_latitude > kNoGeographicPosition) {
      headers[first].i_receiver = *number * 100;
      headers[first].f_receiver = static_cast<float>(headers[first].i_receiver);
    }
    return true;
  }

  // The strong-motion data set's traces fill the rows from trace 0.
  int Finish() {
    if (!notRead.empty())
      platform::AfxMessageBox(Tr("These files were not appended: their formats cannot be appended.",
                                 "次のファイルは追加できません(この形式は追加できません)。") +
                              notRead);
    if (strongMotionFiles > 0) {
      CStrongMotionDataSet& set = strongMotion ? *strongMotion : UseStrongMotionDataSet();
      set.i_view_mode = 0;
      // The set starts at trace 0, so its answer replaces the running count instead of adding to
      // it.
      count = set.FillTraces(0, headers, rows, 0);
      set.WriteSummary();
    }
    return count;
  }
};

bool AskKeepComponents() {
  return platform::AfxMessageBox("Use receiver component in trace header ?", platform::MB_YESNO) == platform::IDYES;
}

}  // namespace batch_append_detail

int AppendFileType(const std::string& path) {
  const int type = CSeg2File::ListFileTypeFromName(path, 1);
  // A type found by the list check wins; the suspension and velocity-log checks run only for files
  // it did not recognise.
  if (type >= 0) return type;
  if (CSeg2File::IsSuspensionFile(path) == 1) return kFileSuspension;
  if (CSeg2File::IsVelocityLogFile(path) == 1) return kFileVelocityLog;
  return -1;
}

int ReadFileOfType(const std::string& path, int type, float** rows, CHeader* headers, int first,
                   CHeaderXY* coordinates) {
  // An unusable target counts as nothing read (0). Append treats that differently from -1, which
  // puts the file on its list of names that cannot be appended.
  if (!rows || !headers || first < 0 || first >= g_TraceStore.nMaxTraces) return 0;
  const FileTypeReader reader = FileTypeReaderFor(type, kReadByAppend);
  if (!reader) return -1;
  CFileTypeRead read;
  read.path = path;
  read.rows = rows;
  read.headers = headers;
  read.index = first;
  read.coordinates = coordinates;
  read.report = CReadReport::ForUser();
  int n = 0;
  try {
    n = reader(read);
  } catch (...) {
    // The report is local to this call, so its messages must be shown before the exception leaves.
    read.report.Show();
    throw;
  }
  read.report.Show();
  // A negative answer from a reader becomes 0, because -1 is reserved for a type that is not
  // appended.
  return std::max(n, 0);
}

int AppendSelectedFiles(CBatchProcessing& batch, float** rows, CHeader* headers, CStrongMotionDataSet* strongMotion,
                        CHeaderXY* coordinates, CFileGroup& group, int coordinateSystem) {
  namespace d = batch_append_detail;
  (void)group;
  (void)coordinateSystem;
  // Every early return hands this count back, so a caller that stores the result keeps the traces
  // it had.
  const int before = std::clamp(parameter.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
  if (!rows || !headers) return before;
  std::vector<std::string> paths = batch.ChooseFiles();
  if (paths.empty()) return before;
  if (static_cast<int>(paths.size()) > d::kMaxSelectedFiles) {
    platform::AfxMessageBox(platform::Format(Tr("Only the first %d files are appended.", "最初の %d ファイルだけを追加します。"),
                                             d::kMaxSelectedFiles));
    paths.resize(d::kMaxSelectedFiles);
  }
  d::CAppendRun run(rows, headers, coordinates, strongMotion);
  run.keepComponents = d::AskKeepComponents();
  run.count = before;
  int files = 0;
  // FileTypeFromName needs a parameter object; nothing here reads it afterwards.
  CTraceParams scratch;
  for (const std::string& path : paths) {
    // Also the component number when components are not kept. It is the place in the selection, so
    // the third file gets 3 even if the second gave no traces.
    ++files;
    if (!run.Append(path, CSeg2File::FileTypeFromName(path, 1, scratch), files)) break;
  }
  platform::AfxMessageBox(platform::Format("%d files have been appended !", files));
  return run.Finish();
}

int AppendSelectedFilesWithBatch(float** rows, CHeader* headers, CStrongMotionDataSet* strongMotion,
                                 CHeaderXY* coordinates, int coordinateSystem) {
  CBatchProcessing batch;
  return AppendSelectedFiles(batch, rows, headers, strongMotion, coordinates, g_FileGroup, coordinateSystem);
}

int AppendFolderFiles(const std::string& folder, float** rows, CHeader* headers, CStrongMotionDataSet* strongMotion,
                      platform::Canvas* dc, CHeaderXY* coordinates, int coordinateSystem) {
  namespace d = batch_append_detail;
  (void)coordinateSystem;
  const int before = std::clamp(parameter.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
  if (!rows || !headers) return before;
  platform::SetCurrentFolder(folder);
  const std::vector<std::string> paths = BatchFolderFiles(folder);
  d::CAppendRun run(rows, headers, coordinates, strongMotion);
  run.keepComponents = d::AskKeepComponents();
  run.count = before;
  int entries = 0;
  for (const std::string& path : paths) {
    const int type = AppendFileType(path);
    if (dc) dc->TextOut(kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format("%d %s %d", run.count, path.c_str(), type));
    // A full store ends the loop here, before Append would show its message. Once a strong-motion
    // file was met the loop goes on, since more of them need no row and Finish replaces the count.
    if (run.strongMotionFiles == 0 && run.count >= g_TraceStore.nMaxTraces) break;
    // Entries of unknown type are counted too, so a component number is the entry's place in the
    // folder list.
    ++entries;
    if (type < 0) continue;
    if (!run.Append(path, type, entries)) break;
  }
  const int count = run.Finish();
  platform::AfxMessageBox(platform::Format("%d files have been appended !", entries));
  return count;
}
