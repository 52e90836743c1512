// Whose the file list's state is (core/state_lifetimes.h): the file group's
// members one by one, as they belong to the list, the job or the user.
#include <string>

#include "app/view.h"
#include "core/state_lifetimes.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/group_helpers.h"
#include "filelist/group/file_list.h"

void CMarlock95View::DeclareFilelistState(CStateRegistry& r) {
  using L = Lifetime;
  CFileList& g = g_FileList;  // the file group as the list
  // What a new list leaves of the list before: its trace table with its
  // geometry, loaded traces and gathers (CFileGroup::ForgetTraceTable), its
  // GPS track and the line picked on its map, the file read last, the CMP
  // cross-correlation gathers, and every value kept per file (the list's
  // columns, core/group/file_columns.h).
  r.Declare(
      L::kFileList,
      {"g_FileGroup.nTableTag",
       "g_FileGroup.nAllocatedSources",
       "g_FileGroup.nAllocatedReceivers",
       "g_FileGroup.bTableAllocated",
       "g_FileGroup.nTableCells",
       "g_FileGroup.nTableTraces",
       "g_FileGroup.nTableSamples",
       "g_FileGroup.nLoadedTraces",
       "g_FileGroup.iGatherKind",
       "g_FileGroup.nCdp",
       "g_FileGroup.sourcePositions",
       "g_FileGroup.receiverPositions",
       "g_FileGroup.cdpPositions",
       "g_FileGroup.nGeometryMin",
       "g_FileGroup.nGeometryMax",
       "g_FileGroup.bTracesLoaded",
       "g_FileGroup.bGeometryBuilt",
       "g_FileGroup.bGeometryReady",
       "g_FileGroup.bGatherBrowsing",
       "g_FileGroup.csTraceSetLabel",
       "g_FileGroup.m_rows",
       "g_FileGroup.m_cdpCells",
       "g_FileGroup.m_usedCells",
       "g_FileGroup.m_bCdpIndexValid",
       "g_FileGroup.m_pTableBeforeOpen"},
      [] { g_FileList.ForgetTraceTable(); },
      [] {
        return g_FileList.bTableAllocated == 0 && g_FileList.nTableTraces == 0 && g_FileList.bTracesLoaded == 0 &&
               g_FileList.nLoadedTraces == 0;
      });
  r.Declare(
      L::kFileList,
      {"g_FileGroup.gpsPoints", "g_FileGroup.dGpsMinX", "g_FileGroup.dGpsMaxX", "g_FileGroup.dGpsMinY",
       "g_FileGroup.dGpsMaxY", "g_FileGroup.bGpsBoundsValid", "g_FileGroup.nPickedPoints",
       "g_FileGroup.pickedPolyline"},
      [] {
        ClearFileColumns();
        g_FileList.bGpsBoundsValid = 0;
        g_FileList.nPickedPoints = 0;
        g_FileList.pickedPolyline.fill({});
      },
      [] { return g_FileList.gpsPoints.empty() && g_FileList.bGpsBoundsValid == 0 && g_FileList.nPickedPoints == 0; });
  // The file of the list read last: none, or one of the list's own files
  // (a new list that shows its first file has read it).
  r.Declare(
      L::kFileList, {"g_FileGroup.csLastReadPath"}, [] { g_FileList.csLastReadPath.clear(); },
      [] {
        const std::string& path = g_FileList.csLastReadPath;
        return path.empty() || g_FileList.ListedPaths().count(NormalizedAbsolutePath(path)) > 0;
      });
  r.Declare(L::kFileList, "g_FileGroup.bCmpCrossCorrelation", g.bCmpCrossCorrelation, 0);
  // What defines a list: each list's maker gives it (the list transaction
  // takes it back on Cancel, CFileListState, and clears the receiver
  // components a maker did not give).
  r.Declare(L::kFileList, {"g_FileGroup.m_records",
                           "g_FileGroup.nFiles",
                           "g_FileGroup.iCurrentFile",
                           "g_FileGroup.bGroupBrowsing",
                           "g_FileGroup.n_souurce",
                           "g_FileGroup.n_receiver",
                           "g_FileGroup.receiverComponents",
                           "g_FileGroup.nComponentsGiven",
                           "g_FileGroup.nArraysGiven",
                           "g_FileGroup.processing_mode",
                           "g_FileGroup.n_source_component",
                           "g_FileGroup.i_downhole_mode",
                           "g_FileGroup.b_file_include_opposite_shots",
                           "g_FileGroup.bAnalyzePWaveTogether",
                           "g_FileGroup.fDownholeSpacing",
                           "g_FileGroup.i_monitor_channel_left",
                           "g_FileGroup.i_monitor_channel_Right",
                           "g_FileGroup.i_monitor_channel_PWave",
                           "g_FileGroup.b_particle_motion_data",
                           "g_FileGroup.bCmpNaming",
                           "g_FileGroup.bCoherenceData",
                           "g_FileGroup.csCurrentFolder",
                           "g_FileGroup.iCurrentFileType",
                           "g_FileGroup.dLatitude",
                           "g_FileGroup.dLongitude",
                           "g_FileGroup.m_nNextKey"});
  // The user's choices: naming table, removal of DC and trend, gain table,
  // limits.
  r.Declare(
      L::kPreference,
      {"g_FileGroup.csPrefix", "g_FileGroup.csExtension", "g_FileGroup.nDigits", "g_FileGroup.apply_source_position",
       "g_FileGroup.apply_receiver_position", "g_FileGroup.Group_bRemoveDC", "g_FileGroup.Group_bRemoveTrend",
       "g_FileGroup.fTargetOffset", "g_FileGroup.iWinOption", "g_FileGroup.csGainTableFolder",
       "g_FileGroup.bMaximumDataLength", "g_FileGroup.nMaximumDataLength", "g_FileGroup.csComponentName"});
  r.Declare(L::kSession, {"g_FileGroup.csSignature", "g_FileGroup.nMaxWorkGroupFiles", "g_FileGroup.beginNewFileList",
                          "g_FileList", "g_FileListHooks", "m_pGpsMapPlot", "m_bArrayData",
                          "m_SavedDisplayWindow", "m_iDataKindValue"});
}
