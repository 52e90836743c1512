// A received record's raw counts into trace rows and headers, the headers of
// an empty screen, and the stacking accumulator.
#include <algorithm>
#include <cstring>

#include "acquisition/acquisition.h"
#include "acquisition/backend/acquisition_geometry.h"
#include "core/header.h"
#include "core/trace_store.h"

namespace record_conversion_detail {

void FillHeader(CHeader& h, int channel, int receiverCm, int sourceCm, int gain, float intervalUs, int samples) {
  h.i_channel = channel;
  h.i_receiver = receiverCm;
  h.i_source = sourceCm;
  h.i_gain = gain;
  h.i_component = 1;
  h.f_delay = 0.0f;
  h.f_sampling = intervalUs;
  h.i_samples = samples;
  h.f_receiver = static_cast<float>(receiverCm);
  h.i_recorded_channel = channel;
}

}  // namespace record_conversion_detail

int CAcquisition::ConvertRecord(float** rows, CHeader* headers) {
  using record_conversion_detail::FillHeader;
  if (!m_bConversionFactorSet) {
    m_fConversionFactor = fFullScaleVolts / static_cast<float>(nFullScaleCounts);
    m_bConversionFactorSet = 1;
  }
  const float f = m_fConversionFactor;
  SubtractChannelOffsets();

  const int withAux = SaveAux != 0 ? 1 : 0;
  // The recorder's inputs are rows 0-23; its auxiliary input is row 24.
  int n = std::min(ChannelCount(), kLibraryChannels);
  if (g_TraceStore.nMaxTraces > 0) n = std::min(n, g_TraceStore.nMaxTraces - withAux);
  n = std::max(n, 0);
  int ns = RecordSamples();
  if (g_TraceStore.nMaxSamples > 0) ns = std::min(ns, g_TraceStore.nMaxSamples);
  const float interval = SampleIntervalUs();
  const int source = SourcePositionCm();

  for (int i = 0; i < n; ++i) FillHeader(headers[i], i, ReceiverPositionCm(i), source, 0, interval, ns);

  for (int i = 0; i < n; ++i) {
    float* row = rows[i];
    if (hold_bf[i] == 1) {
      if (nStackCount == 0) std::fill(row, row + ns, 0.0f);
      headers[i].i_gain = static_cast<int>(GainOfCode(gain_map[i]));
      continue;
    }
    const int source_row = CableRowOfChannel(i, 0);
    const float g = GainOfCode(gain_map[source_row]);
    const std::int32_t* raw = RawRow(source_row);
    const float scale = f / g;
    for (int j = 0; j < ns; ++j) row[j] = static_cast<float>(raw[j]) * scale;
    headers[i].i_gain = static_cast<int>(g);
  }

  if (!withAux) return n;
  FillHeader(headers[n], n, ReceiverPositionCm(n), source, 0, interval, ns);
  const int aux = std::clamp(iAuxChannel, 0, kRawRowCount - 1);
  const float g = GainOfCode(gain_map[aux]);
  const std::int32_t* raw = RawRow(aux);
  for (int j = 0; j < ns; ++j) rows[n][j] = static_cast<float>(raw[j]) / g * f;
  headers[n].i_gain = static_cast<int>(g);
  return n + 1;
}

int CAcquisition::FillChannelTable(CHeader* headers) {
  const int n = ChannelCount() + 1;
  const int count = g_TraceStore.nMaxTraces > 0 ? std::min(n, g_TraceStore.nMaxTraces) : n;
  const float interval = AcquisitionReceiverInterval();
  for (int i = 0; i < count; ++i)
    record_conversion_detail::FillHeader(headers[i], i, static_cast<int>(MetresToCm(static_cast<float>(i) * interval)),
                                         0, 10, SampleIntervalUs(), RecordSamples());
  return count;
}

int CAcquisitionPellow::FillChannelTable(CHeader* headers) {
  const int n = g_TraceStore.nMaxTraces > 0 ? std::min(nPellowChanneles, g_TraceStore.nMaxTraces) : nPellowChanneles;
  const float interval = AcquisitionReceiverInterval();
  for (int i = 0; i < n; ++i)
    record_conversion_detail::FillHeader(headers[i], i, static_cast<int>(MetresToCm(static_cast<float>(i) * interval)),
                                         0, 10, SampleIntervalUs(), RecordSamples());
  return n;
}

void CAcquisition::StackRecord(int n, float** accumulator, CHeader* accumulatorHeaders, float** rows,
                               const CHeader* headers, int capacity) {
  if (nStackCount == 0) {
    // A new stack: nothing of an earlier one may show through, neither
    // beyond this record's samples nor in rows it does not have.
    for (int i = 0; i < std::max(n, m_nStackTraces); ++i) std::fill(accumulator[i], accumulator[i] + capacity, 0.0f);
    m_nStackTraces = n;
    if (accumulatorHeaders)
      for (int i = 0; i < n; ++i) accumulatorHeaders[i] = headers[i];
  } else {
    // Later records add onto the traces the stack has.
    n = std::min(n, m_nStackTraces);
  }
  for (int i = 0; i < n; ++i) {
    const int ns = std::min(headers[i].i_samples, capacity);
    if (ns < 1) continue;
    float* acc = accumulator[i];
    const float* in = rows[i];
    if (nStackCount == 0) std::copy(in, in + ns, acc);
    else
      for (int j = 0; j < ns; ++j) acc[j] += in[j];
  }
  ++nStackCount;
}

int CAcquisition::ShowStack(float** accumulator, const CHeader* accumulatorHeaders, float** rows, CHeader* headers,
                            int capacity) const {
  for (int i = 0; i < m_nStackTraces; ++i) {
    std::copy(accumulator[i], accumulator[i] + capacity, rows[i]);
    if (accumulatorHeaders && headers) headers[i] = accumulatorHeaders[i];
  }
  return m_nStackTraces;
}

void CAcquisition::ResetStack() { nStackCount = 0; }
