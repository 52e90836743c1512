#pragma once
// The batch object: the "Batch" dialog (template 217) and the operations
// that process many waveform files in one run. Each chosen file is read by
// its detected format into buffers, processed and written again under a
// name derived from its own (a tag before the file name or before the
// extension). What the operations share lives here: the choice of many
// files, reading one file by its type, the naming rules and the list of
// excluded channels. The operations themselves are declared below and
// defined in the folders of their families (append/, geometry/, exports/,
// filters/).
//
// Every operation writes its outputs through a temporary file that is
// renamed over the target only when it was written whole, never writes
// over its input, lists the files it could not read or write in one
// summary at the end, and stops after the current file when the user
// presses Cancel in its progress window (batch_run.h).
#include <cstdint>
#include <string>
#include <vector>

#include "core/file_type.h"
#include "platform/dialog.h"

class CHeader;
class CHeaderXY;
class CFileGroup;
class CStrongMotionDataSet;
namespace platform {
class Canvas;
}

class CBatchProcessing : public platform::CDialog {
 public:
  enum {
    IDD = 217,
    IDC_FILE_BY_FILE = 1183,
    IDC_SEG2 = 1184,
    IDC_EIGHT_HEADER = 1096,
    IDC_BY_KEY_FILE = 1187,
    IDC_BY_DIALOG = 1188,
  };
  CBatchProcessing();

  // Characters of names the multiple-file dialog may return.
  int m_nMaxSelection = 2001;
  int m_bFileByFile = 0;
  // The output format choice ("Seg2" / "8 header"), one of
  // BatchOutputFormat; -1 none.
  enum BatchOutputFormat : int { kOutputSeg2 = 0, kOutput8Header = 1 };
  int m_iOutputFormat = -1;
  // 0 by key file, 1 by dialog box; -1 none.
  int m_iKeySource = -1;

  bool OnInitDialog() override;

  // ---- The frame shared by the operations (frame/batch_processing.cpp)
  // The multiple-file choice ("All files(*.*)"): the chosen paths in the
  // order the dialog gives them; empty after Cancel. A selection whose
  // names pass the selection length is refused with a message (empty).
  std::vector<std::string> ChooseFiles() const;
  // Reads a file by its document file-type code into rows[0 ...] and
  // headers[0 ...] with the file-type table's read, for the types whose
  // rows name the batch: kFileSeg2 (also any name not recognised), kFileOrg,
  // kFile8hd, kFileNsEwUdDat (one component file, one trace), kFileWin
  // (three channels a second, in the file list's channel mode). Returns the
  // traces read; 0 for another type; the reader's failure result (-1) as it
  // is, and -1 when the reader gives up half-way. The rows must hold the
  // trace store's capacity (its maximum traces, each of its maximum
  // samples), since the readers fill up to that capacity.
  static int OpenBatchFile(const std::string& path, float** rows, CHeader* headers);
  // Clears flags[n - 1] for every channel number n (1 .. traceCount) among
  // the first 20 integers of the text; numbers outside that range touch
  // nothing. Returns the number of integers read (at most 20).
  static int ParseExcludedChannels(const std::string& text, int traceCount, std::int32_t* flags);

  // ---- Output names (frame/output_names.cpp)
  // Each rule cuts the input's file name before the first of the
  // extension texts of its type (type 0: ".dat", ".DAT", ".sg2", ".SG2",
  // type 1: ".org", ".ORG", type 2: ".8hd", and so on; only the file-name
  // part is searched, never the folders above it); the input's folder and
  // the name before the cut make the stem. An input of another type keeps
  // its whole name as the stem. No text found: an empty name (the file is
  // not processed).
  // mode 1: folder + tag + name ".sg2"; mode 0: stem + tag + ".sg2".
  static std::string MakeProcessedFileName(const std::string& path, const std::string& tag, int mode);
  static std::string MakeSuffixedFileName(const std::string& path, const std::string& tag);
  // As MakeProcessedFileName, ending ".8hd" (type 0 searches ".dat" and ".sg2" only).
  static std::string MakeProcessed8hdFileName(const std::string& path, const std::string& tag, int mode);
  // stem + ".txt".
  static std::string MakeTextFileName(const std::string& path);
  // stem + tag (the caller adds any extension).
  static std::string MakeTaggedFileStem(const std::string& path, const std::string& tag);
  // stem + tag + the extension of the file type written: ".sg2"
  // (kFileSeg2), ".8hd" (kFile8hd) or ".asc" (kFileTextColumns); empty for
  // another type.
  static std::string MakeOutputNameByType(const std::string& path, const std::string& tag, FileType written);
  // Reads the file (types kFileSeg2, kFileOrg and kFile8hd only, as
  // OpenBatchFile; count keeps its value for another type) and returns
  // stem + tag + ".8hd" (output format kOutput8Header) or ".sg2"
  // (kOutputSeg2); empty for another output format.
  static std::string OpenFileAndMakeOutputName(const std::string& path, const std::string& tag, float** rows,
                                               CHeader* headers, BatchOutputFormat outputFormat, int& count);

  // ---- Appending (append/batch_append.cpp)
  // declared in append/batch_append.h.

  // ---- Trace-header geometry (geometry/batch_key_geometry.cpp)
  // Positions from the key dialog or a key file for every chosen file,
  // written as 8-header files (output format kOutput8Header). The files are
  // read into buffers of the batch's own. Returns the number of files handled.
  int BatchSetSourceReceiverPositions(int fileByFile, BatchOutputFormat outputFormat, int keySource);

  // ---- Text and logger exports (exports/batch_exports.cpp)
  // Each chosen file as a text-column table (".txt", or ".csv" after Yes
  // to "Save CSV file?"), pass after pass while the user answers Yes to
  // "Continue ?". Returns the number of files converted.
  int BatchConvertToAscii(platform::Canvas* dc);
  // Every three-trace file of the folder as one text file per component in
  // the folder's ns, ew and ud sub-folders.
  void BatchConvertThreeComponentAscii(platform::Canvas* dc, const std::string& folder);
  // The wanted channels of each chosen file as logger (.cdm) text files.
  // Returns the number of files converted.
  int BatchSaveMerrowDataFiles(platform::Canvas* dc);

  // ---- Filters and correlations (filters/batch_filters.cpp, filters/batch_correlations.cpp)
  // Buffers of maxTraces x maxSamples (at least the trace store's
  // capacity). Each returns the trace count of the last file written.
  int BatchBandPassFiles(int maxTraces, int maxSamples, platform::Canvas* dc);
  int BatchCrossCorrelateWithPilot(int maxTraces, int maxSamples, platform::Canvas* dc);
  int BatchInstantaneousAgcFiles(int maxTraces, int maxSamples, platform::Canvas* dc, float windowMs, int normalize,
                                 float criticalGainDb);
  void BatchAutoCorrelateFiles(int maxTraces, int maxSamples, platform::Canvas* dc);
};
