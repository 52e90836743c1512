// Microtremor array (MAM) measurements of independent single-station
// recorders: one folder per site (one of them, named with "center", at the
// centre), each with sub-folders of WIN, SEG-2 or microtremor recorder
// files. Files of all sites with the same recording time become one SEG-2
// file "Win_<time>.sg2" with one trace per site (the centre last), and
// these files become the file group's list; they are put in place only
// when the user keeps the list.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "filelist/group/group_helpers.h"
#include "filelist/group/group_read_rows.h"
#include "filelist/imports/import_records.h"
#include "filelist/recorders/waveform_set.h"
#include "formats/seg2/seg2_file.h"
#include "formats/win/win_file_reader.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"

namespace array_folder_import_detail {

constexpr int kMaxSites = 19;  // a twentieth site stops the import
constexpr int kMaxSubfolders = 24;
constexpr int kMaxFilesPerSite = 1001;
constexpr int kOutputSamples = 32768;

enum class DataKind { Win, Oska, Seg2 };

struct DataFile {
  std::string name;
  std::string path;
  DataKind kind = DataKind::Win;
  int key = 0;
};

struct Site {
  std::string name;
  std::string folder;
  std::vector<DataFile> files;
  int row = 0;
};

// Entries of a folder in name order: its folders (not beginning with ".")
// or its regular files.
std::vector<std::string> Entries(const std::string& folder, bool folders) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;
    struct stat st {};
    const std::string path = platform::JoinPath(folder, name);
    if (folders ? lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)
                : stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      continue;
    names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool EndsWith(const std::string& name, const char* tail) {
  const std::string t = tail;
  return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
}

int DigitsValue(const std::string& name, std::size_t from, std::size_t count) {
  int v = 0;
  for (std::size_t i = from; i < from + count && i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') break;
    v = v * 10 + (name[i] - '0');
  }
  return v;
}

// The kind and time key of a data file's name; false for other names.
bool Classify(const std::string& name, DataFile& f) {
  const bool recorder = EndsWith(name, "mtn") || EndsWith(name, "MTN");
  const bool hourPrefix = name.size() >= 2 && name.compare(0, 2, "09") >= 0 && name.compare(0, 2, "29") <= 0 &&
                          name[0] >= '0' && name[0] <= '9' && name[1] >= '0' && name[1] <= '9';
  if (!recorder && !hourPrefix) return false;
  if (name.size() == 11) {
    f.kind = DataKind::Win;
    f.key = ParseWinTimeDigits(name);
  } else if (recorder) {
    f.kind = DataKind::Oska;
    f.key = DigitsValue(name, 4, 4);
  } else if (name.size() == 15 && EndsWith(name, "sg2")) {
    f.kind = DataKind::Seg2;
    f.key = ParseWinTimeDigits(name);
  } else {
    return false;
  }
  return true;
}

const char* KindLabel(DataKind k) { return k == DataKind::Win ? "WIN" : k == DataKind::Oska ? "MT-Oska" : "SEG2"; }

// The data files of a site (site number i): those of its sub-folders that
// are WIN, MT-Oska or SEG-2 files by their names, listed in the log.
void FindSiteFiles(Site& site, int i, std::FILE* log) {
  const std::vector<std::string> subfolders = Entries(site.folder, true);
  for (int s = 0; s < std::min(static_cast<int>(subfolders.size()), kMaxSubfolders); ++s) {
    const std::string& sub = subfolders[static_cast<std::size_t>(s)];
    ImportLog(log, "%d %d %s\n", i, s, sub.c_str());
    const std::string subPath = platform::JoinPath(site.folder, sub);
    for (const std::string& name : Entries(subPath, false)) {
      DataFile f;
      if (!Classify(name, f)) continue;
      if (static_cast<int>(site.files.size()) >= kMaxFilesPerSite) break;
      f.name = name;
      f.path = platform::JoinPath(subPath, name);
      ImportLog(log, "%s %d %d %d %s %d %s\n", KindLabel(f.kind), i, s, static_cast<int>(site.files.size()),
                name.c_str(), f.key, f.path.c_str());
      site.files.push_back(f);
    }
  }
}

// The row of each site's trace in the records: the centre last, the others
// in their order; each said into `report` and listed in the channel log
// (among the program's logs).
void AssignSiteRows(std::vector<Site>& sites, int center, const std::string& channelFile, CReadReport& report) {
  const int nSites = static_cast<int>(sites.size());
  platform::SafeStream channels(channelFile);
  int next = 0;
  for (int i = 0; i < nSites; ++i) {
    Site& site = sites[static_cast<std::size_t>(i)];
    site.row = i == center ? nSites - 1 : next++;
    ImportLog(channels.get(), "iCenterIndex=%d i=%d iChannel[i]=%d \n", center, i, site.row);
    const std::string cha = platform::Format("cha=%d %s", site.row, site.name.c_str());
    ImportLog(channels.get(), "%s\n", cha.c_str());
    report.Say(cha);
  }
}

// The file of each site with the time of the first site's file f (chosen,
// -1 where a site has none); returns how many of the other sites have one.
int FilesOfTime(const std::vector<Site>& sites, int f, std::vector<int>& chosen) {
  const int nSites = static_cast<int>(sites.size());
  const int key = sites[0].files[static_cast<std::size_t>(f)].key;
  chosen.assign(static_cast<std::size_t>(nSites), -1);
  chosen[0] = f;
  int found = 0;
  for (int i = 1; i < nSites; ++i) {
    const auto& list = sites[static_cast<std::size_t>(i)].files;
    for (int j = 0; j < static_cast<int>(list.size()); ++j)
      if (list[static_cast<std::size_t>(j)].key == key) {
        chosen[static_cast<std::size_t>(i)] = j;
        ++found;
        break;
      }
  }
  return found;
}

// Reads a site's file into the scratch rows (a SEG-2 file through seg2, a
// recorder file with the manual gain table of gainTableFolder);
// returns its traces. A WIN file is tried with its layouts of 3, 6, 4 and 5
// traces and sets the channel used to its last trace.
int ReadSiteFile(const DataFile& file, int winMode, CSeg2File& seg2, float** in, CHeader* inHeaders, int scratchSamples,
                 const std::string& gainTableFolder, std::FILE* log, int& channel) {
  int traces = 0;
  if (file.kind == DataKind::Win) {
    const int layouts[4] = {3, 6, 4, 5};
    for (int layout : layouts) {
      CReadReport report = CReadReport::ForUser();
      try {
        traces = CWinFileReader().OpenWinFile(file.path, layout, 1.0f, in, inHeaders, winMode, 0, report);
      } catch (const std::exception&) {
        traces = 0;
      }
      report.Show();
      if (traces < 1) continue;
      channel = traces - 1;
      if (layout == 3) {
        ImportLog(log, "Number of traces in Win file = %d.\n", traces);
      } else if (winMode == 0) {
        ImportLog(log, "Number of traces in Win file = %d. All traces are used\n", layout);
      } else if (winMode == 1) {
        ImportLog(log, "Number of traces in Win file = %d. First %d traces are used\n", layout, traces);
      } else {
        ImportLog(log, "Number of traces in Win file = %d. Latter %d traces are used\n", layout, traces);
      }
      break;
    }
  } else if (file.kind == DataKind::Seg2) {
    CReadReport report = CReadReport::ForUser();
    try {
      traces = seg2.ReadSeg2(file.path, in, inHeaders, {}, report);
    } catch (const std::exception&) {
      traces = 0;
    }
    report.Show();
  } else {
    CWaveformSet set(gainTableFolder);
    traces = set.ReadOskaFile(file.path, in, inHeaders, 0, 1, 0, 6, scratchSamples);
  }
  return traces;
}

}  // namespace array_folder_import_detail

int CFileList::ImportArrayFolders(int winMode, int channelToUse) {
  namespace d = array_folder_import_detail;
  CFolderChooser chooser;
  chooser.SetPath(platform::CurrentFolder());
  if (chooser.Browse() != 1) return 0;
  const std::string folder = chooser.GetPath();
  platform::SetCurrentFolder(folder);

  // What the scan of the folder found, shown when the user is asked and
  // when the import ends.
  CReadReport report = CReadReport::ForUser();
  std::vector<d::Site> sites;
  int center = -1;
  for (const std::string& name : d::Entries(folder, true)) {
    if (static_cast<int>(sites.size()) >= d::kMaxSites) {
      report.Refuse(platform::Format("Number of sites is larger than %d.", d::kMaxSites + 1));
      report.Show();
      return 0;
    }
    if (name.find("center") != std::string::npos) {
      report.Say("Found center !");
      center = static_cast<int>(sites.size());
    }
    sites.push_back({name, platform::JoinPath(folder, name), {}, 0});
  }
  // The records are put in place when the list is kept (CImportedFiles
  // inside the list's transaction); the scan log goes among the program's
  // logs.
  CImportedFiles files(*this, report);
  std::FILE* log = files.OpenLog("Win_files.txt");
  const int nSites = static_cast<int>(sites.size());
  if (center < 0) {
    report.Say("Warning! cannot find center folder.");
    center = nSites - 1;
  }
  if (nSites != 4 && nSites != 7 && nSites != 10)
    report.Say(platform::Format("Warning! Number of folders is %d (it assumed to be 4 or 7 or 10)", nSites));
  if (nSites == 0) {
    report.Show();
    return 0;
  }

  for (int i = 0; i < nSites; ++i) d::FindSiteFiles(sites[static_cast<std::size_t>(i)], i, log);
  d::AssignSiteRows(sites, center, platform::LogPath("WinFormat_reading_site-channel.txt.txt"), report);
  const bool removeTrend = report.Ask("Remove DC and trend?");

  // Scratch rows of the readers and the output rows, one per site.
  CGroupReadRows scratch(6);
  float** in = scratch.Rows();
  std::vector<CHeader> inHeaders(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 6)));
  const int scratchSamples = std::max(g_TraceStore.nMaxSamples, 1);
  std::vector<std::vector<float>> outData(static_cast<std::size_t>(nSites),
                                          std::vector<float>(static_cast<std::size_t>(d::kOutputSamples)));
  std::vector<float*> out;
  for (auto& r : outData) out.push_back(r.data());
  std::vector<CHeader> outHeaders(static_cast<std::size_t>(nSites));

  CSeg2File writer;
  int channel = 2;
  const d::Site& site0 = sites[0];
  CCommandProgress progress(nullptr, static_cast<int>(site0.files.size()));
  for (int f = 0; f < static_cast<int>(site0.files.size()); ++f) {
    if (!progress.Step()) return 0;
    const int key = site0.files[static_cast<std::size_t>(f)].key;
    std::vector<int> chosen;
    const int found = d::FilesOfTime(sites, f, chosen);
    ImportLog(log, " %s ", platform::Format("iTime=%d %d ", key, found).c_str());
    if (found < nSites - 1) {
      ImportLog(log, "\n");
      continue;
    }
    ImportLog(log, " Hit!\n");
    bool complete = true;
    for (int i = 0; i < nSites && complete; ++i) {
      const d::Site& site = sites[static_cast<std::size_t>(i)];
      const d::DataFile& file = site.files[static_cast<std::size_t>(chosen[static_cast<std::size_t>(i)])];
      ImportLog(log, "%d %s\n", site.row, file.path.c_str());
      const int traces = d::ReadSiteFile(file, winMode, writer, in, inHeaders.data(), scratchSamples, csGainTableFolder,
                                          log, channel);
      if (channelToUse != -1 && channel >= channelToUse) channel = channelToUse;
      const int samples = traces > channel && channel >= 0 ? inHeaders[static_cast<std::size_t>(channel)].i_samples : 0;
      ImportLog(log, "Channel number to be used = %d\n", channel);
      ImportLog(log, "%d %d %d\n", f, i, samples);
      if (samples != 6000 && samples != 12000) {
        ImportLog(log, "Number of samples not equal to 6000 and 12000. File=%s\n", file.path.c_str());
        complete = false;
        break;
      }
      const int row = site.row;
      std::copy(in[channel], in[channel] + samples, out[static_cast<std::size_t>(row)]);
      CHeader& h = outHeaders[static_cast<std::size_t>(row)];
      h = inHeaders[static_cast<std::size_t>(channel)];
      h.i_channel = row;
      h.i_component = 1;
      h.i_receiver = row * 100;
      h.f_receiver = static_cast<float>(h.i_receiver);
      int number = 0;
      FirstNumberInText(site.name, number);
      h.i_recorded_channel = number;
    }
    if (!complete) continue;
    if (removeTrend)
      for (int i = 0; i < nSites; ++i) {
        CSeg2File::RemoveMean(out[static_cast<std::size_t>(i)], outHeaders[static_cast<std::size_t>(i)].i_samples);
        CSeg2File::RemoveLinearTrend(out[static_cast<std::size_t>(i)],
                                     outHeaders[static_cast<std::size_t>(i)].i_samples);
      }
    const std::string name = files.Write(folder, platform::Format("Win_%d.sg2", key), [&](const std::string& path) {
      CReadReport report;
      const int written = writer.WriteSeg2File(path, out.data(), outHeaders.data(), nSites, report);
      report.Show();
      return written;
    });
    if (name.empty()) {
      report.Show();
      return 0;
    }
    files.Add(MakeImportedRecord(name, key));
    if (files.Count() >= kMaxFiles) break;
  }
  const int count = files.Count();
  report.Say(platform::Format("nFile=%d", count));
  report.Show();
  const int listed = files.Commit(*this, folder, true);
  report.Show();
  return listed > 0 ? count : 0;
}
