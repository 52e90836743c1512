// The geometry of the whole group: BuildGeometry reads the headers of every
// listed file, collects the distinct source, receiver and CMP positions,
// makes the trace table and records in each cell which trace of which file
// belongs there; LoadGatherTraces reads every file once and copies each
// trace into its cell.
#include <algorithm>
#include <cstdint>
#include <new>
#include <unordered_map>
#include <vector>

#include "core/globals.h"
#include "core/header.h"
#include "core/status_text.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "filelist/group/group_read_rows.h"
#include "platform/drawing/canvas.h"
#include "platform/memory_available.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace group_geometry_detail {

void Progress(platform::Canvas* canvas, const std::string& text) {
  if (!canvas) return;
  DrawStatusText(*canvas, 10, -60, text + "          ");
}

// unique drops only neighbouring equals, hence the sort first: 300, 100, 300 becomes 100, 300.
// IndexOf relies on the same order.
void SortUnique(std::vector<int>& list) {
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
}

// Where a trace of a file goes in the table.
struct Place {
  // Row is the index of the source position and col that of the receiver position; -1 means no
  // place.
  int row = -1, col = -1;
  bool secondary = false;
};
// What a load copied: traces, left and right shots, and their lengths.
struct CLoadCounts {
  // left counts secondary copies and right primary ones, also in groups that have no two sides.
  // longest is -1 until the first trace is copied.
  int loaded = 0, left = 0, right = 0, longest = -1;
  bool lengthsDiffer = false;
};

// Memory a loaded trace takes besides its samples: its header and the
// bookkeeping of its buffer.
constexpr std::uint64_t kBytesPerLoadedTrace = sizeof(CHeader) + 64;

void SayTooLargeForMemory(int traces, std::uint64_t need) {
  // Rounds up to whole megabytes: 1048576 bytes give 1 and 1048577 give 2.
  const auto megabytes = [](std::uint64_t bytes) { return static_cast<long long>((bytes + (1u << 20) - 1) >> 20); };
  platform::AfxMessageBox(platform::Format(
      Tr("The %d traces of the survey need %lld MB of memory, more than there is free (%lld MB): no waveform was "
         "read.",
         "測線の %d トレースには %lld MB のメモリが必要ですが、空きは %lld MB です。波形は読み込みませんでした。"),
      traces, megabytes(need), megabytes(platform::MemoryAvailableBytes())));
}

// Binary search, so the list must be ascending; gives -1 when the value is absent.
int IndexOf(const std::vector<int>& sorted, int value) {
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), value);
  return it != sorted.end() && *it == value ? static_cast<int>(it - sorted.begin()) : -1;
}

}  // namespace group_geometry_detail

// Works in two passes over the files: the first collects positions, the second gives traces to
// cells, which needs the complete sorted lists. Returns the number of traces placed, or 0 when a
// position list exceeds its limit.
int CFileList::BuildGeometry(platform::Canvas* canvas, int showMessages) {
  namespace d = group_geometry_detail;
  const int capacity = std::max(g_TraceStore.nMaxTraces, 1);
  std::vector<CHeader> scratch(static_cast<std::size_t>(capacity));
  // The headers of every file are kept, so the second pass does not read the files again.
  std::vector<std::vector<CHeader>> fileHeaders(static_cast<std::size_t>(std::max(nFiles, 0)));
  std::vector<int> sources, receivers, cdps;
  // The old table goes before any header is read, so the return at the limits below leaves none of
  // the old geometry's cells behind.
  FreeTraceTable();
  bTracesLoaded = 0;
  for (int f = 0; f < nFiles; ++f) {
    // A negative count from the reader becomes 0, which leaves the file with an empty header list.
    const int n = std::clamp(ReadGroupFileHeaders(scratch.data(), f), 0, capacity);
    fileHeaders[static_cast<std::size_t>(f)].assign(scratch.begin(), scratch.begin() + n);
    if (showMessages == 1) d::Progress(canvas, platform::Format("file=%d/%d # of traces=%d", f + 1, nFiles, n));
    for (const CHeader& h : fileHeaders[static_cast<std::size_t>(f)]) {
      sources.push_back(h.i_source);
      receivers.push_back(h.i_receiver);
      cdps.push_back(MidpointOf(h.i_source, h.i_receiver));
    }
    // After every 64 files the lists shrink to their distinct values, so they grow with the
    // positions of the survey and not with its traces. Pending messages are handled at the same
    // time.
    if ((f & 63) == 63) {
      d::SortUnique(sources);
      d::SortUnique(receivers);
      d::SortUnique(cdps);
      platform::GetUi().PumpMessages();
    }
  }
  // Needed even after the condensing above, for the files since the last full 64; IndexOf and the
  // front and back values below rely on sorted lists.
  d::SortUnique(sources);
  d::SortUnique(receivers);
  d::SortUnique(cdps);
  if (sources.size() > kMaxSources || receivers.size() > kMaxReceivers || cdps.size() > kMaxCdps) {
    platform::AfxMessageBox(platform::Format(
        Tr("The geometry holds %d sources, %d receivers and %d CMPs; a group holds at most %d, %d and %d.",
           "起振点 %d、受振点 %d、CMP %d は上限 (%d、%d、%d) を超えています。"),
        static_cast<int>(sources.size()), static_cast<int>(receivers.size()), static_cast<int>(cdps.size()),
        kMaxSources, kMaxReceivers, kMaxCdps));
    return 0;
  }
  sourcePositions = sources;
  receiverPositions = receivers;
  cdpPositions = cdps;
  n_souurce = static_cast<int>(sources.size());
  n_receiver = static_cast<int>(receivers.size());
  nCdp = static_cast<int>(cdps.size());
  AllocateTraceTable(n_souurce, n_receiver);
  const bool downhole = processing_mode == kDownholeProcessing;
  if (downhole && i_downhole_mode == 0) bAnalyzePWaveTogether = 0;
  if (showMessages == 1) {
    if (downhole)
      platform::AfxMessageBox(i_downhole_mode != 0
                                  ? platform::Format(" No. of receiver depths = %d \n No. of traces per file = %d",
                                                     n_souurce, n_receiver)
                                  : platform::Format(" No. of receiver depths = %d", n_receiver));
    else if (g_iLanguage == 1)
      platform::AfxMessageBox(platform::Format("起振点数 = %d # of 受振点数 = %d ", n_souurce, n_receiver));
    else
      platform::AfxMessageBox(platform::Format(" No. of sources = %d \n No. of receivers = %d \n No. of CMPs = %d ",
                                               n_souurce, n_receiver, nCdp));
  }
  // The range starts at the first source and widens over both lists, whose ends are their
  // extremes. Sources from 0 to 500 and receivers from 100 to 2400 give 0 to 2400; two empty lists
  // give 0 to 0.
  nGeometryMin = nGeometryMax = sources.empty() ? 0 : sources.front();
  for (const std::vector<int>* list : {&sources, &receivers})
    if (!list->empty()) {
      nGeometryMin = std::min(nGeometryMin, list->front());
      nGeometryMax = std::max(nGeometryMax, list->back());
    }

  // Each cell takes the first trace found for it (lowest file, then lowest
  // trace); downhole groups with two source components take two.
  const bool twoSides = downhole && n_source_component == 2;
  // When this holds, each file contributes only one kind of trace, chosen by its source component.
  const bool pWaveSplit = downhole && bAnalyzePWaveTogether == 1 && b_file_include_opposite_shots == 0;
  const int limit = twoSides ? 2 : 1;
  std::unordered_map<long long, int> matches;
  int placed = 0;
  // What loading the placed traces will take: their samples as the load
  // keeps them.
  const int rowLength = std::max(g_TraceStore.nMaxSamples, 1);
  nTableSamples = 0;
  for (int f = 0; f < nFiles; ++f) {
    const CGroupFileRecord* r = FindRecord(f);
    const std::vector<CHeader>& heads = fileHeaders[static_cast<std::size_t>(f)];
    for (int t = 0; t < static_cast<int>(heads.size()); ++t) {
      const CHeader& h = heads[static_cast<std::size_t>(t)];
      if (pWaveSplit) {
        const int col = d::IndexOf(receivers, h.i_receiver);
        const bool pWave = (col >= 0 && col < kMaxReceivers && receiverComponents[static_cast<std::size_t>(col)] == 5) ||
                           t == i_monitor_channel_PWave;
        // A file of source component 2 keeps just the traces marked as P wave, by receiver
        // component 5 or by the monitor channel, and any other file keeps just the rest. A file
        // without a record counts as not being of component 2.
        if ((r && r->i_source_component == 2) != pWave) continue;
      }
      const int s = d::IndexOf(sources, h.i_source);
      const int col = d::IndexOf(receivers, h.i_receiver);
      if (s < 0 || col < 0) continue;
      // Source and receiver index form one key, unique because col stays below kMaxReceivers after
      // the limit check. A new key starts at 0.
      int& seen = matches[static_cast<long long>(s) * kMaxReceivers + col];
      if (seen >= limit) continue;
      ++seen;
      CGroupTrace* cell = CellForWrite(s, col);
      if (!cell) continue;
      // Source component 0 fills the secondary slot and any other the primary one. A file without
      // a record goes to the primary slot.
      if (twoSides && r && r->i_source_component == 0) {
        cell->bHasSecondaryData = 1;
        cell->iSecondaryFile = f;
        cell->iSecondaryTrace = t;
      } else {
        cell->bHasData = 1;
        cell->iPrimaryFile = f;
        cell->iPrimaryTrace = t;
      }
      ++placed;
      // Must follow the same cuts as LoadPlacedTraces, because LoadGatherTraces estimates its
      // memory from nTableSamples. A header of 4096 samples with rows of 2048 and a maximum length
      // of 1000 counts as 1000.
      int samples = std::clamp(h.i_samples, 0, rowLength);
      if (bMaximumDataLength == 1 && nMaximumDataLength >= 0) samples = std::min(samples, nMaximumDataLength);
      nTableSamples += samples;
    }
  }
  if (showMessages == 1) {
    if (downhole)
      platform::AfxMessageBox(platform::Format(" Total number of traces = %d", placed));
    else
      platform::AfxMessageBox(platform::Format(
          bCmpNaming == 1 ? " Total number of CMP gather traces = %d \n Range of source/receiver geometry = %.1f to %.1f %s"
                          : " Total number of shot gather traces = %d \n Range of source/receiver geometry = %.1f to %.1f %s",
          placed, CmToMetres<double>(nGeometryMin), CmToMetres<double>(nGeometryMax), g_csUnit.c_str()));
  }
  nTableTraces = placed;
  BuildCdpIndex();
  return placed;
}

namespace group_geometry_detail {

// Reads every file of the list once and copies each placed trace into its
// cell.
void LoadPlacedTraces(CFileList& g, platform::Canvas* canvas, int showMessages,
                      const std::vector<std::unordered_map<int, Place>>& places, int most, CLoadCounts& counts) {
  const int capacity = std::max(g_TraceStore.nMaxTraces, 1);
  const int rowLength = std::max(g_TraceStore.nMaxSamples, 1);
  // One set of read rows serves all files in turn; the caller's figure for most sets its size.
  CGroupReadRows rows(most);
  std::vector<CHeader> headers(static_cast<std::size_t>(capacity));
  for (int f = 0; f < g.nFiles; ++f) {
    std::string path;
    // The reader's count is cut to the size of headers, and a count of 0 or less skips the loop
    // below.
    const int n = std::min(g.ReadGroupFile(rows.Rows(), headers.data(), f, {.path = &path}), capacity);
    if (showMessages == 1) Progress(canvas, platform::Format("File=%d # of traces=%d", f, n));
    for (int t = 0; t < n; ++t) {
      const auto found = places[static_cast<std::size_t>(f)].find(t);
      // A trace that BuildGeometry gave no cell, such as a repeat of a source and receiver pair
      // already taken, is read but not kept.
      if (found == places[static_cast<std::size_t>(f)].end()) continue;
      CGroupTrace* cell = g.Cell(found->second.row, found->second.col);
      if (!cell) continue;
      // The length is cut in a copy, which then goes into the cell with the samples.
      CHeader h = headers[static_cast<std::size_t>(t)];
      h.i_samples = std::clamp(h.i_samples, 0, rowLength);
      if (g.bMaximumDataLength == 1 && g.nMaximumDataLength >= 0) h.i_samples = std::min(h.i_samples, g.nMaximumDataLength);
      if (found->second.secondary) {
        cell->SetSecondary(rows.Rows()[t], h);
        ++counts.left;
      } else {
        cell->SetPrimary(rows.Rows()[t], h);
        ++counts.right;
      }
      // Compared before longest is updated, and not for the first trace. Lengths 1000, 1000, 800
      // set the flag at the third and leave longest at 1000.
      if (counts.longest >= 0 && h.i_samples != counts.longest) counts.lengthsDiffer = true;
      counts.longest = std::max(counts.longest, h.i_samples);
      ++counts.loaded;
    }
    // Handles pending messages after every 16 files, since a long load would otherwise hold up the
    // window.
    if ((f & 15) == 15) platform::GetUi().PumpMessages();
  }
}

// The samples a load that ran out of memory had copied into the cells go:
// the cells hold the traces' places, as before the load.
void ReleaseLoadedTraces(CFileList& g) {
  const std::vector<CTraceTableRow>& rows = g.TableRows();
  for (std::size_t s = 0; s < rows.size(); ++s)
    for (int column : rows[s].columns) {
      CGroupTrace* cell = g.Cell(static_cast<int>(s), column);
      if (!cell) continue;
      // Swapping with an empty vector frees the samples at once; clear() would keep their memory.
      std::vector<float>().swap(cell->pSamples);
      std::vector<float>().swap(cell->pSecondarySamples);
      // Only the flags and the count of loaded samples are reset. bHasData and the file and trace
      // numbers stay, so a later load can find the places again.
      cell->bHoldsSamples = cell->bHoldsSecondarySamples = 0;
      cell->bPrimary = cell->bSecondary = 0;
      cell->nStored = 0;
    }
}

}  // namespace group_geometry_detail

// Turns the table round, from cells that name a file and trace to a map per file that names the
// cell, so that one read of a file serves all its cells. BuildGeometry must have run before: its
// cells, nTableTraces and nTableSamples are the input. When memory is short it returns without
// setting bTracesLoaded.
void CFileList::LoadGatherTraces(platform::Canvas* canvas, int showMessages) {
  namespace d = group_geometry_detail;
  const int capacity = std::max(g_TraceStore.nMaxTraces, 1);
  const int rowLength = std::max(g_TraceStore.nMaxSamples, 1);
  // Where each trace of each file goes: the first cell (rows, then
  // columns) whose slot names it, the secondary slot first.
  const bool twoSides = processing_mode == kDownholeProcessing && n_source_component == 2;
  std::vector<std::unordered_map<int, d::Place>> places(static_cast<std::size_t>(std::max(nFiles, 0)));
  int mostTraces = 0;
  auto note = [&](int f, int t, int row, int col, bool secondary) {
    if (f < 0 || f >= nFiles || t < 0) return;
    // emplace leaves an existing entry alone, so the first cell noted for a trace keeps it and a
    // later one gets no samples.
    places[static_cast<std::size_t>(f)].emplace(t, d::Place{row, col, secondary});
    // Highest trace index plus one, over all files: index 23 gives 24.
    mostTraces = std::max(mostTraces, t + 1);
  };
  for (int s = 0; s < std::min<int>(n_souurce, static_cast<int>(m_rows.size())); ++s) {
    const CTraceTableRow& r = m_rows[static_cast<std::size_t>(s)];
    // A row stores only some of its columns: cell k belongs to receiver index columns[k], not to
    // k.
    for (std::size_t k = 0; k < r.cells.size(); ++k) {
      const CGroupTrace& c = r.cells[k];
      if (twoSides && c.bHasSecondaryData == 1) note(c.iSecondaryFile, c.iSecondaryTrace, s, r.columns[k], true);
      if (c.bHasData == 1) note(c.iPrimaryFile, c.iPrimaryTrace, s, r.columns[k], false);
    }
  }
  int most = 0;
  for (int f = 0; f < nFiles; ++f) {
    const CGroupFileRecord* rec = FindRecord(f);
    // Rows to provide for one file: 24 traces and 2 auxiliary ones give 27, cut to the capacity.
    // The largest figure over the files is used for all of them, since the read rows are shared.
    const int expected = std::min(capacity, mostTraces + (rec ? std::max(rec->number_of_auxiliary, 0) : 0) + 1);
    most = std::max(most, expected);
  }
  // Every trace of the survey is kept in memory: what that takes is known
  // before anything is read, and a survey that does not fit is refused with
  // nothing loaded (as when memory runs out all the same).
  const std::uint64_t need = 4u * static_cast<std::uint64_t>(std::max<std::int64_t>(nTableSamples, 0)) +
                             d::kBytesPerLoadedTrace * static_cast<std::uint64_t>(std::max(nTableTraces, 0)) +
                             4u * static_cast<std::uint64_t>(most) * static_cast<std::uint64_t>(rowLength);
  // need adds 4 bytes per kept sample, the fixed cost of each trace and the read rows. For 100
  // traces of 1000 samples with 27 read rows of 2000, that is 400000 and 216000 bytes plus the
  // fixed cost.
  if (need > platform::MemoryAvailableBytes()) {
    d::SayTooLargeForMemory(nTableTraces, need);
    return;
  }
  if (bMaximumDataLength == 1)
    platform::AfxMessageBox(platform::Format("Warning! Maximum data length in Geometry is %d", nMaximumDataLength));

  d::CLoadCounts counts;
  try {
    // The read rows are local to this call, so they are already freed when the handler below
    // releases the samples in the cells.
    d::LoadPlacedTraces(*this, canvas, showMessages, places, most, counts);
  } catch (const std::bad_alloc&) {
    d::ReleaseLoadedTraces(*this);
    d::SayTooLargeForMemory(nTableTraces, need);
    return;
  }
  nLoadedTraces = counts.loaded;
  const bool downhole = processing_mode == kDownholeProcessing;
  if (showMessages == 1 && !downhole)
    platform::AfxMessageBox(platform::Format(bCmpNaming == 1 ? "%d of %d CMP gather traces input"
                                                             : "%d of %d shot gather traces input",
                                             counts.loaded, nTableTraces));
  // Set only when every placed trace was copied; a file that now yields fewer traces than its
  // headers promised leaves the flag as it was.
  if (nLoadedTraces == nTableTraces) bTracesLoaded = 1;
  if (twoSides && showMessages == 1)
    platform::AfxMessageBox(
        platform::Format(" No. of left shot traces = %d \n No. of right shot traces = %d ", counts.left, counts.right));
  // Runs only when two copied traces differ in length, with the longest of them as the common
  // length.
  if (counts.lengthsDiffer) EqualizeTraceLengths(counts.longest);
  BuildCdpIndex();
}
