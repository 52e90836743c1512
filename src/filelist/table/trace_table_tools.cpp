// Operations over the whole trace table: writing processed traces back,
// spectra, killing traces at receivers, one common length, filling the gaps
// of CMP cross-correlation gathers, and the receiver component codes.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/globals.h"
#include "display/plots/trace_drawing.h"
#include "filelist/group/file_list.h"
#include "platform/text.h"
#include "platform/ui.h"

// Input is packed: traces[k] and headers[k] belong to the k-th primary cell of the row in stored
// order, not to column k. With primary cells at columns 0 and 5 and a non-primary one at 2,
// traces[1] goes to column 5. Both arrays must cover every primary cell below n_receiver; the
// return value is that number.
int CFileGroup::StoreSourceTraces(float** traces, const CHeader* headers, int row) {
  if (!traces || !headers || row < 0 || row >= n_souurce || static_cast<std::size_t>(row) >= m_rows.size()) return 0;
  CTraceTableRow& r = m_rows[static_cast<std::size_t>(row)];
  int k = 0;
  for (std::size_t j = 0; j < r.cells.size(); ++j) {
    CGroupTrace& c = r.cells[j];
    if (r.columns[j] >= n_receiver || c.bPrimary != 1) continue;
    c.SetSamples(traces[k], headers[k].i_samples);
    // The sample count found after SetSamples is put back after SetHeader, so the count in
    // headers[k] cannot displace it.
    const int kept = c.pHeader->i_samples;
    c.SetHeader(headers[k]);
    c.pHeader->i_samples = kept;
    ++k;
  }
  return k;
}

// Works in two passes: the first finds the largest sample count, the second hands that one length
// to each ComputeSpectrum call. Only cells with a positive result are counted.
int CFileGroup::ComputeTraceSpectra(int factor) {
  if (bTableAllocated != 1) return 0;
  int length = 0;
  // The smaller of the two counts bounds the loop, so m_rows is not indexed past its end.
  for (int s = 0; s < std::min<int>(n_souurce, static_cast<int>(m_rows.size())); ++s)
    for (const CGroupTrace& c : m_rows[static_cast<std::size_t>(s)].cells) length = std::max(length, c.pHeader->i_samples);
  int computed = 0;
  for (int s = 0; s < std::min<int>(n_souurce, static_cast<int>(m_rows.size())); ++s) {
    CTraceTableRow& r = m_rows[static_cast<std::size_t>(s)];
    for (std::size_t k = 0; k < r.cells.size(); ++k)
      if (r.columns[k] < n_receiver && r.cells[k].ComputeSpectrum(factor, length) > 0) ++computed;
  }
  return computed;
}

// Matches the receiver position in the cell's header, not its column. The result counts matching
// list entries: with positions {100, 100, 300} a trace at 100 is killed once but adds 2.
int CFileGroup::KillTracesAtReceivers(int n, const int* positions) {
  if (!positions || n <= 0) return 0;
  int kills = 0;
  for (int s = 0; s < std::min<int>(n_souurce, static_cast<int>(m_rows.size())); ++s) {
    CTraceTableRow& r = m_rows[static_cast<std::size_t>(s)];
    for (std::size_t k = 0; k < r.cells.size(); ++k) {
      if (r.columns[k] >= n_receiver) continue;
      CGroupTrace& c = r.cells[k];
      const int matches = static_cast<int>(std::count(positions, positions + n, c.pHeader->i_receiver));
      if (matches == 0) continue;
      c.Kill();
      kills += matches;
    }
  }
  return kills;
}

void CFileGroup::EqualizeTraceLengths(int n) {
  for (int s = 0; s < std::min<int>(n_souurce, static_cast<int>(m_rows.size())); ++s) {
    CTraceTableRow& r = m_rows[static_cast<std::size_t>(s)];
    for (std::size_t k = 0; k < r.cells.size(); ++k) {
      CGroupTrace& c = r.cells[k];
      if (r.columns[k] < n_receiver && c.bPrimary == 1 && c.pHeader->i_samples != n) c.Resize(n);
    }
  }
}

// Fills each gap with a copy of the trace in the same column whose source lies nearest, provided
// it is closer than the limit.
int CFileGroup::ExtrapolateCmpccGathers() {
  const int rows = std::min<int>({n_souurce, static_cast<int>(m_rows.size()), static_cast<int>(sourcePositions.size())});
  const int cols = std::min<int>(n_receiver, static_cast<int>(receiverPositions.size()));
  int extrapolated = 0;
  if (rows > 0 && cols > 0) {
    // A quarter of the last receiver position, in whole cm: with the last receiver at 4800 the
    // limit is 1200, so a source 1199 away can fill a gap and one 1200 away cannot.
    const long long limit = receiverPositions[static_cast<std::size_t>(cols - 1)] / 4;
    // Every cell gets the positions of its row and column; per column, the
    // rows that had data before this pass (in row order).
    std::vector<std::vector<int>> filled(static_cast<std::size_t>(cols));
    for (int s = 0; s < rows; ++s) {
      CTraceTableRow& r = m_rows[static_cast<std::size_t>(s)];
      for (std::size_t k = 0; k < r.cells.size(); ++k) {
        const int col = r.columns[k];
        if (col >= cols) continue;
        CGroupTrace& c = r.cells[k];
        c.pHeader->i_receiver = receiverPositions[static_cast<std::size_t>(col)];
        c.pHeader->f_receiver = static_cast<float>(c.pHeader->i_receiver);
        c.pHeader->i_source = sourcePositions[static_cast<std::size_t>(s)];
        // Collected before any gap is filled, so a copy made below never serves as the origin of
        // another copy and the distance limit holds against real neighbours.
        if (c.bPrimary == 1) filled[static_cast<std::size_t>(col)].push_back(s);
      }
    }
    for (int s = 0; s < rows; ++s) {
      const long long own = sourcePositions[static_cast<std::size_t>(s)];
      for (int col = 0; col < cols; ++col) {
        const CGroupTrace* here = Cell(s, col);
        if (here && here->bPrimary == 1) continue;
        long long best = 1000000000LL;
        int chosen = -1;
        for (int candidate : filled[static_cast<std::size_t>(col)]) {
          const long long d = std::llabs(static_cast<long long>(sourcePositions[static_cast<std::size_t>(candidate)]) - own);
          // The strict comparison keeps the earlier row on a tie: for a gap at 100 with sources at
          // 0 and 200, the one met first wins.
          if (d < best) {
            best = d;
            chosen = candidate;
          }
        }
        if (chosen < 0 || best >= limit) continue;
        const CGroupTrace* from = Cell(chosen, col);
        CHeader h = *from->pHeader;
        // Only the source changes; the receiver position already matches, since the pass above set
        // it for this column.
        h.i_source = static_cast<int>(own);
        std::vector<float> samples(from->pSamples);
        CGroupTrace* to = CellForWrite(s, col);
        if (!to) continue;
        to->SetPrimary(samples.data(), h);
        ++extrapolated;
      }
    }
  }
  platform::AfxMessageBox(platform::Format("%d traces were extrapolated !", extrapolated));
  return extrapolated;
}

// Codes above 0 count as given; 0 is the cleared state.
int CFileGroup::CountComponentReceivers() const {
  int n = 0;
  for (int j = 0; j < std::min<int>(n_receiver, kMaxReceivers); ++j)
    if (receiverComponents[static_cast<std::size_t>(j)] > 0) ++n;
  return n;
}

// The lowest matching column wins. Code 0 finds the first receiver without a component.
int CFileGroup::FindReceiverByComponent(int code) const {
  for (int j = 0; j < std::min<int>(n_receiver, kMaxReceivers); ++j)
    if (receiverComponents[static_cast<std::size_t>(j)] == code) return j;
  return -1;
}

int CFileGroup::SetReceiverComponent(int code, int col) {
  if (col < 0 || col >= n_receiver || col >= kMaxReceivers) return 0;
  receiverComponents[static_cast<std::size_t>(col)] = code;
  // Clearing raises this counter as well, so it tells that the codes changed, not how many
  // receivers have one.
  ++nComponentsGiven;
  return 1;
}

void CFileGroup::ClearReceiverComponents() {
  std::fill(receiverComponents.begin(), receiverComponents.end(), 0);
  ++nComponentsGiven;
}

// Both codes are set only when the group has at least six receivers, since column 5 is refused
// otherwise. Codes on other columns stay.
void CFileGroup::SetComponentLayoutMode3() {
  SetReceiverComponent(1, 2);
  SetReceiverComponent(3, 5);
}

// Columns 0, 1, 3 and 4 get codes 1 to 4; column 2 keeps the code it had.
int CFileGroup::SetComponentLayoutMode4() {
  SetReceiverComponent(1, 0);
  SetReceiverComponent(2, 1);
  SetReceiverComponent(3, 3);
  SetReceiverComponent(4, 4);
  return 4;
}

// As soon as one receiver has a component code, colours follow the column's code alone, and row
// and highlight have no effect. Without codes the cell's bUsed flag and highlight decide.
platform::Color CFileGroup::GetTraceColor(int row, int col, int highlight) const {
  if (CountComponentReceivers() > 0) {
    const int code = col >= 0 && col < kMaxReceivers ? receiverComponents[static_cast<std::size_t>(col)] : 0;
    if (code <= 0) return platform::Rgb(100, 255, 0);
    int style = 0;
    platform::Color color = 0;
    GetComponentPen(style, color, code, 0, 1);
    return color;
  }
  const CGroupTrace* c = Cell(row, col);
  if (!c || c->bUsed != 1) return platform::Rgb(100, 255, 0);
  return highlight != 0 ? platform::Rgb(0, 0, 255) : platform::Rgb(0, 0, 0);
}
