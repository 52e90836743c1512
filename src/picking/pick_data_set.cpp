/*
 * Keeps picks grouped by shot and moves them between that set and the per-trace pick arrays.
 * MergePicks carries trace picks into the set, matching shot and receiver positions within small
 * tolerances, and finishes with DropDeletedAndSort; LoadShotPicks goes the other way and
 * overwrites the trace arrays. Within a shot the five columns are parallel: index k means the same
 * pick in each, and the length of fTime is the pick count. Deletion takes two steps, a time of
 * -1000 as the mark and a later pass that removes it.
 */
#include "picking/pick_data_set.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/globals.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_shots.h"
#include "core/store/trace_store.h"
#include "display/plots/plot_geometry.h"

CPickDataSet g_PickDataSet;
int g_bAmplitudePicks = 0;

namespace {

// A pick beyond the limit is dropped without notice. The columns are evened before the push, since
// a short one would otherwise put the new value at the index of an older pick.
void AddPick(CShotPicks& shot, float receiver, float time, int flag, float extra = 0.0f, float fifth = 0.0f) {
  if (static_cast<int>(shot.fTime.size()) >= CPickDataSet::kMaxPicksPerShot) return;
  shot.EvenColumns();
  shot.fReceiver.push_back(receiver);
  shot.fTime.push_back(time);
  shot.iFlag.push_back(flag);
  shot.fExtra.push_back(extra);
  shot.fFifth.push_back(fifth);
}

}  // namespace

// fTime sets the length: with 3 times and 2 extra values the third extra becomes 0, and a column
// longer than fTime is cut.
void CShotPicks::EvenColumns() {
  const std::size_t n = fTime.size();
  fReceiver.resize(n, 0.0f);
  iFlag.resize(n, 0);
  fExtra.resize(n, 0.0f);
  fFifth.resize(n, 0.0f);
}

// The comparison is strict, so a shot exactly at the tolerance does not match. The first match
// wins here, whereas MergePicks takes the last.
int CPickDataSet::FindShot(float sourcePosition, float tolerance) const {
  for (int i = 0; i < ShotCount(); ++i)
    if (std::fabs(shots[i].fSource - sourcePosition) < tolerance) return i;
  return -1;
}

void CPickDataSet::MergePicks(const CHeader* headers, int count, float* picks, std::int32_t* flags, int dataKind,
                              int positionsExchanged, int* merged) {
  if (!headers || !picks || count < 0) return;
  // A trace at the position of the trace before it (of the same shot)
  // repeats it: its pick becomes none (-1, flag 3) and is neither stored
  // nor taken as a deletion.
  std::vector<char> repeats(static_cast<std::size_t>(count), 0);
  for (int i = 1; i < count; ++i) {
    if (!RepeatsPreviousPosition(headers, i, dataKind)) continue;
    repeats[static_cast<std::size_t>(i)] = 1;
    picks[i] = -1.0f;
    if (flags) flags[i] = 3;
  }
  // The first merge into an empty set starts it afresh as kind 0, so a kind left from earlier does
  // not stick to new picks.
  if (!bHasData) {
    iKind = 0;
    shots.clear();
    bHasData = 1;
  }
  // Each trace's pick goes into its own shot: the traces are taken shot by
  // shot, in the order their shots first appear.
  std::vector<char> done(static_cast<std::size_t>(count), 0);
  // Shot positions 0, 10, 0 give the groups {0, 2} and {1}. The inner loop can start at first
  // because the traces before it are already done.
  for (int first = 0; first < count; ++first) {
    if (done[static_cast<std::size_t>(first)]) continue;
    const float shotPosition = PickPlaceOf(headers[first], positionsExchanged).shot;
    std::vector<int> traces;
    for (int i = first; i < count; ++i)
      if (!done[static_cast<std::size_t>(i)] && SameShot(PickPlaceOf(headers[i], positionsExchanged).shot, shotPosition)) {
        done[static_cast<std::size_t>(i)] = 1;
        traces.push_back(i);
      }
    int found = -1;
    // For other data kinds found stays -1, so each group becomes a new shot.
    if (dataKind == kDataWaveform || dataKind == kDataPhaseVelocity) {
      const float tolerance = dataKind == kDataWaveform ? 0.01f : 0.011f;
      for (int k = 0; k < ShotCount(); ++k)  // the last matching shot counts
        if (std::fabs(shots[k].fSource - shotPosition) < tolerance) found = k;
    }
    if (found < 0) {
      // A full set skips only groups that need a new shot; shots already held still take their
      // picks.
      if (ShotCount() >= kMaxShots) continue;
      CShotPicks shot;
      shot.fSource = shotPosition;
      shots.push_back(shot);
      found = ShotCount() - 1;
    }
    // This reference is taken after the push_back above, which may move the whole vector.
    CShotPicks& shot = shots[static_cast<std::size_t>(found)];
    shot.EvenColumns();
    for (int i : traces) {
      if (repeats[static_cast<std::size_t>(i)]) continue;
      const float receiver = PickPlaceOf(headers[i], positionsExchanged).receiver;
      auto it = std::find_if(shot.fReceiver.begin(), shot.fReceiver.end(),
                             [&](float r) { return std::fabs(r - receiver) < 0.01f; });
      const std::size_t k = static_cast<std::size_t>(it - shot.fReceiver.begin());
      const int flag = flags ? flags[i] : 1;
      // A time of 12.5 replaces the pick at that receiver or adds one; 0 changes nothing. A
      // replaced pick keeps its extra and fifth values, and an added one gets 0 for both.
      if (picks[i] > 0.0f) {
        if (it != shot.fReceiver.end()) {
          shot.fTime[k] = picks[i];
          shot.iFlag[k] = flag;
        } else {
          AddPick(shot, receiver, picks[i], flag);
        }
      } else if (dataKind == kDataPhaseVelocity && picks[i] < -0.1f && it != shot.fReceiver.end()) {
        // Only a mark: the entry stays in the columns until DropDeletedAndSort leaves it out.
        shot.fTime[k] = -1000.0f;
        shot.iFlag[k] = flag;
      }
    }
  }
  // A shot that got no pick is no shot of the set.
  shots.erase(std::remove_if(shots.begin(), shots.end(), [](const CShotPicks& s) { return s.fTime.empty(); }),
              shots.end());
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
    // The sort works on indices so that all five columns follow one order: receivers 20, 5, 10
    // give the order 1, 2, 0. Picks at equal receivers keep their sequence.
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

// One divisor serves all shots, so values stay comparable between them: 2 and 4 in one shot and 8
// in another become 0.25, 0.5 and 1.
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
  // Comes last, so that the block receives the emptied set; an unmapped block is not mapped for
  // this.
  if (IsSharedBlockMapped()) RefreshSharedBlock();
}

float PickShotPosition(int dataKind, float sourcePosition, float sourceOffset, const CHeader* gather,
                       int gatherCount, int useSourcePosition) {
  if (dataKind != kDataPhaseVelocity || useSourcePosition == 1 || !gather || gatherCount < 1) return sourcePosition;
  // Receivers at 500 and 5100 cm with an offset of 5 m give a spread of 4600 cm, half of it 23 m,
  // and a position of 28 m.
  const float spread = static_cast<float>(gather[gatherCount - 1].i_receiver - gather[0].i_receiver);
  return CmToMetres(spread * 0.5f) + sourceOffset;
}

int LoadShotPicks(const CPickDataSet& set, const CHeader* headers, int count, int dataKind, int positionsExchanged,
                  float* picks, std::int32_t* flags, bool keepUnmatched,
                  const std::function<void(int trace, float time)>& taken) {
  if (!headers || !picks || !flags || count < 1) return 0;
  // Clearing comes before the test for an empty set, so loading from an empty set still removes
  // old picks.
  for (int i = 0; i < count && !keepUnmatched; ++i) {
    picks[i] = kNoPick;
    flags[i] = 3;
  }
  if (set.ShotCount() == 0) return 0;
  if (dataKind != kDataWaveform && dataKind != kDataPhaseVelocity) return 0;
  int matched = 0;
  for (int i = 0; i < count; ++i) {
    const CPickPlace place = PickPlaceOf(headers[i], positionsExchanged);
    const int shotIndex = set.FindShot(place.shot, kSameShotTolerance);
    if (shotIndex < 0) continue;
    matched = 1;
    // Phase-velocity images only report whether a shot matched; their traces get no pick from
    // here.
    if (dataKind != kDataWaveform) continue;
    const CShotPicks& shot = set.shots[static_cast<std::size_t>(shotIndex)];
    // The loop does not stop at a match: with two picks in reach the later one stays, and taken
    // runs for both.
    for (std::size_t k = 0; k < shot.fTime.size(); ++k)
      if (std::fabs(shot.fReceiver[k] - place.receiver) < 0.0001f) {
        picks[i] = shot.fTime[k];
        flags[i] = shot.iFlag[k];
        if (taken) taken(i, shot.fTime[k]);
      }
  }
  return matched;
}

int LoadShotPicksIntoTraces() {
  const CTraceStore& s = g_TraceStore;
  // The smaller of the two counts keeps the loops within the arrays' capacity.
  const int n = std::min(parameter.i_number_of_traces, parameter.i_capacity);
  if (!s.pHeaders || !parameter.pf_pick || !parameter.pi_pick_flag) return 0;
  // Amplitude picks are not arrival times: the traces get none of them.
  if (parameter.i_data_kind == kDataWaveform && g_bAmplitudePicks == 1) {
    for (int i = 0; i < n; ++i) {
      parameter.pf_pick[i] = kNoPick;
      parameter.pi_pick_flag[i] = 3;
    }
    return 0;
  }
  return LoadShotPicks(g_PickDataSet, s.pHeaders, n, parameter.i_data_kind, parameter.i_positions_exchanged,
                       parameter.pf_pick, parameter.pi_pick_flag);
}

// The pointers point into set.shots and become invalid once shots are added, removed or sorted, so
// use them before the next merge or reset. The break lists a shot once, however many traces belong
// to it.
std::vector<const CShotPicks*> ShotsOfRecord(const CPickDataSet& set, const CHeader* headers, int count,
                                             int positionsExchanged) {
  std::vector<const CShotPicks*> found;
  for (const CShotPicks& shot : set.shots) {
    for (int i = 0; i < count; ++i)
      if (SameShot(PickPlaceOf(headers[i], positionsExchanged).shot, shot.fSource)) {
        found.push_back(&shot);
        break;
      }
  }
  return found;
}
