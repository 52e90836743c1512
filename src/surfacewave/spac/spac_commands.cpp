// The SPAC and microtremor-array commands of the view and their bodies:
// 1-D and 2-D SPAC, the array geometry by dialog and from GPS positions,
// the .cdm export, the division by a coherence file and the phase
// velocities of one coherence trace.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/result_folder.h"
#include "core/arrays.h"
#include "core/globals.h"
#include "core/reader_text.h"
#include "core/output_report.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "display/display_commands_hooks.h"
#include "display/display_state.h"
#include "core/group/file_group.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"
#include "platform/number_scanner.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/files/stdio_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "surfacewave/array/document_array.h"
#include "surfacewave/array/mam_array.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/spac/phase_from_coherence.h"
#include "surfacewave/surface_wave_params.h"
#include "core/result_file.h"

namespace spac_commands_detail {

// Runs a body inside an undo transaction: a body that changes nothing
// (returns 0) leaves the undo levels as they were.
template <typename Body>
int RunWithUndo(Body body) {
  CCommandTransaction transaction;
  transaction.Begin();
  const int result = body();
  // Any result other than 1 counts as failure, so a body may leave half-changed traces behind as
  // long as it does not return 1.
  if (result != 1) transaction.Rollback();
  return result;
}

// The coherence of an ASCII coherence file: bin k of line k + 2; at most
// `capacity` values. False when the file cannot be opened, or (after its
// message, naming the line and the text) holds a value that is not a
// number; rows fewer than the file's count, or beyond the capacity, are
// said.
bool ReadCoherenceFile(const std::string& path, int capacity, std::vector<float>& values) {
  // The text starts with two integers, of which the second is the row count, followed by rows of
  // three numbers; only the third number of a row is kept.
  std::string text;
  // This failure gives no message here, unlike a refused number further down.
  if (!platform::FileExists(path) || !platform::ReadWholeFile(path, text)) return false;
  values.clear();
  platform::CNumberScanner scan(text, path);
  int first = 0, rows = 0;
  if (scan.Int(first) && scan.Number(rows, 0, std::numeric_limits<int>::max())) {
    // A file that declares 2000 rows for a capacity of 1024 is read up to row 1024.
    const int kept = std::min(rows, capacity);
    float a = 0.0f, b = 0.0f, c = 0.0f;
    // A value is added only when all three numbers of its row were read, so a row cut off by the
    // end of the text adds nothing.
    for (int k = 0; k < kept && scan.Float(a) && scan.Float(b) && scan.Float(c); ++k) values.push_back(c);
    // Refusal is tested first, so that a bad number is not also announced as a short file. With
    // 500 rows declared and 480 present the message names 480 of 500, and the 480 are used.
    if (!scan.Refused() && static_cast<int>(values.size()) < kept)
      platform::AfxMessageBox(platform::Format("%s holds %d of the %d coherence rows it declares: the %d are read.",
                                               platform::FileNameOf(path).c_str(), static_cast<int>(values.size()),
                                               rows, static_cast<int>(values.size())));
    else if (rows > capacity)
      platform::AfxMessageBox(platform::Format("%s holds %d coherence rows: the first %d (the samples a trace holds) "
                                               "are read.",
                                               platform::FileNameOf(path).c_str(), rows, capacity));
  }
  if (scan.Refused()) {
    platform::AfxMessageBox(RefusalMessage(scan.Refusal()));
    // The rows read before the bad number are dropped, so a caller never gets part of a refused
    // file.
    values.clear();
    return false;
  }
  return true;
}

}  // namespace spac_commands_detail

// ---- Command bodies

int CMarlock95Functions::SetUpMamGeometry() {
  // Prepares the array and shows its geometry without computing a coherence. A cancelled dialog or
  // a geometry that cannot be built returns 0 before the display mode changes.
  const int traces = TracesInMemory();
  CMamArray* made = CreateDocumentMamArray(m_pView);
  if (!made) return 0;
  CMamArray& array = *made;
  array.ResetChannelUse();
  if (array.nTracesOfRecord == 0) array.nTracesOfRecord = traces;
  if (RunSpac2DDialog(&array) != 1) return 0;
  int receivers = traces;
  if (array.BuildGeometry(&receivers, g_TraceStore.pHeaders, SurfaceWaveDataFolder()) != 1) return 0;
  g_nDisplayMode = kDisplayArrayGeometry;
  return 1;
}

// Takes the positions of the traces in memory in trace order; the array is written to as well,
// since the group variant reads f_x and f_y back from it after the call.
int CMarlock95Functions::SetUpMamGeometryFromGps(CHeaderXY* positions, int coordinateSystem) {
  CMamArray* made = CreateDocumentMamArray(m_pView);
  if (!made) return 0;
  CMamArray& array = *made;
  array.ResetChannelUse();
  array.SetGeometryFromGps(TracesInMemory(), g_TraceStore.pHeaders, positions, coordinateSystem);
  g_nDisplayMode = kDisplayArrayGeometry;
  return 1;
}

// Averages the position of each channel index over the files of the group and hands the means to
// SetUpMamGeometryFromGps. Sums are kept in double so that adding many float coordinates does not
// lose their last digits.
int CMarlock95Functions::SetUpMamGeometryFromGroupGps(int coordinateSystem) {
  const int traces = TracesInMemory();
  std::vector<double> latitude(static_cast<std::size_t>(traces), 0.0), longitude(latitude.size(), 0.0);
  std::vector<int> counts(latitude.size(), 0);
  // Sized for the store's full trace limit, not for the record, because a file's trace count is
  // known and compared only after its headers have been read.
  std::vector<CHeader> headers(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1)));
  std::vector<CHeaderXY> positions(headers.size());
  CResultFile fp(SurfaceWaveDataFolder(), "GeometryGPS.txt", "w");  // never over a file that is there
  for (int f = 0; f < g_FileGroup.nFiles; ++f) {
    std::string path;
    const int n = g_FileGroup.ReadGroupFileHeaders(headers.data(), f, {.path = &path, .coordinates = positions.data()});
    // A file with more traces than the record ends the command; one with fewer simply adds nothing
    // to the remaining channels.
    if (n > traces) return 0;
    for (int j = 0; j < std::min(n, traces); ++j) {
      const CHeaderXY& p = positions[static_cast<std::size_t>(j)];
      // Skipped positions are not counted either: if one of three files lacks a position for a
      // channel, its mean is taken over two. The negated test also skips values that are not
      // numbers.
      if (!(p.f_latitude > kNoGeographicPosition && p.f_longitude > kNoGeographicPosition)) continue;
      latitude[static_cast<std::size_t>(j)] += p.f_latitude;
      longitude[static_cast<std::size_t>(j)] += p.f_longitude;
      ++counts[static_cast<std::size_t>(j)];
      if (fp)
        std::fprintf(fp.get(), "%d %d %f %f\n", f, j, static_cast<double>(p.f_latitude),
                     static_cast<double>(p.f_longitude));
    }
  }
  std::vector<CHeaderXY> averaged(static_cast<std::size_t>(traces));
  for (int j = 0; j < traces; ++j) {
    const int c = counts[static_cast<std::size_t>(j)];
    // A channel without any position gets 0 for both coordinates, which also avoids a division by
    // zero.
    averaged[static_cast<std::size_t>(j)].f_latitude = c > 0 ? static_cast<float>(latitude[static_cast<std::size_t>(j)] / c) : 0.0f;
    averaged[static_cast<std::size_t>(j)].f_longitude = c > 0 ? static_cast<float>(longitude[static_cast<std::size_t>(j)] / c) : 0.0f;
  }
  // Has to come before the second listing: averaged holds only latitude and longitude until now,
  // and the f_x and f_y printed below are read from it afterwards.
  SetUpMamGeometryFromGps(averaged.data(), coordinateSystem);
  // The per-file positions come first in the text file, then one line per channel with the mean
  // and its x and y. Without the file the geometry is still set up.
  if (fp)
    for (int i = 0; i < traces; ++i) {
      const CHeaderXY& p = averaged[static_cast<std::size_t>(i)];
      std::fprintf(fp.get(), "%d %f %f %f %f\n", i, static_cast<double>(p.f_latitude), static_cast<double>(p.f_longitude),
                   static_cast<double>(p.f_x), static_cast<double>(p.f_y));
    }
  g_nDisplayMode = kDisplayArrayGeometry;
  return 1;
}

int CMarlock95Functions::ExportCdmFiles() {
  // One logger file per trace in the folder of the file shown, through the output
  // gate: none replaces a file there, and none is written when one fails.
  platform::OutputRun run;
  CSeg2File().WriteCdmFiles(run, ResultFolderOfShownFile(), parameter.cs_data_title, g_TraceStore.pHeaders, g_TraceStore.ppData);
  run.Commit();
  if (const std::string report = OutputRunReport(run); !report.empty()) platform::AfxMessageBox(report);
  return 1;
}

// Divides every trace bin by bin by one coherence curve, in two passes: the first finds the
// largest quotient for the question, the second divides. Returns 0 with the traces untouched when
// no file is chosen or it cannot be read.
int CMarlock95Functions::DivideSpacByCoherenceFile() {
  platform::FileDialogSpec spec;
  spec.filter = "ASCII Coherence file(*.*)|*.*||";
  spec.overwritePrompt = false;
  const std::optional<std::string> path = platform::GetUi().GetOpenFileName(spec);
  if (!path) return 0;
  CTraceStore& s = g_TraceStore;
  std::vector<float> c;
  if (!spac_commands_detail::ReadCoherenceFile(*path, s.nMaxSamples, c)) return 0;
  // Begun only after the file has been read, so that a cancel or a bad file does not disturb the
  // undo levels.
  CCommandTransaction transaction;
  transaction.Begin();
  const int count = TracesInMemory();
  const int m = static_cast<int>(c.size());
  // Bins beyond the end of the file's curve, of the trace or of the store's row are left alone.
  auto bins = [&](int i) { return std::min(m, std::clamp(s.pHeaders[i].i_samples, 0, s.nMaxSamples)); };
  // Bins whose coherence in the file is 0 cannot be divided and stay.
  float largest = 0.0f;
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < bins(i); ++k) {
      // Samples of 1 or more are passed over here and in the division below, so both passes deal
      // with the same bins. The search starts at 0, so negative quotients do not count.
      const float v = s.ppData[i][k];
      if (v < 1.0f && c[static_cast<std::size_t>(k)] != 0.0f) largest = std::max(largest, v / c[static_cast<std::size_t>(k)]);
    }
  const bool limit =
      platform::AfxMessageBox(platform::Format("Maximum coherence will be = %f \n\n Do you limit maximum coherence to 1 ?",
                                               static_cast<double>(largest)),
                              platform::MB_YESNO) == platform::IDYES;
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < bins(i); ++k) {
      const float ck = c[static_cast<std::size_t>(k)];
      // With the limit, the curve is scaled so that the largest quotient becomes 1. If that is
      // 1.25, a sample 0.625 over 0.5 is divided by 0.625 and gives 1, and a sample 0.5 gives 0.8
      // instead of 1. The cap at 1 keeps a scaled divisor from making a sample smaller.
      const float divisor = limit ? std::min(largest * ck, 1.0f) : ck;
      float& v = s.ppData[i][k];
      // A divisor of 0 also arises with the limit when no positive quotient was found; the samples
      // then stay as they are.
      if (v < 1.0f && divisor != 0.0f) v /= divisor;
    }
  }
  // The division has made the stored maxima out of date, so they are taken again before the view
  // redraws.
  RefreshMaxAmplitudes(count);
  ResetTraceScales(count);
  return 1;
}

// ---- View commands

void CMarlock95View::OnSpac1D() {
  // The body overwrites the traces without opening a transaction, so the undo step is supplied
  // here.
  const int result = spac_commands_detail::RunWithUndo([this] { return CMarlock95Functions(this).CalculateSpac1D(); });
  if (result == 1) g_SurfaceWaveParams.iSpacDimension = 1;
  Invalidate();
}

void CMarlock95View::OnSpac1DFromFirstTrace() {
  // No RunWithUndo here: the body begins its own transaction and reads its input from the undo
  // rows.
  if (CMarlock95Functions(this).CalculateSpac1DFromFirstTrace() == 1) Invalidate();
}

void CMarlock95View::OnSpac2D() {
  // The units the array dialog shows; the display changes with the result.
  RefreshAxisUnits();
  const int result =
      spac_commands_detail::RunWithUndo([this] { return CMarlock95Functions(this).CalculateSpac2DOfRecord(); });
  if (result == 1) {
    g_nDisplayMode = kDisplayTraces;
    g_SurfaceWaveParams.iSpacDimension = 2;
    SetArrayGeometryShown(*this, 1);
  }
  Invalidate();
}

void CMarlock95View::On2DSpacOfFileList() {
  // The file list body handles its own undo, so only the axis labelling is left to set, and only
  // after success.
  if (Calculate2DSpac() == 1) parameter.i_axis_label_mode = 0;
}

int CMarlock95View::SetUpMamGeometry() {
  if (CMarlock95Functions(this).SetUpMamGeometry() != 1) return 0;
  g_SurfaceWaveParams.iSpacDimension = 2;
  SetArrayGeometryShown(*this, 1);
  Invalidate();
  return 1;
}

void CMarlock95View::OnSetUpMamGeometry() { SetUpMamGeometry(); }

void CMarlock95View::OnSetUpMamGeometryFromGps() {
  if (CMarlock95Functions(this).SetUpMamGeometryFromGps(g_TraceStore.pHeadersXY, iCoordinate) != 1) return;
  g_SurfaceWaveParams.iSpacDimension = 2;
  SetArrayGeometryShown(*this, 1);
  Invalidate();
}

void CMarlock95View::OnSetUpMamGeometryFromGroupGps() {
  if (CMarlock95Functions(this).SetUpMamGeometryFromGroupGps(iCoordinate) != 1) return;
  g_SurfaceWaveParams.iSpacDimension = 2;
  SetArrayGeometryShown(*this, 1);
  Invalidate();
}

void CMarlock95View::OnExportCdmFiles() { CMarlock95Functions(this).ExportCdmFiles(); }

void CMarlock95View::OnDivideSpacByCoherence() {
  if (CMarlock95Functions(this).DivideSpacByCoherenceFile() == 1) Invalidate();
}

void CMarlock95View::OnPhaseVelocityFromCoherence() {
  const int count = TracesInMemory();
  int trace = -1;
  if (count == 1) {
    trace = 0;
  } else {
    // Stops at the first selected trace; further selected ones are ignored. A record of one trace
    // needs no selection, and with several and none selected the command does nothing.
    for (int i = 0; i < count && trace < 0; ++i)
      if (parameter.pi_selected[i] == 1) trace = i;
  }
  if (trace < 0) return;
  const CHeader& h = g_TraceStore.pHeaders[trace];
  // The header must be that of a coherence: its receiver is then the spacing in centimetres and
  // its sampling the frequency step times 1000. 1000 and 488.28 are passed on as 10 m and 0.488
  // Hz.
  SavePhaseVelocitiesFromCoherence(CmToMetres(h.f_receiver), std::clamp(h.i_samples, 0, g_TraceStore.nMaxSamples),
                                   h.f_sampling / 1000.0f, g_TraceStore.ppData[trace]);
}

int CMarlock95View::RunPartialSpac(int showDialogs) {
  // Cancel does not abandon the command; it means that the present file list is used.
  const bool newList = platform::AfxMessageBox("Make new file list ?", platform::MB_OKCANCEL) == platform::IDOK;
  CMarlock95Functions body(this);
  const int written = body.CalculateLinearArraySpac(newList ? 1 : 0, 0, showDialogs, g_csUnit);
  // Without a window written the traces are still the record.
  if (written <= 0) return 0;
  g_SurfaceWaveParams.iSpacDimension = 2;
  SetArrayGeometryShown(*this, 1);
  parameter.i_data_kind = kDataCoherence;
  parameter.i_data_domain = kDomainFk;
  // A new list is loaded only after a complete run. After a stop the windows already written still
  // count as a result, so the state above is set and 1 is returned, but the group is not opened.
  if (newList && !body.m_bPartialSpacStopped) {
    BuildGroupGeometry();
    LoadGroupGathers(1);
    GoToNextGroupFile(1);
  }
  Invalidate();
  return 1;
}
