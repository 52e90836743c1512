// The microtremor recorder import of the file group: the traces of one
// time-table window of the recorders of a folder are cut into
// half-overlapping blocks (or taken whole), each written as a SEG-2 file in
// the folder and listed in the group.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/read_report.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "core/store/trace_store.h"
#include "core/geo/geo_tools.h"
#include "filelist/group/file_list.h"
#include "filelist/imports/block_cutting.h"
#include "filelist/imports/block_length_choice.h"
#include "filelist/imports/import_records.h"
#include "filelist/imports/recorder_imports.h"
#include "filelist/recorders/waveform_set.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/marlock95_functions.h"
#include "processing/filters/bpf.h"
#include "processing/spectral/response_filter.h"
#include "processing/spectral/spectral_toolbox.h"

namespace oska_recorder_import_detail {

// "%02d%02d%02d%02d%02d": month, day, hour, minute and second of a start.
std::string StartStamp(std::int64_t start) {
  // The stamp uses the local time zone, and tm_mon counts from 0, hence the + 1: a start on 5
  // March at 09:07:02 gives "0305090702".
  const std::time_t t = static_cast<std::time_t>(start);
  std::tm local{};
  localtime_r(&t, &local);
  return platform::Format("%02d%02d%02d%02d%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec);
}

}  // namespace oska_recorder_import_detail

// Writes the recorder lines first and keeps their UTM positions for the pair lines, where each
// pair appears once: n = 4 gives 4 recorder lines and 4 * 3 / 2 = 6 pair lines.
int WriteRecorderGeometry(const std::string& path, int n, const double* latitudes, const double* longitudes) {
  platform::SafeStream fp(path);
  // A negative n has to stop here, since its cast to size_t below would ask for an enormous
  // vector.
  if (!fp || n < 0) return 0;
  std::vector<double> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
  CGeoTools geo;
  for (int i = 0; i < n; ++i) {
    geo.LatLongToUtm(latitudes[i], longitudes[i], latitudes[i], longitudes[i], &x[static_cast<std::size_t>(i)],
                     &y[static_cast<std::size_t>(i)]);
    std::fprintf(fp.get(), "%d %f %f %f %f \n", i, latitudes[i], longitudes[i], x[static_cast<std::size_t>(i)],
                 y[static_cast<std::size_t>(i)]);
  }
  int pairs = 0;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const double dx = x[static_cast<std::size_t>(i)] - x[static_cast<std::size_t>(j)];
      const double dy = y[static_cast<std::size_t>(i)] - y[static_cast<std::size_t>(j)];
      std::fprintf(fp.get(), "%d %d %d %f\n", pairs++, i, j, std::sqrt(dx * dx + dy * dy));
    }
  return pairs;
}

// Returns the number of records listed, or 0 when the user cancels, nothing was read or a block
// could not be written. CWaveformSet does the choosing and reading; this method then filters, asks
// for the block length, cuts, writes and commits, in that order.
int CFileList::ImportOskaRecorders(const std::string& folder, int* kind, int removeTrend) {
  namespace d = oska_recorder_import_detail;
  CWaveformSet set(csGainTableFolder);
  std::int64_t start = 0;
  int padded = 0;
  // A cancelled dialog, a refused folder and a finished text export all come back as -1, so each
  // of them ends the import here.
  const int n = set.ReadOskaTimeTable(folder, &start, &padded, removeTrend, 1);
  if (n <= 0) return 0;
  // The row pointers lead into the set's own storage, so the set has to outlive them.
  std::vector<float*> rows = set.Rows();
  CHeader* headers = set.pHeaders.data();
  // An empty trace takes over the header of the trace before it, so its other fields are filled;
  // its own channel number and zero length are put back after the copy. Going upwards lets a run
  // of empty traces inherit from the last filled one. Trace 0 has no predecessor and stays as
  // read.
  for (int t = 1; t < n; ++t)
    if (headers[t].i_samples == 0) {
      headers[t] = headers[t - 1];
      headers[t].i_channel = t + 1;
      headers[t].i_samples = 0;
    }

  // The blocks are written in the recorder folder and named from there;
  // the list's own folder stays for the records it holds.
  platform::SetCurrentFolder(folder);
  // What the import tells the user: asked, and shown where the import says it.
  CReadReport report = CReadReport::ForUser();
  // The blocks and the geometry are put in place when the list is kept
  // (CImportedFiles); the run log goes among the program's logs.
  CImportedFiles files(*this, report);
  const int recorders = std::max(set.nRecorders, 1);
  WriteRecorderGeometry(files.ResultPath(folder, "MTOskaGeometry.txt"), recorders, set.pLatitude.data(),
                        set.pLongitude.data());

  // The filter works on the whole traces ahead of the cutting, so overlapping blocks share the
  // same filtered samples.
  if (report.Ask("Apply LCF(0.1Hz) before block dividing?"))
    CMarlock95Functions().BandPassCosineTaper(n, rows.data(), headers, 0.1f, 1000.0f);

  std::FILE* log = files.OpenLog("OpenTarvexmtOskaFiles.txt");
  int length = 0;
  for (int t = 0; t < n; ++t) length = std::max(length, headers[t].i_samples);
  // One interval stands for all traces because ReadOskaTimeTable refuses recorders with different
  // intervals.
  const float interval = headers[0].f_sampling;

  CSettingsSection settings;
  // The block length chosen last, offered again.
  int previous = 0;
  const auto exchange = [&](CSettingsExchange& x) { x.Int("nFFTSamples", previous); };
  ReadSettings(settings, exchange);
  int dividing = 1;
  int block = 0;
  // Asks again until the data is taken whole (dividing other than 1) or the block fits the trace
  // store; a negative block ends the import with nothing listed.
  for (;;) {
    block = ChooseBlockLength(length, interval, 1, previous, &dividing);
    if (block < 0) return 0;
    if (dividing != 1 || block <= g_TraceStore.nMaxSamples) break;
    report.Say(platform::Format("Data length is too long. It must be shorter than < %d", g_TraceStore.nMaxSamples));
    report.Show();
  }
  if (dividing == 1) {
    previous = block;
    WriteSettings(settings, exchange);
  }
  // Whole blocks q = length / block give 2q - 1 half-overlapping ones. For length 10000 and block
  // 4096, q = 2 gives 3 blocks starting at 0, 2048 and 4096; the samples from 8192 on are in no
  // block.
  const int count = dividing == 1 ? (length / block) * 2 - 1 : 1;

  dLatitude = set.pLatitude.empty() ? dLatitude : set.pLatitude[0];
  dLongitude = set.pLongitude.empty() ? dLongitude : set.pLongitude[0];
  std::string summary = dividing == 1 ? platform::Format("Datalength=%d nfft=%d ns=%d nSeparation=%d # of traces=%d \n",
                                                         length, block, count, block / 2, n)
                                      : platform::Format("Data length=%d # of traces=%d \n", length, n);
  if (set.nRecorders == 1)
    summary = platform::Format(" Latitude=%f Lngotude=%f \n\n", set.pLatitude[0], set.pLongitude[0]) + summary;
  report.Say(summary);
  report.Show();
  ImportLog(log, "%s", summary.c_str());
  // Set before the first file is written, so the caller finds it changed even when the import
  // returns 0 later.
  if (kind) *kind = set.nRecorders > 1 ? 3 : 1;

  // Trace k: receiver k x 100 cm and its recorder's coordinates.
  std::vector<CHeaderXY> coordinates(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    headers[k].i_receiver = 100 * k;
    headers[k].f_receiver = static_cast<float>(headers[k].i_receiver);
    // Undoes the trace order of ReadWindow. With 4 recorders and 12 traces, trace 7 belongs to
    // recorder 7 / 3 = 2; with 4 traces, trace 3 belongs to recorder 3.
    const int r = set.nRecorders <= 1 ? 0 : (n == 3 * set.nRecorders ? k / 3 : k);
    coordinates[static_cast<std::size_t>(k)].f_latitude =
        static_cast<float>(set.pLatitude[static_cast<std::size_t>(r)]);
    coordinates[static_cast<std::size_t>(k)].f_longitude =
        static_cast<float>(set.pLongitude[static_cast<std::size_t>(r)]);
  }

  const std::string stamp = d::StartStamp(start);
  CTraceBlock cut;
  CSeg2File writer;
  // Writes whatever `cut` holds at the moment of the call, so Cut must run before each
  // files.Write. Its report is its own and is shown at once, apart from the outer one.
  const auto write = [&](const std::string& path) {
    CReadReport report;
    const int written =
        writer.WriteSeg2File(path, cut.Rows(), cut.Headers(), n, report, {.coordinates = coordinates.data()});
    report.Show();
    return written;
  };
  if (dividing != 1) {
    cut.Cut(rows.data(), headers, n, 0, length);
    const std::string name = files.Write(folder, "TarvexMT_OSK_" + stamp + ".sg2", write);
    if (name.empty()) {
      report.Show();
      return 0;
    }
    files.Add(MakeImportedRecord(name, 0));
    const int listed = files.Commit(*this, folder, true);
    report.Show();
    return listed;
  }
  CCommandProgress progress(nullptr, count);
  // The blocks join the records already listed. With room for 2 more and 5 blocks to cut, 2 are
  // written and 3 are reported as left out.
  const int capacity = kMaxFiles - std::clamp(nFiles, 0, kMaxFiles);
  files.LeftOut(std::max(count - capacity, 0));
  for (int l = 0; l < std::min(count, capacity); ++l) {
    int s = l * (block / 2);
    // Keeps the block inside the data. With the count above the last block ends at q * block,
    // which is at most length, so the start normally stays as computed.
    if (s + block > length) s = std::max(length - block, 0);
    ImportLog(log, "l=%d all samples=%d ns=%d : %d to %d ", l, length, block, s, s + block);
    cut.Cut(rows.data(), headers, n, s, block);
    const std::string name = files.Write(folder, platform::Format("TarvexMT_OSK_%s_%04d.sg2", stamp.c_str(), l), write);
    if (name.empty()) {  // the blocks written so far are removed
      report.Show();
      return 0;
    }
    files.Add(MakeImportedRecord(name, l));
    // Leaving here skips Commit, so the list keeps its former records.
    if (!progress.Step()) return 0;
  }
  const int listed = files.Commit(*this, folder, false);
  report.Show();
  return listed;
}
