// The trace table of the file group: one row per source position, a cell
// per receiver position where a trace lies; its cells, the
// marks of the gathers and the CMP index.
#include <algorithm>
#include <memory>
#include <utility>

#include "filelist/group/file_list.h"

// Refuses with -1 while a table is allocated; FreeTraceTable must come first. Rows start without
// cells, and the returned product is the nominal size, not a number of stored cells. The current
// source and receiver counts are not set here, yet CellForWrite accepts only positions below them.
int CFileGroup::AllocateTraceTable(int nSources, int nReceivers) {
  if (bTableAllocated == 1) return -1;
  nSources = std::clamp(nSources, 0, kMaxSources);
  nReceivers = std::clamp(nReceivers, 0, kMaxReceivers);
  m_rows.clear();
  m_rows.resize(static_cast<std::size_t>(nSources));
  nAllocatedSources = nSources;
  nAllocatedReceivers = nSources + nReceivers;
  bTableAllocated = 1;
  nTableCells = nSources * nReceivers;
  m_usedCells.clear();
  InvalidateCdpIndex();
  return nTableCells;
}

void CFileGroup::FreeTraceTable() {
  // Swapping with a temporary gives the memory back, whereas clear() would keep the vector's
  // capacity.
  std::vector<CTraceTableRow>().swap(m_rows);
  m_cdpCells.clear();
  m_usedCells.clear();
  InvalidateCdpIndex();
  n_souurce = n_receiver = nCdp = 0;
  nAllocatedSources = nAllocatedReceivers = 0;
  bTableAllocated = 0;
}

CGroupTrace* CFileGroup::Cell(int row, int col) {
  return const_cast<CGroupTrace*>(static_cast<const CFileGroup*>(this)->Cell(row, col));
}

// Columns are sorted and run parallel to the cells, so a binary search finds the place. In columns
// 2, 5, 9, column 5 gives cell 1, while 6 stops at 9 and returns null.
const CGroupTrace* CFileGroup::Cell(int row, int col) const {
  if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return nullptr;
  const CTraceTableRow& r = m_rows[static_cast<std::size_t>(row)];
  const auto it = std::lower_bound(r.columns.begin(), r.columns.end(), col);
  if (it == r.columns.end() || *it != col) return nullptr;
  return &r.cells[static_cast<std::size_t>(it - r.columns.begin())];
}

// Finds the cell or inserts an empty one. An insertion shifts or reallocates the row's cells, so
// pointers into that row obtained earlier must not be used afterwards.
CGroupTrace* CFileGroup::CellForWrite(int row, int col) {
  if (row < 0 || col < 0 || row >= n_souurce || col >= n_receiver || static_cast<std::size_t>(row) >= m_rows.size())
    return nullptr;
  CTraceTableRow& r = m_rows[static_cast<std::size_t>(row)];
  const auto it = std::lower_bound(r.columns.begin(), r.columns.end(), col);
  // Kept as an index because inserting into columns invalidates the iterator. Both vectors get
  // their entry at the same k, which keeps them parallel: column 5 goes between 2 and 9 at k = 1.
  const std::size_t k = static_cast<std::size_t>(it - r.columns.begin());
  if (it != r.columns.end() && *it == col) return &r.cells[k];
  r.columns.insert(it, col);
  r.cells.insert(r.cells.begin() + static_cast<std::ptrdiff_t>(k), CGroupTrace());
  // Marks and the index refer to cells by position: both are renewed.
  InvalidateCdpIndex();
  return &r.cells[k];
}

// Visits the whole table, so it also clears marks that were set without an entry in m_usedCells.
void CFileGroup::ClearUsedMarks() {
  for (CTraceTableRow& r : m_rows)
    for (CGroupTrace& c : r.cells) c.bUsed = 0;
  m_usedCells.clear();
}

// Visits only the recorded cells, which is cheaper than the whole table. They are kept as row and
// column, so each is looked up again and insertions in between do no harm.
void CFileGroup::ClearLastGatherMarks() {
  for (const auto& [row, col] : m_usedCells)
    if (CGroupTrace* c = Cell(row, col)) c->bUsed = 0;
  m_usedCells.clear();
}

// A cell already marked is not recorded again. row and col must be the position of cell, or
// clearing would miss it.
void CFileGroup::MarkUsed(int row, int col, CGroupTrace& cell) {
  if (cell.bUsed != 1) m_usedCells.emplace_back(row, col);
  cell.bUsed = 1;
}

// Counts cells with bHasData, not bPrimary, so a cell read as a header without samples counts too.
// Rows with 3, 5 and 0 such cells give 5.
int CFileGroup::MaxTracesPerSource() const {
  int most = 0;
  for (int s = 0; s < std::min<int>(n_souurce, static_cast<int>(m_rows.size())); ++s) {
    const CTraceTableRow& r = m_rows[static_cast<std::size_t>(s)];
    int n = 0;
    for (std::size_t k = 0; k < r.cells.size(); ++k)
      if (r.columns[k] < n_receiver && r.cells[k].bHasData == 1) ++n;
    most = std::max(most, n);
  }
  return most;
}

// Groups cells by the midpoint of the geometry arrays, not of the trace headers. Entries run by
// source and then column, which sets the trace order in GetCdpGather.
void CFileGroup::BuildCdpIndex() {
  m_cdpCells.clear();
  for (int s = 0; s < std::min<int>(n_souurce, static_cast<int>(m_rows.size())); ++s) {
    const CTraceTableRow& r = m_rows[static_cast<std::size_t>(s)];
    // A row without a source position counts as lying at 0, while a column without a receiver
    // position is left out below.
    const int source = s < static_cast<int>(sourcePositions.size()) ? sourcePositions[s] : 0;
    for (std::size_t k = 0; k < r.cells.size(); ++k) {
      const int col = r.columns[k];
      if (col >= n_receiver || col >= static_cast<int>(receiverPositions.size())) continue;
      m_cdpCells[MidpointOf(source, receiverPositions[col])].emplace_back(s, col);
    }
  }
  m_bCdpIndexValid = true;
}

// Swaps the table members without copying traces; afterwards other holds the table that was in
// use.
void CFileGroup::ExchangeTable(CTraceTableState& other) {
  std::swap(nTableTag, other.nTableTag);
  std::swap(n_souurce, other.n_souurce);
  std::swap(n_receiver, other.n_receiver);
  std::swap(nCdp, other.nCdp);
  sourcePositions.swap(other.sourcePositions);
  receiverPositions.swap(other.receiverPositions);
  cdpPositions.swap(other.cdpPositions);
  m_rows.swap(other.rows);
  std::swap(nAllocatedSources, other.nAllocatedSources);
  std::swap(nAllocatedReceivers, other.nAllocatedReceivers);
  std::swap(bTableAllocated, other.bTableAllocated);
  std::swap(nTableCells, other.nTableCells);
  std::swap(nTableTraces, other.nTableTraces);
  std::swap(nTableSamples, other.nTableSamples);
  std::swap(nGeometryMin, other.nGeometryMin);
  std::swap(nGeometryMax, other.nGeometryMax);
  std::swap(bTracesLoaded, other.bTracesLoaded);
  std::swap(bGroupBrowsing, other.bGroupBrowsing);
  std::swap(iGatherKind, other.iGatherKind);
  std::swap(iCurrentFile, other.iCurrentFile);
  // The marks of the last gather and the CMP index refer to the table that
  // left: both are renewed.
  for (auto* rows : {&m_rows, &other.rows})
    for (CTraceTableRow& r : *rows)
      for (CGroupTrace& c : r.cells) c.bUsed = 0;
  m_usedCells.clear();
  m_cdpCells.clear();
  InvalidateCdpIndex();
}

void CFileGroup::ForgetTraceTable() {
  CTraceTableState none;
  // These two values are copied into the empty state first, so the swap hands them back and they
  // outlive the table. The old table is destroyed with none on return.
  none.bGroupBrowsing = bGroupBrowsing;
  none.iCurrentFile = iCurrentFile;
  ExchangeTable(none);
  nLoadedTraces = 0;
  bGeometryBuilt = 0;
  bGeometryReady = 0;
  bGatherBrowsing = 0;
  m_pTableBeforeOpen.reset();
}

// Only one table is held: a second call replaces and destroys the one held before.
void CFileGroup::HoldTableBeforeOpen(CTraceTableState previous) {
  m_pTableBeforeOpen = std::make_unique<CTraceTableState>(std::move(previous));
}

void CFileGroup::RestoreTableBeforeOpen() {
  if (!m_pTableBeforeOpen) return;
  // After the swap the held state contains the table just replaced, and the reset destroys it. A
  // further call then finds nothing and does nothing.
  ExchangeTable(*m_pTableBeforeOpen);
  m_pTableBeforeOpen.reset();
}

// Gives the number of rows that can be visited, 0 without an allocated table.
int CFileGroup::TableSourceRows() const {
  if (bTableAllocated != 1) return 0;
  return std::max(0, std::min(n_souurce, static_cast<int>(m_rows.size())));
}

// Calls visit for each primary trace of the row in column order. The sample and spectrum pointers
// lead into the cell's own buffers, so they hold only until those buffers change.
void CFileGroup::VisitPrimaryTraces(int row, const std::function<void(const CPrimaryTraceView&)>& visit) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  const CTraceTableRow& r = m_rows[static_cast<std::size_t>(row)];
  for (std::size_t k = 0; k < r.cells.size(); ++k) {
    const CGroupTrace& c = r.cells[k];
    if (r.columns[k] >= n_receiver || c.bPrimary != 1 || !c.pHeader) continue;
    // With a null target CopySamples only counts, giving the samples that header and buffer both
    // cover.
    const int count = c.CopySamples(nullptr, std::max(c.pHeader->i_samples, 0));
    // A spectrum is offered only if both parts hold nSpectrum values; otherwise its length is 0,
    // which the visitor must check before reading the pointers.
    const bool spectrum = c.bHoldsSpectrum == 1 && c.pSpectrumRe.size() >= static_cast<std::size_t>(c.nSpectrum) &&
                          c.pSpectrumIm.size() >= static_cast<std::size_t>(c.nSpectrum);
    visit({*c.pHeader, c.pSamples.data(), count, c.pSpectrumRe.data(), c.pSpectrumIm.data(),
           spectrum ? c.nSpectrum : 0});
  }
}
