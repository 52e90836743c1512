// Phase velocities of CMP gathers: the gather of one CMP into the traces
// ("Phase velocity (one CMP)"), the separation-1 curve of every CMP of the
// line into the pick data set and "cmp.pvs" ("Phase velocity (CMP)"), and
// the extrapolation of the list's missing CMPCC traces.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/output_report.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
#include "picking/pick_data_set.h"
#include "platform/files/output_gate.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "surfacewave/active/two_trace_phase_velocity.h"
#include "surfacewave/gathers/cmp_dialog.h"
#include "surfacewave/gathers/cmp_gathers.h"
#include "surfacewave/params/phase_velocity_dialog.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/surface_wave_params.h"
#include "core/result_file.h"
#include "core/commands/command_transaction.h"

namespace cmp_phase_velocity_detail {

// The line's sources and its receiver extent; false after a message when
// no source has two traces.
bool CollectLine(std::vector<CCmpSource>& sources, float& first, float& last, int& maxTraces) {
  // The extent starts inverted (1e30, -1e30) and is narrowed by every receiver of every source. It
  // stays inverted when there are no traces, but the function then returns false, so callers must
  // not use it.
  sources = CollectCmpSources();
  first = 1e30f;
  last = -1e30f;
  maxTraces = 0;
  for (const CCmpSource& s : sources) {
    maxTraces = std::max(maxTraces, static_cast<int>(s.traces.size()));
    for (const CCmpTrace& t : s.traces) {
      first = std::min(first, t.receiver);
      last = std::max(last, t.receiver);
    }
  }
  // One source with two traces is enough, since pairs are formed within a source.
  if (maxTraces >= 2) return true;
  platform::AfxMessageBox("The file list holds no source gathers of two or more traces.");
  return false;
}

bool BinUsable(float bin) {
  // Rejects zero, negative, infinite and not-a-number sizes. CmpCurves divides the line's length
  // by this value, so the test has to come before that.
  if (bin > 0.0f && std::isfinite(bin)) return true;
  platform::AfxMessageBox("The CMP bin size must be larger than 0 and the last CMP not before the first.");
  return false;
}

// The questions every CMP analysis opens with, after what the caller has
// set on the dialogs: the CMP dialog (bin size 4, method 1, no third
// value), then the curve dialog (4 to 40 Hz, offsets from 1.5, no curve
// shown, resolution 1). False when either is cancelled.
bool AskCmpAnalysis(CDlgPhaseVelocityCMP& cmp, CDlgPhaseVelocity& curve) {
  // These assignments overwrite what the caller put into the same fields; labels, separations and
  // velocity limits set beforehand on other fields are kept. The second dialog opens only after
  // the first was accepted.
  cmp.m_csLabel1 = Tr("Bin size", "CMP間隔");
  cmp.m_csUnit1 = g_csUnit;
  cmp.m_fValue1 = 4.0f;
  cmp.m_iMethod = 1;
  cmp.m_bHideThird = 1;
  if (cmp.DoModal() != platform::IDOK) return false;
  curve.m_fMinFrequency = 4.0f;
  curve.m_fMaxFrequency = 40.0f;
  curve.m_fMinOffset = 1.5f;
  curve.m_bShowCurve = 0;
  curve.m_nResolution = 1;
  return curve.DoModal() == platform::IDOK;
}

// The gather's traces become the traces in memory (after the undo
// snapshot), at most as many as the store holds; coherences (method 2) are
// frequency data, the other gathers waveforms.
int InstallGather(CMarlock95View& view, const CCmpGather& gather, int method) {
  CTraceStore& s = g_TraceStore;
  // The transaction must begin before the first sample is copied, or the snapshot would already
  // contain part of the new gather.
  CCommandTransaction transaction;
  transaction.Begin();
  const int n = std::min(static_cast<int>(gather.rows.size()), s.nMaxTraces);
  for (int i = 0; i < n; ++i) {
    const std::vector<float>& row = gather.rows[static_cast<std::size_t>(i)];
    // Rows longer than the store's sample limit are cut, and the header copied from the gather is
    // then corrected to the length really stored.
    const int m = std::min(static_cast<int>(row.size()), s.nMaxSamples);
    std::copy(row.begin(), row.begin() + m, s.ppData[i]);
    s.pHeaders[i] = gather.headers[static_cast<std::size_t>(i)];
    s.pHeaders[i].i_samples = m;
  }
  CNewRecord record;
  record.origin = RecordOrigin::kMade;
  record.count = n;
  record.kind = CRecordKind{method == 2 ? kDataCoherence : kDataWaveform, method == 2 ? kDomainFk : kDomainTime, 0};
  // The record is installed after samples and headers are in place, because it describes what the
  // store now holds.
  view.InstallRecord(record);
  view.UpdateDataExtents(0);
  return n;
}

}  // namespace cmp_phase_velocity_detail

// Returns -1 when the line is unusable or a dialog is cancelled, 0 after telling the user that no
// pair qualified, and otherwise the number of traces in the gather.
int CPhaseVelocity::OneCmpGather(CMarlock95View*, const std::string& folder, CCmpGather& gather) {
  using namespace cmp_phase_velocity_detail;
  std::vector<CCmpSource> sources;
  float first = 0.0f, last = 0.0f;
  int maxTraces = 0;
  if (!CollectLine(sources, first, last, maxTraces)) return -1;
  CDlgPhaseVelocityCMP cmp;
  cmp.m_csLabel2 = Tr("CMP distance", "CMP位置");
  cmp.m_csUnit2 = g_csUnit;
  cmp.m_fValue2 = 0.0f;
  cmp.m_bShowMethod = 1;
  CDlgPhaseVelocity curve;
  curve.m_nMinSeparation = 1;
  // The separation here is a step in trace numbers, not metres, so the largest source gather
  // limits the suggested maximum, with 400 as the ceiling.
  curve.m_nMaxSeparation = std::min(maxTraces, 400);
  if (!AskCmpAnalysis(cmp, curve)) return -1;
  if (!BinUsable(cmp.m_fValue1)) return -1;
  CCmpSettings settings;
  settings.binSize = cmp.m_fValue1;
  settings.method = std::clamp(cmp.m_iMethod, 0, 2);
  settings.resolution = curve.m_nResolution;
  settings.minOffset = curve.m_fMinOffset;
  settings.capacity = g_TraceStore.nMaxSamples;
  settings.maxPairStep = maxTraces;
  settings.firstClass = curve.m_nMinSeparation;
  // A maximum below the minimum is raised to it: 5 and 3 build class 5 alone instead of an empty
  // range.
  settings.lastClass = std::max(curve.m_nMaxSeparation, curve.m_nMinSeparation);
  // The pair traces go beside the data through the output gate, put in
  // place together once the gather is built.
  platform::OutputRun pairFiles;
  settings.pairFolder = folder;
  // The correlator keeps this pointer, so the run is declared before it and lives until the gather
  // is built and committed.
  settings.pairFiles = &pairFiles;
  CCmpCorrelator correlator(sources, settings);
  const int traces = correlator.Build(cmp.m_fValue2, gather);
  pairFiles.Commit();
  if (const std::string report = OutputRunReport(pairFiles); !report.empty()) platform::AfxMessageBox(report);
  if (traces == 0)
    platform::AfxMessageBox(platform::Format("No receiver pair lies in the CMP bin at %f.", cmp.m_fValue2));
  return traces;
}

// Builds one trace and one curve per CMP bin, in line order, with traces.rows[i] and shots[i]
// belonging to the same CMP. Returns their number, or -1 with both outputs empty when the user
// cancels or the input is refused.
int CPhaseVelocity::CmpCurves(CMarlock95View* view, CCmpGather& traces,
                              std::vector<CShotPicks>& shots) {
  using namespace cmp_phase_velocity_detail;
  constexpr int kMostCurvePoints = 256;
  traces = CCmpGather();
  shots.clear();
  std::vector<CCmpSource> sources;
  float first = 0.0f, last = 0.0f;
  int maxTraces = 0;
  if (!CollectLine(sources, first, last, maxTraces)) return -1;
  CDlgPhaseVelocityCMP cmp;
  cmp.m_bHideSecond = 1;
  CDlgPhaseVelocity curve;
  curve.m_fMinApparentVelocity = g_SurfaceWaveParams.fMuteVelocityMin;
  curve.m_fMaxApparentVelocity = g_SurfaceWaveParams.fMuteVelocityMax;
  if (!AskCmpAnalysis(cmp, curve)) return -1;
  const float bin = cmp.m_fValue1;
  if (!BinUsable(bin)) return -1;
  // Counted in double so that a tiny bin is caught by the limit below before the value is turned
  // into an int. Receivers from 0 to 46 m with a bin of 4 m give floor(11.5) + 1 = 12 CMPs,
  // starting at 0 to 44 m.
  const double cmps = std::floor((last - first) / bin) + 1.0;
  if (cmps > CPickDataSet::kMaxShots) {
    platform::AfxMessageBox(platform::Format("The line gives %.0f CMPs; a curve set holds at most %d.", cmps,
                                             CPickDataSet::kMaxShots));
    return -1;
  }
  CCmpSettings settings;
  settings.binSize = bin;
  settings.method = 1;
  settings.phaseLists = true;
  settings.resolution = curve.m_nResolution;
  // The offset test is strict, so even a minimum of 0 excludes a receiver standing at the source.
  settings.minOffset = 0.0f;
  settings.maxOffset = 1e7f;
  settings.capacity = g_TraceStore.nMaxSamples;
  settings.maxPairStep = maxTraces;
  // Only neighbouring traces are paired, so each gather has at most one row; the loop relies on
  // this when it takes rows[0] and headers[0].
  settings.firstClass = settings.lastClass = 1;
  const int count = static_cast<int>(cmps);
  // Created once outside the loop, so a trace's spectrum is prepared once although the trace takes
  // part in several CMPs.
  CCmpCorrelator correlator(sources, settings);
  CCommandProgress progress(view, count + 1);
  CCmpGather gather;
  for (int c = 0; c < count; ++c) {
    // Computed from the index rather than by repeated addition, so rounding errors do not build up
    // along the line.
    const float position = first + c * bin;
    // A CMP without pairs adds neither trace nor curve. Once the trace store's limit is reached,
    // further CMPs are not kept either, which keeps the two lists equally long.
    if (correlator.Build(position, gather) > 0 && static_cast<int>(traces.rows.size()) < g_TraceStore.nMaxTraces) {
      progress.DrawText(platform::Format("CMP=%fm nt=%d     ", position, gather.pairs));
      traces.rows.push_back(gather.rows[0]);
      traces.headers.push_back(gather.headers[0]);
      // Build numbers the channels of each gather from 1, so the collected traces need their own
      // running number.
      traces.headers.back().i_channel = static_cast<int>(traces.rows.size());
      traces.pairs += gather.pairs;
      CShotPicks shot;
      shot.fSource = position;
      // The limit of 256 applies to the points examined, before the frequency band is tested, so
      // points below the band use it up too.
      const int points = std::min(static_cast<int>(gather.frequency.size()), kMostCurvePoints);
      for (int k = 0; k < points; ++k) {
        const float f = gather.frequency[static_cast<std::size_t>(k)];
        const float v = gather.velocity[static_cast<std::size_t>(k)];
        if (!(v > 0.0f) || f < curve.m_fMinFrequency || f > curve.m_fMaxFrequency) continue;
        // The pick structure is reused for a dispersion curve: the receiver column holds the
        // frequency, the time column the velocity.
        shot.fReceiver.push_back(f);
        shot.fTime.push_back(v);
        shot.iFlag.push_back(1);
      }
      shot.EvenColumns();
      shots.push_back(std::move(shot));
    }
    // On cancel the partial result is discarded, so callers see either the whole line or nothing.
    if (!progress.Step()) {
      traces = CCmpGather();
      shots.clear();
      return -1;
    }
  }
  // The velocity limits are stored only after a complete run; a cancelled one leaves the global
  // parameters as they were.
  g_SurfaceWaveParams.fMuteVelocityMin = curve.m_fMinApparentVelocity;
  g_SurfaceWaveParams.fMuteVelocityMax = curve.m_fMaxApparentVelocity;
  return static_cast<int>(traces.rows.size());
}

int CMarlock95View::PhaseVelocityOneCmp() {
  CCmpGather gather;
  CPhaseVelocity transform;
  const int result = transform.OneCmpGather(this, SurfaceWaveDataFolder(), gather);
  // Both the cancelled and the empty case end here without a message, as OneCmpGather has already
  // informed the user where needed. The traces in memory are still untouched.
  if (result <= 0) return 0;
  const int n = cmp_phase_velocity_detail::InstallGather(*this, gather, gather.method);
  platform::AfxMessageBox(platform::Format("%d %d ", n, parameter.i_max_samples));
  g_SurfaceWaveParams.iMode = 1;
  Invalidate();
  return 1;
}

int CMarlock95View::PhaseVelocityCmp() {
  CCmpGather traces;
  std::vector<CShotPicks> shots;
  CPhaseVelocity transform;
  const int result = transform.CmpCurves(this, traces, shots);
  // A negative result was cancelled or already explained, whereas 0 means the line was processed
  // without finding a pair, which is reported here.
  if (result < 0) return 0;
  if (result == 0) {
    platform::AfxMessageBox("No CMP of the line received a receiver pair.");
    return 0;
  }
  cmp_phase_velocity_detail::InstallGather(*this, traces, 1);
  // The curves must be in the global pick set before the file is written, because the writer below
  // reads them from there.
  g_PickDataSet.shots = std::move(shots);
  g_PickDataSet.bHasData = 1;
  // A result of the user's: never over a file that is there (the next free name).
  CResultFile::WriteWith(SurfaceWaveDataFolder(), "cmp.pvs",
                         [](const std::string& temporary) { return g_PickDataSet.WritePickFile(temporary, 0, 1, nullptr); });
  Invalidate();
  return 1;
}

void CMarlock95View::OnExtrapolateCmpccGathers() {
  // The extrapolation runs only when the table is allocated. If it adds nothing, the command ends
  // before the undo snapshot, and the traces in memory stay as they are.
  if (g_FileGroup.bTableAllocated != 1 || g_FileGroup.ExtrapolateCmpccGathers() <= 0) return;
  CTraceStore& s = g_TraceStore;
  CCommandTransaction transaction;
  transaction.Begin();
  CNewRecord record;
  record.origin = RecordOrigin::kGather;
  // The current file's gather is read again from the table so that the traces in memory include
  // the extrapolated ones, up to the store's trace limit.
  record.count = g_FileGroup.GetShotGather(s.ppData, s.pHeaders, g_FileGroup.iCurrentFile, s.nMaxTraces);
  InstallRecord(record);
  UpdateDataExtents(0);
  Invalidate();
}
