// The trace-table document (".m95"): the group's trace table with its
// source and receiver positions in one little-endian file, so that a survey
// gathered once need not be read file by file again.
//
// Layout: "MARLOCK95" and a zero (10 bytes), the table tag, the numbers of
// sources S and receivers R, S source and R receiver positions (cm), then
// S x R cells row by row (each its 32-byte header, two flags and, when the
// second flag is 1, the samples).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/globals.h"
#include "core/trace_store.h"
#include "filelist/group/file_group.h"
#include "platform/file.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace trace_table_document_detail {

constexpr std::int64_t kEmptyCellBytes = 40;

bool ReadInt(platform::CFile& file, std::int32_t& value) { return file.Read(&value, 4) == 4; }

void ShowCounts(int sources, int receivers, int traces) {
  platform::AfxMessageBox(
      platform::Format("# of sources=%d # of receivers=%d # of traces=%d", sources, receivers, traces));
}

}  // namespace trace_table_document_detail

int CFileGroup::WriteTraceTable(platform::CFile& file) {
  namespace d = trace_table_document_detail;
  char signature[10] = {};
  std::memcpy(signature, csSignature, 9);
  file.Write(signature, sizeof signature);
  const std::int32_t head[3] = {nTableTag, n_souurce, n_receiver};
  file.Write(head, sizeof head);
  for (int s = 0; s < n_souurce; ++s) {
    const std::int32_t p = s < static_cast<int>(sourcePositions.size()) ? sourcePositions[s] : 0;
    file.Write(&p, 4);
  }
  for (int j = 0; j < n_receiver; ++j) {
    const std::int32_t p = j < static_cast<int>(receiverPositions.size()) ? receiverPositions[j] : 0;
    file.Write(&p, 4);
  }
  const CGroupTrace empty;
  int written = 0;
  for (int s = 0; s < n_souurce; ++s)
    for (int j = 0; j < n_receiver; ++j) {
      const CGroupTrace* c = Cell(s, j);
      written += (c ? *c : empty).Write(file);
    }
  return written;
}

int CFileGroup::ReadTraceTable(platform::CFile& file) {
  namespace d = trace_table_document_detail;
  char signature[10] = {};
  std::int32_t tag = 0, sources = 0, receivers = 0;
  const bool signatureOk = file.Read(signature, sizeof signature) == sizeof signature &&
                           std::strncmp(signature, csSignature, 9) == 0;
  bool readable = signatureOk && d::ReadInt(file, tag) && d::ReadInt(file, sources) && d::ReadInt(file, receivers);
  std::string problem;
  if (!signatureOk) problem = Tr("The file is not a trace-table document.", "トレーステーブルのファイルではありません。");
  if (readable && (sources < 0 || sources > kMaxSources || receivers < 0 || receivers > kMaxReceivers)) {
    readable = false;
    problem = platform::Format("%s (%d, %d)",
                               Tr("The numbers of sources and receivers are beyond what a table holds",
                                  "起振点数・受振点数が上限を超えています"),
                               sources, receivers);
  }
  const std::int64_t S = std::max(sources, 0), R = std::max(receivers, 0);
  if (readable && file.GetLength() < 22 + 4 * S + 4 * R + d::kEmptyCellBytes * S * R) {
    readable = false;
    problem = Tr("The trace-table document is shorter than its numbers of sources and receivers need.",
                 "トレーステーブルのファイルが途中で切れています。");
  }

  // The document is read whole before the table in memory is replaced.
  std::vector<std::int32_t> sourceList(static_cast<std::size_t>(S)), receiverList(static_cast<std::size_t>(R));
  std::vector<CTraceTableRow> rows;
  int cells = 0;
  if (readable) {
    for (auto* list : {&sourceList, &receiverList})
      for (std::int32_t& p : *list) readable = readable && d::ReadInt(file, p);
    rows.resize(static_cast<std::size_t>(S));
    for (int s = 0; s < S && readable; ++s)
      for (int j = 0; j < R && readable; ++j) {
        CGroupTrace cell;
        const int got = cell.Read(file, g_TraceStore.nMaxSamples);
        if (got < 0) {
          readable = false;
          problem = platform::Format("%s (%d, %d)",
                                     Tr("A cell of the trace-table document is damaged or too long",
                                        "トレーステーブルのセルが壊れているか長すぎます"),
                                     s, j);
          break;
        }
        if (got == 1) ++cells;
        if (got == 1 || cell.bHasData == 1) {
          rows[static_cast<std::size_t>(s)].columns.push_back(j);
          rows[static_cast<std::size_t>(s)].cells.push_back(std::move(cell));
        }
      }
  }
  if (!readable) {
    nTableTraces = 0;
    if (problem.empty())
      problem = Tr("The trace-table document is cut short.", "トレーステーブルのファイルが途中で切れています。");
    platform::AfxMessageBox(problem);
    d::ShowCounts(n_souurce, n_receiver, 0);
    return 0;
  }
  nTableTag = tag;
  bTracesLoaded = 0;
  FreeTraceTable();
  if (S > 0 && R > 0) {
    n_souurce = static_cast<int>(S);
    n_receiver = static_cast<int>(R);
  }
  sourcePositions.assign(sourceList.begin(), sourceList.end());
  receiverPositions.assign(receiverList.begin(), receiverList.end());
  cdpPositions.clear();
  if (AllocateTraceTable(n_souurce, n_receiver) >= 0 && n_souurce > 0) m_rows = std::move(rows);
  nTableTraces = n_souurce > 0 ? cells : 0;
  d::ShowCounts(n_souurce, n_receiver, nTableTraces);
  return nTableTraces;
}
