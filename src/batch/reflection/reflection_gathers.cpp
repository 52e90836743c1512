/*
 * Builds reflection gathers in the caller's rows: common-offset gathers, which take from each file
 * or source the trace whose offset lies nearest the group's target, and constant-velocity stacks,
 * one per CDP. One common-offset routine reads files through a batch run; the other picks cells of
 * the group's trace table and marks those it uses. Their output is packed, with no row for a file
 * or source that yields no trace, whereas the stack keeps row c for CDP c.
 */
#include "batch/reflection/reflection_gathers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "batch/frame/batch_run.h"
#include "batch/group/group_file_output.h"
#include "core/header.h"
#include "core/status_text.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "platform/drawing/canvas.h"
#include "platform/text.h"
#include "processing/time/nmo.h"

namespace reflection_gathers_detail {

// Metres between the unsigned offset and the target: a receiver at 1000 cm and a source at 3500 cm
// are 25 m apart, so a target of 24 m gives 1. The difference is taken in double because that of
// two ints may overflow an int.
float OffsetDeviation(const CHeader& h, float target) {
  return std::fabs(CmToMetres(std::fabs(static_cast<float>(h.i_receiver - static_cast<double>(h.i_source)))) - target);
}

void Text(platform::Canvas* dc, int x, int y, const std::string& text) {
  if (dc) dc->TextOut(x, y, text);
}

// Copies a trace into output row k (at most the trace store's maximum samples).
void Output(float** rows, CHeader* headers, int k, const CHeader& header, const float* samples) {
  // The header is copied first, then its count is cut to what the row can hold, so that header and
  // row agree.
  headers[k] = header;
  const int n = std::clamp(header.i_samples, 0, g_TraceStore.nMaxSamples);
  headers[k].i_samples = n;
  if (n > 0 && samples) std::memcpy(rows[k], samples, sizeof(float) * static_cast<std::size_t>(n));
}

}  // namespace reflection_gathers_detail

int MakeCommonOffsetGatherFromFiles(CFileGroup& group, float** rows, CHeader* headers, int headerCapacity,
                                    platform::Canvas* dc) {
  namespace d = reflection_gathers_detail;
  if (!rows || !headers) return 0;
  // A negative headerCapacity stands for the trace store's maximum, which also caps a larger
  // value.
  const int capacity = std::min(headerCapacity < 0 ? g_TraceStore.nMaxTraces : headerCapacity, g_TraceStore.nMaxTraces);
  CBatchBuffers buffers;
  if (!buffers.Allocate(0, 0)) return 0;
  CBatchRun run(nullptr, group.nFiles);
  int made = 0;
  for (int c = 0; c < group.nFiles && made < capacity; ++c) {
    if (!run.NextFile(group.ResolveFilePath(c))) break;
    d::Text(dc, 10, -50, platform::Format("File=%d/%d", c, group.nFiles));
    group.iCurrentFile = c;
    const int n = ReadGroupInput(run, buffers, group, c);
    int best = -1;
    // Also a limit: a trace 100000 m or more off the target is not taken. On equal deviations the
    // earlier trace stays.
    float bestDeviation = 100000.0f;
    for (int t = 0; t < n; ++t) {
      const float deviation = d::OffsetDeviation(buffers.Headers()[t], group.fTargetOffset);
      if (deviation < bestDeviation) {
        bestDeviation = deviation;
        best = t;
      }
    }
    // Covers a file that could not be read too: n is 0, the search does not run and best stays -1.
    if (best < 0) continue;
    d::Output(rows, headers, made++, buffers.Headers()[best], buffers.Rows()[best]);
  }
  run.Finish(std::string());
  return made;
}

int MakeCommonOffsetGather(CFileGroup& group, float** rows, CHeader* headers, platform::Canvas* dc) {
  namespace d = reflection_gathers_detail;
  if (!rows || !headers) return 0;
  // Old marks go first, so that the marks left afterwards belong to this gather.
  group.ClearUsedMarks();
  const int capacity = g_TraceStore.nMaxTraces;
  int made = 0;
  for (int s = 0; s < group.n_souurce && made < capacity; ++s) {
    d::Text(dc, 10, -50, platform::Format("Source=%d/%d", s, group.n_souurce));
    if (s >= static_cast<int>(group.TableRows().size())) break;
    const std::vector<int>& columns = group.TableRows()[static_cast<std::size_t>(s)].columns;
    CGroupTrace* best = nullptr;
    float bestDeviation = 100000.0f;
    for (int col : columns) {
      if (col >= group.n_receiver) continue;
      CGroupTrace* cell = group.Cell(s, col);
      if (!cell || cell->bPrimary != 1) continue;
      const CHeader& h = *cell->pHeader;
      // Only receivers at a larger position than the source qualify, although the deviation
      // ignores the offset's sign.
      if (h.i_receiver <= h.i_source) continue;
      const float deviation = d::OffsetDeviation(h, group.fTargetOffset);
      if (deviation < bestDeviation) {
        bestDeviation = deviation;
        best = cell;
      }
    }
    if (!best) continue;
    // A pick at the same receiver position as the trace output just before is dropped and its cell
    // stays unmarked; earlier outputs are not compared.
    if (made > 0 && best->pHeader->i_receiver == headers[made - 1].i_receiver) continue;
    headers[made] = *best->pHeader;
    headers[made].i_samples = best->CopySamples(rows[made], g_TraceStore.nMaxSamples);
    best->bUsed = 1;
    ++made;
  }
  return made;
}

int StackCdpConstantVelocity(CFileGroup& group, float** rows, CHeader* headers, platform::Canvas* dc, float velocity,
                             int normalize) {
  namespace d = reflection_gathers_detail;
  if (!rows || !headers) return 0;
  CBatchBuffers buffers;
  if (!buffers.Allocate(0, 0)) return 0;
  const int count = std::min(group.nCdp, g_TraceStore.nMaxTraces);
  for (int c = 0; c < count; ++c) {
    buffers.ClearUsed();
    const int n = group.GetCdpGather(buffers.Rows(), buffers.Headers(), c);
    buffers.MarkUsed(n);
    if (n < 1) {
      // An empty CDP keeps its row, with a header of zero samples, so later CDPs do not move up.
      headers[c] = CHeader();
      headers[c].i_samples = 0;
      continue;
    }
    // The correction works on the buffers in place and has to precede the stack, which sums those
    // same rows.
    CNmo::ApplyNmoCorrection(n, buffers.Headers(), buffers.Rows(), velocity);
    CHeader stacked;
    CNmo::StackCdpGather(&stacked, n, buffers.Headers(), buffers.Rows(), rows[c], normalize);
    headers[c] = stacked;
    d::Text(dc, kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format("Constant velocity stacking ! CDP=%d # of traces=%d", c, n));
  }
  return count;
}
