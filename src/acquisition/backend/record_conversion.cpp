// A received record's raw counts into trace rows and headers, the headers of
// an empty screen, and the stacking accumulator.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/backend/acquisition_geometry.h"
#include "core/header.h"
#include "core/globals.h"
#include "core/store/trace_store.h"
#include "platform/text.h"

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
  // One trace per recorded input, at its receiver, in receiver order (the
  // inputs are rows 0-23; the auxiliary input is row 24).
  const CChannelLayout layout = Layout();
  int n = layout.Count();
  if (g_TraceStore.nMaxTraces > 0) n = std::min(n, g_TraceStore.nMaxTraces - withAux);
  n = std::max(n, 0);
  int ns = RecordSamples();
  if (g_TraceStore.nMaxSamples > 0) ns = std::min(ns, g_TraceStore.nMaxSamples);
  const float interval = SampleIntervalUs();
  const int source = SourcePositionCm();

  for (int i = 0; i < n; ++i) {
    const CChannelLayout::Channel& channel = layout.Channels()[static_cast<std::size_t>(i)];
    FillHeader(headers[i], i, ReceiverPositionCm(channel.receiver), source, 0, interval, ns);
    float* row = rows[i];
    const float g = GainOfCode(gain_map[channel.input]);
    headers[i].i_gain = static_cast<int>(g);
    if (hold_bf[i] == 1) {
      if (nStackCount == 0) std::fill(row, row + ns, 0.0f);
      continue;
    }
    const std::int32_t* raw = RawRow(channel.input);
    const float scale = f / g;
    for (int j = 0; j < ns; ++j) row[j] = static_cast<float>(raw[j]) * scale;
  }

  if (!withAux) return n;
  // The auxiliary trace follows the last receiver of the spread.
  FillHeader(headers[n], n, ReceiverPositionCm(layout.ReceiverRows()), source, 0, interval, ns);
  const int aux = std::clamp(iAuxChannel, 0, kRawRowCount - 1);
  const float g = GainOfCode(gain_map[aux]);
  const std::int32_t* raw = RawRow(aux);
  for (int j = 0; j < ns; ++j) rows[n][j] = static_cast<float>(raw[j]) / g * f;
  headers[n].i_gain = static_cast<int>(g);
  return n + 1;
}

std::string CAcquisition::CountBeyondWidth() {
  const CChannelLayout layout = Layout();
  const int ns = std::clamp(RecordSamples(), 0, kRawRowSamples);
  std::vector<int> inputs;
  for (const CChannelLayout::Channel& channel : layout.Channels()) inputs.push_back(channel.input);
  if (SaveAux != 0) inputs.push_back(std::clamp(iAuxChannel, 0, kRawRowCount - 1));
  const std::int64_t lowest = -static_cast<std::int64_t>(nFullScaleCounts), highest = nFullScaleCounts - 1;
  for (int input : inputs) {
    if (input < 0 || input >= kRawRowCount) continue;
    const std::int32_t* raw = RawRow(input);
    for (int j = 0; j < ns; ++j)
      if (raw[j] < lowest || raw[j] > highest)
        return platform::Format(Tr("The recorder gave the count %d at sample %d of channel %d, beyond its range of "
                                   "%lld to %lld: the record is not taken.",
                                   "記録器がチャンネル %3$d のサンプル %2$d に %1$d を返しました。範囲 (%4$lld から "
                                   "%5$lld) を超えるため、記録を取り込みません。"),
                                raw[j], j + 1, input + 1, static_cast<long long>(lowest),
                                static_cast<long long>(highest));
  }
  return std::string();
}

namespace record_conversion_detail {

// The headers of the recorded channels (and the auxiliary one) with the
// empty screen's values: receivers from the first one at the interval
// (no first-receiver offset), source 0, gain 10.
int FillEmptyChannels(const CAcquisition& a, CHeader* headers, bool withAux) {
  const CChannelLayout layout = a.Layout();
  const int n = layout.Count() + (withAux ? 1 : 0);
  const int count = g_TraceStore.nMaxTraces > 0 ? std::min(n, g_TraceStore.nMaxTraces) : n;
  const float interval = AcquisitionReceiverInterval();
  for (int i = 0; i < count; ++i) {
    const int receiver = i < layout.Count() ? layout.Channels()[static_cast<std::size_t>(i)].receiver : layout.ReceiverRows();
    FillHeader(headers[i], i, static_cast<int>(MetresToCm(static_cast<float>(receiver) * interval)), 0, 10,
               a.SampleIntervalUs(), a.RecordSamples());
  }
  return count;
}

}  // namespace record_conversion_detail

int CAcquisition::FillChannelTable(CHeader* headers) {
  return record_conversion_detail::FillEmptyChannels(*this, headers, true);
}

int CAcquisitionPellow::FillChannelTable(CHeader* headers) {
  return record_conversion_detail::FillEmptyChannels(*this, headers, false);
}

bool CAcquisition::StackRecord(int n, float** accumulator, CHeader* accumulatorHeaders, float** rows,
                               const CHeader* headers, int capacity, std::string* refusal) {
  if (nStackCount > 0) {
    // Later records add onto the traces the stack has, and only when every
    // sum stays a finite number: a stack is never kept with a sample the
    // program could not save or read back.
    n = std::min(n, m_nStackTraces);
    for (int i = 0; i < n; ++i) {
      const int ns = std::min(headers[i].i_samples, capacity);
      for (int j = 0; j < ns; ++j) {
        const float sum = accumulator[i][j] + rows[i][j];
        if (std::isfinite(sum)) continue;
        if (refusal)
          *refusal = platform::Format(
              Tr("Adding this record to the stack makes sample %d of trace %d %s (%g + %g), beyond the range of "
                 "numbers.\nThe record was not stacked; the stack stays as it was.",
                 "この記録をスタックするとサンプル %d（トレース %d）が%s（%g + %g）になり、数値の範囲を超えます。"
                 "\n記録はスタックしませんでした。スタックは元のままです。"),
              j + 1, i + 1, std::isnan(sum) ? Tr("not a number", "数値でない値") : Tr("infinite", "無限大"),
              static_cast<double>(accumulator[i][j]),
              static_cast<double>(rows[i][j]));
        return false;
      }
    }
  } else {
    // A new stack: nothing of an earlier one may show through, neither
    // beyond this record's samples nor in rows it does not have.
    for (int i = 0; i < std::max(n, m_nStackTraces); ++i) std::fill(accumulator[i], accumulator[i] + capacity, 0.0f);
    m_nStackTraces = n;
    if (accumulatorHeaders)
      for (int i = 0; i < n; ++i) accumulatorHeaders[i] = headers[i];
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
  return true;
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
