// Reading one file of the group into trace buffers with the list's
// geometry: the operation behind showing a file of the list, every gather
// loader and every loop over the files.
#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "core/globals.h"
#include "core/header.h"
#include "core/record_values.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "filelist/group/file_type_table.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace group_file_reading_detail {

// Metres to whole centimetres, rounded to the nearest (half away from
// zero, so that a source 10 m before the spread stays at -1000 cm), within
// the int range.
int ListCentimetres(double metres) {
  const double cm = std::round(MetresToCm<double>(metres));
  if (!(cm == cm)) return 0;
  return static_cast<int>(std::clamp(cm, -2147483520.0, 2147483520.0));
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::vector<CHeaderXY> ScratchCoordinates() {
  return std::vector<CHeaderXY>(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1)));
}

// The list's read of a file of a type (its header-only read with
// headersOnly) from the file-type table, into rows[0 ...]; -1 when the file
// cannot be opened, 0 when refused or when the type has no such reader. A
// reader that throws has read nothing: the full read names the file and
// the reason, the header-only read is silent.
int ReadByType(const CFileGroup& group, int type, const std::string& path, float** rows, CHeader* headers,
               CHeaderXY* coordinates, CRecordInfo* info, int removeTrend, bool headersOnly) {
  const CFileTypeRow* row = FileTypeRowOf(type);
  const FileTypeReader reader = !row            ? nullptr
                                : headersOnly   ? row->readHeaders
                                                : FileTypeReaderFor(type, kReadByList);
  if (!reader) return 0;
  CFileTypeRead read;
  read.path = path;
  read.rows = rows;
  read.headers = headers;
  read.coordinates = coordinates;
  read.info = info;
  read.winMode = group.iWinOption;
  read.removeTrend = removeTrend;
  read.gainTableFolder = group.csGainTableFolder;
  read.report = CReadReport::ForUser();
  try {
    const int n = reader(read);
    read.report.Show();
    return n;
  } catch (const std::exception& e) {
    read.report.Show();
    if (!headersOnly) platform::AfxMessageBox(platform::Format("%s\n\n%s", path.c_str(), e.what()));
    return 0;
  }
}

// Steps 1 to 5 shared by the full and the header-only reading: the type and
// path of record i, the reading, and the list's geometry over the traces
// read. Returns the reader's count.
template <typename Reader>
int ReadRecord(CFileGroup& g, int i, CHeader* headers, std::string& path, Reader read, bool headersOnly) {
  namespace d = group_file_reading_detail;
  const CGroupFileRecord* r = g.FindRecord(i);
  path.clear();
  if (!r || i >= g.nFiles || !headers) return 0;
  if (r->bHasFileType == 1 && r->file_type >= 0 && r->file_type < CFileGroup::kFileTypes)
    g.iCurrentFileType = r->file_type;
  const int type = g.iCurrentFileType;
  path = g.ResolveFilePath(i);
  int n = 0;
  if (type == kFileStrongMotionText) {
    n = read(kFileSeg2, path);
    if (n <= 0) {
      if (r->bHasFileName != 1) {
        const std::string org = g.MakeDefaultOrgName(i);
        path = org.empty() ? std::string() : platform::JoinPath(g.FolderForNames(), org);
      }
      n = path.empty() ? 0 : read(kFileOrg, path);
    }
  } else {
    n = read(type, path);
    if (n == 0 && !headersOnly) platform::AfxMessageBox(path);
  }
  const int maxTraces = g_TraceStore.nMaxTraces;
  const int row = std::clamp(type, 0, CFileGroup::kFileTypes - 1);
  for (int t = 0; t < std::min(n, maxTraces); ++t) {
    CHeader& h = headers[t];
    if (g.apply_source_position[row] == 0) h.i_source = d::ListCentimetres(r->shot_distance);
    if (g.apply_receiver_position[row] == 0) {
      const double metres = static_cast<double>(r->receiver_interval) * t + r->first_receiver;
      h.i_receiver = d::ListCentimetres(metres);
      h.f_receiver = static_cast<float>(h.i_receiver);
    }
  }
  if (d::Contains(path, "cmp")) g.bCmpNaming = 1;
  return n;
}

}  // namespace group_file_reading_detail

int CFileGroup::ReadGroupFile(float** traces, CHeader* headers, int i, const CGroupFileRead& read) {
  namespace d = group_file_reading_detail;
  std::string local;
  std::string& path = read.path ? *read.path : local;
  CHeaderXY* coordinates = read.coordinates;
  const int option = read.removeTrend;
  std::vector<CHeaderXY> scratch;
  if (!coordinates) {
    scratch = d::ScratchCoordinates();
    coordinates = scratch.data();
  }
  if (!traces) return 0;
  // Rows of memory that take another file no longer hold the record shown
  // (the install that shows a file names it again).
  if (traces == g_TraceStore.ppData) parameter.cs_record_path.clear();
  const int n = d::ReadRecord(*this, i, headers, path,
                           [&](int type, const std::string& p) {
                             return d::ReadByType(*this, type, p, traces, headers, coordinates, nullptr, option, false);
                           },
                           false);
  if (d::Contains(path, ".coh") || d::Contains(path, ".COH")) {
    bCoherenceData = 1;
    parameter.i_data_kind = kDataCoherence;
    parameter.i_data_domain = kDomainFk;
  } else if (d::Contains(path, ".pvi") || d::Contains(path, ".PVI")) {
    parameter.i_data_kind = kDataPhaseVelocity;
    parameter.i_data_domain = kDomainFrequency;
  }
  if (!path.empty()) csLastReadPath = path;
  // A record with values the program cannot compute or draw with is not
  // taken (it has said why).
  if (n > 0 && !AdmitRecordValues(path, headers, traces, std::min(n, g_TraceStore.nMaxTraces), coordinates)) return 0;
  if (n <= 0)
    platform::AfxMessageBox(Tr("Error in reading file. \n\n Make sure file-list(XML) and waveform data file are "
                               "placed in the same folder.",
                               "ファイルを開けませんでした。\n\n ファイルリスト（XML）と波形ファイルは同じフォルダーにありますか？"));
  const CGroupFileRecord* r = FindRecord(i);
  return n - (r ? r->number_of_auxiliary : 0);
}

int CFileGroup::ReadGroupFileHeaders(CHeader* headers, int i, const CGroupFileRead& read) {
  namespace d = group_file_reading_detail;
  std::string local;
  std::string& path = read.path ? *read.path : local;
  CHeaderXY* coordinates = read.coordinates;
  std::vector<CHeaderXY> scratch;
  if (!coordinates) {
    scratch = d::ScratchCoordinates();
    coordinates = scratch.data();
  }
  CRecordInfo localInfo;
  CRecordInfo& record = read.info ? *read.info : localInfo;
  const int n = d::ReadRecord(*this, i, headers, path,
                           [&](int type, const std::string& p) {
                             return d::ReadByType(*this, type, p, nullptr, headers, coordinates, &record, 0, true);
                           },
                           true);
  const CGroupFileRecord* r = FindRecord(i);
  return n - (r ? r->number_of_auxiliary : 0);
}

CFileGroupReadingState CFileGroup::ReadingState() const {
  return {csLastReadPath, iCurrentFileType, bCmpNaming, bCoherenceData};
}

void CFileGroup::RestoreReadingState(const CFileGroupReadingState& state) {
  csLastReadPath = state.lastReadPath;
  iCurrentFileType = state.fileType;
  bCmpNaming = state.cmpNaming;
  bCoherenceData = state.coherence;
}
