// The geometry commands of the Edit menu: the header grid, the channel
// editor, a regular geometry, the receiver interval, the source position
// and component of all traces, geometry key files, the reversed spread and
// the conversion between metres and feet. Each takes an undo snapshot
// before it changes a header; Cancel and refused input change nothing.
#include <algorithm>
#include <cmath>
#include <climits>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/receiver_extent.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "formats/common/dlg_key_make.h"
#include "formats/common/dlg_shot_location.h"
#include "formats/common/position_limits.h"
#include "formats/recorders/tarvex/tarvex3_file.h"
#include "formats/seg2/seg2_file.h"
#include "picking/common/trace_set.h"
#include "picking/geometry/dlg_geometry_halbrook.h"
#include "picking/geometry/dlg_header_read.h"
#include "picking/geometry/dlg_receiver_interval.h"
#include "picking/geometry/geometry_key_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "surfacewave/surface_wave_params_services.h"

using platform::AfxMessageBox;

namespace geometry_commands_detail {

platform::FileDialogSpec KeyFileDialog() {
  platform::FileDialogSpec spec;
  spec.filter = "Geometry(Key) file(*.*)|*.*||";
  return spec;
}

}  // namespace geometry_commands_detail

// Gives both time shift columns one entry per possible trace. Values survive while the size fits;
// a changed nMaxTraces resets them to zero. The header grid needs this before it passes the shift
// column on as a raw pointer.
void CMarlock95View::EnsureTimeShiftTable() {
  const std::size_t n = static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 0));
  if (m_pfTimeShiftPosition.size() != n) m_pfTimeShiftPosition.assign(n, 0.0f);
  if (m_pfTimeShiftMs.size() != n) m_pfTimeShiftMs.assign(n, 0.0f);
}

// Runs the header grid in two passes: the result first goes into scratch copies to find out
// whether anything changed, and only then into the real headers, after the snapshot.
void CMarlock95View::OnShowEditHeaders() {
  const int count = picking_traces::Count();
  CTraceStore& s = g_TraceStore;
  // The mode is remembered and cleared before any return, so Cancel and an empty record end it
  // too.
  const bool shiftMode = m_bTimeShiftMode == 1;
  m_bTimeShiftMode = 0;
  if (count < 1) return;
  EnsureTimeShiftTable();
  // This flag selects the number shown in the first column. SetColumns and both GetColumns calls
  // must get the same value, or channel numbers would be written into the wrong header field.
  const int recorded = AxisLabelMode() == 3 ? 1 : 0;
  CDlgHeaderRead dlg(s.nMaxTraces, s.nMaxSamples);
  dlg.SetColumns(count, s.pHeaders, recorded, parameter.pf_pick, parameter.pf_trace_scale, m_pfTimeShiftMs.data());
  dlg.DoModal();
  if (dlg.m_bResult != 1) return;
  // OK with nothing changed changes nothing: the record stays as it is.
  std::vector<CHeader> headers(s.pHeaders, s.pHeaders + count);
  const auto column = [count](const float* values) {
    // A missing array counts as zeros, just as SetColumns shows it, so it does not look like an
    // edit by itself.
    return values ? std::vector<float>(values, values + count) : std::vector<float>(static_cast<std::size_t>(count));
  };
  const std::vector<float> picksNow = column(parameter.pf_pick), scalesNow = column(parameter.pf_trace_scale),
                           shiftsNow = column(m_pfTimeShiftMs.data());
  std::vector<float> picks = picksNow, scales = scalesNow, shifts = shiftsNow;
  dlg.GetColumns(count, headers.data(), recorded, picks.data(), scales.data(), shifts.data());
  // In shift mode OK alone counts as a change, because the table still has to be applied to the
  // traces even when no cell was edited.
  bool changed = shiftMode || picks != picksNow || scales != scalesNow || shifts != shiftsNow;
  for (int i = 0; i < count && !changed; ++i) changed = !headers[i].SameValues(s.pHeaders[i]);
  if (!changed) return;
  CCommandTransaction transaction;
  transaction.Begin();
  std::vector<int> before(static_cast<std::size_t>(count));
  // GetColumns overwrites i_samples, so the old lengths are kept here for ZeroSamples, which takes
  // both the old and the new length.
  for (int i = 0; i < count; ++i) before[i] = s.pHeaders[i].i_samples;
  dlg.GetColumns(count, s.pHeaders, recorded, parameter.pf_pick, parameter.pf_trace_scale, m_pfTimeShiftMs.data());
  for (int i = 0; i < count; ++i) {
    picking_traces::ZeroSamples(i, before[i], s.pHeaders[i].i_samples);
    // The shift table keeps its positions in metres and has to follow the edited receivers before
    // it is applied below.
    m_pfTimeShiftPosition[i] = CmToMetres(s.pHeaders[i].i_receiver);
  }
  if (shiftMode)
    ApplyTimeShiftTable(count, 0);
  else
    picking_traces::SortByReceiver(count);
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

// Edits a copy of the headers in the channel editor and puts it back only if something differs. A
// key file opened in the dialog can drop channels, so the result may be shorter than the record
// and SourceTraces tells where each remaining header came from.
void CMarlock95View::OnEditSourceReceiverLocations() {
  const int count = picking_traces::Count();
  if (count < 1) return;
  CTraceStore& s = g_TraceStore;
  CDlgGeometryHalbrook dlg;
  dlg.LoadHeaders(count, s.pHeaders, g_csUnit);
  if (dlg.DoModal() != platform::IDOK) return;
  // Sized for all traces because StoreHeaders reports the real number only after filling the
  // buffer; the surplus is trimmed afterwards.
  std::vector<CHeader> headers(static_cast<std::size_t>(count));
  std::string unit = g_csUnit;
  const int n = dlg.StoreHeaders(headers.data(), unit);
  headers.resize(static_cast<std::size_t>(n));
  // OK with no position changed leaves the traces as they are.
  bool changed = n != count;
  // A trace counts as changed when it came from another index as well as when its header differs,
  // so a replaced channel is noticed even if the count is the same.
  for (int i = 0; i < n && !changed; ++i)
    changed = dlg.SourceTraces()[static_cast<std::size_t>(i)] != i || !headers[i].SameValues(s.pHeaders[i]);
  if (!changed) {
    // A new unit text alone is kept without a snapshot and without marking the data as modified.
    g_csUnit = unit;
    return;
  }
  CCommandTransaction transaction;
  transaction.Begin();
  g_csUnit = unit;
  // The rebuild works from the undo level, so it depends on Begin having run. SourceTraces and
  // headers run in parallel, one entry for each remaining trace.
  picking_traces::RebuildFromUndoLevel1(dlg.SourceTraces(), headers);
  picking_traces::SortByReceiver(n);
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

// Writes a regular geometry and one common data length to all traces, then opens the header grid
// for finer edits. Cancel in that grid keeps the regular geometry, which is already in the
// headers.
void CMarlock95View::OnSetupGeometry() {
  const int count = picking_traces::Count();
  if (count < 1) return;
  CTraceStore& s = g_TraceStore;
  CDlgKeyMake dlg;
  dlg.m_fSourcePosition = g_KeyFileGeometry.fSourcePosition;
  dlg.m_nDataLength = s.pHeaders[0].i_samples;
  dlg.m_nTraces = count;
  dlg.m_fFirstReceiver = g_KeyFileGeometry.fFirstReceiver;
  dlg.m_fReceiverInterval = GetReceiverInterval();
  if (dlg.DoModal() != platform::IDOK) return;
  g_KeyFileGeometry.fSourcePosition = dlg.m_fSourcePosition;
  g_KeyFileGeometry.fFirstReceiver = dlg.m_fFirstReceiver;
  SetReceiverInterval(dlg.m_fReceiverInterval);
  CCommandTransaction transaction;
  transaction.Begin();
  // The length cannot exceed the sample space of a trace, whatever the dialog returned.
  const int length = std::clamp(dlg.m_nDataLength, 0, s.nMaxSamples);
  for (int i = 0; i < count; ++i) {
    CHeader& h = s.pHeaders[i];
    const float c = MetresToCm(static_cast<float>(i) * dlg.m_fReceiverInterval + dlg.m_fFirstReceiver);
    // The cast cuts toward zero, so a small nudge away from zero repairs float products just short
    // of a whole number: 229.9999 gives 230 and -229.9999 gives -230, while 229.5 still gives 229.
    h.i_receiver = static_cast<int>(c >= 0.0f ? c + 0.01f : c - 0.01f);
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_source = PositionCentimetres(dlg.m_fSourcePosition);
    // This needs the old length from the header, so it must come before i_samples is overwritten.
    picking_traces::ZeroSamples(i, h.i_samples, length);
    h.i_samples = length;
  }
  picking_traces::SetRangeFromHeaders(count);
  // With the mode off, the grid sorts the traces by receiver after a change instead of applying
  // the time shift table.
  m_bTimeShiftMode = 0;
  OnShowEditHeaders();
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

int CMarlock95View::EditReceiverInterval() {
  const int count = picking_traces::Count();
  CCommandTransaction transaction;
  // The snapshot comes before the dialog because Apply writes the headers itself. A cancelled run
  // is rolled back.
  transaction.Begin();
  // The stored interval is in metres and the dialog works in centimetres; the result is converted
  // back after OK.
  float interval = MetresToCm(GetReceiverInterval());
  CDlgReceiverInterval dlg;
  dlg.Apply(count, g_TraceStore.pHeaders, &interval);
  // Apply returns 1 for Cancel as well, so only Result() tells the two apart.
  if (dlg.Result() != platform::IDOK) {
    transaction.Rollback();
    return 1;
  }
  SetReceiverInterval(CmToMetres(interval));
  g_TraceStore.bDataModified = 1;
  Invalidate();
  return 1;
}

// Builds a new set of headers from the key file and rebuilds the record with the channels it
// names. All reading and checking is done before the snapshot, so a refused file leaves both the
// traces and the undo state alone.
void CMarlock95View::OnOpenGeometryKeyFile() {
  using namespace geometry_commands_detail;
  const int count = picking_traces::Count();
  CTraceStore& s = g_TraceStore;
  const auto path = platform::GetUi().GetOpenFileName(KeyFileDialog());
  if (!path) return;
  std::vector<CGeometryKeyLine> lines;
  std::string error;
  if (!ReadGeometryKeyFile(*path, lines, &error)) {
    AfxMessageBox(error);
    return;
  }
  std::vector<int> from;
  std::vector<CHeader> headers;
  const int samples = picking_traces::Samples();
  const std::vector<int> kept = GeometryKeyChannels(lines, count);
  for (int channel : kept) {
    // Key files count channels from 1, the headers in memory from 0. The lookup below cannot fail,
    // since kept holds only channels that have a line.
    const int b = channel - 1;
    const CGeometryKeyLine* line = FindGeometryKeyLine(lines, channel);
    CHeader h = s.pHeaders[b];
    // Remaining channels are renumbered without gaps: if the file names 2 and 5, their headers get
    // 0 and 1 while from holds 1 and 4.
    h.i_channel = static_cast<int>(headers.size());
    h.i_receiver = line->receiver;
    h.f_receiver = static_cast<float>(line->receiver);
    // A two-value line says nothing about source and component, so the trace keeps its own.
    if (line->full) {
      h.i_source = line->source;
      h.i_component = line->component;
    }
    // In nanosecond mode this replaces the component even when a six-value line has just set one.
    if (g_bNanoseconds == 1) h.i_component = 1000;
    h.i_gain = 1;
    h.f_delay = 0.0f;
    h.f_sampling = parameter.f_sampling_ms * 1000.0f;
    h.i_samples = samples;
    from.push_back(b);
    headers.push_back(h);
  }
  if (headers.empty()) {
    AfxMessageBox(platform::Format(Tr("%s names none of the %d channels in memory: nothing was changed.",
                                      "%s にはメモリ上の %d チャンネルのどれもありません。何も変更しません。"),
                                   platform::FileNameOf(*path).c_str(), count));
    return;
  }
  CCommandTransaction transaction;
  transaction.Begin();
  picking_traces::RebuildFromUndoLevel1(from, headers);
  // The number of traces may have shrunk in the rebuild, so it is read again rather than taken
  // from count.
  const int n = parameter.i_number_of_traces;
  SetReceiverExtent(n, s.pHeaders);
  picking_traces::SortByReceiver(n);
  Invalidate();
  // Traces the file leaves out are gone from the record: the user is told
  // which, and how to have them back.
  const std::string dropped = GeometryKeyDropNotice(
      *path, kept, count, Tr("Undo gives them back.", "元に戻す (Undo) で戻せます。"));
  if (!dropped.empty()) AfxMessageBox(dropped);
  // The zero suppresses a second snapshot: the source edit belongs to the one already taken for
  // the key file.
  OnInputSourceLocationEtc(0);
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnSaveGeometryKeyFile() {
  using namespace geometry_commands_detail;
  const auto path = platform::GetUi().GetSaveFileName(KeyFileDialog());
  if (!path) return;
  const bool receiverOnly =
      AfxMessageBox(Tr("Write only receiver distance (Yes:only receiver interval, No:all information)?",
                       "受振点距離だけを書きますか(はい:受振点のみ、いいえ:全ての情報)?"),
                    platform::MB_YESNO) == platform::IDYES;
  std::string error;
  if (!WriteTextFileSafely(*path, FormatGeometryKeyFile(g_TraceStore.pHeaders, picking_traces::Count(), receiverOnly),
                           &error))
    AfxMessageBox("error in opening file");
}

// Sets source position and component of all traces. Returns 1 after OK, even if nothing differed,
// and 0 after Cancel or with no traces. A caller passing 0 for takeSnapshot must have taken its
// own snapshot before.
int CMarlock95View::OnInputSourceLocationEtc(int takeSnapshot) {
  const int count = picking_traces::Count();
  if (count < 1) return 0;
  CHeader* headers = g_TraceStore.pHeaders;
  CDlgShotLocation dlg;
  dlg.m_iComponent = CDlgShotLocation::ComponentChoice(headers[0].i_component);
  dlg.m_fSourceLocation = CmToMetres(headers[0].i_source);
  dlg.m_bChangeSource = 1;
  if (dlg.DoModal() != platform::IDOK) return 0;
  std::vector<CHeader> after(headers, headers + count);
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    if (dlg.m_bChangeSource == 1) after[i].i_source = PositionCentimetres(dlg.m_fSourceLocation);
    // The dialog's choice counts from 0 and the header's component from 1, so choice 2 is stored
    // as 3.
    if (dlg.m_bChangeComponent == 1) after[i].i_component = dlg.m_iComponent + 1;
    changed = changed || !after[i].SameValues(headers[i]);
  }
  if (!changed) return 1;  // OK with nothing changed changes nothing
  CCommandTransaction transaction;
  if (takeSnapshot == 1) transaction.Begin();
  for (int i = 0; i < count; ++i) headers[i] = after[i];
  g_TraceStore.bDataModified = 1;
  Invalidate();
  return 1;
}

// Does nothing with fewer than 24 traces. The amplitude maxima and the range are refreshed after
// the sort, so that they follow the final trace order.
void CMarlock95View::OnReverseSpread24() {
  if (picking_traces::Count() < 24) return;
  CCommandTransaction transaction;
  transaction.Begin();
  CMarlock95Functions(this).ReverseSpread24();
  const int count = picking_traces::Count();
  picking_traces::SortByReceiver(count);
  RefreshMaxAmplitudes(count);
  picking_traces::SetRangeFromHeaders(count);
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnConvertPositionUnits(int toFeet) {
  constexpr double kFoot = 0.3048;
  // Stored positions are hundredths of the length unit, so the plain foot factor applies to them
  // directly: 1000 (10 m) becomes 3280.84 and is stored as 3280 (32.8 ft).
  auto convert = [toFeet](double x) { return toFeet == 1 ? x / kFoot : x * kFoot; };
  const int count = picking_traces::Count();
  if (count < 1) return;
  CHeader* headers = g_TraceStore.pHeaders;
  // All positions are tested before the first one is written, so a single misfit leaves the whole
  // record unchanged. The test runs on doubles because casting an out-of-range value to int is
  // undefined.
  for (int i = 0; i < count; ++i)
    for (double cm : {convert(headers[i].i_receiver), convert(headers[i].i_source)})
      if (std::fabs(cm) > INT_MAX) {
        AfxMessageBox(platform::Format(Tr("Trace %d: the position in the new unit is beyond the range of a trace "
                                          "header; nothing was changed.",
                                          "トレース %d: 新しい単位の位置がトレースヘッダの範囲を超えます。何も変更しません。"),
                                       i + 1));
        return;
      }
  CCommandTransaction transaction;
  transaction.Begin();
  for (int i = 0; i < count; ++i) {
    headers[i].i_receiver = static_cast<int>(convert(headers[i].i_receiver));
    headers[i].f_receiver = static_cast<float>(headers[i].i_receiver);
    headers[i].i_source = static_cast<int>(convert(headers[i].i_source));
  }
  // The receiver extent is kept in the same unit as the headers and has to be converted along with
  // them.
  parameter.f_first_receiver = static_cast<float>(convert(parameter.f_first_receiver));
  parameter.f_last_receiver = static_cast<float>(convert(parameter.f_last_receiver));
  Invalidate();
}
