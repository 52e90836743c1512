// The multi-recorder import: the user picks recorders and a component, a
// window of the time table and its start; the window's data of every chosen
// recorder become one set of traces starting at the same moment (or one
// text file of all samples).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "core/read_report.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "filelist/imports/import_records.h"
#include "filelist/recorders/manual_gain_table.h"
#include "filelist/recorders/oska_time_table.h"
#include "filelist/recorders/recorder_geometry_dialog.h"
#include "filelist/recorders/recorder_select_dialogs.h"
#include "filelist/recorders/recorder_time_text.h"
#include "filelist/recorders/start_time_dialog.h"
#include "filelist/recorders/waveform_set.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "processing/spectral/spectral_toolbox.h"
#include "core/globals.h"

namespace oska_time_table_import_detail {

// Indexed by the component number of the selection dialog, where 0 stands for all three.
const char* const kComponentNames[4] = {"All", "X(H1)", "Y(H2)", "Z(V)"};

// The list holds one entry per recorder of the table, in the table's order, so one index r serves
// both list[r] and the table's calls.
struct Recorder {
  std::string name;
  // Goes into the trace headers and the geometry dialog as the recorder's identity.
  int number = 0;
  // ReadWindow tests this for 1, the format that yields one trace instead of three.
  int format = 3;
};

// Writes every sample of the traces as text: the time of the sample, then
// each trace's value. False when the file cannot be written.
bool WriteSamplesAsText(const std::string& path, const CWaveformSet& set, std::int64_t start, float intervalUs) {
  platform::SafeStream fp(path);
  if (!fp) return false;
  // The first trace sets the number of lines: a longer trace is cut off there, and a row too short
  // for a line gets 0.
  const int n = set.nTraces > 0 ? set.pHeaders[0].i_samples : 0;
  for (int k = 0; k < n; ++k) {
    // The time comes from the sample index and not from a running sum, so rounding does not build
    // up. At 4000 us, sample 1251 lies at 5004 ms and is written as start + 5 s with ".004".
    // Fractions of a millisecond are cut off: at 500 us, sample 3 (1.5 ms) shows ".001".
    const double ms = static_cast<double>(k) * intervalUs / 1000.0;
    const std::int64_t seconds = static_cast<std::int64_t>(ms / 1000.0);
    const int milliseconds = static_cast<int>(static_cast<std::int64_t>(ms) - seconds * 1000);
    std::fprintf(fp.get(), " %s.%03d ", FormatTimeText(start + seconds).c_str(), milliseconds);
    for (int t = 0; t < set.nTraces; ++t) {
      const float v = k < static_cast<int>(set.ppData[static_cast<std::size_t>(t)].size())
                          ? set.ppData[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)]
                          : 0.0f;
      // A value without a minus sign gets a second blank in its place, which keeps the columns
      // aligned.
      std::fprintf(fp.get(), v >= 0.0f ? "  %e " : " %e ", v);
    }
    std::fputc('\n', fp.get());
  }
  // The result is that of Commit, so a failure at this last step is reported to the caller as
  // well.
  return fp.Commit();
}

// Traces of one set share one sampling interval: false (the reason said
// into `report`) when two chosen recorders record at different ones.
bool ShareSamplingInterval(CMTOskaTimeTable& table, const std::vector<int>& chosen, CReadReport& report) {
  // Comparing each recorder with the first is enough, since equal to the first means equal to one
  // another. An empty choice passes without chosen[0] being touched.
  for (int r : chosen) {
    const int r0 = chosen[0];
    COskaInfoHeaderEx a, b;
    table.GetSpanHeader(0, r0, a);
    table.GetSpanHeader(0, r, b);
    if (GetSamplingTimeUs(a) != GetSamplingTimeUs(b))
      return report.Refuse(platform::Format(
          "The seismographs %s (%g ms) and %s (%g ms) record at different sampling intervals.\n\nChoose "
          "seismographs of one sampling interval.",
          a.m_szDeviceName, GetSamplingTimeUs(a) / 1000.0, b.m_szDeviceName, GetSamplingTimeUs(b) / 1000.0));
  }
  return true;
}

// The time windows of the table (those of recorder r0) into the dialog
// that chooses one, each with its start and length, and into the log.
void ListWindows(CMTOskaTimeTable& table, int rows, int r0, CDlgSelectTimetable& timetable, std::FILE* log) {
  // The dialog has room for kMaxRows windows. Further ones go to the log alone and cannot be
  // chosen, as ReadOskaTimeTable limits the chosen row to m_nRows.
  timetable.m_nRows = std::min(rows, static_cast<int>(CDlgSelectTimetable::kMaxRows));
  for (int row = 0; row < rows; ++row) {
    const std::int64_t start = table.GetCellStartTime(row, r0);
    const int n = table.GetCellLength(row, r0);
    const float t = table.GetCellSamplingTimeUs(row, r0);
    // Microseconds to seconds to minutes: 150000 samples at 4000 us are 600 s, or 10 minutes.
    const float minutes = t / 1e6f * static_cast<float>(n) / 60.0f;
    const std::string text = FormatTimeFields(start);
    if (row < timetable.m_nRows) {
      timetable.m_csTexts[row] = text;
      timetable.m_fLengths[row] = minutes;
    }
    ImportLog(log, "%d %d %f(ms) Start time=%s Data length=%f(min.)\n", row, n, t / 1000.0f, text.c_str(), minutes);
  }
}

// Reads window `row` of the chosen recorders into the set's rows: the
// three components of a single recorder, the one component of each, or
// all three of each (component 0). Returns the traces filled; complete
// becomes false when a recorder file ended before the window did.
int ReadWindow(CWaveformSet& set, CMTOskaTimeTable& table, const std::vector<Recorder>& list,
               const std::vector<int>& chosen, int row, int component, int longest, std::int64_t cellStart,
               std::FILE* log, bool& complete) {
  // Needs a non-empty choice and a set already allocated for `longest` samples, with three rows
  // for a single recorder or for component 0 and otherwise one per recorder.
  const int r0 = chosen[0];
  const bool single = chosen.size() == 1;
  const int nChosen = static_cast<int>(chosen.size());
  std::vector<float*> out = set.Rows();
  const std::string startText = FormatTimeText(cellStart);
  // Finishes one trace after its samples were read: header, coordinates and scaling. It divides
  // the samples in place, so it must run exactly once per trace. `recorder` is the index in the
  // table, while `coordinate` is the position among the chosen recorders; the two differ as soon
  // as a recorder other than the first is picked alone.
  auto fill = [&](int trace, int comp, int recorder, int samples, double lat, double lon, int coordinate) {
    FillOskaTraceHeader(set.pHeaders[static_cast<std::size_t>(trace)], trace + 1, comp,
                        table.GetCellSamplingTimeUs(row, recorder), samples,
                        list[static_cast<std::size_t>(recorder)].number);
    set.pLatitude[static_cast<std::size_t>(coordinate)] = lat;
    set.pLongitude[static_cast<std::size_t>(coordinate)] = lon;
    float* p = out[static_cast<std::size_t>(trace)];
    for (int k = 0; k < samples; ++k) p[k] /= kOskaSensorDivisor;
  };
  int filled = 0;
  if (single) {
    COskaInfoHeader h[3];
    // A single recorder is read with all three components, whatever component the user chose.
    complete = table.ReadCell3(row, r0, h[0], out[0], h[1], out[1], h[2], out[2], longest, cellStart, 0, 0, 0);
    const bool one = list[static_cast<std::size_t>(r0)].format == 1;
    // A recorder of format 1 fills the first row alone, and its trace is labelled component 3. The
    // other two rows stay allocated but are not counted in the result.
    filled = one ? 1 : 3;
    for (int c = 0; c < filled; ++c) {
      fill(c, one ? 3 : c + 1, r0, h[c].m_nDataLength, h[c].m_dLatitude, h[c].m_dLongitude, 0);
      ImportLog(log,
                "S %s i=%d iTable=%d iUnitNumber[i]=%d Data length=%d Sampling time=%f Start time=%s Device "
                "name=%d \n",
                list[static_cast<std::size_t>(r0)].name.c_str(), c, row, r0, h[c].m_nDataLength,
                table.GetCellSamplingTimeUs(row, r0), startText.c_str(), list[static_cast<std::size_t>(r0)].number);
    }
  } else if (component != 0) {
    for (int j = 0; j < nChosen; ++j) {
      const int r = chosen[static_cast<std::size_t>(j)];
      COskaInfoHeader h;
      const bool done =
          table.ReadCell1(row, r, component, h, out[static_cast<std::size_t>(j)], longest, cellStart, 0, 0, 0);
      // The read stands outside this expression, so the remaining recorders are still read and
      // logged after one of them fell short.
      complete = complete && done;
      fill(j, component, r, h.m_nDataLength, h.m_dLatitude, h.m_dLongitude, j);
      ImportLog(log,
                "M1 bRet=%d %s i=%d iTable=%d iUnitNumber[i]=%d Data length=%d Sampling time=%f Start time=%s "
                "Device name=%d OskaHeader[i]->m_iADGain=%d\n",
                done ? 1 : 0, kComponentNames[component], j, row, r, h.m_nDataLength,
                table.GetCellSamplingTimeUs(row, r), startText.c_str(), list[static_cast<std::size_t>(r)].number,
                h.m_iADGain);
    }
    filled = nChosen;
  } else {
    for (int j = 0; j < nChosen; ++j) {
      const int r = chosen[static_cast<std::size_t>(j)];
      COskaInfoHeader h[3];
      const bool done = table.ReadCell3(row, r, h[0], out[static_cast<std::size_t>(3 * j)], h[1],
                                        out[static_cast<std::size_t>(3 * j + 1)], h[2],
                                        out[static_cast<std::size_t>(3 * j + 2)], longest, cellStart, 0, 0, 0);
      complete = complete && done;
      for (int c = 0; c < 3; ++c) {
        // Recorder j owns the rows 3j to 3j + 2, so the second recorder fills traces 3, 4 and 5.
        // ImportOskaRecorders relies on this order when it finds the recorder of a trace as k / 3.
        const int trace = 3 * j + c;
        fill(trace, c + 1, r, h[c].m_nDataLength, h[c].m_dLatitude, h[c].m_dLongitude, j);
        ImportLog(log,
                  "M3 %s i=%d j=%d ii=%d iTable=%d iUnitNumber[i]=%d Data length=%d Sampling time=%f Start time=%s "
                  "Device name=%d OskaHeader[j]->m_iADGain=%d \n",
                  list[static_cast<std::size_t>(r)].name.c_str(), j, c, trace, row, r, h[c].m_nDataLength,
                  table.GetCellSamplingTimeUs(row, r), startText.c_str(), list[static_cast<std::size_t>(r)].number,
                  h[c].m_iADGain);
      }
    }
    filled = 3 * nChosen;
  }
  return filled;
}

// Drops the samples of the first `seconds` of every trace (a start later
// than the window's); the set's length becomes that of the longest left.
void DropLeadingSeconds(CWaveformSet& set, double seconds) {
  int longestLeft = 0;
  for (int t = 0; t < set.nTraces; ++t) {
    CHeader& h = set.pHeaders[static_cast<std::size_t>(t)];
    const double intervalS = h.f_sampling / 1e6;
    // f_sampling is in microseconds: 10 s at 4000 us drop 2500 samples. The upper limit keeps the
    // quotient within int before the cast, and an interval of 0 drops nothing.
    const int drop = intervalS > 0.0 ? static_cast<int>(std::min(seconds / intervalS, 2147483647.0)) : 0;
    // A start beyond the end of the trace leaves 0 samples, not a negative count.
    const int left = std::max(h.i_samples - drop, 0);
    std::vector<float>& row = set.ppData[static_cast<std::size_t>(t)];
    // The samples move towards the front, so a forward copy is right although the ranges may
    // overlap. With nothing left the copy is skipped, because row.begin() + drop could then lie
    // past the end of the row.
    if (drop > 0 && left > 0) std::copy(row.begin() + drop, row.begin() + drop + left, row.begin());
    // Without this the old tail would remain behind the moved samples as a second copy of them.
    std::fill(row.begin() + left, row.end(), 0.0f);
    h.i_samples = left;
    longestLeft = std::max(longestLeft, left);
  }
  // The rows keep their allocated size; what shrinks is the length the set states.
  set.nSamples = NextPowerOfTwo(longestLeft, 1);
}

// Says how many recorders the table found; the files that could not be
// used (and what was passed over: a folder or a FIFO in a recorder file's
// place) are listed in the log, and counted.
void ReportTable(const CMTOskaTimeTable& table, int recorders, std::FILE* log, CReadReport& report) {
  // Leaves the showing to the caller, so that a refusal that follows appears together with these
  // counts.
  const std::size_t skippedFiles = table.SkippedFiles().size();
  report.Say(
      skippedFiles == 0
          ? platform::Format("Number of seismographs = %d", std::max(recorders, 0))
          : platform::Format(Tr("Number of seismographs = %d\n\n%d files were not used; the log %s lists them.",
                                "Number of seismographs = %d\n\n%d 個のファイルは使いませんでした。ログ %s に一覧があります。"),
                             std::max(recorders, 0), static_cast<int>(skippedFiles),
                             platform::LogPath("Tarvex-MT-OSKA_files_From_TimeTable.txt").c_str()));
  for (const std::string& skipped : table.SkippedFiles()) ImportLog(log, "Skipped %s\n", skipped.c_str());
}

}  // namespace oska_time_table_import_detail

// Returns the number of traces filled, or -1 when the user cancels, a step is refused or the
// samples went to a text file. It scans the folder, asks for recorders and component, then for a
// window and its start, reads that window, and applies the later start, the trend removal and the
// manual gains in that order.
int CWaveformSet::ReadOskaTimeTable(const std::string& folder, std::int64_t* startOut, int* samplesOut, int removeTrend,
                                    int message) {
  namespace d = oska_time_table_import_detail;
  // Empties the set first, so an early return cannot leave the traces of a previous read in it.
  Release();
  // What the reads tell the user, shown before each dialog and where the
  // import gives up.
  CReadReport report = CReadReport::ForUser();
  const auto refuse = [&](std::string text) {
    report.Refuse(std::move(text));
    report.Show();
    return -1;
  };
  // Read ahead of the folder scan, so an unusable gain table stops the import before any dialog;
  // the gains themselves are applied at the end.
  const CManualGainTable gains = ReadManualGainTable(m_csGainTableFolder);
  if (!gains.refusal.empty()) return refuse(gains.refusal);
  platform::SetCurrentFolder(folder);
  platform::SafeStream log(platform::LogPath("Tarvex-MT-OSKA_files_From_TimeTable.txt"));  // among the program's logs

  CMTOskaTimeTable table;
  const int recorders = table.Build(folder);
  d::ReportTable(table, recorders, log.get(), report);
  if (recorders < 1) return refuse("Error : Table cannot be created!");
  report.Show();

  // The recorders with their names, numbers and formats.
  CSettingsSection settings;
  int select = 0, component = 3, saveText = 0;
  // Serves both reading and writing, so the setting names cannot drift apart. It refers to the
  // variables, and WriteSettings therefore stores the values as they are after the dialog.
  const auto exchange = [&](CSettingsExchange& x) {
    x.Int("Oska_iSelect", select);
    x.Int("Oska_iReadComponent", component);
    x.Int("bSaveAllDataToASCIIFile", saveText);
  };
  ReadSettings(settings, exchange);
  std::vector<d::Recorder> list(static_cast<std::size_t>(recorders));
  for (int k = 0; k < recorders; ++k) {
    COskaInfoHeaderEx h;
    table.GetSpanHeader(0, k, h);
    list[static_cast<std::size_t>(k)] = {std::string(h.m_szDeviceName), OskaRecorderNumber(h), h.m_iDataFormat};
  }

  CDlgSelectMTOska choose;
  choose.m_nRecorders = recorders;
  const int listed = std::min(recorders, static_cast<int>(CDlgSelectMTOska::kSlots));
  for (int k = 0; k < listed; ++k) choose.m_csNames[k] = list[static_cast<std::size_t>(k)].name;
  // The stored choice may come from a folder with more recorders: recorder 7 remembered, 4 found
  // here, gives 4. The value 0 stands for all recorders.
  choose.m_iSelect = std::clamp(std::min(select, recorders), 0, static_cast<int>(CDlgSelectMTOska::kSlots));
  choose.m_iComponent = std::clamp(component, 0, 3);
  choose.m_bSaveToText = saveText == 1 ? 1 : 0;
  choose.m_iDataFormat = list[static_cast<std::size_t>(listed - 1)].format;
  if (choose.DoModal() != platform::IDOK) return -1;
  select = std::clamp(choose.m_iSelect, 0, listed);
  component = std::clamp(choose.m_iComponent, 0, 3);
  saveText = choose.m_bSaveToText == 1 ? 1 : 0;
  WriteSettings(settings, exchange);

  std::vector<int> chosen;
  // Choice 0 takes every recorder of the table, including those beyond the dialog's slots; other
  // choices count from 1, the table from 0.
  if (select == 0)
    for (int k = 0; k < recorders; ++k) chosen.push_back(k);
  else
    chosen.push_back(select - 1);
  // Comes before any window is read, because later steps take the first trace's interval for the
  // whole set.
  if (!d::ShareSamplingInterval(table, chosen, report)) {
    report.Show();
    return -1;
  }
  const int rows = table.BuildTable(chosen.data(), static_cast<int>(chosen.size()));
  if (rows < 1) return refuse("Error : Table cannot be created!");
  report.Say(platform::Format("Number of tables = %d", rows));
  report.Show();

  const int r0 = chosen[0];
  CDlgSelectTimetable timetable;
  d::ListWindows(table, rows, r0, timetable, log.get());

  const bool single = chosen.size() == 1;
  const int nChosen = static_cast<int>(chosen.size());
  std::int64_t cellStart = 0, asked = 0;
  int filled = 0;
  // Cancelling the geometry dialog releases the traces and returns to the choice of a window;
  // cancelling the window dialog ends the import.
  for (;;) {
    if (timetable.DoModal() != platform::IDOK) {
      Release();
      return -1;
    }
    const int row = std::clamp(timetable.ChosenRow(), 0, timetable.m_nRows - 1);
    int longest = 0;
    // Recorders may hold different lengths of the same window, so the rows are sized for the
    // longest.
    for (int r : chosen) longest = std::max(longest, table.GetCellLength(row, r));
    // The first chosen recorder gives the start, and ReadWindow passes this one moment to the
    // reads of all of them, which lines their traces up.
    cellStart = table.GetCellStartTime(row, r0);
    asked = AskStartTime(cellStart);
    // Four recorders need 12 rows for all components and 4 rows for one component; a single
    // recorder gets 3 in either case.
    const int m = single ? 3 : (component == 0 ? 3 * nChosen : nChosen);
    if (!Allocate(m, NextPowerOfTwo(longest, 1)))
      return refuse(platform::Format("Not enough memory for %d traces of %d samples.", m, longest));
    nRecorders = nChosen;
    bool complete = true;
    filled = d::ReadWindow(*this, table, list, chosen, row, component, longest, cellStart, log.get(), complete);
    // A recorder file that ended before its window (cut or changed since
    // the scan) would leave a trace shorter than the others: nothing is
    // delivered then.
    if (!complete) {
      Release();
      return refuse(
          "The recorder files of this time window ended before the window did (they were "
          "changed or cut after the folder was read).\n\nNothing was imported.");
    }

    CDlgShowMTOskaGeometry geometry;
    geometry.m_nSamples = longest;
    geometry.m_nTraces = filled;
    geometry.m_nRecorders = nChosen;
    std::vector<int> numbers;
    // In the order of the choice, the same order in which ReadWindow stored the latitudes and
    // longitudes.
    for (int r : chosen) numbers.push_back(list[static_cast<std::size_t>(r)].number);
    geometry.SetRecorders(nChosen, numbers.data(), pLatitude.data(), pLongitude.data());
    if (geometry.DoModal() == platform::IDOK) break;
    Release();
  }

  // A later start drops the samples before it.
  std::int64_t reported = cellStart;
  // A start asked for before the window's own has no effect, and the window's start is then the
  // one reported.
  if (asked > cellStart) {
    d::DropLeadingSeconds(*this, static_cast<double>(asked - cellStart));
    reported = asked;
  }

  std::vector<float*> out = Rows();
  // Runs after the leading samples were dropped, so mean and trend are those of the samples that
  // remain.
  for (int t = 0; t < nTraces && removeTrend == 1; ++t) {
    CSeg2File::RemoveMean(out[static_cast<std::size_t>(t)], pHeaders[static_cast<std::size_t>(t)].i_samples);
    CSeg2File::RemoveLinearTrend(out[static_cast<std::size_t>(t)], pHeaders[static_cast<std::size_t>(t)].i_samples);
  }
  ApplyManualGains(gains, filled, out.data(), pHeaders.data(), message);

  if (saveText == 1) {
    platform::FileDialogSpec spec;
    spec.initialName = "*.*";
    spec.filter = "ASCII waveform data file(*.*)|*.*||";
    spec.initialFolder = folder;
    if (auto path = platform::GetUi().GetSaveFileName(spec); path && !path->empty()) {
      // Uses the start after dropping, so the times in the text match the samples written.
      if (d::WriteSamplesAsText(*path, *this, reported, nTraces > 0 ? pHeaders[0].f_sampling : 0.0f))
        report.Say(platform::Format("Waveform data was saved to %s", path->c_str()));
      else
        report.Refuse(platform::Format("%s\n\nThe waveform data could not be written.", path->c_str()));
      report.Show();
    }
    // The text file replaces the import: even after a successful save, or a cancelled file dialog,
    // the caller gets -1 and cuts no blocks.
    return -1;
  }
  // Both outputs are optional and are set on success alone; after -1 the caller's values are
  // unchanged.
  if (startOut) *startOut = reported;
  if (samplesOut) *samplesOut = nSamples;
  return filled;
}
