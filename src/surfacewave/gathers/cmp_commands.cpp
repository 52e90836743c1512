// Surface wave analysis > "Calculate CMP Cross-Correlation (CMPCC) gathers":
// the gathers of every CMP of the line, each written as "cmp_%06d.sg2",
// and optionally the file list replaced by them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/output_report.h"
#include "core/read_report.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "core/group/file_group.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "surfacewave/gathers/cmp_dialog.h"
#include "surfacewave/gathers/cmp_gathers.h"
#include "surfacewave/params/phase_velocity_dialog.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/surface_wave_params.h"
#include "core/commands/command_transaction.h"

namespace cmp_commands_detail {

// Most CMPs one run may make (a bin far smaller than the line).
constexpr long long kMaxCmps = 100000;

// The smallest difference (%) of two receiver spacings kept apart.
constexpr const char* kMinSpacingDifferenceSetting = "dMinRatio_in_PhaseVelocityCMPContinuous";

bool AskTwoValues(const char* l1, const char* j1, const char* l2, const char* j2, const char* l3, const char* j3,
                  float& v1, float& v2, float& v3, int* showOption, int hideThird) {
  CDlgPhaseVelocityCMP dlg;
  dlg.m_csLabel1 = Tr(l1, j1);
  dlg.m_csLabel2 = Tr(l2, j2);
  dlg.m_csLabel3 = Tr(l3, j3);
  dlg.m_csUnit1 = dlg.m_csUnit2 = dlg.m_csUnit3 = g_csUnit;
  dlg.m_fValue1 = v1;
  dlg.m_fValue2 = v2;
  dlg.m_fValue3 = v3;
  dlg.m_iMethod = 1;
  dlg.m_bShowOption = showOption ? *showOption : 0;
  dlg.m_bHideThird = hideThird;
  if (dlg.DoModal() != platform::IDOK) return false;
  v1 = dlg.m_fValue1;
  v2 = dlg.m_fValue2;
  v3 = dlg.m_fValue3;
  if (showOption) *showOption = dlg.m_bShowOption;
  return true;
}

}  // namespace cmp_commands_detail

int CPhaseVelocity::CalculateCmpccGathers(CMarlock95View* view, CSurfaceWaveParams& p,
                                          int newFileList, int message, const std::string& folder) {
  using namespace cmp_commands_detail;
  std::vector<CCmpSource> sources = CollectCmpSources();
  float first = 1e30f, last = -1e30f;
  int maxTraces = 0;
  for (const CCmpSource& s : sources) {
    maxTraces = std::max(maxTraces, static_cast<int>(s.traces.size()));
    for (const CCmpTrace& t : s.traces) {
      first = std::min(first, t.receiver);
      last = std::max(last, t.receiver);
    }
  }
  if (maxTraces < 2) {
    platform::AfxMessageBox("The file list holds no source gathers of two or more traces.");
    return -1;
  }
  const bool feet = g_csUnit.find("ft") != std::string::npos;
  CCmpSettings settings;
  settings.minOffset = feet ? 4.5f : 1.5f;
  settings.resolution = p.nResolution;
  settings.capacity = g_TraceStore.nMaxSamples;
  CSettingsSection profile;
  // The receiver spacings of the list's files (components at one receiver give none).
  std::vector<float> spacings(CFileGroup::kMaxReceiverSpacings);
  spacings.resize(static_cast<std::size_t>(std::max(
      g_FileGroup.CollectAdjacentReceiverSpacings(spacings.data(), static_cast<int>(spacings.size()), 0.1f), 0)));
  if (spacings.size() > 1) {
    platform::AfxMessageBox(platform::Format("Number of receiver spacings = %d \n Min. = %f (m) \n Max. = %f (m)",
                                             static_cast<int>(spacings.size()), spacings.front(), spacings.back()));
    float percent = 1.0f;
    profile.GetFloat(kMinSpacingDifferenceSetting, percent);
    CDlgFloatInput ask(0.0f, 100.0f);
    ask.m_csPrompt = "Enter minimum difference of spacing (%)";
    ask.m_fValue = percent;
    if (ask.DoModal() != platform::IDOK) return -1;
    profile.PutFloat(kMinSpacingDifferenceSetting, ask.m_fValue);
    settings.classes.resize(CFileGroup::kMaxReceiverSpacings);
    settings.classes.resize(static_cast<std::size_t>(std::max(
        g_FileGroup.CollectReceiverPairSpacings(settings.classes.data(), static_cast<int>(settings.classes.size()),
                                          ask.m_fValue),
        0)));
    settings.logFolder = platform::LogFolder();  // the program's logs
  } else {
    settings.maxPairStep = maxTraces;
  }
  int showOption = 0;
  const auto exchange = [&](CSettingsExchange& x) { x.Int("bOptionMenu_In_CMPCC_Calculation", showOption); };
  ReadSettings(profile, exchange);
  float bin = spacings.empty() ? 2.0f : 2.0f * spacings.front();
  if (!sources.empty() && sources[0].traces.size() > 1)
    bin = 2.0f * std::fabs(sources[0].traces[1].receiver - sources[0].traces[0].receiver);
  float cmpFirst = first, cmpLast = last;
  if (!AskTwoValues("Bin size", "CMP間隔", "First distance", "最初のCMP位置", "Last distance", "最後のCMP位置", bin,
                    cmpFirst, cmpLast, &showOption, 0))
    return -1;
  WriteSettings(profile, exchange);
  if (showOption == 1) {
    float unused = 0.0f;
    if (!AskTwoValues("Minimum offset", "最小オフセット", "Maximum offset", "最大オフセット", "", "", settings.minOffset,
                      settings.maxOffset, unused, nullptr, 1))
      return -1;
  }
  // A bin that cannot step along the line would never end.
  if (!(bin > 0.0f) || !std::isfinite(bin) || !(cmpLast >= cmpFirst) ||
      std::floor((cmpLast - cmpFirst) / bin) + 1 > kMaxCmps) {
    platform::AfxMessageBox("The CMP bin size must be larger than 0 and the last CMP not before the first.");
    return -1;
  }
  p.fBinSize = bin;
  settings.binSize = bin;
  const int count = static_cast<int>(std::floor((cmpLast - cmpFirst) / bin)) + 1;
  CCommandProgress progress(view, count + 1);
  progress.DrawText(Tr("Calculating CMP Cross-Correlation (CMPCC) gathers", "CMP相互相関(CMPCC)ギャザーを計算しています"));
  if (settings.method == 1) {
    // Every trace is transformed once, in the trace table, so that each
    // pair costs one spectral product and one inverse transform.
    progress.DrawText("Calculating forward Fourier transform.");
    g_FileGroup.ComputeTraceSpectra(1);
    sources = CollectCmpSources();
    progress.DrawText("Forward Fourier transform was completed.");
  }
  CCmpCorrelator correlator(sources, settings);
  // The gathers go through the output gate: none replaces a file (a gather
  // of an earlier run, a file of the list: the next free name), and they
  // are put in place, and listed, only at the end. Cancel, or a gather
  // that cannot be written, writes none: the folder and the list stay as
  // they were.
  platform::OutputRun gathers;
  std::vector<const platform::OutputRun::Output*> written;
  std::vector<float> positions;
  int lastTraces = 0;
  CCmpGather gather;
  CSeg2File writer;
  bool cancelled = false;
  for (int c = 0; c < count && !cancelled && !gathers.Failed(); ++c) {
    const float cmp = cmpFirst + c * bin;
    p.fCmpPosition = cmp;
    progress.DrawText(platform::Format("CMP=%f", cmp));
    if (correlator.Build(cmp, gather) > 0) {
      std::vector<float*> rows;
      for (auto& r : gather.rows) rows.push_back(r.data());
      const platform::OutputRun::Output* out =
          gathers.WriteNew(folder, CmpGatherFileName(cmp), [&](const std::string& temporary) {
            CReadReport report;
            const bool saved = writer.WriteSeg2File(temporary, rows.data(), gather.headers.data(),
                                                    static_cast<int>(rows.size()), report) == 1;
            report.Show();
            return saved;
          });
      if (out) {
        written.push_back(out);
        positions.push_back(cmp);
        lastTraces = static_cast<int>(rows.size());
      }
    }
    cancelled = !progress.Step();
  }
  if (cancelled) return -1;
  if (!gathers.Commit()) {
    platform::AfxMessageBox(OutputRunReport(gathers));
    return -1;
  }
  if (newFileList == 1 && !written.empty()) {
    std::vector<std::string> paths;
    for (const platform::OutputRun::Output* out : written) paths.push_back(out->Path());
    int fileType = 0;
    // The gathers carry their own geometry (the CMP bin as source, the
    // separations as receivers): the list takes it from their headers.
    if (g_FileGroup.ListWrittenFiles(paths, positions, &fileType) > 0)
      g_FileGroup.UseFileTypeWithHeaderPositions(fileType);
    g_FileGroup.bCmpCrossCorrelation = 1;
  }
  if (const std::string renamed = OutputRunReport(gathers); !renamed.empty()) platform::AfxMessageBox(renamed);
  if (message == 1)
    platform::AfxMessageBox(written.empty() ? "No CMP gather was calculated." : "CMP files have been calculated !");
  return lastTraces;
}

int CMarlock95View::CalculateCmpccGathers(int newFileList, int message, int* newListMade) {
  CPhaseVelocity transform;
  const std::string folder = g_bRK9000MenuMode == 1 ? platform::MapWindowsPath("c:\\Data") : SurfaceWaveDataFolder();
  const int result =
      transform.CalculateCmpccGathers(this, g_SurfaceWaveParams, newFileList, message, folder);
  // Gathers were written (and listed when asked for) only with a result above 0.
  if (newListMade) *newListMade = newFileList == 1 && result > 0 ? 1 : 0;
  if (result < 0) return 0;
  if (g_FileGroup.nFiles > 0 && newFileList == 1)
    parameter.cs_data_title = FileListDataName();
  return 1;
}

void CMarlock95View::OnCalculateCmpccGathers() {
  const int newList = platform::AfxMessageBox("Make new file list ?", platform::MB_YESNO) == platform::IDYES ? 1 : 0;
  int made = 0;
  CalculateCmpccGathers(newList, 1, &made);
  if (made == 1) {
    // The new list is the one in use: its gathers go into the trace table
    // and the first one is shown, so that the next transformation works on
    // a CMPCC gather and not on the shot shown before.
    g_FileGroup.BrowseFromFirstFile();
    if (BuildGroupGeometry() == 1 && LoadGroupGathers(1) == 1) {
      CTraceStore& s = g_TraceStore;
      CCommandTransaction transaction;
      if (parameter.i_number_of_traces > 0) transaction.Begin();
      g_FileGroup.iGatherKind = 0;
      CNewRecord record;
      record.origin = RecordOrigin::kGather;
      record.count = g_FileGroup.GetShotGather(s.ppData, s.pHeaders, 0);
      InstallRecord(record);
      UpdateDataExtents(0);
      g_nDisplayMode = kDisplayTraces;
    }
  }
  Invalidate();
}
