#pragma once
// The synthetic record frame every generator shares: the checks of the
// record's size and values, the wavelet read one-based, the events placed
// on a trace at an onset sample with an amplitude falling as one over the
// path length, the header of a synthetic trace and the finishing step that
// makes the new traces the current set.
//
// A generator replaces the current traces: it takes an undo snapshot first
// (through a CCommandTransaction, so that Cancel in the progress window
// puts everything back) and fills rows 0..N-1 with M samples each.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/record_install.h"
#include "core/header.h"
#include "core/commands/command_transaction.h"
#include "core/commands/trace_steps.h"

class CMarlock95View;

// Shows the message of a refused generator input.
void SyntheticInputMessage(const std::string& text);

// True when a record of `traces` x `samples` every dtMs fits the trace store
// and its values are usable (at least one trace and one sample, a positive
// finite sampling time); otherwise one message and false.
bool CheckSyntheticRecord(int traces, int samples, float dtMs);
// True when value is finite and above 0; otherwise the message "<what> must
// be larger than 0 !" and false.
bool CheckPositive(float value, const char* what);
// True when every value is a finite number; otherwise a message and false.
bool CheckFinite(std::initializer_list<float> values);
// True when every position (m) can be held by a header in whole
// centimetres; otherwise a message and false.
bool CheckPositions(std::initializer_list<double> metres);

// A wavelet of a record, read one-based: At(1) is its first sample. Made by
// GenerateWavelet(type, 0, n, ..., frequency, 0, 1, 0, dtMs / 1000) into a
// buffer of n + 1 values; samples outside the buffer read as 0.
class CSyntheticWavelet {
 public:
  CSyntheticWavelet(int type, int n, float frequency, float dtMs);
  float At(long long k) const { return k >= 0 && k < static_cast<long long>(m_w.size()) ? m_w[k] : 0.0f; }
  const std::vector<float>& Samples() const { return m_w; }

 private:
  std::vector<float> m_w;
};

// Onset sample trunc(tMs / dtMs) of an event at tMs, or -1 when the event
// does not start inside 0..samples-1 (also for times that are not finite).
int OnsetIndex(double tMs, float dtMs, int samples);
// Path lengths at or below 0.0001 m count as 0.0001 m.
float EventPath(float path);

// Every sample of the row 0.
void ClearRow(float* row, int samples);
// The first event of a trace: row[j] = scale w[j - onset + 1] / path for
// j >= onset and 0 before (the whole row 0 when onset is -1). scale is
// -1 in the synthetic records (the direct wave has the wavelet's opposite
// sign).
void PutFirstEvent(float* row, int samples, const CSyntheticWavelet& w, int onset, float path, float scale = -1.0f);
// A further event: row[j] += scale w[j - onset + 1] / path for j > onset
// (scale -1 subtracts it); nothing when onset is -1.
void AddEvent(float* row, int samples, const CSyntheticWavelet& w, int onset, float path, float scale = -1.0f);

// The header of a synthetic trace: channel, positions in centimetres, gain
// 1, component 1, delay 1.0, sampling interval dtMs x 1000 microseconds.
CHeader SyntheticHeader(int channel, int receiverCm, int sourceCm, float dtMs, int samples);

// The finishing step, after the rows and headers 0..traces-1 are filled:
// samples and sampling time; displayed time 0..samples x dtMs and distance
// distanceFirst..distanceLast (m); then the traces installed as a record
// the program made (CMarlock95View::InstallRecord: count, maxima, nothing
// of the traces before, no picks) of the kind given (time-domain waveforms
// unless told), at the scales given or plot scale 50 and horizontal scale
// 25 (5 above 2048 samples, 2 above 4096).
void FinishSyntheticRecord(CMarlock95View* view, int traces, int samples, float dtMs, float distanceFirst,
                           float distanceLast, const CRecordKind& kind = {},
                           std::optional<CRecordScales> scales = std::nullopt);
// Per-trace and overall maxima of the first traces over their samples.
void RefreshSyntheticMaxima(int traces, int samples);

// Makes `traces` new traces in place of the current ones: the undo snapshot,
// then make(i) for every trace with progress and Cancel. False after Cancel
// (everything as before, undo levels included).
template <typename Make>
bool MakeSyntheticTraces(CMarlock95View* view, int traces, Make make) {
  CCommandTransaction transaction;
  transaction.Begin();
  return RunTraceSteps(view, transaction, traces, [&](int i, CCommandProgress&) { make(i); });
}
