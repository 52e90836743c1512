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
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "filelist/table/trace_table_document.h"

#include "core/globals.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/list_file_writer.h"
#include "platform/files/file.h"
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

int CFileGroup::ReadTraceTable(platform::CFile& file, CTraceTableState* previous, bool* replaced) {
  namespace d = trace_table_document_detail;
  if (replaced) *replaced = false;
  auto refuse = [&](const std::string& why) {
    platform::AfxMessageBox(platform::Format("%s\n\n%s",
                                             Tr("The trace-table document was not opened: the table in memory "
                                                "is as it was.",
                                                "トレーステーブルのファイルを開きませんでした（メモリ上のテーブルは"
                                                "そのままです）。"),
                                             why.c_str()));
    return 0;
  };
  char signature[10] = {};
  std::int32_t tag = 0, sources = 0, receivers = 0;
  if (file.Read(signature, sizeof signature) != sizeof signature || std::strncmp(signature, csSignature, 9) != 0)
    return refuse(Tr("The file is not a trace-table document.", "トレーステーブルのファイルではありません。"));
  if (!d::ReadInt(file, tag) || !d::ReadInt(file, sources) || !d::ReadInt(file, receivers))
    return refuse(Tr("The trace-table document is cut short.", "トレーステーブルのファイルが途中で切れています。"));
  // Every count is checked against the group's limits and the file's
  // length before anything is allocated.
  if (sources < 0 || sources > kMaxSources)
    return refuse(platform::Format("n_souurce = %d (0 to %d)", sources, kMaxSources));
  if (receivers < 0 || receivers > kMaxReceivers)
    return refuse(platform::Format("n_receiver = %d (0 to %d)", receivers, kMaxReceivers));
  const std::int64_t S = sources, R = receivers;
  const std::int64_t needed = 22 + 4 * S + 4 * R + d::kEmptyCellBytes * S * R;
  if (file.GetLength() < needed)
    return refuse(platform::Format("%s (n_souurce = %d, n_receiver = %d: %lld bytes, the file %lld)",
                                   Tr("The trace-table document is shorter than its numbers of sources and "
                                      "receivers need",
                                      "トレーステーブルのファイルが起振点数・受振点数に対して短すぎます"),
                                   sources, receivers, static_cast<long long>(needed),
                                   static_cast<long long>(file.GetLength())));

  // The document is read whole into a table of its own.
  CTraceTableState t;
  t.nTableTag = tag;
  t.sourcePositions.resize(static_cast<std::size_t>(S));
  t.receiverPositions.resize(static_cast<std::size_t>(R));
  for (auto* list : {&t.sourcePositions, &t.receiverPositions}) {
    const char* name = list == &t.sourcePositions ? "source" : "receiver";
    for (std::size_t k = 0; k < list->size(); ++k) {
      std::int32_t p = 0;
      if (!d::ReadInt(file, p))
        return refuse(Tr("The trace-table document is cut short.", "トレーステーブルのファイルが途中で切れています。"));
      if (std::abs(static_cast<long long>(p)) > CGroupTrace::kLargestPositionCm)
        return refuse(platform::Format("%s position %zu = %d cm", name, k, p));
      (*list)[k] = p;
    }
  }
  t.rows.resize(static_cast<std::size_t>(S));
  int cells = 0;
  for (int s = 0; s < S; ++s)
    for (int j = 0; j < R; ++j) {
      CGroupTrace cell;
      std::string problem;
      const int got = cell.Read(file, g_TraceStore.nMaxSamples, &problem);
      if (got < 0)
        return refuse(platform::Format("%s (%d, %d): %s",
                                       Tr("A cell of the trace-table document is damaged or too long",
                                          "トレーステーブルのセルが壊れているか長すぎます"),
                                       s, j, problem.c_str()));
      if (got == 1) ++cells;
      if (got == 1 || cell.bHasData == 1) {
        t.rows[static_cast<std::size_t>(s)].columns.push_back(j);
        t.rows[static_cast<std::size_t>(s)].cells.push_back(std::move(cell));
      }
    }
  if (S < 1 || R < 1) {
    // No table: the group keeps no geometry either.
    t.sourcePositions.clear();
    t.receiverPositions.clear();
    t.rows.clear();
  } else {
    t.n_souurce = static_cast<int>(S);
    t.n_receiver = static_cast<int>(R);
  }
  // The CMP positions are not stored: they are the midpoints of the cells
  // that hold a trace, as the geometry set-up found them.
  for (int s = 0; s < t.n_souurce; ++s) {
    const CTraceTableRow& row = t.rows[static_cast<std::size_t>(s)];
    for (int col : row.columns)
      t.cdpPositions.push_back(MidpointOf(t.sourcePositions[static_cast<std::size_t>(s)],
                                          t.receiverPositions[static_cast<std::size_t>(col)]));
  }
  std::sort(t.cdpPositions.begin(), t.cdpPositions.end());
  t.cdpPositions.erase(std::unique(t.cdpPositions.begin(), t.cdpPositions.end()), t.cdpPositions.end());
  if (t.cdpPositions.size() > static_cast<std::size_t>(kMaxCdps))
    return refuse(platform::Format("%s (%zu)", Tr("The table's cells lie at more CMP positions than a group holds",
                                                  "セルの CMP 位置がグループの上限を超えています"),
                                   t.cdpPositions.size()));
  t.nCdp = static_cast<int>(t.cdpPositions.size());
  t.nAllocatedSources = t.n_souurce;
  t.nAllocatedReceivers = t.n_souurce + t.n_receiver;
  t.bTableAllocated = 1;
  t.nTableCells = t.n_souurce * t.n_receiver;
  t.nTableTraces = t.n_souurce > 0 ? cells : 0;
  t.nGeometryMin = t.nGeometryMax = t.sourcePositions.empty() ? 0 : t.sourcePositions.front();
  for (const std::vector<int>* list : {&t.sourcePositions, &t.receiverPositions})
    for (int p : *list) {
      t.nGeometryMin = std::min(t.nGeometryMin, p);
      t.nGeometryMax = std::max(t.nGeometryMax, p);
    }
  // The table's traces are not those of the list's files: not loaded. The
  // browsing state stays until the caller changes it.
  t.bTracesLoaded = 0;
  t.bGroupBrowsing = bGroupBrowsing;
  t.iGatherKind = iGatherKind;
  t.iCurrentFile = iCurrentFile;
  ExchangeTable(t);
  if (previous) *previous = std::move(t);
  if (replaced) *replaced = true;
  d::ShowCounts(n_souurce, n_receiver, nTableTraces);
  return nTableTraces;
}

int OpenTraceTableDocument(platform::CFile& file, float** rows, CHeader* headers, int capacity) {
  CFileList& g = g_FileList;
  g.ForgetTableBeforeOpen();
  CTraceTableState previous;
  bool replaced = false;
  const int cells = g.ReadTraceTable(file, &previous, &replaced);
  // A document without traces opens nothing: the table in memory stays.
  auto giveBack = [&] {
    if (replaced) g.ExchangeTable(previous);
    return 0;
  };
  if (cells < 1) return giveBack();
  g.bTracesLoaded = 1;
  g.bGroupBrowsing = 1;
  g.iGatherKind = 0;
  g.iCurrentFile = 0;
  const int n = g.GetShotGather(rows, headers, 0, capacity);
  if (n < 1) return giveBack();
  g.HoldTableBeforeOpen(std::move(previous));
  return n;
}

bool SaveTraceTableDocument(const std::string& path) {
  CFileList& g = g_FileList;
  if (g.bTracesLoaded != 1) {
    platform::AfxMessageBox(Tr("The trace table holds no traces read from the files of the list: nothing was saved.",
                               "トレーステーブルに波形が読み込まれていないため、保存しませんでした。"));
    return false;
  }
  std::string error;
  const bool ok = WriteListFileWith(path, [&](platform::CFile& f) { g.WriteTraceTable(f); }, &error);
  if (!ok)
    platform::AfxMessageBox(platform::Format("%s\n\n%s", Tr("The file cannot be saved.", "ファイルを保存できません。"),
                                             error.c_str()));
  return ok;
}
