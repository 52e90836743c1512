// The file-type table: every format's open, list read and header-only read
// in one row.
#include "filelist/group/file_type_table.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/recorders/waveform_set.h"
#include "filelist/table/trace_table_document.h"
#include "formats/recorders/data_loggers/accelerometer_log.h"
#include "formats/recorders/data_loggers/logger_file_reader.h"
#include "formats/recorders/data_loggers/mtd_file.h"
#include "formats/recorders/instruments/seismometer_file.h"
#include "formats/seg2/seg2_file.h"
#include "core/record_info.h"
#include "formats/seg2/seg2_safe_file.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "formats/win/win_file_reader.h"
#include "platform/files/file.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace file_type_table_detail {

using platform::Format;

// The document's readers other than SEG-2 and the recorder's say why they
// failed when they throw.
template <FileTypeReader body>
int Caught(CFileTypeRead& r) {
  // The reader is a template argument, so each instantiation is a plain function that fits a
  // FileTypeReader column of the table. A thrown std::exception becomes a refusal with its text
  // and a count of 0, which callers take as nothing read.
  try {
    return body(r);
  } catch (const std::exception& e) {
    r.report.Refuse(Format("%s\n\n%s", Tr("Failed to open a file (in DOC).", "ファイルを開けませんでした。"), e.what()));
    return 0;
  }
}

// Readers by path close the file the document opened.
void CloseFile(CFileTypeRead& r) {
  // A null file is accepted, since a read by path carries none.
  if (r.file) r.file->Close();
}

int MaxTraces() { return g_TraceStore.nMaxTraces; }

// ---- The document's open.

int OpenSeg2(CFileTypeRead& r) {
  // Has its own catch instead of Caught: the message is fixed and leaves out the exception's text.
  // The document's note, record information and coordinate headers are filled along with the rows,
  // which start at r.index.
  try {
    return r.seg2->ReadSeg2(*r.file, r.rows, r.headers,
                            {.first = r.index, .coordinates = r.coordinates, .note = r.note, .info = r.info}, r.report);
  } catch (const std::exception&) {
    r.report.Refuse("Failed to open a file (in DOC).");
    return 0;
  }
}

// The recorder, radar and logger formats (types 1, 6, 8, 10, 11, 17) read
// nothing beyond the trace store's capacity.
template <FileTypeReader body>
int Recorder(CFileTypeRead& r) {
  // Tests the target before the body touches it: with room for 100 traces, index 99 is read and
  // index 100 returns 0 without a reason in the report. Nothing is caught here, so a throw from
  // the body reaches the caller.
  if (!r.rows || !r.headers || r.index < 0 || r.index >= MaxTraces()) return 0;
  return body(r);
}

// The readers by path close the open file first; a failed close is no
// failure of the read.
void CloseQuietly(CFileTypeRead& r) {
  // Swallows the file exception because the readers that use this run under Recorder, which has no
  // catch; a failed close would otherwise end the open before the file was read by its path.
  try {
    CloseFile(r);
  } catch (const platform::CFileException&) {
  }
}

int OpenOrg(CFileTypeRead& r) { return CSeg2File().ReadOrg(*r.file, r.rows, r.headers, r.index, r.report); }
int OpenSeg1(CFileTypeRead& r) { return CSeg2File().ReadSeg1(*r.file, r.rows, r.headers, r.index, r.report); }
// ReadDzt gives the row after the last one filled, not a count. Starting at row 24 and ending at
// 72 makes 48 traces; an end at or below the start gives a number below 1, which means nothing
// read.
int OpenDzt(CFileTypeRead& r) { return CSeg2File().ReadDzt(*r.file, r.rows, r.index, r.headers, r.report) - r.index; }
// A logger file lies at the metre of its index.
int OpenCdm(CFileTypeRead& r) {
  CloseQuietly(r);
  // Fills the single row r.index, with at most nMaxSamples samples.
  const int n = CSeg2File().ReadCdmFile(r.path, r.headers[r.index], r.rows[r.index], g_TraceStore.nMaxSamples, r.report);
  // The receiver position counts hundredths of a metre, so index 3 is written as 300. It is set
  // after the read, and not when the read failed; ReadCdm, the read by path, does not set it.
  if (n > 0) r.headers[r.index].i_receiver = r.index * 100;
  return n;
}
int OpenVelocityLog(CFileTypeRead& r) { return CSeg2File().ReadVelocityLogFile(*r.file, r.rows, r.headers, r.index, r.report); }
int OpenSuspension(CFileTypeRead& r) {
  CloseQuietly(r);
  return CSeg2File().OpenSuspensionFile(r.path, r.rows, r.headers, 1, r.index, r.report);
}

// Uses the document's own CSeg2File, so what the reader keeps from its scan is still there for the
// document afterwards. The formats read through a temporary CSeg2File lose that at the end of the
// statement.
int Open8hd(CFileTypeRead& r) { return r.seg2->Read8hd(*r.file, r.rows, r.headers, r.index, 1, r.report); }

int OpenStrongMotionText(CFileTypeRead& r) {
  CloseFile(r);
  CStrongMotionDataSet& set = UseStrongMotionDataSet();
  // A result below 1 leaves before FillTraces, so the trace rows are not touched by a text file
  // that gave no record.
  if (set.OpenKNetTextFile(r.path, r.report) < 1) return 0;
  set.WriteSummary();
  // FillTraces returns the end row, hence the subtraction: records filled from row 6 up to end row
  // 9 count as 3 traces.
  return set.FillTraces(r.index, r.headers, r.rows, 0) - r.index;
}

int OpenStrongMotionSet(CFileTypeRead& r) {
  // A set opened as new data is a set of its own: the set before stays
  // with its record.
  if (r.index == 0) {
    // Must succeed before the next line uses g_pStrongMotion. With the start at row 0 the end row
    // that FillTraces returns is already the count, so nothing is subtracted.
    if (LoadNewStrongMotionDataSet(*r.file, r.report) < 0) return 0;
    return g_pStrongMotion->FillTraces(0, r.headers, r.rows, 0);
  }
  CStrongMotionDataSet& set = UseStrongMotionDataSet();
  // Data appended at a later row go through the set in use instead of a new one, and a negative
  // result leaves the rows as they are.
  if (set.Load(*r.file, r.report) < 0) return 0;
  return set.FillTraces(r.index, r.headers, r.rows, 0) - r.index;
}

int OpenTraceTable(CFileTypeRead& r) {
  // Keeps the room passed below at 1 or more. The table reader gets pointers already moved to the
  // first free row and the rows that remain: with 100 in all and index 90, it may fill 10.
  if (r.index >= MaxTraces()) return 0;
  return OpenTraceTableDocument(*r.file, r.rows + r.index, r.headers + r.index, MaxTraces() - r.index);
}

// One component file, one trace.
int NsEwUdDatInto(CSeg2File& seg2, CFileTypeRead& r) {
  // The reader's positive result is reduced to 1, because callers advance by traces. Rows and
  // headers are indexed here without a test, so r.index has to be a valid row on entry.
  return seg2.ReadNsEwUdFile(r.path, r.rows[r.index], r.index, r.headers[r.index], r.report) > 0 ? 1 : 0;
}

int OpenNsEwUdDat(CFileTypeRead& r) {
  // A close that throws is turned into a refusal by Caught, unlike in CloseQuietly, where the read
  // goes on.
  CloseFile(r);
  if (r.index >= MaxTraces()) return 0;
  return NsEwUdDatInto(*r.seg2, r);
}

int OpenSegy(CFileTypeRead& r) { return r.seg2->ReadSegy(*r.file, r.rows, r.headers, 1, r.index, 1, r.report); }

int OpenCsv(CFileTypeRead& r) {
  CloseFile(r);
  return CLoggerFileReader().ReadCsvFile(r.path, r.rows, r.headers, r.index, r.report);
}

// Shared by the document's open, which closes its file first, and the read by path, which has no
// open file. It therefore must not use r.file.
int ReadLoggerText(CFileTypeRead& r) { return CLoggerFileReader().ReadLoggerTextFile(r.path, r.rows, r.headers, r.index, r.report); }

int OpenLoggerText(CFileTypeRead& r) {
  CloseFile(r);
  return ReadLoggerText(r);
}

int OpenTextColumns(CFileTypeRead& r) {
  CloseFile(r);
  return r.seg2->OpenTextColumnsFile(r.path, r.rows, r.headers, r.index, r.report);
}

int OpenWin(CFileTypeRead& r) {
  CloseFile(r);
  // As many channels as the file's first second holds.
  return std::max(CWinFileReader().OpenWinFile(r.path, 0, 1.0f, r.rows, r.headers, r.index, r.winMode, 1, r.report), 0);
}

int OpenMicrotremorRecorder(CFileTypeRead& r) {
  CloseFile(r);
  // Needs r.recorderSet, the document's own reader, and gives the reader no report. The last
  // argument is 1 where the read by path passes 0 to go without a message per file.
  return r.recorderSet->ReadOskaFile(r.path, r.rows, r.headers, r.index, r.removeTrend, 1);
}

int OpenAccelerometerLog(CFileTypeRead& r) {
  CloseFile(r);
  // The reader is given no start row and would fill from row 0, over traces already in memory, so
  // every other index is refused first.
  if (r.index != 0) {
    r.report.Refuse(Tr("Accelerometer logs are opened as new data only.", "加速度ログは新しいデータとしてのみ開けます。"));
    return 0;
  }
  return ReadAccelerometerLogFile(r.path, r.rows, r.headers, r.report);
}

// One trace.
int ReadSeismometerText(CFileTypeRead& r) {
  // The result is reduced to one trace, and nMaxSamples bounds what is written to the row. The
  // index is not tested here: OpenSeismometerText does so before it calls, and the row must
  // likewise exist for a read by path.
  return ReadSeismometerTextFile(r.path, r.headers[r.index], r.rows[r.index], g_TraceStore.nMaxSamples, r.report) > 0 ? 1 : 0;
}

int OpenSeismometerText(CFileTypeRead& r) {
  CloseFile(r);
  if (r.index >= MaxTraces()) return 0;
  return ReadSeismometerText(r);
}

// Reads from the file the document opened, so it is not closed first as for the readers by path.
// The index is tested before the read because ReadMtdFile takes no start row.
int OpenMtd(CFileTypeRead& r) {
  if (r.index != 0) {
    r.report.Refuse(Tr(".mtd files are opened as new data only.", ".mtd ファイルは新しいデータとしてのみ開けます。"));
    return 0;
  }
  return ReadMtdFile(*r.file, r.rows, r.headers, r.report);
}

// ---- The reads by path (rows from r.index).

int ReadSeg2(CFileTypeRead& r) {
  // Works on a temporary CSeg2File, which leaves the document's reader and its scans alone, and
  // does not ask for the note or the record information.
  return CSeg2File().ReadSeg2(r.path, r.rows, r.headers, {.first = r.index, .coordinates = r.coordinates}, r.report);
}
int ReadOrg(CFileTypeRead& r) { return CSeg2File().OpenOrgFile(r.path, r.rows, r.headers, r.index, r.report); }
int Read8hd(CFileTypeRead& r) { return CSeg2File().Open8hdFile(r.path, r.rows, r.headers, r.index, 1, r.report); }
int ReadSeg1(CFileTypeRead& r) { return CSeg2File().OpenSeg1File(r.path, r.rows, r.headers, r.index, r.report); }
int ReadNsEwUdDat(CFileTypeRead& r) {
  // A named object is needed because NsEwUdDatInto takes a non-const reference, which cannot bind
  // to a temporary.
  CSeg2File seg2;
  return NsEwUdDatInto(seg2, r);
}
int ReadDzt(CFileTypeRead& r) {
  const int end = CSeg2File().OpenDztFile(r.path, r.rows, r.index, r.headers, r.report);
  // A negative end is an error code and goes out unchanged. Subtracting the start would turn -1 at
  // index 24 into -25, and the caller could no longer tell that the file did not open.
  return end < 0 ? end : end - r.index;
}
int ReadSegy(CFileTypeRead& r) {
  return CSeg2File().OpenSegyFile(r.path, r.rows, r.headers, 1, r.index, 0, r.report);
}
int ReadCdm(CFileTypeRead& r) {
  return CSeg2File().ReadCdmFile(r.path, r.headers[r.index], r.rows[r.index], g_TraceStore.nMaxSamples, r.report);
}
int ReadVelocityLog(CFileTypeRead& r) { return CSeg2File().OpenVelocityLogFile(r.path, r.rows, r.headers, r.index, r.report); }
int ReadCsv(CFileTypeRead& r) { return CLoggerFileReader().ReadCsvFile(r.path, r.rows, r.headers, r.index, r.report); }
int ReadTextColumns(CFileTypeRead& r) {
  return CSeg2File().OpenTextColumnsFile(r.path, r.rows, r.headers, r.index, r.report);
}
int ReadWin(CFileTypeRead& r) {
  return CWinFileReader().OpenWinFile(r.path, 3, 1.0f, r.rows, r.headers, r.index, r.winMode, 0, r.report);
}
// Builds a reader for each file from the list's gain table folder, where the document's open uses
// the set it already has.
int ReadMicrotremorRecorder(CFileTypeRead& r) {
  // Without a message per file: a survey of hundreds of files would show
  // as many boxes; a file that gives nothing is reported by the list.
  // Its amplitudes are in Gal: the record install says so from the type.
  return CWaveformSet(r.gainTableFolder).ReadOskaFile(r.path, r.rows, r.headers, r.index, r.removeTrend, 0);
}
int ReadSuspension(CFileTypeRead& r) { return CSeg2File().OpenSuspensionFile(r.path, r.rows, r.headers, 0, r.index, r.report); }
int ReadMtd(CFileTypeRead& r) {
  // An .mtd file fills the rows from the first.
  if (r.index != 0) return 0;
  platform::CFile file;
  // Opens its own file, since r.file belongs to the document's open, and gives -1 for a file that
  // cannot be opened as the readers by path do.
  if (!file.Open(r.path, platform::CFile::modeRead)) return -1;
  return ReadMtdFile(file, r.rows, r.headers, r.report);
}

// ---- A file list's header-only reads.

int Seg2Headers(CFileTypeRead& r) {
  // The rows are null because no samples are wanted, and no start row is given: the headers go to
  // the front of r.headers whatever r.index holds.
  return CSeg2File().ReadSeg2(r.path, nullptr, r.headers,
                              {.headersOnly = true, .coordinates = r.coordinates, .info = r.info}, r.report);
}
int OrgHeaders(CFileTypeRead& r) { return CSeg2File().OpenOrgHeaders(r.path, r.headers); }
int Headers8hd(CFileTypeRead& r) { return CSeg2File().Open8hdHeaders(r.path, r.headers); }
int SegyHeaders(CFileTypeRead& r) { return CSeg2File().OpenSegyHeaders(r.path, r.headers, 0, r.report); }
int VelocityLogHeaders(CFileTypeRead& r) { return CSeg2File().OpenVelocityLogHeaders(r.path, r.headers); }
int CsvHeaders(CFileTypeRead& r) { return CLoggerFileReader().ReadCsvHeaders(r.path, r.headers, r.report); }
int TextColumnsHeaders(CFileTypeRead& r) { return CSeg2File().OpenTextColumnsHeaders(r.path, r.headers, 0, r.report); }
int WinHeaders(CFileTypeRead& r) { return CWinFileReader().CountWinSamples(r.path, 3, r.headers); }
int MicrotremorRecorderHeaders(CFileTypeRead& r) {
  return CWaveformSet(r.gainTableFolder).ReadOskaFileHeaders(r.path, r.headers);
}
int SuspensionHeaders(CFileTypeRead& r) { return CSeg2File().OpenSuspensionHeaders(r.path, r.headers, 0, r.report); }
int MtdHeaders(CFileTypeRead& r) { return OpenMtdHeaders(r.path, r.headers, r.report); }

// ---- Content probes.

int LoggerTextProbe(const std::string& path) { return CLoggerFileReader().IsLoggerTextFile(path); }

// ---- The document's save.

// The writers of traces refuse an empty memory; they write the headers of
// the traces as they stand.
template <int (*body)(CFileTypeWrite&, const CHeader*)>
int TracesSave(CFileTypeWrite& w) {
  CTraceStore& s = g_TraceStore;
  // Checked before the headers are gathered, so the writers called as body can rely on at least
  // one trace and on existing trace memory.
  if (w.count < 1 || !s.ppData) {
    w.report.Refuse(Tr("There is no waveform data to save.", "保存する波形データがありません。"));
    return 0;
  }
  // Sized for the full capacity of the store rather than for w.count, because GetCurrentHeaders is
  // given no limit and sets the number itself. The writers then go by w.count, not by n.
  std::vector<CHeader> headers(static_cast<std::size_t>(s.nMaxTraces));
  int n = 0;
  GetCurrentHeaders(n, headers.data());
  return body(w, headers.data());
}

int SaveSeg2(CFileTypeWrite& w, const CHeader* headers) {
  // Comparing with 1 maps any other result of the writer to 0, the failure value of a
  // FileTypeWriter.
  return CSeg2File().WriteSeg2File(w.path, w.rows, headers, w.count, w.report,
                                   {.coordinates = w.coordinates, .note = w.domainTag, .info = w.info}) == 1;
}
int SaveOrg(CFileTypeWrite& w, const CHeader* headers) {
  return CSeg2File().WriteOrgFile(w.path, w.rows, headers, w.count, w.report) == 1;
}
int Save8hd(CFileTypeWrite& w, const CHeader* headers) {
  return CSeg2File().Write8hdFile(w.path, w.rows, headers, w.count, w.report) == 1;
}
// A SEG1 name is saved as a SEG-2 file of the rows in memory; the document
// then holds a SEG-2 file.
int SaveSeg1(CFileTypeWrite& w, const CHeader* headers) {
  // Tells the document's save that the type differs from the row's, so that it does not go on
  // treating the data as SEG1.
  w.savedType = kFileSeg2;
  // Takes the rows of the store, not w.rows, which may be a stack made for display. TracesSave has
  // already made sure that they exist.
  return CSeg2File().WriteSeg2File(w.path, g_TraceStore.ppData, headers, w.count, w.report) == 1;
}

int SaveTraceTable(CFileTypeWrite& w) { return SaveTraceTableDocument(w.path) ? 1 : 0; }

// The strong-motion set, when it is in use; nothing is written otherwise.
int SaveStrongMotionSet(CFileTypeWrite& w) {
  // Comes before any file is begun, as g_pStrongMotion is used further down without a test of its
  // own.
  if (!StrongMotionInUse()) {
    w.report.Refuse(Tr("An .sgm file holds a set of strong-motion records, and none has been read. "
                       "Nothing was saved.\n\nUse another extension to save the traces.",
                       "強震記録のセットが読み込まれていないため、.sgm ファイルは保存できません。"
                       "何も保存されませんでした。\n\n波形を保存するには別の拡張子を使ってください。"));
    return 0;
  }
  CSeg2SafeFile out;
  std::string error;
  // Begin, Save and Commit form a chain in which ok carries the outcome and error the text of the
  // step that failed. Each step runs only when the ones before it succeeded.
  bool ok = out.Begin(w.path, &error);
  try {
    if (ok) g_pStrongMotion->Save(out.File());
  } catch (const std::exception& e) {
    // Clearing ok keeps Commit from running on a file that Save left half written.
    ok = false;
    error = e.what();
  }
  // The short-circuit matters: Commit must not be called after a failed Begin or Save, and would
  // then also overwrite the first error's text.
  ok = ok && out.Commit(&error);
  if (!ok) w.report.Refuse(Format("%s\n\n%s", Tr("The file cannot be saved.", "ファイルを保存できません。"), error.c_str()));
  return ok ? 1 : 0;
}

// The paths that read a type by path.
constexpr unsigned kList = kReadByList, kAppend = kReadByAppend, kBatch = kReadByBatch, kWatch = kReadByFolderWatch;

// clang-format off
constexpr CFileTypeRow kRows[kFileTypeCount] = {
  // type                      name                       content probe                  document open                  read by path             read by                           list header-only read        document save
  {kFileSeg2,                "SEG-2",                   nullptr,                       OpenSeg2,                      ReadSeg2,                kList | kAppend | kBatch | kWatch, Seg2Headers,                 TracesSave<SaveSeg2>},
  {kFileOrg,                 "417-series .ORG",         CSeg2File::IsOrgFile,          Recorder<OpenOrg>,             ReadOrg,                 kList | kAppend | kBatch | kWatch, OrgHeaders,                  TracesSave<SaveOrg>},
  {kFile8hd,                 "8-header",                nullptr,                       Caught<Open8hd>,               Read8hd,                 kList | kAppend | kBatch,          Headers8hd,                  TracesSave<Save8hd>},
  {kFileStrongMotionText,    "strong-motion text",      nullptr,                       Caught<OpenStrongMotionText>,  nullptr,                 0,                                 nullptr,                     nullptr},
  {kFileStrongMotionSet,     "strong-motion data set",  nullptr,                       Caught<OpenStrongMotionSet>,   nullptr,                 0,                                 nullptr,                     SaveStrongMotionSet},
  {kFileTraceTable,          "trace-table",             nullptr,                       Caught<OpenTraceTable>,        nullptr,                 0,                                 nullptr,                     SaveTraceTable},
  {kFileSeg1,                "416MX SEG1",              CSeg2File::IsSeg1File,         Recorder<OpenSeg1>,            ReadSeg1,                kList | kAppend,                   nullptr,                     TracesSave<SaveSeg1>},
  {kFileNsEwUdDat,           "ns/ew/ud .DAT",           nullptr,                       Caught<OpenNsEwUdDat>,         ReadNsEwUdDat,           kAppend | kBatch,                  nullptr,                     nullptr},
  {kFileDzt,                 "GPR .dzt",                nullptr,                       Recorder<OpenDzt>,             ReadDzt,                 kAppend,                           nullptr,                     nullptr},
  {kFileSegy,                "SEG-Y",                   nullptr,                       Caught<OpenSegy>,              ReadSegy,                kList | kAppend,                   SegyHeaders,                 nullptr},
  {kFileCdm,                 "data-logger .cdm",        nullptr,                       Recorder<OpenCdm>,             ReadCdm,                 kAppend,                           nullptr,                     nullptr},
  {kFileVelocityLog,         "velocity log",            CSeg2File::IsVelocityLogFile,  Recorder<OpenVelocityLog>,     ReadVelocityLog,         kList | kAppend,                   VelocityLogHeaders,          nullptr},
  {kFileCsv,                 "logger .csv",             nullptr,                       Caught<OpenCsv>,               ReadCsv,                 kList | kAppend,                   CsvHeaders,                  nullptr},
  {kFileLoggerText,          "logger text",             LoggerTextProbe,               Caught<OpenLoggerText>,        ReadLoggerText,          kAppend,                           nullptr,                     nullptr},
  {kFileTextColumns,         "text column",             nullptr,                       Caught<OpenTextColumns>,       ReadTextColumns,         kList | kAppend,                   TextColumnsHeaders,          nullptr},
  {kFileWin,                 "WIN",                     nullptr,                       Caught<OpenWin>,               ReadWin,                 kList | kBatch,                    WinHeaders,                  nullptr},
  {kFileMicrotremorRecorder, "microtremor recorder",    nullptr,                       OpenMicrotremorRecorder,       ReadMicrotremorRecorder, kList,                             MicrotremorRecorderHeaders,  nullptr},
  {kFileSuspension,          "suspension PS-logging",   CSeg2File::IsSuspensionFile,   Recorder<OpenSuspension>,      ReadSuspension,          kList | kAppend,                   SuspensionHeaders,           nullptr},
  {kFileAccelerometerLog,    "accelerometer log",       nullptr,                       Caught<OpenAccelerometerLog>,  nullptr,                 0,                                 nullptr,                     nullptr},
  {kFileSeismometerText,     "seismometer text",        nullptr,                       Caught<OpenSeismometerText>,   ReadSeismometerText,     kAppend,                           nullptr,                     nullptr},
  {kFileMtd,                 ".mtd",                    nullptr,                       Caught<OpenMtd>,               ReadMtd,                 kList,                             MtdHeaders,                  nullptr},
};
// clang-format on

}  // namespace file_type_table_detail

const CFileTypeRow* FileTypeRowOf(int type) {
  namespace d = file_type_table_detail;
  // Codes may come from outside the table's range, so both ends are tested before the code serves
  // as an index.
  if (type < 0 || type >= kFileTypeCount) return nullptr;
  // The lookup below indexes by code, so row t must hold type t. A row out of place stops the
  // build, and so does a forgotten one: the array's last element would then be zero-filled, with
  // type 0 instead of 20.
  static_assert([] {
    for (int t = 0; t < kFileTypeCount; ++t)
      if (d::kRows[t].type != t) return false;
    return true;
  }(), "the rows of the file-type table are in the order of the codes");
  // Points into a constant table that lives as long as the program, so callers may keep the
  // pointer and must not free it.
  return &d::kRows[type];
}

FileTypeReader FileTypeReaderFor(int type, FileTypeReadPath path) {
  const CFileTypeRow* row = FileTypeRowOf(type);
  // The inner parentheses are required, as != binds tighter than &. A .dzt type, whose row names
  // just the appender, gives ReadDzt for kReadByAppend and null for kReadByList; a row with no
  // path bits gives null for every path.
  return row && (row->readBy & path) != 0 ? row->read : nullptr;
}
