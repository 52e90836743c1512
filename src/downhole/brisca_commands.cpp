// The downhole commands that hand the picks to the logging program (Brisca).
#include "app/main_frame.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "downhole/downhole_table.h"
#include "filelist/group/file_list.h"
#include "links/links_command_ids.h"
#include "platform/ui.h"

void CMarlock95View::OnDownholeSeismicAnalysis() {
  CDownholeTable* table = g_pDownholeTable;
  const int mode = table ? table->m_iMode : 0;
  const int n = parameter.i_number_of_traces;
  const bool browsingComponents = g_FileGroup.nFiles > 0 && g_FileList.BrowsesComponentGathers() && mode >= 2 && mode <= 4;
  if (browsingComponents) {
    if (table) table->StoreFilePicks(g_TraceStore.pHeaders, n, parameter.pf_pick, g_FileGroup.iCurrentFile);
  } else {
    // With the P-wave shots analysed together, the vertical-shot gather
    // hands over from the pre-processed gather (the Sub blocks follow).
    if (g_FileGroup.bAnalyzePWaveTogether == 1 && table && table->m_iMode == 3) ShowPreprocessedDownholeFiles();
    if (table)
      table->StoreDepthPicks(g_TraceStore.pHeaders, parameter.i_number_of_traces, parameter.pf_pick,
                             g_FileGroup.i_downhole_mode);
    MergeCurrentPicks();
  }
  if (SendDownholeDataToBrisca() != 1) {
    platform::AfxMessageBox("No traveltime data is picked.");
    return;
  }
  if (!table) return;
  // The logging program is told the survey layout and whether the P-wave
  // shots come with the S-wave shots (the "Sub" blocks are filled then).
  if (table->LaunchBrisca("DownholeSeismic", "1024", g_FileGroup.i_downhole_mode, g_FileGroup.bAnalyzePWaveTogether) ==
      1) {
    table->m_bLaunched = 1;
    table->m_bRefresh = 0;
    table->m_bWindowFound = 0;  // the program just started is looked for again
    if (CMainFrame* frame = GetFrame()) frame->MoveToLeftHalfOfScreen();
  }
}

void CMarlock95View::OnHelloToBrisca() {
  if (g_pDownholeTable && g_pDownholeTable->m_bLaunched) g_pDownholeTable->SendToBrisca("Hello from Marlock");
}
