// Whose the downhole state is (core/state_lifetimes.h): the downhole table's
// members one by one.
#include "app/view.h"
#include "core/state_lifetimes.h"
#include "downhole/downhole_table.h"

void CMarlock95View::DeclareDownholeState(CStateRegistry& r) {
  using L = Lifetime;
  // The picks of a borehole are the job's: the next borehole's list starts
  // with none (its file rows are a column of the list, CFileRows).
  r.Declare(
      L::kJob,
      {"g_pDownholeTable.m_T", "g_pDownholeTable.m_D", "g_pDownholeTable.m_nRowPicks", "g_pDownholeTable.m_TSub",
       "g_pDownholeTable.m_DSub", "g_pDownholeTable.m_bSubPicked", "g_pDownholeTable.m_fMonitorLeft",
       "g_pDownholeTable.m_fMonitorRight", "g_pDownholeTable.m_fMonitorPWave", "g_pDownholeTable.m_fStaticLeft",
       "g_pDownholeTable.m_fStaticRight", "g_pDownholeTable.m_fStaticPWave", "g_pDownholeTable.m_bManualRotation",
       "g_pDownholeTable.m_fManualRotation", "g_pDownholeTable.m_nDepth", "g_pDownholeTable.m_nDepthSub",
       "g_pDownholeTable.m_iFirstRow", "g_pDownholeTable.m_iLastRow"},
      [] {
        if (g_pDownholeTable) g_pDownholeTable->ClearPicks();
      },
      [] { return !g_pDownholeTable || g_pDownholeTable->HoldsNoPicks(); });
  // The depths were polarized in this job (Batch polarize may go on).
  r.Declare(L::kJob, "m_bDownholePolarized", m_bDownholePolarized, 0);
  r.Declare(L::kSession,
            {"g_pDownholeTable.m_bLaunched", "g_pDownholeTable.m_bRefresh", "g_pDownholeTable.m_bWindowFound",
             "g_pDownholeTable.m_hwndBrisca", "g_pDownholeTable.m_nCapacity", "g_pDownholeTable.m_fileRows",
             "g_pDownholeTable.m_Data1024", "g_pDownholeTable.m_Waveform", "g_pDownholeTable.m_Data1024Sub",
             "g_pDownholeTable.m_WaveformSub", "m_iDownholeGatherKind", "m_bDownholeSingleFiles"});
  // The two-shot switch of the group shown, kept while its single files
  // are: the next group starts without one.
  r.Declare(L::kFileList, "m_iSavedTwoShot", m_iSavedTwoShot, -1);
  r.Declare(L::kPreference,
            {"g_pDownholeTable.m_iMode", "g_pDownholeTable.m_iComponentMode", "g_pDownholeTable.m_bRotateCommonAngle",
             "g_pDownholeTable.m_bUseTimeWindow", "g_pDownholeTable.m_fWindowStart", "g_pDownholeTable.m_fWindowEnd",
             "g_pDownholeTable.m_csBriscaPath", "g_pDownholeTable.m_bBatchPolarize", "g_pDownholeTable.m_bBatchShift"});
}
