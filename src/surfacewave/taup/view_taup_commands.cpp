// The tau-p velocity analyses of the view: the velocity analysis of the
// record in memory and the tau-p velocity spectra of the file list.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/result_folder.h"
#include "core/globals.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
#include "links/lumisk_link.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "processing/transforms/taup.h"
#include "processing/transforms/taup_record.h"
#include "surfacewave/surface_wave_params.h"
#include "surfacewave/taup/dlg_taup.h"
#include "surfacewave/taup/taup_command_ids.h"
#include "surfacewave/taup/taup_spectra.h"
#include "core/result_file.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

namespace view_taup_commands_detail {

// Rows of p between two looks at the progress window (as the tau-p commands).
constexpr int kTaupRowsPerStep = 16;

// The file list's trace table holds the gathers the spectra read.
bool TaupGathersReady() {
  // Both conditions are needed: the spectra make one trace per source, so there must be at least
  // one source, and they read waveforms, so the traces must be loaded as well. The message is
  // shown here, so callers only return.
  if (g_FileGroup.n_souurce >= 1 && g_FileGroup.bTracesLoaded == 1) return true;
  platform::AfxMessageBox(Tr("Set up the geometry of the file list and input its waveform data first !",
                             "先にファイルリストのジオメトリを設定し、波形データを入力してください！"));
  return false;
}

// Equal limits pass, which selects a single offset. The finite tests come first because NaN or
// infinity typed into a dialog must not reach the settings; they end in the same message as
// reversed limits.
bool OffsetsUsable(float low, float high) {
  if (std::isfinite(low) && std::isfinite(high) && low <= high) return true;
  platform::AfxMessageBox(Tr("The minimum offset must not be above the maximum offset !",
                             "最小オフセットが最大オフセットより大きくなっています！"));
  return false;
}

}  // namespace view_taup_commands_detail

namespace view_taup_commands_detail {

using View = CMarlock95View;

// Asks only for files in the list. Missing geometry or waveforms are reported when the command
// runs, by TaupGathersReady.
void ListLoaded(View&, CCmdUI& ui) { ui.Enable(g_FileGroup.nFiles > 0); }

const platform::CommandRow<View> kCommands[] = {
    {ID_TAUP_VELOCITY_ANALYSIS, [](View& v) { v.TaupVelocityAnalysis(); }, [](View&, CCmdUI& ui) {
       // The analysis stacks along time, so a record already transformed to another domain keeps
       // the command disabled.
       ui.Enable(parameter.i_number_of_traces > 0 && parameter.i_data_domain == kDomainTime);
     }},
    {ID_TAUP_VELOCITY_INTERVAL, [](View& v) { v.OnTaupVelocityInterval(); }, ListLoaded},
    {ID_TAUP_SLOWNESS_INTERVAL, [](View& v) { v.OnTaupSlownessInterval(); }, ListLoaded},
};

}  // namespace view_taup_commands_detail

void CMarlock95View::RegisterTaupCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, view_taup_commands_detail::kCommands);
}

// Sums the energy of each slowness row, turns the rows into a curve of relative energy over
// velocity, and gives it to velocity.txt, the link and the closing message. A return before
// StoreTaupSettings leaves the stored settings as they were; a cancelled transform comes after it,
// so the new settings stay.
void CMarlock95View::TaupVelocityAnalysis() {
  using namespace view_taup_commands_detail;
  CTaupRecord record;
  if (!CheckTaupRecord(record)) return;
  CTaup dlg;
  if (!AskTaupSettings(dlg)) return;
  const int asked = CheckTaupRange(dlg.m_fMinP, dlg.m_fMaxP, dlg.m_fInterval, dlg.m_iMethod, INT_MAX);
  if (asked < 1) return;
  StoreTaupSettings(dlg);
  // Rows beyond the trace capacity are cut from the far end of the range without a message: 3000
  // asked with room for 2000 gives p from m_fMinP to m_fMinP + 1999 intervals. The inner maximum
  // keeps at least one row.
  const int np = std::min(asked, std::max(g_TraceStore.nMaxTraces, 1));
  record.NormalizeEachTrace();
  const CTaupLines lines(TaupSlownesses(dlg.m_fMinP, dlg.m_fInterval, np, 0), record.offsets, record.dt,
                         record.samples);
  std::vector<double> energies(static_cast<std::size_t>(np), 0.0);
  {
    // Rounded up so that a last, partial block of rows has its own step: 100 rows give (100 + 15)
    // / 16 = 7 steps.
    CCommandProgress progress(this, (np + kTaupRowsPerStep - 1) / kTaupRowsPerStep);
    progress.DrawText("Forward tau-P transform");
    if (!TaupRowEnergies(lines, record.rows.data(), dlg.m_iMethod, energies.data(), [&] { return progress.Step(); }))
      return;
  }
  // The curve over the velocities 1000 / p (m/s, p in s/km); p = 0 has no
  // finite velocity and stays out of it.
  std::vector<float> velocities, values;
  // Starting at 0 with a strict comparison means that only a positive energy can become the
  // largest, and that of equal peaks the first row is the one reported.
  float largest = 0.0f, fastest = 0.0f;
  for (int i = 0; i < np; ++i) {
    const float p = dlg.m_fMinP + static_cast<float>(i) * dlg.m_fInterval;
    // With a minimum of 0 and an interval of 0.5 the first row is skipped and the next two give
    // 2000 and 1000 m/s, so velocities fall as p rises. Both vectors grow together, so their
    // indices match each other but not i.
    if (p == 0.0f) continue;
    const float e = static_cast<float>(energies[i] / std::max(record.samples, 1));
    velocities.push_back(1000.0f / p);
    values.push_back(e);
    if (e > largest) {
      largest = e;
      fastest = velocities.back();
    }
  }
  // Also catches an empty curve, left when the only row was p = 0. The divisions by largest and by
  // values.size() below rely on this return.
  if (!(largest > 0.0f)) {
    platform::AfxMessageBox(Tr("The tau-p traces hold no energy !", "τ-p トレースにエネルギーがありません！"));
    return;
  }
  // The sum is taken after scaling, so the reported average is relative to the peak: energies 2, 4
  // and 1 become 0.5, 1 and 0.25, averaging about 0.58.
  double sum = 0.0;
  for (float& v : values) {
    v /= largest;
    sum += v;
  }
  {
    CResultFile file(ResultFolderOfShownFile(), "velocity.txt", "w");  // never over a file that is there
    for (std::size_t i = 0; file && i < values.size(); ++i)
      file.Print("%f %f \n", static_cast<double>(velocities[i]), static_cast<double>(values[i]));
    file.Close();
  }
  if (g_pLumiskLink) {
    // The link takes at most 1024 points, so a longer curve is passed with its lowest slownesses
    // only, while the file above receives every point.
    const int points = std::min(static_cast<int>(values.size()), 1024);
    if (g_pLumiskLink->PutCurve1024(points, velocities.data(), values.data(), "Velocity(m/s)", "Total semblance"))
      g_pLumiskLink->Launch("TotalSemblance", "1024");
  }
  Invalidate();
  platform::AfxMessageBox(platform::Format("The phase velocity of maximum semblance is %fm/s. \n Average semblance=%f",
                                           fastest, sum / static_cast<double>(values.size())));
}

// Replaces the traces in memory with the section of spectra. It reads the range from
// g_TaupSettings, so callers store their choices first. Returns 1 when the section is in place and
// 0 when it does not fit or the user stops.
int CMarlock95View::RunTaupSpectraOfFileList(int constantVelocity) {
  const CTaupSettings& settings = g_TaupSettings;
  const int sources = g_FileGroup.n_souurce;
  const int b = TaupCount(settings.TAUP_V_START, settings.TAUP_V_END, settings.TAUP_V_PITCH);
  // Sources become traces and axis values become samples, so each is held against its own limit.
  // This must precede the run, which writes straight into the store's rows; an empty axis is
  // refused too.
  if (sources > g_TraceStore.nMaxTraces || b > g_TraceStore.nMaxSamples || b < 1) {
    platform::AfxMessageBox(platform::Format(
        Tr("%d sources of %d values do not fit the traces in memory (%d traces of %d samples) !",
           "%d 震源 x %d 点はメモリのトレース(%d トレース x %d サンプル)に入りません！"),
        sources, b, g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples));
    return 0;
  }
  // Begun before the first spectrum overwrites the traces in memory, so that a stop half-way can
  // be rolled back.
  CCommandTransaction transaction;
  transaction.Begin();
  CCommandProgress progress(this, sources);
  const int made = TaupSpectraOfFileList(settings, g_TraceStore.ppData, g_TraceStore.pHeaders, constantVelocity,
                                         [&](int s) {
                                           progress.DrawText(platform::Format("source=%d", s + 1));
                                           // The callback runs before a source, so a step here
                                           // counts the source just finished and the first call
                                           // has none to count. With 3 sources it steps twice, and
                                           // the test after the run makes the third step.
                                           return s == 0 || progress.Step();
                                         });
  // After a stop the first test ends the condition without another step. A cancel noticed only at
  // the final step still discards the finished section.
  if (made < 0 || !progress.Step()) {
    transaction.Rollback();
    Invalidate();
    return 0;
  }
  HandOverMadeSet(this, parameter, made, CRecordKind{parameter.i_data_kind, kDomainFrequency, 3});
  UpdateDataExtents(0);
  SetMaximumAmplitudeToOne();
  // The sample axis carries velocity or slowness instead of time, so its origin is the start of
  // the analysed range.
  parameter.f_time_start = settings.TAUP_V_START;
  parameter.i_data_domain = kDomainFrequency;
  parameter.i_display_variant = 3;
  g_TraceStore.bDataModified = 1;
  Invalidate();
  return 1;
}

void CMarlock95View::OnTaupVelocityInterval() {
  using namespace view_taup_commands_detail;
  if (!TaupGathersReady()) return;
  CDlgTaup dlg;
  // The analysis starts at 0 whatever the dialog returns: the minimum velocity is not read back,
  // and the start is set to 0 again below.
  dlg.m_fMinVelocity = 0.0f;
  dlg.m_fMaxVelocity = g_TaupSettings.TAUP_V_END;
  dlg.m_fMinOffset = g_TaupSettings.fMinimumOffset;
  dlg.m_fMaxOffset = g_TaupSettings.fMaximumOffset;
  if (dlg.DoModal() != platform::IDOK) return;
  // The finite test refuses NaN and infinity, either of which would leave the number of axis
  // values undefined.
  if (!std::isfinite(dlg.m_fMaxVelocity) || !(dlg.m_fMaxVelocity > 0.0f)) {
    platform::AfxMessageBox(Tr("The maximum velocity must be a number above 0 !", "最大速度は 0 より大きい数値にしてください！"));
    return;
  }
  if (!OffsetsUsable(dlg.m_fMinOffset, dlg.m_fMaxOffset)) return;
  // Settings are changed only from here on, after all checks, so a cancelled or refused dialog
  // leaves them untouched.
  CTaupSettings& s = g_TaupSettings;
  s.TAUP_V_START = 0.0f;
  s.TAUP_V_END = dlg.m_fMaxVelocity;
  s.TAUP_I_STACK_MENU = 0;
  s.fMinimumOffset = dlg.m_fMinOffset;
  s.fMaximumOffset = dlg.m_fMaxOffset;
  // Needs the start and end written above. For a range of 5 km/s a pitch of 0.0025 gives about
  // 2000 values; a capacity of 1500 leads to 0.005 and one of 800 to 0.01.
  s.TAUP_V_PITCH = TaupVelocityPitch(s.TAUP_V_END - s.TAUP_V_START, g_TraceStore.nMaxTraces);
  // Saved before the run, so the choices are kept even when the section does not fit or is
  // stopped.
  s.SaveSettings();
  RunTaupSpectraOfFileList(1);
}

void CMarlock95View::OnTaupSlownessInterval() {
  using namespace view_taup_commands_detail;
  if (!TaupGathersReady()) return;
  CTaup dlg;
  if (!AskTaupSettings(dlg)) return;
  // The range is tested first and the offsets only if it passes, so one problem is reported at a
  // time and nothing is stored until both hold.
  if (CheckTaupRange(dlg.m_fMinP, dlg.m_fMaxP, dlg.m_fInterval, dlg.m_iMethod, INT_MAX) < 1 ||
      !OffsetsUsable(dlg.m_fMinOffset, dlg.m_fMaxOffset))
    return;
  StoreTaupSettings(dlg);
  g_TaupSettings.SaveSettings();
  RunTaupSpectraOfFileList(0);
}
