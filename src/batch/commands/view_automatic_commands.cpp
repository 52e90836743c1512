// Option > Automatic processing: the view watches a folder into which a
// recorder writes its records and, once a second, shows the newest one,
// stacks the CDP gathers of the folder, or picks first breaks for the
// traveltime program. Only files the recorder has finished writing are
// taken (new_file_tracker.h).
#include <memory>

#include "core/globals.h"
#include "app/main_frame.h"
#include "app/record_install.h"
#include "app/view.h"
#include "batch/automatic/auto_folder.h"
#include "batch/automatic/automatic_processing.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/status_text.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_file.h"
#include "picking/automatic/pick_time_automatic.h"
#include "picking/pick_data_set.h"
#include "platform/drawing/canvas.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "core/commands/marlock95_functions.h"

bool CMarlock95View::IsAutomaticProcessingRunning() const {
  return m_pAutomaticProcessing && m_pAutomaticProcessing->tracker.Running();
}

void CMarlock95View::OnStartAutomaticProcessing(int mode) {
  CFolderChooser chooser;
  chooser.SetPath(g_csDataFolder);
  if (chooser.Browse() != 1) return;
  StopAutomaticProcessing();
  auto state = std::make_shared<CAutomaticProcessing>();
  state->iMode = mode;
  state->csFolder = chooser.GetPath();
  if (!state->tracker.Start(state->csFolder)) {
    platform::AfxMessageBox(platform::Format(Tr("The folder %s cannot be read.", "フォルダ %s を読めません。"),
                                             state->csFolder.c_str()));
    return;
  }
  m_pAutomaticProcessing = state;
  std::weak_ptr<CAutomaticProcessing> alive = state;
  platform::GetUi().SetTimer(state.get(), CAutomaticProcessing::kTimerId, CAutomaticProcessing::kTickMs, [this, alive] {
    if (alive.lock()) OnAutomaticProcessingTick();
  });
  // Refraction analysis: the pick data set goes to the traveltime program,
  // which is started to follow it.
  if (mode == 2) LaunchDremlin("AUTOMATIC");
}

void CMarlock95View::StopAutomaticProcessing() {
  if (!m_pAutomaticProcessing) return;
  m_pAutomaticProcessing.reset();  // kills its timer
  if (m_pFrame && m_pFrame->Host()) m_pFrame->Host()->SetIcon(0);
}

void CMarlock95View::OnAutomaticProcessingTick() {
  std::shared_ptr<CAutomaticProcessing> state = m_pAutomaticProcessing;
  if (!state || g_bAcquisitionMode == 1) return;
  CTraceStore& s = g_TraceStore;
  ++state->nSeconds;
  if (m_pFrame && m_pFrame->Host()) m_pFrame->Host()->SetIcon(state->nSeconds % 2);
  const std::vector<std::string> completed = state->tracker.Check();
  std::unique_ptr<platform::Canvas> dc = Host() ? Host()->GetClientCanvas() : nullptr;
  auto text = [&dc](int x, int y, const std::string& t) {
    if (dc) dc->TextOut(x, y, t);
  };
  bool changed = false;
  if (state->iMode == 1) {
    if (!completed.empty()) state->bStackDue = 1;
    ++state->nTicks;
    text(kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format("Automatic CDP stacking : time=%dsec", state->nSeconds));
    if (state->nTicks >= CAutomaticProcessing::kStackEveryTicks) {
      state->nTicks = 0;
      // The folder is stacked again only when new records came, and only
      // when none is being written.
      if (state->bStackDue == 1 && state->tracker.Pending() == 0) {
        int count = 0;
        if (AutoCdpStackFolder(g_FileList, state->csFolder, 1.0f, dc.get(), count, s.ppData, s.pHeaders) == 1) {
          state->bStackDue = 0;
          CNewRecord record;
          record.origin = RecordOrigin::kMade;
          record.count = count;
          InstallRecord(record);
          g_FileGroup.iGatherKind = 3;
          g_FileGroup.bGeometryReady = 1;
          changed = true;
        }
      }
    }
  } else {
    if (state->iMode == 2)
      text(18, -10, platform::Format("Seismic refraction analysis : time=%dsec", state->nSeconds));
    else
      text(kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format("Show last acquired file : time=%dsec", state->nSeconds));
    // The file written last replaces the record shown: the leave step asks
    // about it before the file is read.
    if (!completed.empty())
      ReplaceRecordShown([&] {
        const int n =
            ReadLatestFolderFile(state->csFolder, s.ppData, s.pHeaders, state->tLastFile, state->csLastFile, &completed);
        if (n < 1) return;
        // The file read last is the record shown.
        CNewRecord record;
        record.count = n;
        record.path = platform::JoinPath(state->csFolder, state->csLastFile);
        CTraceParams kind;
        record.fileType = CSeg2File::FileTypeFromName(record.path, 0, kind);
        InstallRecord(record);
        changed = true;
        if (state->iMode == 2) {
          CPick_time_automatic().PickAllTraces(s.ppData, s.pHeaders, n, s.nMaxSamples, 0, parameter.pf_pick,
                                               parameter.pi_pick_flag, *m_AutoPickParams);
          g_PickDataSet.MergePicks(s.pHeaders, n, parameter.pf_pick, parameter.pi_pick_flag, 0);
          g_PickDataSet.PublishToTraveltimeProgram();
        }
      });
  }
  if (!changed) return;
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  UpdateDataExtents(0);
  if (state->iMode == 1) g_nDisplayMode = kDisplayTraces;
  Invalidate();
}
