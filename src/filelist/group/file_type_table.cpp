// The file-type table: every format's open, list read and header-only read
// in one row.
#include "filelist/group/file_type_table.h"

#include <algorithm>
#include <exception>

#include "core/globals.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "filelist/recorders/waveform_set.h"
#include "filelist/table/trace_table_document.h"
#include "formats/recorders/data_loggers/accelerometer_log.h"
#include "formats/recorders/data_loggers/logger_file_reader.h"
#include "formats/recorders/data_loggers/mtd_file.h"
#include "formats/recorders/instruments/seismometer_file.h"
#include "formats/recorders/recorder_document_io.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "formats/win/win_file_reader.h"
#include "platform/file.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace file_type_table_detail {

using platform::AfxMessageBox;
using platform::Format;

// The document's readers other than SEG-2 and the recorder's say why they
// failed when they throw.
template <FileTypeReader body>
int Caught(CFileTypeRead& r) {
  try {
    return body(r);
  } catch (const std::exception& e) {
    AfxMessageBox(Format("%s\n\n%s", Tr("Failed to open a file (in DOC).", "ファイルを開けませんでした。"), e.what()));
    return 0;
  }
}

// A list's read names the file that failed; its header-only read is silent.
template <FileTypeReader body>
int CaughtInList(CFileTypeRead& r) {
  try {
    return body(r);
  } catch (const std::exception& e) {
    AfxMessageBox(Format("%s\n\n%s", r.path.c_str(), e.what()));
    return 0;
  }
}

template <FileTypeReader body>
int CaughtSilently(CFileTypeRead& r) {
  try {
    return body(r);
  } catch (const std::exception&) {
    return 0;
  }
}

// Readers by path close the file the document opened.
void CloseFile(CFileTypeRead& r) {
  if (r.file) r.file->Close();
}

int MaxTraces() { return g_TraceStore.nMaxTraces; }

// ---- The document's open.

int OpenSeg2(CFileTypeRead& r) {
  try {
    return r.seg2->ReadSeg2(*r.file, r.rows, r.headers, r.index, 1, r.coordinates, *r.note, *r.info);
  } catch (const std::exception&) {
    AfxMessageBox("Failed to open a file (in DOC).");
    return 0;
  }
}

// The recorder, radar and logger formats (types 1, 6, 8, 10, 11, 17).
template <int type>
int OpenRecorder(CFileTypeRead& r) {
  return ReadRecorderDocumentFile(type, *r.file, r.path, r.rows, r.headers, r.index);
}

int Open8hd(CFileTypeRead& r) { return r.seg2->Read8hd(*r.file, r.rows, r.headers, r.index, 1); }

int OpenStrongMotionText(CFileTypeRead& r) {
  CloseFile(r);
  CStrongMotionDataSet& set = UseStrongMotionDataSet();
  if (set.OpenKNetTextFile(r.path) < 1) return 0;
  set.WriteSummary();
  return set.FillTraces(r.index, r.headers, r.rows, 0) - r.index;
}

int OpenStrongMotionSet(CFileTypeRead& r) {
  CStrongMotionDataSet& set = UseStrongMotionDataSet();
  if (set.Load(*r.file) < 0) return 0;
  return set.FillTraces(r.index, r.headers, r.rows, 0) - r.index;
}

int OpenTraceTable(CFileTypeRead& r) {
  if (r.index >= MaxTraces()) return 0;
  return OpenTraceTableDocument(*r.file, r.rows + r.index, r.headers + r.index, MaxTraces() - r.index);
}

int OpenNsEwUdDat(CFileTypeRead& r) {
  CloseFile(r);
  if (r.index >= MaxTraces()) return 0;
  return r.seg2->ReadNsEwUdFile(r.path, r.rows[r.index], r.index, r.headers[r.index]) > 0 ? 1 : 0;
}

int OpenSegy(CFileTypeRead& r) { return r.seg2->ReadSegy(*r.file, r.rows, r.headers, 1, r.index, 1); }

int OpenCsv(CFileTypeRead& r) {
  CloseFile(r);
  return CLoggerFileReader().ReadCsvFile(r.path, r.rows, r.headers, r.index);
}

int OpenLoggerText(CFileTypeRead& r) {
  CloseFile(r);
  return CLoggerFileReader().ReadLoggerTextFile(r.path, r.rows, r.headers, r.index);
}

int OpenTextColumns(CFileTypeRead& r) {
  CloseFile(r);
  return r.seg2->OpenTextColumnsFile(r.path, r.rows, r.headers, r.index);
}

int OpenWin(CFileTypeRead& r) {
  CloseFile(r);
  // As many channels as the file's first second holds.
  return std::max(CWinFileReader().OpenWinFile(r.path, 0, 1.0f, r.rows, r.headers, r.index, r.winMode, 1), 0);
}

int OpenMicrotremorRecorder(CFileTypeRead& r) {
  CloseFile(r);
  return r.recorderSet->ReadOskaFile(r.path, r.rows, r.headers, r.index, r.removeTrend, 1);
}

int OpenAccelerometerLog(CFileTypeRead& r) {
  CloseFile(r);
  if (r.index != 0) {
    AfxMessageBox(Tr("Accelerometer logs are opened as new data only.", "加速度ログは新しいデータとしてのみ開けます。"));
    return 0;
  }
  return ReadAccelerometerLogFile(r.path, r.rows, r.headers);
}

int OpenSeismometerText(CFileTypeRead& r) {
  CloseFile(r);
  if (r.index >= MaxTraces()) return 0;
  return ReadSeismometerTextFile(r.path, &r.headers[r.index], r.rows[r.index], g_TraceStore.nMaxSamples) > 0 ? 1 : 0;
}

int OpenMtd(CFileTypeRead& r) {
  if (r.index != 0) {
    AfxMessageBox(Tr(".mtd files are opened as new data only.", ".mtd ファイルは新しいデータとしてのみ開けます。"));
    return 0;
  }
  return ReadMtdFile(*r.file, r.rows, r.headers);
}

// ---- A file list's reads (rows from 0, by path).

int ReadSeg2(CFileTypeRead& r) {
  return CSeg2File().OpenSeg2FileWithCoordinates(r.path, r.rows, r.headers, 0, 1, r.coordinates);
}
int ReadOrg(CFileTypeRead& r) { return CSeg2File().OpenOrgFile(r.path, r.rows, r.headers, 0); }
int Read8hd(CFileTypeRead& r) { return CSeg2File().Open8hdFile(r.path, r.rows, r.headers, 0, 1); }
int ReadSeg1(CFileTypeRead& r) { return CSeg2File().OpenSeg1File(r.path, r.rows, r.headers, 0); }
int ReadSegy(CFileTypeRead& r) {
  return CSeg2File().OpenSegyFile(r.path, r.rows, r.headers, r.fromList ? 1 : 0, 0, 0);
}
int ReadVelocityLog(CFileTypeRead& r) { return CSeg2File().OpenVelocityLogFile(r.path, r.rows, r.headers, 0); }
int ReadCsv(CFileTypeRead& r) { return CLoggerFileReader().ReadCsvFile(r.path, r.rows, r.headers, 0); }
int ReadTextColumns(CFileTypeRead& r) { return CSeg2File().OpenTextColumnsFile(r.path, r.rows, r.headers, 0); }
int ReadWin(CFileTypeRead& r) {
  return CWinFileReader().OpenWinFile(r.path, 3, 1.0f, r.rows, r.headers, 0, r.winMode, 0);
}
int ReadMicrotremorRecorder(CFileTypeRead& r) {
  // Without a message per file: a survey of hundreds of files would show
  // as many boxes; a file that gives nothing is reported by the list.
  // Its amplitudes are in Gal: the record install says so from the type.
  return CWaveformSet(r.gainTableFolder).ReadOskaFile(r.path, r.rows, r.headers, 0, r.removeTrend, 0);
}
int ReadSuspension(CFileTypeRead& r) { return CSeg2File().OpenSuspensionFile(r.path, r.rows, r.headers, 0, 0); }
int ReadMtd(CFileTypeRead& r) {
  platform::CFile file;
  if (!file.Open(r.path, platform::CFile::modeRead)) return -1;
  return ReadMtdFile(file, r.rows, r.headers);
}

// ---- A file list's header-only reads.

int Seg2Headers(CFileTypeRead& r) {
  return CSeg2File().OpenSeg2HeadersWithCoordinates(r.path, r.headers, r.coordinates, *r.info);
}
int OrgHeaders(CFileTypeRead& r) { return CSeg2File().OpenOrgHeaders(r.path, r.headers); }
int Headers8hd(CFileTypeRead& r) { return CSeg2File().Open8hdHeaders(r.path, r.headers); }
int SegyHeaders(CFileTypeRead& r) { return CSeg2File().OpenSegyHeaders(r.path, r.headers, 0); }
int VelocityLogHeaders(CFileTypeRead& r) { return CSeg2File().OpenVelocityLogHeaders(r.path, r.headers); }
int CsvHeaders(CFileTypeRead& r) { return CLoggerFileReader().ReadCsvHeaders(r.path, r.headers); }
int TextColumnsHeaders(CFileTypeRead& r) { return CSeg2File().OpenTextColumnsHeaders(r.path, r.headers, 0); }
int WinHeaders(CFileTypeRead& r) { return CWinFileReader().CountWinSamples(r.path, 3, r.headers); }
int MicrotremorRecorderHeaders(CFileTypeRead& r) {
  return CWaveformSet(r.gainTableFolder).ReadOskaFileHeaders(r.path, r.headers);
}
int SuspensionHeaders(CFileTypeRead& r) { return CSeg2File().OpenSuspensionHeaders(r.path, r.headers, 0); }
int MtdHeaders(CFileTypeRead& r) { return OpenMtdHeaders(r.path, r.headers); }

// ---- Content probes.

int LoggerTextProbe(const std::string& path) { return CLoggerFileReader().IsLoggerTextFile(path); }

// clang-format off
constexpr CFileTypeRow kRows[kFileTypeCount] = {
  // type                      name                       content probe                  document open                            list read                                  list header-only read
  {kFileSeg2,                "SEG-2",                   nullptr,                       OpenSeg2,                                CaughtInList<ReadSeg2>,                    CaughtSilently<Seg2Headers>},
  {kFileOrg,                 "417-series .ORG",         CSeg2File::IsOrgFile,          OpenRecorder<kFileOrg>,                  CaughtInList<ReadOrg>,                     CaughtSilently<OrgHeaders>},
  {kFile8hd,                 "8-header",                nullptr,                       Caught<Open8hd>,                         CaughtInList<Read8hd>,                     CaughtSilently<Headers8hd>},
  {kFileStrongMotionText,    "strong-motion text",      nullptr,                       Caught<OpenStrongMotionText>,            nullptr,                                   nullptr},
  {kFileStrongMotionSet,     "strong-motion data set",  nullptr,                       Caught<OpenStrongMotionSet>,             nullptr,                                   nullptr},
  {kFileTraceTable,          "trace-table",             nullptr,                       Caught<OpenTraceTable>,                  nullptr,                                   nullptr},
  {kFileSeg1,                "416MX SEG1",              CSeg2File::IsSeg1File,         OpenRecorder<kFileSeg1>,                 CaughtInList<ReadSeg1>,                    nullptr},
  {kFileNsEwUdDat,           "ns/ew/ud .DAT",           nullptr,                       Caught<OpenNsEwUdDat>,                   nullptr,                                   nullptr},
  {kFileDzt,                 "GPR .dzt",                nullptr,                       OpenRecorder<kFileDzt>,                  nullptr,                                   nullptr},
  {kFileSegy,                "SEG-Y",                   nullptr,                       Caught<OpenSegy>,                        CaughtInList<ReadSegy>,                    CaughtSilently<SegyHeaders>},
  {kFileCdm,                 "data-logger .cdm",        nullptr,                       OpenRecorder<kFileCdm>,                  nullptr,                                   nullptr},
  {kFileVelocityLog,         "velocity log",            CSeg2File::IsVelocityLogFile,  OpenRecorder<kFileVelocityLog>,          CaughtInList<ReadVelocityLog>,             CaughtSilently<VelocityLogHeaders>},
  {kFileCsv,                 "logger .csv",             nullptr,                       Caught<OpenCsv>,                         CaughtInList<ReadCsv>,                     CaughtSilently<CsvHeaders>},
  {kFileLoggerText,          "logger text",             LoggerTextProbe,               Caught<OpenLoggerText>,                  nullptr,                                   nullptr},
  {kFileTextColumns,         "text column",             nullptr,                       Caught<OpenTextColumns>,                 CaughtInList<ReadTextColumns>,             CaughtSilently<TextColumnsHeaders>},
  {kFileWin,                 "WIN",                     nullptr,                       Caught<OpenWin>,                         CaughtInList<ReadWin>,                     CaughtSilently<WinHeaders>},
  {kFileMicrotremorRecorder, "microtremor recorder",    nullptr,                       OpenMicrotremorRecorder,                 CaughtInList<ReadMicrotremorRecorder>,     CaughtSilently<MicrotremorRecorderHeaders>},
  {kFileSuspension,          "suspension PS-logging",   CSeg2File::IsSuspensionFile,   OpenRecorder<kFileSuspension>,           CaughtInList<ReadSuspension>,              CaughtSilently<SuspensionHeaders>},
  {kFileAccelerometerLog,    "accelerometer log",       nullptr,                       Caught<OpenAccelerometerLog>,            nullptr,                                   nullptr},
  {kFileSeismometerText,     "seismometer text",        nullptr,                       Caught<OpenSeismometerText>,             nullptr,                                   nullptr},
  {kFileMtd,                 ".mtd",                    nullptr,                       Caught<OpenMtd>,                         CaughtInList<ReadMtd>,                     CaughtSilently<MtdHeaders>},
};
// clang-format on

}  // namespace file_type_table_detail

const CFileTypeRow* FileTypeRowOf(int type) {
  namespace d = file_type_table_detail;
  if (type < 0 || type >= kFileTypeCount) return nullptr;
  static_assert([] {
    for (int t = 0; t < kFileTypeCount; ++t)
      if (d::kRows[t].type != t) return false;
    return true;
  }(), "the rows of the file-type table are in the order of the codes");
  return &d::kRows[type];
}
