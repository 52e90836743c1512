/*
 * Connects pick registration with the downhole table and the logging program. One function stores
 * the shown picks and tells the caller whether they were kept by file; another stores file picks
 * again, has the shared data refreshed and sends the message. Both share one test for file-wise
 * storage, so they agree on the layout.
 */
#include "downhole/downhole_services.h"

#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "downhole/downhole_table.h"
#include "filelist/group/file_list.h"
#include "picking/common/trace_set.h"

namespace downhole_services_detail {

// Picks of a downhole group kept by file: the components of one depth are
// browsed.
bool PicksKeptByFile(const CMarlock95View& view) {
  // Without a table the mode reads as 0, which also lies outside 2 to 4.
  const int mode = DownholeDisplayMode();
  return g_pDownholeTable && view.DownholeModeOn() && g_FileList.BrowsesComponentGathers() && mode >= 2 && mode <= 4;
}

}  // namespace downhole_services_detail

int DownholeDisplayMode() { return g_pDownholeTable ? g_pDownholeTable->m_iMode : 0; }

bool StoreRegisteredPicksInDownholeTable(CMarlock95View& view) {
  CDownholeTable* table = g_pDownholeTable;
  if (!table || !view.DownholeModeOn()) return false;
  const int n = picking_traces::Count();
  const CHeader* headers = g_TraceStore.pHeaders;
  if (downhole_services_detail::PicksKeptByFile(view)) {
    table->StoreFilePicks(headers, n, parameter.pf_pick, g_FileGroup.iCurrentFile);
    return true;
  }
  table->StoreDepthPicks(headers, n, parameter.pf_pick, table->m_iMode);
  return false;
}

void SendRegisteredPicksToLoggingProgram(CMarlock95View& view) {
  CDownholeTable* table = g_pDownholeTable;
  if (!table || !table->m_bLaunched) return;
  if (downhole_services_detail::PicksKeptByFile(view))
    table->StoreFilePicks(g_TraceStore.pHeaders, picking_traces::Count(), parameter.pf_pick,
                          g_FileGroup.iCurrentFile);
  view.SendDownholeDataToBrisca(table->m_iMode == 3 ? 0 : 1);
  // Sent last, so that the blocks are refreshed before the receiver is told.
  table->SendToBrisca("TRAVELTIME_REFRESH");
}
