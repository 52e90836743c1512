// The 2-D SPAC of the record in memory and averaged over the files of the
// file list, and the view's entry used by the menu and the field procedures.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.h"
#include "core/output_report.h"
#include "app/view.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_commands_hooks.h"
#include "display/display_state.h"
#include "core/group/file_group.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "processing/core/trace_checks.h"
#include "processing/spectral/spectral_toolbox.h"
#include "surfacewave/array/document_array.h"
#include "surfacewave/array/mam_array.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/spac/coherence_set.h"
#include "surfacewave/surface_wave_params.h"

namespace spac_2d_entries_detail {

// Overwrites the extents of the record on display, so it is called only after the dialog can no
// longer be cancelled.
void ResetSpacExtents() {
  parameter.f_max_amplitude = 0.0f;
  parameter.f_max_amplitude_im = 0.0f;
  parameter.f_first_receiver = 100000.0f;
  parameter.f_last_receiver = -100000.0f;
}

// The document's array prepared for count traces: every channel in use
// unless some are excluded, and no more receivers than traces.
// Null without a document (the command then does nothing).
CMamArray* PrepareArray(CMarlock95View* view, int count) {
  CMamArray* made = CreateDocumentMamArray(view);
  if (!made) return nullptr;
  CMamArray& array = *made;
  array.ResetChannelUse();
  // A trace count the array already holds is kept; only an unset one, 0, is taken from the record.
  if (array.nTracesOfRecord == 0) array.nTracesOfRecord = count;
  array.nReceiver = std::min(array.nReceiver, count);
  return made;
}

// One file of the list as it enters the average.
struct ListFile {
  // The zeros stand for a file that could not be read: the loop fills the other fields only when
  // at least one trace came in, and leaves the file out otherwise.
  int traces = 0;
  int samples = 0;
  int fftLength = 0;
  float samplingUs = 0.0f;
};

// Both pair files (the real and the imaginary coherences) go beside the data
// through the output gate: never over a file that is there (the next free
// name), both or neither.
void WritePairFiles(float** real, float** imaginary, const std::vector<CHeader>& headers, int pairs) {
  CSeg2File seg2;
  // Calling write(rows) only builds the writer. The row pointer is captured by value because the
  // parameter is gone once the outer lambda returns; seg2 and headers may be held by reference
  // since they last until this function ends.
  const auto write = [&seg2, &headers, pairs](float** rows) {
    return [&seg2, &headers, pairs, rows](const std::string& temporary) {
      CReadReport report;
      const bool written = seg2.WriteSeg2File(temporary, rows, headers.data(), pairs, report) == 1;
      report.Show();
      return written;
    };
  };
  const std::string folder = SurfaceWaveDataFolder();
  platform::OutputRun pairFiles;
  pairFiles.WriteNew(folder, "SPAC2D.coh", write(real));
  pairFiles.WriteNew(folder, "SPAC2D_imaginary.coh", write(imaginary));
  // Both files belong to one run, and its report is asked for after Commit so that the outcome of
  // the commit is included.
  pairFiles.Commit();
  if (const std::string report = OutputRunReport(pairFiles); !report.empty()) platform::AfxMessageBox(report);
}

}  // namespace spac_2d_entries_detail

// Opens no transaction itself: the coherences replace the traces in ppData, so the caller has to
// run it under one and roll back when it returns 0, as OnSpac2D does through RunWithUndo.
int CMarlock95Functions::CalculateSpac2DOfRecord() {
  using namespace spac_2d_entries_detail;
  CTraceStore& s = g_TraceStore;
  if (!CheckTracesForProcessing(2)) return 0;
  const int traces = TracesInMemory();
  CMamArray* made = PrepareArray(m_pView, traces);
  if (!made) return 0;
  CMamArray& array = *made;
  // Cancel leaves the record and its display as they were: the extents go
  // with the record the command makes.
  if (RunSpac2DDialog(&array) != 1) return 0;
  int receivers = traces;
  if (array.BuildGeometry(&receivers, s.pHeaders, SurfaceWaveDataFolder()) != 1) return 0;
  ResetSpacExtents();
  const int n = std::clamp(parameter.i_max_samples, 0, s.nMaxSamples);
  const float samplingUs = s.pHeaders[0].f_sampling;
  const int N = array.CalculateSpac2D(receivers, n, s.ppData, s.ppDataStack, s.pHeaders, 1, 0, nullptr, nullptr,
                                      SurfaceWaveDataFolder(), traces, ViewThreads(m_pView));
  CCoherenceSet set;
  // From here on a row is a spacing and no longer a trace, so the count published is the number of
  // spacings.
  set.count = array.nSpacing;
  set.samples = n;
  set.df = CoherenceFrequencyStep(N, samplingUs);
  set.setSampleCount = true;
  PublishCoherenceSet(set, m_pView);
  parameter.f_first_receiver = 0.0f;
  parameter.f_last_receiver = set.count > 0 ? CmToMetres(s.pHeaders[set.count - 1].i_source) : 0.0f;
  g_nDisplayMode = kDisplayTraces;
  return 1;
}

// Sums the coherences of every usable file into the store's own rows, then divides by the number
// of files used. With showDialog = 1 the array dialog comes first and the pair files may be
// written; with another value the array is used as it stands and no pair files are made. Returns 0
// after a cancel, a stop or a failure, 1 otherwise.
int CMarlock95Functions::CalculateSpac2DOfFileList(int showDialog) {
  using namespace spac_2d_entries_detail;
  CTraceStore& s = g_TraceStore;
  std::vector<CHeader> headers(static_cast<std::size_t>(s.nMaxTraces));
  CMamArray* const array = PrepareArray(m_pView, TracesInMemory());
  if (!array) return 0;
  int perPair = 0, pairs = 0;
  if (showDialog == 1) {
    if (RunSpac2DDialog(array) != 1) return 0;
    array->nLinearReceivers = array->nReceiver;
    pairs = CountSpacPairs(array->nReceiver);
    // Each pair needs a row of its own, so the pair output is made only when the rows stay below
    // the store's trace limit. 24 receivers give 24 * 25 / 2 - 1 = 299 pairs; one receiver gives 0
    // and no pair files.
    perPair = pairs > 0 && pairs < s.nMaxTraces ? 1 : 0;
  }
  CCommandTransaction transaction;
  transaction.Begin();
  ResetSpacExtents();
  // The imaginary rows are not part of the undo levels: those the average
  // touches are kept so that a stop puts them back.
  std::vector<std::vector<float>> keptImaginary;
  // Row r of keptImaginary is row r of the store, because rows are kept in ascending order without
  // gaps. It returns 0 so that a failing step can end with "return rollback()".
  auto rollback = [&] {
    transaction.Rollback();
    for (std::size_t r = 0; r < keptImaginary.size(); ++r)
      std::copy(keptImaginary[r].begin(), keptImaginary[r].end(), s.ppDataStack[r]);
    return 0;
  };
  CWorkRows samples, imaginary, pairRe, pairIm;
  if (!samples.Allocate(s.nMaxTraces, s.nMaxSamples) || !imaginary.Allocate(s.nMaxTraces, s.nMaxSamples)) {
    platform::AfxMessageBox("Memory allocation error");
    return rollback();
  }
  // Too little memory for the pair rows is not fatal: the pair files are dropped and the average
  // goes on.
  if (perPair == 1 && (!pairRe.Allocate(pairs, s.nMaxSamples) || !pairIm.Allocate(pairs, s.nMaxSamples))) {
    platform::AfxMessageBox("Memory allocation error");
    perPair = 0;
  }
  // PrepareArray has limited nReceiver to the traces in memory; outside window mode the count held
  // in nLinearReceivers takes its place. After the dialog the two are equal and nothing changes.
  if (array->bWindowMode == 0) array->nReceiver = array->nLinearReceivers;

  // Files enter the average only when their bins are the first file's
  // frequencies: the same FFT length and sampling interval.
  ListFile first;
  int used = 0, leftOut = 0, rowsTouched = 0, N = 0;
  CCommandProgress progress(m_pView, g_FileGroup.nFiles);
  for (int f = 0; f < g_FileGroup.nFiles; ++f) {
    DrawViewText(m_pView, 10, -10, platform::Format("2D SPAC file index = %d", f));
    ListFile file;
    file.traces = std::min(g_FileGroup.ReadGroupFile(samples.Rows(), headers.data(), f), s.nMaxTraces);
    if (file.traces >= 1) {
      // The first header speaks for the whole file, and the clamp keeps the loops below within the
      // allocated row length.
      file.samples = std::clamp(headers[0].i_samples, 0, s.nMaxSamples);
      file.fftLength = NextPowerOfTwo(file.samples, 1);
      file.samplingUs = headers[0].f_sampling;
    }
    // The first file that gets in sets the standard, not the first of the list. Bin b means the
    // same frequency in two files only if both FFT length and interval agree; the number of
    // samples itself may differ.
    const bool fits = used == 0 || (file.fftLength == first.fftLength && file.samplingUs == first.samplingUs);
    // Written as !(x > 0) so that an interval that is not a number is refused as well.
    if (file.traces < 1 || file.samples < 1 || !(file.samplingUs > 0.0f) || !fits) {
      ++leftOut;
    } else {
      array->nTracesOfRecord = file.traces;
      int receivers = file.traces;
      // A geometry that cannot be built ends the whole run and restores the record; it does not
      // merely leave this file out.
      if (array->BuildGeometry(&receivers, headers.data(), SurfaceWaveDataFolder()) != 1) return rollback();
      N = array->CalculateSpac2D(receivers, file.samples, samples.Rows(), imaginary.Rows(), headers.data(), 1, perPair,
                                 pairRe.Rows(), pairIm.Rows(), SurfaceWaveDataFolder(), file.traces, ViewThreads(m_pView));
      if (used == 0) first = file;
      // The average reaches only as far as the shortest file used: with 1000 and 900 samples it
      // ends at 900, since the later bins lack a contribution from the second file.
      first.samples = std::min(first.samples, file.samples);
      const int spacings = std::min(array->nSpacing, s.nMaxTraces);
      // A row is saved and cleared once, when a file first needs it, so the old record never
      // enters the sum. If the first file has 10 spacings and the next 12, rows 10 and 11 are
      // prepared at the second file while rows 0 to 9 keep their sums.
      for (int r = rowsTouched; r < spacings; ++r) {
        keptImaginary.emplace_back(s.ppDataStack[r], s.ppDataStack[r] + s.nMaxSamples);
        std::fill(s.ppData[r], s.ppData[r] + s.nMaxSamples, 0.0f);
        std::fill(s.ppDataStack[r], s.ppDataStack[r] + s.nMaxSamples, 0.0f);
      }
      rowsTouched = std::max(rowsTouched, spacings);
      for (int r = 0; r < spacings; ++r)
        for (int b = 0; b < file.samples; ++b) {
          s.ppData[r][b] += samples[r][b];
          s.ppDataStack[r][b] += imaginary[r][b];
        }
      ++used;
    }
    if (!progress.Step()) return rollback();
  }
  if (used == 0) {
    platform::AfxMessageBox("No file of the list could be used for the 2D SPAC.");
    return rollback();
  }
  const int count = std::min(array->nSpacing, s.nMaxTraces);
  const int n = first.samples;
  // Files left out do not count: with five listed and one refused the sums are divided by 4.
  const float files = static_cast<float>(used);
  for (int r = 0; r < count; ++r)
    for (int b = 0; b < n; ++b) {
      s.ppData[r][b] /= files;
      s.ppDataStack[r][b] /= files;
    }
  const float df = CoherenceFrequencyStep(N, first.samplingUs);
  for (int r = 0; r < count; ++r) {
    CHeader& h = s.pHeaders[r];
    // The header is made anew so that nothing of the trace that stood in this row remains. The
    // spacing goes in as whole centimetres: 12.5 m becomes 1250.
    h = CHeader();
    h.i_channel = r + 1;
    h.i_source = 0;
    h.i_receiver = static_cast<int>(MetresToCm(array->m_spacings[static_cast<std::size_t>(r)]));
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_gain = 1;
    h.i_component = 1;
  }
  CCoherenceSet set;
  set.count = count;
  set.samples = n;
  set.df = df;
  set.imaginaryMaxima = true;
  set.setSampleCount = true;
  PublishCoherenceSet(set, m_pView);
  parameter.f_first_receiver = 0.0f;
  parameter.f_last_receiver = 0.0f;

  if (perPair == 1) {
    std::vector<CHeader> pairHeaders(static_cast<std::size_t>(pairs));
    for (int p = 0; p < pairs; ++p) {
      // The distances are sized by the receivers of the last file used, which may be fewer than
      // the dialog's number; a pair beyond their end gets the distance 0.
      const float d = p < static_cast<int>(array->m_pairDistances.size()) ? array->m_pairDistances[static_cast<std::size_t>(p)] : 0.0f;
      // The same pair rows were handed to the kernel for each file without being cleared in
      // between, so they are divided once, here, by the same number as the average.
      for (int b = 0; b < n; ++b) {
        pairRe[p][b] /= files;
        pairIm[p][b] /= files;
      }
      CHeader& h = pairHeaders[static_cast<std::size_t>(p)];
      h.i_channel = p + 1;
      h.i_receiver = static_cast<int>(MetresToCm(d));
      h.f_receiver = MetresToCm(d);
      h.i_source = 0;
      h.f_delay = 0.0f;
      h.i_gain = 10;
      h.i_component = 1;
      h.f_sampling = df * 1000.0f;
      h.i_samples = n;
    }
    spac_2d_entries_detail::WritePairFiles(pairRe.Rows(), pairIm.Rows(), pairHeaders, pairs);
  }
  if (leftOut > 0)
    platform::AfxMessageBox(platform::Format(
        "%d of %d files were left out of the 2D SPAC: they could not be read, or their length or sampling interval "
        "differs from the first file used.",
        leftOut, g_FileGroup.nFiles));
  return 1;
}

// Display mode, dimension and title change only after the average has succeeded; a cancelled
// dialog or a stopped run returns 0 before any of them is touched.
int CMarlock95View::Calculate2DSpac() {
  // The units the array dialog shows; the display changes with the result.
  RefreshAxisUnits();
  if (CMarlock95Functions(this).CalculateSpac2DOfFileList(1) != 1) return 0;
  g_nDisplayMode = kDisplayTraces;
  g_SurfaceWaveParams.iSpacDimension = 2;
  SetArrayGeometryShown(*this, 1);
  bFileListSpac = 1;
  const int count = parameter.i_number_of_traces;
  // Takes the last row's distance as the largest, which relies on the spacings standing in
  // ascending order.
  fMaxSpacing = count > 0 ? CmToMetres(g_TraceStore.pHeaders[count - 1].i_receiver) : 0.0f;
  parameter.cs_data_title = FileListDataName();
  Invalidate();
  return 1;
}
