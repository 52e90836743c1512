// 2-D MASW over the file list: every source gather (or CMP cross-correlation
// gather) is transformed into its phase velocity-frequency image and its
// dispersion curve picked; the curves go into the pick data set, one shot
// per source, and into "phase_velocity_curves.pvs" in the data folder.
// Cancel gives back the traces and the pick data set as they were.
#include <algorithm>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_commands_hooks.h"
#include "core/group/file_group.h"
#include "picking/pick_data_set.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "surfacewave/active/dispersion_picking.h"
#include "surfacewave/params/phase_velocity_dialog.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/surface_wave_params.h"
#include "core/result_file.h"

namespace masw_2d_detail {

// The shot of a gather's curve: the CMP of a CMP gather, else the centre
// of the gather's spread (m).
float ShotPosition(const CHeader* headers, int count, bool cmp) {
  if (count <= 0) return 0.0f;
  return PickShotPosition(1, CmToMetres(headers[0].i_source), CmToMetres(headers[0].i_receiver), headers, count,
                          cmp ? 1 : 0);
}

}  // namespace masw_2d_detail

int CPhaseVelocity::TransformAndPickFileList(CMarlock95View* view, CPickDataSet& picks,
                                             CSurfaceWaveParams& p, int showDialog, float arraySize) {
  CTraceStore& s = g_TraceStore;
  const int sources = g_FileGroup.bTableAllocated == 1 ? std::max(g_FileGroup.n_souurce, 0) : 0;
  if (sources < 1) {
    platform::AfxMessageBox("The file list holds no source gathers.");
    return -1;
  }
  if (sources > CPickDataSet::kMaxShots) {
    platform::AfxMessageBox(platform::Format("The number of sources (%d) is larger than %d !", sources,
                                             CPickDataSet::kMaxShots));
    return -1;
  }
  const bool cmp = g_FileGroup.bCmpCrossCorrelation == 1;
  if (cmp) p.iMode = 1;
  if (showDialog == 1 && EditParameters(p) != 1) return -1;
  CCommandProgress progress(view, sources + 1);
  progress.DrawText(Tr("Calculating phase velocity curves", "位相速度曲線を計算しています"));
  std::vector<CShotPicks> curves(static_cast<std::size_t>(sources));
  std::vector<float> values(static_cast<std::size_t>(s.nMaxTraces)), frequencies(values.size());
  bool limitsAsked = false;
  m_bOwnCommand = 0;
  for (int source = 0; source < sources; ++source) {
    progress.DrawText(platform::Format("source=%d", source));
    const int count = g_FileGroup.GetShotGather(s.ppData, s.pHeaders, source, s.nMaxTraces);
    CShotPicks& shot = curves[static_cast<std::size_t>(source)];
    shot.fSource = masw_2d_detail::ShotPosition(s.pHeaders, count, cmp);
    parameter.i_number_of_traces = count;
    int samples = 0;
    for (int i = 0; i < count; ++i) samples = std::max(samples, s.pHeaders[i].i_samples);
    parameter.i_max_samples = samples;
    parameter.f_sampling_ms = count > 0 ? s.pHeaders[0].f_sampling / 1000.0f : 0.0f;
    parameter.i_data_kind = kDataWaveform;
    parameter.i_data_domain = kDomainTime;
    int decimation = 0;
    // A gather that cannot be transformed (empty, dead) gives no curve.
    if (count > 1 && Transform(view, p, 0, cmp ? 1 : 0, &decimation) > 0) {
      const int traces = parameter.i_number_of_traces;
      std::vector<int> flags(static_cast<std::size_t>(traces), 0);
      std::vector<float> curve(static_cast<std::size_t>(traces), kNoPhaseVelocity);
      const int ask = showDialog == 1 && !limitsAsked ? 1 : 0;
      limitsAsked = limitsAsked || ask == 1;
      if (PickPhaseVelocityCurve(s.ppData, s.pHeaders, traces, curve.data(), flags.data(), values.data(),
                                 frequencies.data(), p, ask, 1, arraySize, p.iMethod == 2 ? 0 : 1) == 0)
        return -1;
      for (int k = 0; k < traces && static_cast<int>(shot.fTime.size()) < CPickDataSet::kMaxPicksPerShot; ++k) {
        if (!(curve[static_cast<std::size_t>(k)] > 0.0f)) continue;
        shot.fReceiver.push_back(frequencies[static_cast<std::size_t>(k)]);
        shot.fTime.push_back(curve[static_cast<std::size_t>(k)]);
        shot.iFlag.push_back(flags[static_cast<std::size_t>(k)]);
        shot.fExtra.push_back(values[static_cast<std::size_t>(k)]);
      }
    }
    shot.EvenColumns();
    if (!progress.Step()) return -1;
  }
  picks.shots = std::move(curves);
  // A result of the user's: never over a file that is there (the next free name).
  std::string error;
  std::string path = CResultFile::WriteWith(SurfaceWaveDataFolder(), "phase_velocity_curves.pvs",
                                            [&](const std::string& temporary) {
                                              return picks.WritePickFile(temporary, 0, 1, &error);
                                            });
  const bool written = !path.empty();
  if (!written) path = platform::JoinPath(SurfaceWaveDataFolder(), "phase_velocity_curves.pvs");
  picks.bHasData = 1;
  if (showDialog == 1) {
    if (written)
      platform::AfxMessageBox("Dispersion curves were saved into " + path);
    else
      platform::AfxMessageBox("Dispersion curves could not be saved into " + path + " : " + error);
  }
  progress.Step();
  return picks.ShotCount();
}

int CMarlock95View::TransformAndPickPhaseVelocity2D(int showDialog) {
  CCommandTransaction transaction;
  transaction.Begin();
  RefreshAxisUnits();
  // The pick data set goes back as it was when the loop is cancelled.
  std::vector<CShotPicks> shotsBefore = g_PickDataSet.shots;
  const int hadData = g_PickDataSet.bHasData;
  CPhaseVelocity transform;
  const int result =
      transform.TransformAndPickFileList(this, g_PickDataSet, g_SurfaceWaveParams, showDialog, fMaxSpacing);
  // The traces in memory are those from before the command.
  transaction.Rollback();
  if (result < 1) {
    g_PickDataSet.shots = std::move(shotsBefore);
    g_PickDataSet.bHasData = hadData;
    Invalidate();
    return 0;
  }
  m_bPhaseVelocityCurvePicked = 1;
  LoadShotPicksIntoTraces();
  g_PickDataSet.NormalizeExtraValues();
  g_nMouseMode = kMouseFirstArrivalPicking;
  Invalidate();
  return 1;
}
