// Folders of recordings made by several stand-alone units at once: the
// Tarvex-MT recorders (comma-separated exports, data-logger text files or
// SEG-2 recordings) and the Merrow data loggers (".cdm"). Each unit's file
// of a record number becomes one trace (or the traces of that file); the
// traces of a record number are cut into half-overlapping blocks, each
// written as a SEG-2 file in the folder and listed as a record of the new
// file list (id = record number x 1000 + block).
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <vector>

#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "filelist/group/file_list.h"
#include "filelist/group/group_helpers.h"
#include "filelist/group/group_read_rows.h"
#include "filelist/imports/block_cutting.h"
#include "filelist/imports/block_length_choice.h"
#include "filelist/imports/import_records.h"
#include "formats/recorders/data_loggers/logger_file_reader.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "processing/spectral/spectral_toolbox.h"

namespace tarvex_mt_folder_import_detail {

enum class UnitFile { Csv, LoggerText, Seg2, Cdm };

constexpr int kMaxNames = 2001;
constexpr int kMaxUnits = 99;
constexpr int kMaxRecords = 9999;

bool Lower3At(const std::string& name, std::size_t at, const char* text) {
  if (name.size() < at + 3) return false;
  for (int i = 0; i < 3; ++i)
    if (std::tolower(static_cast<unsigned char>(name[at + static_cast<std::size_t>(i)])) != text[i]) return false;
  return true;
}

bool RecorderNameForm(const std::string& name, const char* extension) {
  return name.size() >= 12 && name[3] == '_' && name[8] == '.' && Lower3At(name, 9, extension);
}

// The kind of an accepted name, or false.
bool Accept(bool merrow, const std::string& folder, const std::string& name, UnitFile& kind) {
  if (merrow) {
    kind = UnitFile::Cdm;
    return RecorderNameForm(name, "cdm");
  }
  if (name.size() > 1 && name.find(".csv", 1) != std::string::npos) {
    kind = UnitFile::Csv;
    return true;
  }
  if ((name.find(".txt") != std::string::npos || name.find(".TXT") != std::string::npos) &&
      CLoggerFileReader().IsLoggerTextFile(platform::JoinPath(folder, name)) == 1) {
    kind = UnitFile::LoggerText;
    return true;
  }
  if ((name[0] == 'm' || name[0] == 'M') && RecorderNameForm(name, "dat")) {
    kind = UnitFile::Seg2;
    return true;
  }
  return false;
}

// The regular files of a folder in name order.
std::vector<std::string> FolderFiles(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    struct stat st {};
    if (name == "." || name == ".." || stat(platform::JoinPath(folder, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      continue;
    names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

struct Kept {
  std::string name;
  UnitFile kind = UnitFile::Csv;
  int unit = 0;
  int record = 0;
};

// The traces of one record number, read unit by unit.
struct RecordTraces {
  explicit RecordTraces(int expected)
      : rows(expected),
        headers(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1))),
        coordinates(headers.size()) {}
  CGroupReadRows rows;
  std::vector<CHeader> headers;
  std::vector<CHeaderXY> coordinates;
  std::vector<CLoggerStartTime> starts;
  int count = 0;
};

// Traces a unit file will give (for sizing the rows).
int ExpectedTraces(const std::string& path, UnitFile kind) {
  std::vector<CHeader> h(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1)));
  switch (kind) {
    case UnitFile::Csv: {
      CReadReport report = CReadReport::ForUser();
      const int n = CLoggerFileReader().ReadCsvHeaders(path, h.data(), report);
      report.Show();
      return n;
    }
    case UnitFile::LoggerText:
      return 3;
    case UnitFile::Seg2: {
      CReadReport report;
      const int n = CSeg2File().ReadSeg2(path, nullptr, h.data(), {.headersOnly = true}, report);
      report.Show();
      return n;
    }
    case UnitFile::Cdm:
      return 1;
  }
  return 0;
}

// Reads a unit file behind the traces read so far; the traces it gave.
// What went wrong is said into `report`.
int ReadUnitFile(const std::string& path, UnitFile kind, int unitIndex, int maxSamples, RecordTraces& t,
                 CReadReport& report) {
  const int first = t.count;
  if (first >= g_TraceStore.nMaxTraces) return 0;
  CLoggerFileReader logger;
  CSeg2File seg2;
  int n = 0;
  CLoggerStartTime start;
  try {
    switch (kind) {
      case UnitFile::Csv:
        n = logger.ReadCsvFile(path, t.rows.Rows(), t.headers.data(), first, report);
        break;
      case UnitFile::LoggerText: {
        n = logger.ReadLoggerTextFile(path, t.rows.Rows(), t.headers.data(), first, report);
        // The recording start: from the channel reader, into a row of its own.
        std::vector<float> scratch(static_cast<std::size_t>(std::max(g_TraceStore.nMaxSamples, 1)));
        std::vector<float*> one(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1)), scratch.data());
        std::vector<CHeader> h(one.size());
        start = logger.ReadLoggerChannel(path, one.data(), h.data(), 0, g_TraceStore.nMaxSamples, report);
        break;
      }
      case UnitFile::Seg2:
        n = std::max(seg2.ReadSeg2(path, t.rows.Rows(), t.headers.data(),
                                   {.first = first, .coordinates = t.coordinates.data()}, report),
                     0);
        break;
      case UnitFile::Cdm: {
        CHeader& h = t.headers[static_cast<std::size_t>(first)];
        n = seg2.ReadCdmFile(path, h, t.rows.Rows()[first], std::min(maxSamples, g_TraceStore.nMaxSamples), report);
        if (n == 1) {
          h.i_receiver = 100 * unitIndex;
          h.f_receiver = static_cast<float>(h.i_receiver);
        }
        break;
      }
    }
  } catch (const std::exception& e) {
    report.Refuse(path + "\n\n" + e.what());
    n = 0;
  }
  n = std::clamp(n, 0, g_TraceStore.nMaxTraces - first);
  for (int k = 0; k < n; ++k) t.starts.push_back(start);
  t.count += n;
  return n;
}

// The files of the folder a unit import takes (at most kMaxNames), listed
// in the log.
std::vector<Kept> UnitFilesOfFolder(const std::string& folder, bool merrow, std::FILE* log) {
  std::vector<Kept> kept;
  for (const std::string& name : FolderFiles(folder)) {
    Kept k;
    k.name = name;
    if (!Accept(merrow, folder, name, k.kind)) continue;
    if (static_cast<int>(kept.size()) >= kMaxNames) break;
    ImportLog(log, "%d %s\n", static_cast<int>(kept.size()), name.c_str());
    kept.push_back(k);
  }
  return kept;
}

// The unit and record number of every file from its name, and the numbers
// of the units and of the records, ascending.
void NumberUnitsAndRecords(std::vector<Kept>& kept, std::vector<int>& units, std::vector<int>& records,
                           std::FILE* log) {
  for (Kept& k : kept) {
    if (k.kind == UnitFile::Seg2) {
      // The recording letter names the record; the number after it the unit.
      SplitRecorderNameLetter(k.name, &k.record, &k.unit);
    } else {
      SplitRecorderName(k.name, &k.unit, &k.record);
    }
    ImportLog(log, "%d %d %s\n", k.unit, k.record, k.name.c_str());
    if (std::find(units.begin(), units.end(), k.unit) == units.end()) units.push_back(k.unit);
    if (std::find(records.begin(), records.end(), k.record) == records.end()) records.push_back(k.record);
  }
  std::sort(units.begin(), units.end());
  std::sort(records.begin(), records.end());
}

// The first samples of the blocks a record is cut into: half-overlapping
// blocks, those of a Merrow record while a block ends before its end.
std::vector<int> BlockStarts(bool merrow, int samples0, int block, int maxBlocks) {
  if (!merrow) return HalfOverlapBlockStarts(samples0, block, maxBlocks);
  std::vector<int> starts;
  const int step = std::max(block / 2, 1);
  for (int k = 0; k < maxBlocks; ++k) {
    starts.push_back(k * step);
    if ((k + 1) * step + block >= samples0) break;
  }
  return starts;
}

int ImportUnitFolder(CFileGroup& group, bool merrow) {
  CSettingsSection settings;
  int maxSamples = 620000;
  const auto exchange = [&](CSettingsExchange& x) { x.Int("nMaxSample", maxSamples); };
  // What the reads and the import tell the user, shown after each file,
  // before each dialog and where the import gives up.
  CReadReport report = CReadReport::ForUser();
  // The blocks are put in place when the list is kept (CImportedFiles); the
  // run log goes among the program's logs.
  CImportedFiles files(group, report);
  std::FILE* log = nullptr;
  if (merrow) {
    ReadSettings(settings, exchange);
    CDlgIntegerInput prompt;
    prompt.m_csPrompt = "Maximum samples !";
    prompt.m_nValue = maxSamples;
    if (prompt.DoModal() != platform::IDOK) return 0;
    maxSamples = prompt.m_nValue;
    log = files.OpenLog("Merrow_files.txt");
  }
  CFolderChooser chooser;
  chooser.SetPath(platform::CurrentFolder());
  if (chooser.Browse() != 1) return 0;
  const std::string folder = chooser.GetPath();
  platform::SetCurrentFolder(folder);
  if (!merrow) log = files.OpenLog("Tarvex-MT_files.txt");

  const auto refuse = [&](std::string text) {
    report.Refuse(std::move(text));
    report.Show();
    return 0;
  };
  std::vector<Kept> kept = UnitFilesOfFolder(folder, merrow, log);
  if (kept.empty())
    return refuse(folder + (merrow ? "\n\nNo Merrow files (.cdm) were found." : "\n\nNo Tarvex-MT files were found."));
  // The maximum is kept once there are files to import.
  if (merrow) WriteSettings(settings, exchange);
  std::vector<int> units, records;
  NumberUnitsAndRecords(kept, units, records, log);
  std::map<std::pair<int, int>, const Kept*> table;  // (record, unit)
  for (const Kept& k : kept) table.emplace(std::make_pair(k.record, k.unit), &k);
  for (int r : records) {
    for (int u : units) {
      auto it = table.find({r, u});
      ImportLog(log, " %s ", it == table.end() ? "" : it->second->name.c_str());
    }
    ImportLog(log, "\n");
  }
  // Every unit must have exactly one file of every record number.
  if (table.size() != kept.size() || table.size() != units.size() * records.size() ||
      static_cast<int>(units.size()) > kMaxUnits || static_cast<int>(records.size()) > kMaxRecords)
    return refuse(merrow ? "Data error ! Check Merrow files." : "Data error ! Check Tarvex-MT files.");
  ImportLog(log, "nID=%d nMT=%d \n", static_cast<int>(records.size()), static_cast<int>(units.size()));

  CTraceBlock cut;
  CSeg2File writer;
  int block = 0;
  const char letter = kept.back().name[0];
  CCommandProgress progress(nullptr, static_cast<int>(records.size()));
  for (std::size_t ri = 0; ri < records.size(); ++ri) {
    const int record = records[ri];
    int expected = 0;
    for (int u : units) {
      const Kept* k = table[{record, u}];
      expected += std::max(ExpectedTraces(platform::JoinPath(folder, k->name), k->kind), 1);
    }
    RecordTraces traces(expected);
    bool textFiles = false;
    for (std::size_t ui = 0; ui < units.size(); ++ui) {
      const Kept* k = table[{record, units[ui]}];
      const int before = traces.count;
      const int got = ReadUnitFile(platform::JoinPath(folder, k->name), k->kind, static_cast<int>(ui), maxSamples,
                                   traces, report);
      report.Show();
      ImportLog(log, "n0=%d %s %d\n", before, k->name.c_str(), got);
      textFiles = textFiles || k->kind == UnitFile::Csv || k->kind == UnitFile::LoggerText;
    }
    if (traces.count < 1) return refuse(platform::Format("No trace could be read for the record number %d.", record));
    float** rows = traces.rows.Rows();
    CHeader* headers = traces.headers.data();
    if (!merrow && textFiles && report.Ask("Apply time shift ?")) {
      const bool known = std::all_of(traces.starts.begin(), traces.starts.end(),
                                     [](const CLoggerStartTime& s) { return s.b_read == 1; });
      if (known)
        CLoggerFileReader().AlignTracesByStartTime(traces.count, rows, headers, traces.starts.data());
      else
        report.Say("Only data-logger text files carry their start times: the traces were not shifted.");
    }
    report.Show();
    const int samples0 = headers[0].i_samples;
    const int n = NextPowerOfTwo(std::max(samples0, 1), 1);
    if (ri == 0) {
      int dividing = 1;
      block = ChooseBlockLength(n, headers[0].f_sampling, 0, 0, &dividing);
      if (block < 0) return 0;
      block = dividing == 1 ? std::min(block, n) : n;
    }
    const int maxBlocks = (n / block) * 2 - 1;
    ImportLog(log, "Datalength=%d nfft=%d ns=%d nSeparation=%d # of traces=%d \n", samples0, block, maxBlocks,
              block / 2, traces.count);
    const std::vector<int> starts = BlockStarts(merrow, samples0, block, maxBlocks);
    if (!merrow)
      for (int t = 0; t < traces.count; ++t) {
        headers[t].i_receiver = 100 * t;
        headers[t].f_receiver = static_cast<float>(headers[t].i_receiver);
        headers[t].i_component = 1;
        ImportLog(log, "%d %d %d %d\n", t, headers[t].i_receiver, headers[t].i_component, headers[t].i_samples);
      }
    for (std::size_t k = 0; k < starts.size(); ++k) {
      // The blocks replace the list: what the list held before takes no room.
      if (files.Count() >= CFileGroup::kMaxFiles) {
        files.LeftOut(static_cast<int>(starts.size() - k));
        break;
      }
      cut.Cut(rows, headers, traces.count, starts[k], block);
      if (!merrow) ImportLog(log, "l=%d ns=%d ns0=%d \n", static_cast<int>(k), block, samples0);
      const std::string name =
          files.Write(folder,
                      merrow ? platform::Format("MERROW_%c%04d%03d.sg2", letter, record, static_cast<int>(k))
                             : platform::Format("TarvexMT_%04d%03d.sg2", record, static_cast<int>(k)),
                      [&](const std::string& path) {
                        CReadReport report;
                        const int written =
                            writer.WriteSeg2File(path, cut.Rows(), cut.Headers(), traces.count, report,
                                                 {.coordinates = merrow ? nullptr : traces.coordinates.data()});
                        report.Show();
                        return written;
                      });
      if (name.empty()) {
        report.Show();
        return 0;
      }
      files.Add(MakeImportedRecord(name, record * 1000 + static_cast<int>(k)));
    }
    if (!progress.Step()) return 0;
  }
  const int made = files.Count();
  const int listed = files.Commit(group, folder, true);
  report.Show();
  return listed > 0 ? made : 0;
}

}  // namespace tarvex_mt_folder_import_detail

int CFileList::ImportTarvexMtFolder() { return tarvex_mt_folder_import_detail::ImportUnitFolder(*this, false); }

int CFileList::ImportMerrowFolder() { return tarvex_mt_folder_import_detail::ImportUnitFolder(*this, true); }
