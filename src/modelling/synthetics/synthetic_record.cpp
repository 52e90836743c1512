/*
 * Shared steps of the synthetic generators: refuse unusable input with a message, place wavelets
 * on trace rows, and install the finished rows as the current record. A generator runs the checks
 * before it touches the trace store, fills rows and headers, and calls FinishSyntheticRecord last,
 * since the maxima are taken from the filled rows. Wavelets are read one-based, and events are
 * scaled by one over the path length.
 */
#include "modelling/synthetics/synthetic_record.h"

#include <algorithm>
#include <cmath>

#include "app/view.h"
#include "core/arrays.h"
#include "core/globals.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "processing/wavelets/wavelet.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "processing/wavelets/wavelet.h"

void SyntheticInputMessage(const std::string& text) { platform::AfxMessageBox(text); }

bool CheckSyntheticRecord(int traces, int samples, float dtMs) {
  // The smaller of the two limits holds. The store is tested first, so the range message below
  // never offers a maximum under 1.
  const int capacity = std::min(g_TraceStore.nMaxTraces, parameter.i_capacity);
  if (!g_TraceStore.ppData || !g_TraceStore.pHeaders || capacity < 1) {
    SyntheticInputMessage(Tr("No memory for traces !", "波形を置くメモリがありません！"));
    return false;
  }
  if (traces < 1 || traces > capacity) {
    SyntheticInputMessage(platform::Format(
        Tr("The number of traces must be 1 to %d (the dimension size) !", "トレース数は 1 から %d にして下さい！"),
        capacity));
    return false;
  }
  if (samples < 1 || samples > g_TraceStore.nMaxSamples) {
    SyntheticInputMessage(platform::Format(
        Tr("The data length must be 1 to %d (the dimension size) !", "データ長は 1 から %d にして下さい！"),
        g_TraceStore.nMaxSamples));
    return false;
  }
  return CheckPositive(dtMs, Tr("Sampling time", "サンプリング時間"));
}

bool CheckPositive(float value, const char* what) {
  // The finite test is needed for infinity, which would pass the comparison with 0.
  if (std::isfinite(value) && value > 0.0f) return true;
  SyntheticInputMessage(platform::Format(Tr("%s must be larger than 0 !", "%s は 0 より大きくして下さい！"), what));
  return false;
}

bool CheckFinite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) {
      SyntheticInputMessage(Tr("Enter numbers !", "数値を入力して下さい！"));
      return false;
    }
  return true;
}

bool CheckPositions(std::initializer_list<double> metres) {
  // Written as a negated "less than" so that NaN is refused too. The limit of 2.0e7 m is 2.0e9 cm,
  // still below the 2147483647 a 32-bit int holds.
  for (double m : metres)
    if (!(std::fabs(m) < 2.0e7)) {
      SyntheticInputMessage(Tr("Receiver and source positions must lie within 20,000 km !",
                               "受振点と震源の位置は 20,000 km 以内にして下さい！"));
      return false;
    }
  return true;
}

// One value more than n, because At(n) reads index n: 100 samples need indices 0..100. A length
// below 1 counts as 1.
CSyntheticWavelet::CSyntheticWavelet(int type, int n, float frequency, float dtMs)
    : m_w(static_cast<std::size_t>(std::max(n, 1)) + 1, 0.0f) {
  GenerateWavelet(type, 0, std::max(n, 1), m_w.data(), frequency, 0.0f, 1.0f, 0.0f, dtMs / 1000.0f);
}

int OnsetIndex(double tMs, float dtMs, int samples) {
  const double index = FloorOfRatio(tMs, dtMs);
  // The range is tested while the index is still a double, since converting a NaN or an oversized
  // value to int is undefined. At 4 ms, an event at 10 ms gets index 2.
  if (!std::isfinite(index) || index < 0.0 || index >= samples) return -1;
  return static_cast<int>(index);
}

// Keeps the division by path finite at zero distance; NaN fails the comparison and comes back
// unchanged.
float EventPath(float path) { return path <= 0.0001f ? 0.0001f : path; }

void ClearRow(float* row, int samples) { std::fill(row, row + std::max(samples, 0), 0.0f); }

// Overwrites the row, so it must come before any AddEvent on the same trace. With onset 3, row[3]
// takes At(1) and row[4] takes At(2). The path is not checked here; callers pass it through
// EventPath if it can be 0.
void PutFirstEvent(float* row, int samples, const CSyntheticWavelet& w, int onset, float path, float scale) {
  ClearRow(row, samples);
  if (onset < 0) return;
  for (int j = onset; j < samples; ++j) row[j] = scale * w.At(j - onset + 1) / path;
}

void AddEvent(float* row, int samples, const CSyntheticWavelet& w, int onset, float path, float scale) {
  if (onset < 0) return;
  // Starts one sample after the onset, so At(1) is not added: with onset 3 the first change is
  // row[4] += scale * At(2) / path.
  for (int j = onset + 1; j < samples; ++j) row[j] += scale * w.At(j - onset + 1) / path;
}

CHeader SyntheticHeader(int channel, int receiverCm, int sourceCm, float dtMs, int samples) {
  CHeader h;
  h.i_channel = channel;
  h.i_receiver = receiverCm;
  h.f_receiver = static_cast<float>(receiverCm);
  h.i_source = sourceCm;
  h.i_gain = 1;
  h.i_component = 1;
  h.f_delay = 1.0f;
  h.f_sampling = dtMs * 1000.0f;
  h.i_samples = samples;
  return h;
}

void RefreshSyntheticMaxima(int traces, int samples) {
  RefreshMaxAmplitudes(traces, samples);
  ResetTraceScales(traces);
}

// Also empties the title, which RunSyntheticBody then tests to decide whether the window's title
// must lose the old file name.
void FinishSyntheticRecord(CMarlock95View* view, int traces, int samples, float dtMs, float distanceFirst,
                           float distanceLast, const CRecordKind& kind, std::optional<CRecordScales> scales) {
  RefreshSyntheticMaxima(traces, samples);
  parameter.i_traces_shown = traces;
  parameter.i_max_samples = samples;
  parameter.i_samples_shown = samples;
  parameter.f_sampling_ms = dtMs;
  parameter.f_time_start = 0.0f;
  // In milliseconds: 8192 samples of 4 ms end at 32768.
  parameter.f_time_end = static_cast<float>(samples) * dtMs;
  parameter.f_first_receiver = distanceFirst;
  parameter.f_last_receiver = distanceLast;
  g_TraceStore.bDataModified = 1;
  g_TraceStore.bTransformedByDft = 0;
  // A made record is no file: the title of the file read before goes.
  parameter.cs_data_title.clear();
  parameter.cs_data_title2.clear();
  // The new traces are the record shown: nothing of the traces before stays
  // with them (picks, flags, selection, gains, readings, shifts); drawn at
  // the scales of its size.
  CNewRecord record;
  record.origin = RecordOrigin::kMade;
  record.count = traces;
  record.kind = kind;
  // The comparisons are strict: 8192 samples get 2, 4096 get 5 and 2048 still get 25.
  record.scales = scales ? *scales : CRecordScales{50.0f, samples > 4096 ? 2.0f : samples > 2048 ? 5.0f : 25.0f};
  HandOverRecord(view, record);
}
