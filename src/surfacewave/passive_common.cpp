/*
 * Supplies the passive surface-wave commands with a bounded trace count, zeroed work rows in one
 * block, progress text and names for their results.
 */
#include "surfacewave/passive_common.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/result_folder.h"
#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
#include "platform/drawing/canvas.h"
#include "platform/paths.h"
#include "platform/text.h"

std::string SurfaceWaveDataFolder() { return ResultFolderOfShownFile(); }


void DrawViewText(CMarlock95View* view, int x, int y, const std::string& text) {
  if (!view || !view->Host()) return;
  std::unique_ptr<platform::Canvas> dc = view->Host()->GetClientCanvas();
  if (dc) dc->TextOut(x, y, text);
}

int TracesInMemory() {
  // The smallest of the three limits wins, and a negative count becomes 0, so the result can bound
  // a loop over the stored traces.
  return std::clamp(std::min(parameter.i_number_of_traces, parameter.i_capacity), 0, g_TraceStore.nMaxTraces);
}

void CWorkRows::CFree::operator()(float* p) const { std::free(p); }

bool CWorkRows::Allocate(int rows, int columns) {
  rows = std::max(rows, 0);
  columns = std::max(columns, 1);
  // The old block is released before the new one is requested, so row pointers taken earlier
  // become invalid even when the call fails.
  m_data.reset();
  m_rows = {};
  // At least one value is requested, because calloc may answer null for size zero and that would
  // look like a failure. Zero rows thus succeed with Count() 0.
  const std::size_t values = std::max<std::size_t>(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 1);
  m_data.reset(static_cast<float*>(std::calloc(values, sizeof(float))));
  if (!m_data) return false;
  try {
    m_rows.resize(static_cast<std::size_t>(rows));
  } catch (const std::bad_alloc&) {
    m_data.reset();
    return false;
  }
  for (int i = 0; i < rows; ++i) m_rows[static_cast<std::size_t>(i)] = m_data.get() + static_cast<std::size_t>(i) * columns;
  return true;
}

std::string FileListDataName() {
  const int files = g_FileGroup.nFiles;
  return platform::Format("%s-%s", platform::FileNameOf(g_FileGroup.GetFilePath(0)).c_str(),
                          platform::FileNameOf(g_FileGroup.GetFilePath(files - 1)).c_str());
}
