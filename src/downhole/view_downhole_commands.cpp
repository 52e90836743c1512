// The view's downhole commands: making a downhole group, the seven gathers
// of a borehole (individual files, both shots, the pre-processed and the
// vertical-shot gathers, the three monitor gathers) with their picks kept in
// the downhole table, the channel components, polarization, particle motion
// and the hand-over to the logging program.
#include <algorithm>
#include <set>

#include <pugixml.hpp>

#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "app/record_install.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "downhole/dlg_particle_motion_view.h"
#include "downhole/dlg_setup_component.h"
#include "downhole/downhole_command_ids.h"
#include "downhole/downhole_table.h"
#include "downhole/particle_motion.h"
#include "downhole/polarization.h"
#include "filelist/commands/list_transaction.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/file_list_hooks.h"
#include "filelist/geometry/downhole_geometry.h"
#include "filelist/group/file_list.h"
#include "links/link_services.h"
#include "links/links_command_ids.h"
#include "picking/geometry/dlg_downhole_geometry.h"
#include "platform/drawing/canvas.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

namespace view_downhole_commands_detail {

// The table's XML items for the file list.
class CDownholeXmlItems : public CXmlListDownholeItems {
 public:
  // Uses the global pointer and not Table(), so saving a list does not create a table; without one
  // no element is written.
  void WriteXml(pugi::xml_node& line) override {
    if (!g_pDownholeTable) return;
    pugi::xml_node e = line.append_child("downhole_seismic");
    line.append_child(pugi::node_pcdata).set_value("\n");
    g_pDownholeTable->WriteXml(e);
  }
  // The caller hands over the first child, and the table reads from its parent element. An empty
  // node means there is nothing to read, and the table keeps what it holds.
  void ReadXml(const pugi::xml_node& firstChild) override {
    if (g_pDownholeTable && firstChild) g_pDownholeTable->ReadXml(firstChild.parent());
  }
};

// The static object lives until the program ends, so the pointer handed out through the
// downholeItems hook stays valid.
CDownholeXmlItems& XmlItems() {
  static CDownholeXmlItems items;
  return items;
}

// Creates the table on first use, so hooks and commands can call this at any time without a null
// check.
CDownholeTable& Table() {
  if (!g_pDownholeTable) g_pDownholeTable = new CDownholeTable();
  return *g_pDownholeTable;
}

bool DownholeMode() { return g_FileGroup.processing_mode == kDownholeProcessing; }
bool TwoReceiverGroup() { return g_FileGroup.i_downhole_mode >= 2 && g_FileGroup.i_downhole_mode <= 4; }
int TraceCount() { return parameter.i_number_of_traces; }

// The selection array may be missing; otherwise the traces counted by TraceCount() are marked, so
// the record must be installed before this is called.
void SelectAll() {
  if (!parameter.pi_selected) return;
  for (int i = 0; i < TraceCount(); ++i) parameter.pi_selected[i] = 1;
}

// The particle-motion box of the display: the pair at `trace` (and the
// second shot's pair when four traces of one depth follow).
int DrawBox(CMarlock95View&, platform::Canvas& dc, int trace, int available, int cx, int cy, int half) {
  CTraceStore& s = g_TraceStore;
  CDownholeTable& t = Table();
  const CHeader* h = s.pHeaders + trace;
  // The count is tested before h[2] and h[3] are read. The trace after the first is read without
  // such a test, so the caller must pass a trace that has a successor.
  const bool four = available >= 4 && h[2].i_receiver == h[0].i_receiver && h[3].i_receiver == h[0].i_receiver;
  // The later of the two picks anchors the window. Picks of 42 and 45 with window settings of -5
  // and 20 give a window from 40 to 65 ms.
  const float pick = parameter.pf_pick ? std::max(parameter.pf_pick[trace], parameter.pf_pick[trace + 1]) : 0.0f;
  // A pick of 0 counts as no pick: the window is switched off and the whole record is plotted,
  // whatever the table's switch says.
  const int useWindow = pick > 0.0f ? t.m_bUseTimeWindow : 0;
  int manual = 0;
  float angle = 0.0f;
  // Both values start at 0, which asks for the least-squares angle unless the table supplies a
  // manual one. The angle stays in degrees, as DrawParticleMotion expects, while the rotation code
  // works in radians.
  t.FindDepth(CmToMetres(h[0].i_receiver), manual, angle);
  // The shorter of the first two traces limits the samples. In mode 1 the last two rows are passed
  // as -1 and are not used.
  return DrawParticleMotion(dc, cx, cy, half, half, s.ppData, s.pHeaders, useWindow, pick + t.m_fWindowStart,
                            pick + t.m_fWindowEnd, std::min(h[0].i_samples, h[1].i_samples), four ? 2 : 1, manual,
                            angle, trace, trace + 1, four ? trace + 2 : -1, four ? trace + 3 : -1);
}

void RegisterHooks() {
  g_FileListHooks.downholeItems = [] { return static_cast<CXmlListDownholeItems*>(&XmlItems()); };
  g_FileListHooks.downholeDisplayMode = [] { return Table().m_iMode; };
  g_FileListHooks.storeDownholePicks = [](CMarlock95View& view) {
    CTraceStore& s = g_TraceStore;
    // In component mode the picks are kept per file and the shared memory is filled at once, with
    // no trigger shift. Otherwise they are kept per depth.
    if (view.IsDownholeComponentMode() == 1) {
      Table().StoreFilePicks(s.pHeaders, TraceCount(), parameter.pf_pick, g_FileGroup.iCurrentFile);
      Table().FillBriscaSharedMemory(parameter, s.pHeaders, s.ppData, g_csUnit, g_FileGroup.i_downhole_mode, 0.0f);
    } else {
      view.StoreDownholeDepthPicks();
    }
  };
  g_FileListHooks.showDownholeGroup = [](CMarlock95View& view) {
    if (view.IsDownholeComponentMode() == 1) {
      // The component mode is set before the setup call, which opens a dialog and redraws the
      // gather. The file picks are restored only after that, because they must go to the traces
      // then in memory.
      Table().m_iComponentMode = 2;
      view.SetUpChannelComponents(2);
      if (Table().m_iMode >= 2 && Table().m_iMode <= 4)
        Table().RestoreFilePicks(g_TraceStore.pHeaders, TraceCount(), parameter.pf_pick, g_FileGroup.iCurrentFile);
    } else {
      // The gather has to be loaded before its picks are fetched: the table gets the headers of
      // the traces in memory to find the depths.
      view.RefreshDownholeDisplay(1);
      view.FetchDownholeDepthPicks(1);
    }
  };
  g_FileListHooks.showDownholeComponentGather = [](CMarlock95View& view, int) { view.LoadComponentGather(); };
  g_FileListHooks.storeDownholeFilePicks = [](CMarlock95View&, int row) {
    Table().StoreFilePicks(g_TraceStore.pHeaders, TraceCount(), parameter.pf_pick, row);
  };
  g_FileListHooks.restoreDownholeFilePicks = [](CMarlock95View&, int row) {
    Table().RestoreFilePicks(g_TraceStore.pHeaders, TraceCount(), parameter.pf_pick, row);
  };
  g_FileListHooks.refreshDownholeDisplay = [](CMarlock95View& view) { view.RefreshDownholeDisplay(1); };
  g_DisplayHooks.drawParticleMotion = DrawBox;
}

using View = CMarlock95View;

// View > a gather of the Downhole processing mode (0 the individual
// records, 1 left and right, 2 preprocessed, 3 vertical, 4-6 the monitors).
void ShowGather(View& view, int mode) {
  CFileList& group = g_FileList;
  CDownholeTable& t = Table();
  const bool picking = g_nMouseMode == kMouseFirstArrivalPicking;
  // Picks are stored while the old traces and headers are still in memory; RefreshDownholeDisplay
  // below replaces them.
  if (mode == 0 || mode == 1 || picking) view.StoreDownholeDepthPicks();
  if ((mode == 2 || mode == 3) && picking) view.MergeCurrentPicks();
  // The vertical gather remembers a source setting other than 1, and the next line puts it back
  // for the gathers that need it. Mode 0 does its own saving in RefreshDownholeDisplay: a setting
  // of 2 becomes 1 there, and choosing mode 2 afterwards makes it 2 again before the gather is
  // read.
  if (mode == 3 && group.n_source_component != 1) view.m_iSavedTwoShot = group.n_source_component;
  if (mode != 0 && mode != 3 && view.m_iSavedTwoShot > 0) group.n_source_component = view.m_iSavedTwoShot;
  // The mode goes into the table first, because RefreshDownholeDisplay takes no mode argument and
  // reads it from there.
  t.SetDisplayMode(mode);
  view.RefreshDownholeDisplay(1);
  // The gather chosen is what is shown, also over the geometry picture
  // of the group (no other button has to bring its traces).
  g_nDisplayMode = kDisplayTraces;
  if (mode == 0) g_nMouseMode = kMouseNone;
  if (mode >= 2) {
    // Fetching and selecting both work on the traces now in memory, so they have to follow the
    // refresh.
    view.FetchDownholeDepthPicks(1);
    SelectAll();
  }
  view.Invalidate();
}

// A gather is enabled in the Downhole processing mode when another gather
// is shown, and checked when shown.
void GatherRule(int mode, CCmdUI& ui) {
  const CFileList& g = g_FileList;
  const CDownholeTable& t = Table();
  // The gather on show fails this test, so its menu item is greyed out and checked at the same
  // time.
  bool on = DownholeMode() && t.m_iMode != mode;
  switch (mode) {
    case 0: on = on && g.i_downhole_mode != 0; break;
    case 1: on = on && g.n_source_component == 2 && g.b_file_include_opposite_shots == 0 &&
                 (g.i_monitor_channel_left >= 0 || g.i_monitor_channel_Right >= 0 || g.nFiles > 0); break;
    case 2: on = on && g.nFiles > 0; break;
    case 3: on = on && g.bAnalyzePWaveTogether == 1; break;
    case 4: on = on && g.i_monitor_channel_left >= 0; break;
    case 5: on = on && g.i_monitor_channel_Right >= 0; break;
    // Only mode 6 gets here, as the command rows use modes 0 to 6.
    default: on = on && g.i_monitor_channel_PWave >= 0; break;
  }
  ui.Enable(on);
  ui.SetCheck(t.m_iMode == mode ? 1 : 0);
}

// The mode is a template argument, so each command row can name a function that takes just the
// view.
template <int Mode>
void Gather(View& view) { ShowGather(view, Mode); }
template <int Mode>
void GatherEnabled(View&, CCmdUI& ui) { GatherRule(Mode, ui); }

// A hodogram needs two different components, so a record with several traces of a single component
// is refused as well.
bool ParticleMotionAvailable(View& view) {
  return view.TraceCountForDownhole() > 0 && view.CountDistinctComponents() >= 2 && g_FileGroup.i_downhole_mode != 2;
}

// Each row holds the command id, its action and, where needed, the rule that enables and checks
// it. Rows whose action loads other traces also carry kReplacesRecord.
const platform::CommandRow<View> kCommands[] = {
    {ID_DOWNHOLE_SEISMIC_ANALYSIS, [](View& v) { v.OnDownholeSeismicAnalysis(); }},
    {ID_HELLO_TO_BRISCA, [](View& v) { v.OnHelloToBrisca(); }},
    {ID_MAKE_DOWNHOLE_GROUP, [](View& v) { v.MakeDownholeGroup(1, 0); }, nullptr, platform::kReplacesRecord},
    {ID_MAKE_DOWNHOLE_GROUP_FOLDER, [](View& v) { v.MakeDownholeGroup(1, 1); }, nullptr, platform::kReplacesRecord},
    {ID_SETUP_CHANNEL_COMPONENTS, [](View& v) {
       // A cancelled dialog returns 0 and changes nothing, so no repaint is needed.
       if (v.SetUpChannelComponents(2) == 1) v.Invalidate();
     }, [](View&, CCmdUI& ui) { ui.Enable(DownholeMode() && g_FileGroup.i_downhole_mode != 0); }, platform::kReplacesRecord},
    {ID_DOWNHOLE_SHOW_INDIVIDUAL, Gather<0>, GatherEnabled<0>, platform::kReplacesRecord},
    {ID_DOWNHOLE_SHOW_LEFT_RIGHT, Gather<1>, GatherEnabled<1>, platform::kReplacesRecord},
    {ID_DOWNHOLE_SHOW_PREPROCESSED, Gather<2>, GatherEnabled<2>, platform::kReplacesRecord},
    {ID_DOWNHOLE_SHOW_VERTICAL, Gather<3>, GatherEnabled<3>, platform::kReplacesRecord},
    {ID_DOWNHOLE_SHOW_MONITOR_LEFT, Gather<4>, GatherEnabled<4>, platform::kReplacesRecord},
    {ID_DOWNHOLE_SHOW_MONITOR_RIGHT, Gather<5>, GatherEnabled<5>, platform::kReplacesRecord},
    {ID_DOWNHOLE_SHOW_MONITOR_PWAVE, Gather<6>, GatherEnabled<6>, platform::kReplacesRecord},
    {ID_SHOW_PARTICLE_MOTION, [](View& v) {
       v.m_bParticleMotion = v.m_bParticleMotion == 1 ? 0 : 1;
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) {
       ui.Enable(ParticleMotionAvailable(v));
       ui.SetCheck(v.m_bParticleMotion == 1 ? 1 : 0);
     }},
    {ID_SHOW_PARTICLE_MOTION_PLOTS, [](View& v) { v.OnShowParticleMotionPlots(); },
     [](View& v, CCmdUI& ui) { ui.Enable(ParticleMotionAvailable(v)); }},
    {ID_POLARIZE, [](View& v) {
       // A depth refused half-way gives back the depths rotated before it.
       CCommandTransaction transaction;
       transaction.Begin();
       if (v.Polarize(1) != 1) {
         // Polarize can also return 0 after it has sorted the traces and cleared the picks, so the
         // rollback is needed even when no depth was rotated.
         transaction.Rollback();
         v.Invalidate();
         return;
       }
       v.m_bDownholePolarized = 1;
       // From here on, LoadComponentGather and the preprocessed gather polarize their traces as
       // they are loaded, until the batch command switches this off.
       Table().m_bBatchPolarize = 1;
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) { ui.Enable(v.TraceCountForDownhole() > 0 && v.ComponentSpan() >= 2); }},
    {ID_BATCH_POLARIZE, [](View&) { Table().m_bBatchPolarize = Table().m_bBatchPolarize == 1 ? 0 : 1; },
     [](View& v, CCmdUI& ui) {
       // The batch switch becomes available only after the Polarize command has succeeded once in
       // this view, because that is what sets the flag tested here.
       ui.Enable(v.m_bDownholePolarized == 1);
       ui.SetCheck(Table().m_bBatchPolarize == 1 ? 1 : 0);
     }},
    {ID_BATCH_SHIFT, [](View&) { Table().m_bBatchShift = Table().m_bBatchShift == 1 ? 0 : 1; },
     [](View&, CCmdUI& ui) {
       ui.Enable(DownholeMode() && g_FileGroup.nFiles > 0 && TwoReceiverGroup());
       ui.SetCheck(Table().m_bBatchShift == 1 ? 1 : 0);
     }},
};

}  // namespace view_downhole_commands_detail

void CMarlock95View::RegisterDownholeCommands() {
  namespace d = view_downhole_commands_detail;
  // This call also creates the table if it does not exist yet, and asks for room for as many
  // traces as the trace store can hold.
  d::Table().EnsureCapacity(g_TraceStore.nMaxTraces);
  d::RegisterHooks();
  platform::AddCommands<CMarlock95View>(m_commands, *this, d::kCommands);
}

int CMarlock95View::TraceCountForDownhole() const { return parameter.i_number_of_traces; }

// Counts different codes, not their range: codes 1, 1 and 3 give 2, where ComponentSpan gives 3.
int CMarlock95View::CountDistinctComponents() const {
  std::set<int> codes;
  for (int i = 0; i < parameter.i_number_of_traces; ++i) codes.insert(g_TraceStore.pHeaders[i].i_component);
  return static_cast<int>(codes.size());
}

int CMarlock95View::ComponentSpan() const {
  const int n = parameter.i_number_of_traces;
  if (n < 1) return 0;
  int lo = g_TraceStore.pHeaders[0].i_component, hi = lo;
  for (int i = 1; i < n; ++i) {
    lo = std::min(lo, g_TraceStore.pHeaders[i].i_component);
    hi = std::max(hi, g_TraceStore.pHeaders[i].i_component);
  }
  // No traces give 0 and a single component gives 1, so the Polarize command's test for 2 or more
  // means that at least two different codes are present.
  return hi - lo + 1;
}

void CMarlock95View::SetDownholeDisplayMode(int mode) { view_downhole_commands_detail::Table().SetDisplayMode(mode); }

void CMarlock95View::StoreDownholeDepthPicks() {
  // Without a pick array there is nothing to store, and the table keeps the picks it has.
  if (!parameter.pf_pick) return;
  view_downhole_commands_detail::Table().StoreDepthPicks(g_TraceStore.pHeaders, parameter.i_number_of_traces,
                                                         parameter.pf_pick, g_FileGroup.i_downhole_mode);
}

void CMarlock95View::FetchDownholeDepthPicks(int withPicks) {
  if (!parameter.pf_pick) return;
  // The last argument has the opposite sense of withPicks: a caller that wants picks passes 1 here
  // and the table receives 0.
  view_downhole_commands_detail::Table().GetDepthPicks(g_TraceStore.pHeaders, parameter.i_number_of_traces,
                                                       parameter.pf_pick, withPicks ? 0 : 1);
}

int CMarlock95View::MakeDownholeGroup(int withDialog, int fromFolder) {
  CFileList& g = g_FileList;
  // The chosen files replace the list, in the Downhole processing mode.
  // Cancel in any dialog, and a choice without waveform files, leave the
  // list, its folder and settings and the processing mode as they were
  // (the transaction): the count starts at 0 so that they are told apart
  // from a new list.
  CListTransaction transaction(*this);
  // The mode and the empty count are set before the files are added, so adding works on a downhole
  // list that starts from nothing.
  g.processing_mode = kDownholeProcessing;
  g.nFiles = 0;
  const int added = fromFolder ? g.AddFolderFiles() : g.AddFilesByDialog();
  if (added < 1 || g.nFiles < 1) return 0;
  if (withDialog) {
    // The dialog works on its own copies of the settings. They go back into the choice only after
    // OK, so Cancel leaves the choice as it came.
    const int geometry = g.SetupDownholeGeometry([](CDownholeGeometryChoice& choice) {
      CDlgDownholeGeometry dlg;
      dlg.m_nFiles = choice.nFiles;
      dlg.m_iMode = choice.iLayout;
      dlg.m_fReceiverSpacing = choice.fSpacing;
      dlg.m_fFirstReceiver = choice.fFirstDepth;
      dlg.m_fReceiverIncrement = choice.fIncrement;
      dlg.m_bUseFileInformation = choice.bUseInformationInFile;
      dlg.m_bOppositeTogether = choice.bOppositeTogether;
      dlg.m_iStartWith = choice.iStartSide;
      dlg.m_bBothInOneFile = choice.bBothInOneFile;
      dlg.m_bPWaveTogether = choice.bPWaveTogether;
      dlg.m_csUnit = choice.csUnit;
      if (dlg.DoModal() != platform::IDOK) return false;
      choice.iLayout = dlg.m_iMode;
      choice.fSpacing = dlg.m_fReceiverSpacing;
      choice.fFirstDepth = dlg.m_fFirstReceiver;
      choice.fIncrement = dlg.m_fReceiverIncrement;
      choice.bUseInformationInFile = dlg.m_bUseFileInformation;
      choice.bOppositeTogether = dlg.m_bOppositeTogether;
      choice.iStartSide = dlg.m_iStartWith;
      choice.bBothInOneFile = dlg.m_bBothInOneFile;
      choice.bPWaveTogether = dlg.m_bPWaveTogether;
      return true;
    });
    // Any result below 1 leads on to the file list dialog, where the user can edit the list by
    // hand. Cancel there returns before Keep, so the transaction puts the old list back.
    if (geometry >= 1) {
      m_iDownholeGatherKind = 0;
    } else {
      m_iDownholeGatherKind = 2;
      CDlgFileList dlg;
      dlg.LoadFromGroup(g, g_csUnit);
      if (dlg.DoModal() != platform::IDOK) return 0;
      // The dialog may have added or removed rows, so the file count is taken from what it saved.
      g.nFiles = dlg.SaveToGroup(g);
    }
  }
  // Kept only after the last way to cancel. A return 0 placed below this line would leave the new
  // list in force.
  transaction.Keep();
  g.bGroupBrowsing = 1;
  // The new list starts at its first file. RefreshDownholeDisplay and LoadComponentGather read
  // this index, so one left from the old list could point past the end.
  g.iCurrentFile = 0;
  BuildGroupGeometry();
  LoadGroupGathers(1);
  if (g.i_downhole_mode == 4) {
    // In the Downhole processing mode, 1 here makes Polarize treat the traces as groups of four
    // per depth. Layout 3 sets 0, which leaves the choice to n_source_component.
    g.b_file_include_opposite_shots = 1;
    g.SetComponentLayoutMode4();
  } else if (g.i_downhole_mode == 3) {
    g.b_file_include_opposite_shots = 0;
    g.SetComponentLayoutMode3();
  }
  if (g.i_downhole_mode == 3 || g.i_downhole_mode == 4) {
    RefreshDownholeDisplay(1);
    // Cleared after the refresh, because the refresh switches the box on when the group carries
    // particle-motion data.
    m_bParticleMotion = 0;
  } else if (DownholeModeOn()) {
    SetDownholeDisplayMode(1);
    if (g.bTracesLoaded == 1) {
      // Shows the first shot's gather from the loaded traces. With none loaded or none found,
      // nothing is installed, but the picks are still cleared and the extents updated.
      const int n = g.GetShotGather(g_TraceStore.ppData, g_TraceStore.pHeaders, 0);
      if (n > 0) InstallDownholeGather(n, false);
    }
    // The group's picks are the downhole table's, taken by depth.
    parameter.ClearPicks();
    UpdateDataExtents(0);
  }
  Invalidate();
  return g.nFiles;
}

bool CMarlock95View::DownholeModeOn() const { return g_FileGroup.processing_mode == kDownholeProcessing; }

void CMarlock95View::RefreshDownholeDisplay(int withPicks) {
  // The depth shown is read from the list in place of the record shown:
  // through the leave step, for the table's buttons, the procedures' steps
  // and the data handed to the logging program as for the commands.
  if (m_iLeaveStepDepth == 0) {
    // The lambda calls this method again, and the second call gets past the test only when
    // m_iLeaveStepDepth is not 0. Loading traces outside that step would skip the work done when a
    // record is left.
    ReplaceRecordShown([&] { RefreshDownholeDisplay(withPicks); });
    return;
  }
  namespace d = view_downhole_commands_detail;
  CFileList& g = g_FileList;
  CTraceStore& s = g_TraceStore;
  CDownholeTable& t = d::Table();
  const int mode = t.m_iMode;
  const bool files = g.nFiles > 0;
  int n = 0;
  bool picksFetched = false;
  if (mode == 0) {
    // The two-shot switch is kept while single files are shown (a second
    // rebuild in this mode must not forget it).
    if (g.n_source_component != 1) m_iSavedTwoShot = g.n_source_component;
    // Single files are read as one-source records. ShowGather puts the saved setting back when a
    // gather other than the individual or vertical one is chosen.
    g.n_source_component = 1;
    // Loaded gathers are read from memory; otherwise the file itself is shown. Both give the
    // number of traces, and 0 ends the refresh below.
    n = g.bTracesLoaded == 1 ? g.GetShotGather(s.ppData, s.pHeaders, g.iCurrentFile) : ShowGroupFile(g.iCurrentFile);
    m_bDownholeSingleFiles = 1;
    m_iDownholeGatherKind = 2;
  } else if (mode == 1) {
    n = g.GetShotGather(s.ppData, s.pHeaders, g.iCurrentFile);
    m_iDownholeGatherKind = 2;
  } else if (d::TwoReceiverGroup()) {
    // Modes 0 and 1 are tested earlier, so a two-receiver group shows its component gather for all
    // the remaining modes.
    n = LoadComponentGather();
  } else if (mode == 2 || mode == 3) {
    const bool vertical = mode == 3;
    n = files ? g.GetMonitorTracesAllSources(s.ppData, s.pHeaders, vertical ? 1 : 0)
              : g.GetMonitorTracesOfSource(s.ppData, s.pHeaders, g.iCurrentFile);
    if (n > 0 && !vertical && t.m_bBatchPolarize == 1) {
      // Polarize takes its trace count and picks from the installed record, so the gather is
      // installed and its picks fetched first. The count is read again afterwards because
      // polarizing drops traces: four per depth become two.
      InstallDownholeGather(n, false);
      FetchDownholeDepthPicks(withPicks);
      Polarize(withPicks);
      n = parameter.i_number_of_traces;
      picksFetched = true;
    }
    const int components = vertical ? 1 : CountDistinctComponents();
    // Decides between two corrections that exclude each other: fixed static shifts without a
    // monitor channel, monitor shifts with one. For the horizontal gathers a single monitor
    // channel, left or right, is enough to choose the monitor shifts.
    const bool noMonitor = vertical ? g.i_monitor_channel_PWave < 0
                                    : g.i_monitor_channel_left < 0 && g.i_monitor_channel_Right < 0;
    const bool statics = vertical ? t.m_fStaticPWave != 0.0f : t.m_fStaticLeft != 0.0f || t.m_fStaticRight != 0.0f;
    if (n > 0 && noMonitor && statics) t.ApplyStaticShifts(n, s.pHeaders, s.ppData, components);
    if (n > 0 && !noMonitor) t.ApplyMonitorShifts(n, s.pHeaders, s.ppData, components);
  } else {
    const int channel = mode == 4 ? g.i_monitor_channel_left
                        : mode == 5 ? g.i_monitor_channel_Right
                                    : g.i_monitor_channel_PWave;
    // A channel that is not set leaves n at 0, so the method returns below without installing
    // anything.
    if (channel >= 0) n = g.GetReceiverGather(s.ppData, s.pHeaders, channel, 0);
  }
  if (mode >= 2) {
    m_iDownholeGatherKind = mode >= 2 && d::TwoReceiverGroup() ? 3 : 0;
    m_bDownholeSingleFiles = 0;
  }
  // An empty gather is not installed, and sorting and scaling are skipped. The gather kind and the
  // single-file flag above have changed all the same.
  if (n < 1) return;
  InstallDownholeGather(n, picksFetched);
  SortComponentsPerReceiver(s.ppData, s.pHeaders, n, s.nMaxTraces, s.nMaxSamples);
  if (g.b_particle_motion_data == 1) m_bParticleMotion = 1;
  // The amplitudes and extents are taken last, from the samples as shifted, rotated and sorted
  // above.
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  UpdateDataExtents(0);
  // With a right monitor channel, showing any gather clears the trigger offset.
  // SendDownholeDataToBrisca refreshes before it tests the offset, so its pre-trigger question is
  // then not asked.
  if (g.i_monitor_channel_Right >= 0) g_fTriggerOffset = 0.0f;
}

void CMarlock95View::InstallDownholeGather(int n, bool picksFetched) {
  // A gather of the downhole group is the record shown; the picks the
  // table gave its traces stay.
  CNewRecord record;
  // The n traces must already be in the trace store; only their count, their origin and the state
  // of their picks are passed on.
  record.origin = RecordOrigin::kGather;
  record.count = n;
  record.picksGiven = picksFetched;
  InstallRecord(record);
}

int CMarlock95View::LoadComponentGather() {
  namespace d = view_downhole_commands_detail;
  CFileList& g = g_FileList;
  CTraceStore& s = g_TraceStore;
  const int n = g.GetMonitorTracesOfSource(s.ppData, s.pHeaders, g.iCurrentFile);
  m_iDownholeGatherKind = 3;
  if (n < 1) return 0;
  // Installing comes first because Polarize works on the installed trace count, not on n.
  InstallDownholeGather(n, false);
  SortComponentsPerReceiver(s.ppData, s.pHeaders, n, s.nMaxTraces, s.nMaxSamples);
  // Rotation comes before the shift correction, so the shift is applied to the rotated components
  // when both switches are on. The count returned is read afresh, since rotation may have dropped
  // traces.
  if (d::Table().m_bBatchPolarize == 1) Polarize(1);
  if (d::Table().m_bBatchShift == 1) CorrectSWaveShift(0);
  return parameter.i_number_of_traces;
}

int CMarlock95View::Polarize(int withPicks) {
  namespace d = view_downhole_commands_detail;
  CFileList& g = g_FileList;
  CTraceStore& s = g_TraceStore;
  CDownholeTable& t = d::Table();
  const int n = parameter.i_number_of_traces;
  // A rotation needs a pair, so fewer than two traces are refused before anything is touched.
  if (n < 2) return 0;
  CCommandTransaction transaction;
  transaction.Begin();
  // The rotations take neighbouring traces as x and y. Sorting by component within each receiver
  // makes the lower code the x trace.
  SortComponentsPerReceiver(s.ppData, s.pHeaders, n, s.nMaxTraces, s.nMaxSamples);
  const bool downhole = d::DownholeMode();
  const bool depthPicks = downhole && g.i_downhole_mode != 2 && withPicks;
  // The picks go to the table before ClearPicks empties the array. They are fetched again after
  // the rotation, when fewer traces remain.
  if (depthPicks) StoreDownholeDepthPicks();
  if (withPicks) parameter.ClearPicks();
  // Groups of four are used only in the Downhole processing mode, when there are two sources or
  // both shots share a file. In any other case neighbouring traces are turned two by two.
  const bool pairs = !downhole || (g.n_source_component != 2 && g.b_file_include_opposite_shots == 0);
  // In the Downhole processing mode no questions are asked, and RotateTracePairs then keeps only
  // the maximum components.
  const int interactive = downhole ? 0 : 1;
  const int done = pairs ? RotateTracePairs(interactive, t) : PolarizeDownhole4(interactive, t);
  m_bParticleMotion = 0;
  if (done != 1) return 0;
  if (depthPicks) {
    FetchDownholeDepthPicks(withPicks);
    d::SelectAll();
  }
  // Rotation changes both the amplitudes and the number of traces, so the stored maxima have to be
  // worked out again.
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  return 1;
}

int CMarlock95View::SendDownholeDataToBrisca() { return SendDownholeDataToBrisca(1); }

int CMarlock95View::SendDownholeDataToBrisca(int withPicks) {
  namespace d = view_downhole_commands_detail;
  CFileList& g = g_FileList;
  CTraceStore& s = g_TraceStore;
  CDownholeTable& t = d::Table();
  // The hand-over switches the display mode to 2 and 3 to load its gathers; this is the mode to
  // return to.
  const int remembered = t.m_iMode;
  const bool files = g.nFiles > 0;
  // A two-receiver group hands over the traces already in memory, so the preprocessed gather is
  // not loaded for it.
  const bool components = d::DownholeMode() && files && d::TwoReceiverGroup();
  // The gathers handed over pass through the record shown, which is given
  // back as it was afterwards (as by an Undo), whatever it held: a record
  // of the list edited and not saved too.
  CCommandTransaction shown;
  const bool passes = !components && (files || g.bAnalyzePWaveTogether == 1);
  if (passes) shown.Begin();
  if (!components && files) {
    t.SetDisplayMode(2);
    RefreshDownholeDisplay(withPicks);
  }
  float shift = 0.0f;
  // The question comes up only when there is an offset. The answer is kept in shift, so both fills
  // use the same value and the user is asked once.
  if (g_fTriggerOffset != 0.0f &&
      platform::AfxMessageBox("Do you apply pre-trigger for waveform data?", platform::MB_YESNO) == platform::IDYES)
    shift = g_fTriggerOffset;
  const int result = t.FillBriscaSharedMemory(parameter, s.pHeaders, s.ppData, g_csUnit, g.i_downhole_mode, shift);
  if (g.bAnalyzePWaveTogether == 1) {
    // The vertical gather replaces the preprocessed one in memory, so it can be loaded only after
    // the first fill has read its traces.
    t.SetDisplayMode(3);
    RefreshDownholeDisplay(withPicks);
    t.FillBriscaSharedMemorySub(parameter, s.pHeaders, s.ppData, g_csUnit, g.i_downhole_mode, shift);
  }
  if (!components) t.SetDisplayMode(remembered);
  if (passes) {
    // The serial is read before the rollback, which may put an older one back.
    // FollowRestoredRecord is given the number of the record that passed through.
    const std::int32_t passed = parameter.i_record_serial;
    shown.Rollback();
    FollowRestoredRecord(passed);
  }
  // This is the result of the first fill; the vertical gather's fill does not affect it.
  return result;
}

void CMarlock95View::ShowPreprocessedDownholeFiles() {
  // The order matters: the mode selects the gather, the refresh loads it, and the picks are then
  // fetched for the loaded traces.
  SetDownholeDisplayMode(2);
  RefreshDownholeDisplay(1);
  FetchDownholeDepthPicks(1);
}

int CMarlock95View::SetUpChannelComponents(int mode) {
  namespace d = view_downhole_commands_detail;
  CFileList& g = g_FileList;
  CDownholeTable& t = d::Table();
  CDlgSetupComponentInWorkgroup dlg;
  dlg.LoadFromGroup(g, t);
  // While a downhole line is recorded its wave mode says which components
  // are analysed: P only X, S only X and Y, P and S all three.
  const CKVDProcedure* line = g_pSurveyLine ? g_pSurveyLine->m_pProcedure.get() : nullptr;
  if (g_bAcquisitionMode == 1 && line && line->GetKindCode() == 6) {
    dlg.m_bAcquisition = 1;
    // The clamp keeps the value in 1 to 3 whatever the procedure holds: a component mode of 0
    // gives 1, 2 gives 3, and 5 also gives 3.
    dlg.m_nAnalysis = std::clamp(line->GetComponentMode(), 0, 2) + 1;
  }
  // Cancel leaves before StoreToGroup, so the group, the table and the display mode stay as they
  // were.
  if (dlg.DoModal() != platform::IDOK) return 0;
  dlg.StoreToGroup(g, t);
  // The monitor channels chosen are the ones the next line (and the
  // settings of this one, which load them) start from.
  g.SaveMonitorChannels();
  t.SetDisplayMode(mode);
  if (g.nFiles > 0) {
    // Gathers already loaded are loaded again, so that the refresh shows traces built after the
    // new channel settings were stored.
    if (g.bTracesLoaded == 1) LoadGroupGathers(1);
    RefreshDownholeDisplay(1);
  }
  return 1;
}

void CMarlock95View::OnShowParticleMotionPlots() {
  namespace d = view_downhole_commands_detail;
  // The dialog is given the table, so the picks on the screen are written there before it opens.
  StoreDownholeDepthPicks();
  CDlgParticleMotionView dlg;
  dlg.SetUp(parameter.i_number_of_traces, &d::Table(), g_FileGroup.i_downhole_mode, g_csUnit);
  if (dlg.DoModal() == platform::IDOK) Invalidate();
}
