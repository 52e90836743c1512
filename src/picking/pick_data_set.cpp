#include "picking/pick_data_set.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/globals.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "display/plots/plot_geometry.h"
#include "surfacewave/surface_wave_params_services.h"

CPickDataSet g_PickDataSet;
int g_bAmplitudePicks = 0;

namespace {

void AddPick(CShotPicks& shot, float receiver, float time, int flag, float extra = 0.0f, float fifth = 0.0f) {
  if (static_cast<int>(shot.fTime.size()) >= CPickDataSet::kMaxPicksPerShot) return;
  shot.EvenColumns();
  shot.fReceiver.push_back(receiver);
  shot.fTime.push_back(time);
  shot.iFlag.push_back(flag);
  shot.fExtra.push_back(extra);
  shot.fFifth.push_back(fifth);
}

CShotPicks NewShot(float source, const CHeader* headers, int count, const float* picks, const std::int32_t* flags) {
  CShotPicks shot;
  shot.fSource = source;
  for (int i = 0; i < count; ++i)
    if (picks[i] > 0.0f) AddPick(shot, CmToMetres(headers[i].i_receiver), picks[i], flags ? flags[i] : 1);
  return shot;
}

}  // namespace

void CShotPicks::EvenColumns() {
  const std::size_t n = fTime.size();
  fReceiver.resize(n, 0.0f);
  iFlag.resize(n, 0);
  fExtra.resize(n, 0.0f);
  fFifth.resize(n, 0.0f);
}

int CPickDataSet::FindShot(float sourcePosition, float tolerance) const {
  for (int i = 0; i < ShotCount(); ++i)
    if (std::fabs(shots[i].fSource - sourcePosition) < tolerance) return i;
  return -1;
}

void CPickDataSet::MergePicks(const CHeader* headers, int count, float* picks, std::int32_t* flags, int dataKind,
                              float recordSource, int* merged) {
  if (!headers || !picks || count < 0) return;
  // A trace at the position of the trace before it repeats it: its pick
  // becomes none (-1, flag 3) and is neither stored nor taken as a deletion.
  std::vector<char> repeats(static_cast<std::size_t>(count), 0);
  for (int i = 1; i < count; ++i) {
    if (!RepeatsPreviousPosition(headers, i, dataKind)) continue;
    repeats[static_cast<std::size_t>(i)] = 1;
    picks[i] = -1.0f;
    if (flags) flags[i] = 3;
  }
  const float sourcePosition = ShotPositionInMemory(dataKind, recordSource);
  if (!bHasData) {
    iKind = 0;
    shots.clear();
    shots.push_back(NewShot(sourcePosition, headers, count, picks, flags));
    bHasData = 1;
    if (merged) *merged = 1;
    return;
  }
  int found = -1;
  if (dataKind == kDataWaveform || dataKind == kDataPhaseVelocity) {
    const float tolerance = dataKind == kDataWaveform ? 0.01f : 0.011f;
    for (int i = 0; i < ShotCount(); ++i)  // the last matching shot counts
      if (std::fabs(shots[i].fSource - sourcePosition) < tolerance) found = i;
  }
  if (found >= 0) {
    CShotPicks& shot = shots[found];
    shot.EvenColumns();
    for (int i = 0; i < count; ++i) {
      if (repeats[static_cast<std::size_t>(i)]) continue;
      const float receiver = CmToMetres(headers[i].i_receiver);
      auto it = std::find_if(shot.fReceiver.begin(), shot.fReceiver.end(),
                             [&](float r) { return std::fabs(r - receiver) < 0.01f; });
      const std::size_t k = static_cast<std::size_t>(it - shot.fReceiver.begin());
      const int flag = flags ? flags[i] : 1;
      if (picks[i] > 0.0f) {
        if (it != shot.fReceiver.end()) {
          shot.fTime[k] = picks[i];
          shot.iFlag[k] = flag;
        } else {
          AddPick(shot, receiver, picks[i], flag);
        }
      } else if (dataKind == kDataPhaseVelocity && picks[i] < -0.1f && it != shot.fReceiver.end()) {
        shot.fTime[k] = -1000.0f;
        shot.iFlag[k] = flag;
      }
    }
  } else if (ShotCount() < kMaxShots) {
    shots.push_back(NewShot(sourcePosition, headers, count, picks, flags));
  }
  DropDeletedAndSort();
  if (merged) *merged = 1;
}

void CPickDataSet::DropDeletedAndSort() {
  // The extra and fifth values move with their picks.
  for (CShotPicks& shot : shots) {
    shot.EvenColumns();
    CShotPicks kept;
    kept.fSource = shot.fSource;
    kept.fShotValue = shot.fShotValue;
    std::vector<std::size_t> order(shot.fTime.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return shot.fReceiver[a] < shot.fReceiver[b]; });
    for (std::size_t k : order)
      if (shot.fTime[k] > -1000.0f)
        AddPick(kept, shot.fReceiver[k], shot.fTime[k], shot.iFlag[k], shot.fExtra[k], shot.fFifth[k]);
    shot = std::move(kept);
  }
  std::stable_sort(shots.begin(), shots.end(),
                   [](const CShotPicks& a, const CShotPicks& b) { return a.fSource < b.fSource; });
}

void CPickDataSet::NormalizeExtraValues() {
  float largest = 0.0f;
  for (CShotPicks& shot : shots) {
    shot.EvenColumns();
    for (float v : shot.fExtra) largest = std::max(largest, v);
  }
  if (!(largest > 0.0f)) return;
  for (CShotPicks& shot : shots)
    for (float& v : shot.fExtra) v /= largest;
}

void CPickDataSet::Reset() {
  Clear();
  blocks = CPickCarriedBlocks{};
  iKind = 0;
  iFormatLevel = 0;
  fSpacing = 0.0f;
  if (IsSharedBlockMapped()) RefreshSharedBlock();
}

void MergePicksIntoPickDataSet(const CHeader* headers, int count, float* picks, std::int32_t* flags,
                               int dataKind, float recordSource) {
  g_PickDataSet.MergePicks(headers, count, picks, flags, dataKind, recordSource);
}

float PickShotPosition(int dataKind, float sourcePosition, float sourceOffset, const CHeader* gather,
                       int gatherCount, int useSourcePosition) {
  if (dataKind != kDataPhaseVelocity || useSourcePosition == 1 || !gather || gatherCount < 1) return sourcePosition;
  const float spread = static_cast<float>(gather[gatherCount - 1].i_receiver - gather[0].i_receiver);
  return CmToMetres(spread * 0.5f) + sourceOffset;
}

float ShotPositionInMemory(int dataKind, float sourcePosition) {
  const CPhaseVelocityImageRecord record = PhaseVelocityImageRecord();
  return PickShotPosition(dataKind, sourcePosition, record.sourceOffset, record.gather, record.gatherCount,
                          record.useSourcePosition);
}

float CurrentPickShotPosition() { return ShotPositionInMemory(parameter.i_data_kind, g_fSourcePosition); }

int LoadShotPicksIntoTraces() {
  const CTraceStore& s = g_TraceStore;
  const int n = std::min(parameter.i_number_of_traces, parameter.i_capacity);
  if (!s.pHeaders || !parameter.pf_pick || !parameter.pi_pick_flag) return 0;
  for (int i = 0; i < n; ++i) {
    parameter.pf_pick[i] = kNoPick;
    parameter.pi_pick_flag[i] = 3;
  }
  if (g_PickDataSet.ShotCount() == 0) return 0;
  const int kind = parameter.i_data_kind;
  if (kind != kDataWaveform && kind != kDataPhaseVelocity) return 0;
  const int shotIndex = g_PickDataSet.FindShot(CurrentPickShotPosition(), 0.011f);
  if (shotIndex < 0) return 0;
  if (kind == kDataWaveform && g_bAmplitudePicks != 1) {
    const CShotPicks& shot = g_PickDataSet.shots[static_cast<std::size_t>(shotIndex)];
    for (int i = 0; i < n; ++i) {
      const float receiver = CmToMetres(s.pHeaders[i].i_receiver);
      for (std::size_t k = 0; k < shot.fTime.size(); ++k)
        if (std::fabs(shot.fReceiver[k] - receiver) < 0.0001f) {
          parameter.pf_pick[i] = shot.fTime[k];
          parameter.pi_pick_flag[i] = shot.iFlag[k];
        }
    }
  }
  return 1;
}
