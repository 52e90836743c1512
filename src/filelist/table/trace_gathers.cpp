// Gathers cut from the trace table into the caller's rows and headers:
// common shot, common receiver, CMP, a shot limited to an offset range, the
// monitor traces of downhole groups and all traces at once.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/globals.h"
#include "filelist/group/file_list.h"
#include "filelist/table/gather_output.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace trace_gathers_detail {
// Index 7 of 5 gives 4 and -2 gives 0. An empty range also gives 0, so callers must rule out
// emptiness before indexing.
int ClampIndex(int i, int count) { return std::clamp(i, 0, std::max(count - 1, 0)); }
}  // namespace trace_gathers_detail

// Labels beyond kTraceSetLabels are dropped. A short list leaves the later entries as they were:
// two labels replace only the first two.
void CFileGroup::SetTraceSetLabels(std::initializer_list<const char*> english,
                                   std::initializer_list<const char*> japanese) {
  const auto& texts = g_iLanguage == 1 ? japanese : english;
  int k = 0;
  for (const char* t : texts)
    if (k < kTraceSetLabels) csTraceSetLabel[k++] = t;
}

// Takes the primary traces of one row in column order; in downhole mode with two source components
// each secondary follows its primary. The old marks are cleared before the checks, so an empty
// result also leaves no marks from the gather before.
int CFileGroup::GetShotGather(float** traces, CHeader* headers, int row, int capacity) {
  gather_output_detail::GatherOutput out(traces, headers, capacity);
  ClearLastGatherMarks();
  const bool downhole = processing_mode == kDownholeProcessing;
  if (downhole) {
    if (n_source_component == 1)
      SetTraceSetLabels({"X Component", "Y Component"}, {"X成分", "Y成分"});
    else
      SetTraceSetLabels({"Left shot", "Right shot"}, {"左叩き", "右叩き"});
  }
  if (n_souurce < 1 || m_rows.empty()) return 0;
  // The index must fit both the source count and the rows that exist: row 9 with 10 sources but 8
  // rows becomes 7.
  row = std::min(trace_gathers_detail::ClampIndex(row, n_souurce), static_cast<int>(m_rows.size()) - 1);
  CTraceTableRow& r = m_rows[static_cast<std::size_t>(row)];
  for (std::size_t k = 0; k < r.cells.size() && !out.Full(); ++k) {
    CGroupTrace& c = r.cells[k];
    // A row can hold cells in columns at or beyond n_receiver; they do not belong to the current
    // table and are passed over.
    if (r.columns[k] >= n_receiver || c.bPrimary != 1) continue;
    out.Add(c, false, *c.pHeader);
    MarkUsed(row, r.columns[k], c);
    if (downhole && n_source_component == 2 && c.bSecondary == 1) out.Add(c, true, *c.pSecondaryHeader);
  }
  return out.count;
}

// Gives the folder of the shot's file only if the primary traces with a known file agree on it.
// File numbers 3, -1, 3 lead to file 3, while 3, 4 fall back to the current folder.
std::string CFileGroup::ShotGatherFolder(int row) const {
  if (n_souurce < 1 || m_rows.empty()) return CurrentFolder();
  row = std::min(trace_gathers_detail::ClampIndex(row, n_souurce), static_cast<int>(m_rows.size()) - 1);
  int file = -1;
  for (const CGroupTrace& c : m_rows[static_cast<std::size_t>(row)].cells) {
    if (c.bPrimary != 1 || c.iPrimaryFile < 0) continue;
    if (file >= 0 && c.iPrimaryFile != file) return CurrentFolder();
    file = c.iPrimaryFile;
  }
  if (file < 0 || file >= nFiles) return CurrentFolder();
  return platform::FolderOf(ResolveFilePath(file));
}

// With which 0 only primaries are taken, with 1 only secondaries, with other values both.
// Secondaries also need downhole mode with two source components, so which 1 yields nothing
// elsewhere. Each header goes through Exchanged before it is handed out.
int CFileGroup::GetReceiverGather(float** traces, CHeader* headers, int col, int which, int capacity) {
  gather_output_detail::GatherOutput out(traces, headers, capacity);
  ClearLastGatherMarks();
  const bool twoComponents = processing_mode == kDownholeProcessing && n_source_component == 2;
  if (twoComponents) SetTraceSetLabels({"X Component", "Y Component"}, {"X成分", "Y成分"});
  if (n_receiver < 1) return 0;
  col = trace_gathers_detail::ClampIndex(col, n_receiver);
  for (int s = 0; s < n_souurce && !out.Full(); ++s) {
    CGroupTrace* c = Cell(s, col);
    if (!c) continue;
    bool taken = false;
    if (which != 1 && c->bPrimary == 1) taken = out.Add(*c, false, gather_output_detail::Exchanged(*c->pHeader));
    // Add stands before the "|| taken" on purpose: the other way round, a primary already taken
    // would short-circuit the call and the secondary would be lost.
    if (which != 0 && twoComponents && c->bSecondary == 1)
      taken = out.Add(*c, true, gather_output_detail::Exchanged(*c->pSecondaryHeader)) || taken;
    if (taken) MarkUsed(s, col, *c);
  }
  return out.count;
}

// cdp is an index into cdpPositions, and the position found there is the exact key into the CMP
// index. An index out of range gives 0 instead of being clamped as in the shot gathers.
int CFileGroup::GetCdpGather(float** traces, CHeader* headers, int cdp, int capacity) {
  gather_output_detail::GatherOutput out(traces, headers, capacity);
  ClearLastGatherMarks();
  if (cdp < 0 || cdp >= nCdp || cdp >= static_cast<int>(cdpPositions.size())) return 0;
  // The index is built on first use after a table change; CellForWrite and the exchange of tables
  // make it invalid.
  if (!m_bCdpIndexValid) BuildCdpIndex();
  const auto found = m_cdpCells.find(cdpPositions[static_cast<std::size_t>(cdp)]);
  if (found == m_cdpCells.end()) return 0;
  for (const auto& [s, col] : found->second) {
    if (out.Full()) break;
    CGroupTrace* c = Cell(s, col);
    // The index lists cells by geometry alone, so whether a primary trace is present must be
    // tested here.
    if (!c || c->bPrimary != 1) continue;
    out.Add(*c, false, *c->pHeader);
    MarkUsed(s, col, *c);
  }
  return out.count;
}

// Works like the shot gather, but keeps only traces whose distance from source to receiver lies in
// the range, both limits included. Secondary traces are not taken.
int CFileGroup::GetSourceGatherInOffsetRange(float** traces, CHeader* headers, int row, float minOffset,
                                             float maxOffset, int capacity) {
  gather_output_detail::GatherOutput out(traces, headers, capacity);
  ClearLastGatherMarks();
  if (n_souurce < 1 || m_rows.empty()) return 0;
  row = std::min(trace_gathers_detail::ClampIndex(row, n_souurce), static_cast<int>(m_rows.size()) - 1);
  // The limits are cut to whole centimetres to match the integer header positions: 1.5 m to 3 m
  // becomes 150 to 300, so source 1200 and receiver 1000, 200 apart, are accepted.
  const double low = std::trunc(MetresToCm<double>(minOffset));
  const double high = std::trunc(MetresToCm<double>(maxOffset));
  CTraceTableRow& r = m_rows[static_cast<std::size_t>(row)];
  for (std::size_t k = 0; k < r.cells.size() && !out.Full(); ++k) {
    CGroupTrace& c = r.cells[k];
    if (r.columns[k] >= n_receiver || c.bPrimary != 1) continue;
    // Converted to double before subtracting, so distant positions cannot overflow an int. The
    // absolute value treats both sides of the source alike.
    const double offset = std::fabs(static_cast<double>(c.pHeader->i_receiver) - c.pHeader->i_source);
    if (offset < low || offset > high) continue;
    out.Add(c, false, *c.pHeader);
    MarkUsed(row, r.columns[k], c);
  }
  return out.count;
}

// Looks up one receiver column for each component code 1 to 4, so the output is ordered by code
// and not by column. Codes without a receiver or without a primary trace leave no gap.
int CFileGroup::GetMonitorTracesOfSource(float** traces, CHeader* headers, int row, int capacity) {
  gather_output_detail::GatherOutput out(traces, headers, capacity);
  ClearLastGatherMarks();
  if (i_downhole_mode == 4)
    SetTraceSetLabels({"Left hitting source", "Right hitting source"}, {"左叩き", "右叩き"});
  else if (n_source_component == 2)
    SetTraceSetLabels({"Left hitting source : X Component", "Left hitting source : Y Component",
                       "Right hitting source : X Component", "Right hitting source : Y Component"},
                      {"左叩き : X成分", "左叩き : Y成分", "右叩き : X成分", "右叩き : Y成分"});
  else
    SetTraceSetLabels({"X Component", "Y Component"}, {"X成分", "Y成分"});
  if (n_souurce < 1) return 0;
  row = trace_gathers_detail::ClampIndex(row, n_souurce);
  const int shift = static_cast<int>(std::trunc(MetresToCm<double>(fDownholeSpacing)));
  for (int code = 1; code <= 4 && !out.Full(); ++code) {
    const int col = FindReceiverByComponent(code);
    if (col < 0) continue;
    CGroupTrace* c = Cell(row, col);
    if (!c || c->bPrimary != 1) continue;
    auto monitorHeader = [&](const CHeader& source, int component) {
      CHeader h = gather_output_detail::Exchanged(source);
      // The recorded channel names the monitor trace: its trace number.
      h.i_recorded_channel = source.i_channel;
      // Codes 3 and 4 are moved by the downhole spacing, and the float position is rewritten to
      // agree with the integer: a spacing of 1 m turns 500 into 600.
      if (code >= 3) {
        h.i_receiver += shift;
        h.f_receiver = static_cast<float>(h.i_receiver);
      }
      h.i_component = component;
      return h;
    };
    // Odd codes are X and even codes Y. A primary gets component 1 or 2 and a secondary 3 or 4, so
    // code 3 yields 1 and 3, and code 4 yields 2 and 4.
    const bool x = code == 1 || code == 3;
    out.Add(*c, false, monitorHeader(*c->pHeader, x ? 1 : 2));
    if (n_source_component == 2 && c->bSecondary == 1) out.Add(*c, true, monitorHeader(*c->pSecondaryHeader, x ? 3 : 4));
    MarkUsed(row, col, *c);
  }
  return out.count;
}

// Runs through the sources row by row. With pWaveOnly 1 only receivers of code 5 count, handed out
// as component 1; otherwise codes 1 to 4 are taken. If the capacity is too small, the user is told
// and the traces that fitted are kept.
int CFileGroup::GetMonitorTracesAllSources(float** traces, CHeader* headers, int pWaveOnly, int capacity) {
  gather_output_detail::GatherOutput out(traces, headers, capacity);
  ClearLastGatherMarks();
  const bool twoComponents = processing_mode == kDownholeProcessing && n_source_component == 2;
  if (twoComponents || b_file_include_opposite_shots == 1)
    SetTraceSetLabels({"Left shot (X component)", "Left shot (Y component)", "Right shot (X component)",
                       "Right shot (Y component)"},
                      {"左叩き : X成分", "左叩き : Y成分", "右叩き : X成分", "右叩き : Y成分"});
  else
    SetTraceSetLabels({"X component", "Y component"}, {"X成分", "Y成分"});
  bool full = false;
  // full is set only when a trace is refused, not when the last place is filled. A table that fits
  // exactly therefore ends without the message, which is why the loops test full and not
  // out.Full().
  auto add = [&](CGroupTrace& c, bool secondary, const CHeader& h) {
    if (out.Full()) {
      full = true;
      return;
    }
    out.Add(c, secondary, h);
  };
  for (int s = 0; s < std::min<int>(n_souurce, static_cast<int>(m_rows.size())) && !full; ++s) {
    CTraceTableRow& r = m_rows[static_cast<std::size_t>(s)];
    for (std::size_t k = 0; k < r.cells.size() && !full; ++k) {
      const int col = r.columns[k];
      if (col >= n_receiver) continue;
      CGroupTrace& c = r.cells[k];
      // Needs an entry in receiverComponents for each column below n_receiver.
      const int code = receiverComponents[static_cast<std::size_t>(col)];
      if (c.bPrimary != 1) continue;
      if (pWaveOnly == 1) {
        if (code != 5) continue;
        CHeader h = gather_output_detail::Exchanged(*c.pHeader);
        h.i_component = 1;
        add(c, false, h);
        MarkUsed(s, col, c);
        continue;
      }
      if (code < 1 || code > 4) continue;
      CHeader h = gather_output_detail::Exchanged(*c.pHeader);
      // Without two components the code is passed on unchanged. With them the primary becomes 1
      // for code 1 and 2 for the others, leaving 3 and 4 for the secondaries.
      h.i_component = twoComponents ? (code == 1 ? 1 : 2) : code;
      add(c, false, h);
      if (!full && twoComponents && c.bSecondary == 1) {
        CHeader h2 = gather_output_detail::Exchanged(*c.pSecondaryHeader);
        h2.i_component = code == 1 ? 3 : 4;
        add(c, true, h2);
      }
      MarkUsed(s, col, c);
    }
  }
  if (full)
    platform::AfxMessageBox(
        platform::Format("The total number of traces was too large ! \n Only %d traces has been read ", out.count));
  return out.count;
}

// Collects the primary traces without touching the marks of the last gather.
int CFileGroup::GetAllTraces(float** traces, CHeader* headers, int capacity) {
  gather_output_detail::GatherOutput out(traces, headers, capacity);
  for (int s = 0; s < std::min<int>(n_souurce, static_cast<int>(m_rows.size())); ++s) {
    CTraceTableRow& r = m_rows[static_cast<std::size_t>(s)];
    for (std::size_t k = 0; k < r.cells.size(); ++k) {
      CGroupTrace& c = r.cells[k];
      if (r.columns[k] >= n_receiver || c.bPrimary != 1) continue;
      // Tested only once a further trace has been found, so a table that exactly fills the
      // capacity gives no message.
      if (out.Full()) {
        platform::AfxMessageBox("Number of traces is larger than dimension size !");
        return out.count;
      }
      out.Add(c, false, *c.pHeader);
    }
  }
  return out.count;
}

// Takes at most one trace per row: the primary whose receiver position is nearest to the spacing
// in centimetres. The caller's rows must each have room for maxSamples floats, and headers for
// capacity entries.
int CFileGroup::BuildCommonSpacingGather(float spacing, float** rows, CHeader* headers, int capacity,
                                         int maxSamples) {
  ClearUsedMarks();
  const int target = static_cast<int>(MetresToCm(spacing));
  int count = 0;
  for (std::size_t r = 0; r < m_rows.size() && count < capacity; ++r) {
    const CTraceTableRow& row = m_rows[r];
    int best = 100000, chosen = -1;
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      const CGroupTrace& cell = row.cells[c];
      if (cell.bPrimary != 1 || !cell.pHeader) continue;
      const int distance = std::abs(cell.pHeader->i_receiver - target);
      // The strict comparison keeps the first of two equally near receivers, the one in the lower
      // column.
      if (distance < best) {
        best = distance;
        chosen = static_cast<int>(c);
      }
    }
    // The nearest receiver must be less than 100 cm away: 99 is accepted, 100 leaves the row
    // without a trace.
    if (chosen < 0 || best >= 100) continue;
    CGroupTrace* cell = Cell(static_cast<int>(r), row.columns[static_cast<std::size_t>(chosen)]);
    if (!cell) continue;
    CHeader h = cell->GetHeader();
    // Only the copied header is changed: its receiver is put at the source position, while the
    // cell keeps its own geometry.
    h.i_receiver = h.i_source;
    h.f_receiver = static_cast<float>(h.i_source);
    // The header takes the count really copied, so it does not promise more samples than
    // maxSamples allowed.
    h.i_samples = cell->CopySamples(rows[count], maxSamples);
    headers[count] = h;
    cell->bUsed = 1;
    ++count;
  }
  return count;
}
