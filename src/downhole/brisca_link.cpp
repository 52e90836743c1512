// The link to the logging program Brisca: its start with the fixed command
// line, the depth-time table and waveforms handed over in its shared blocks,
// and the text commands sent to it over the message bus.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/globals.h"
#include "app/message_link.h"
#include "core/settings_section.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "downhole/downhole_table.h"
#include "links/sibling_launch.h"
#include "platform/text.h"

// Counts, floats and samples are copied into the blocks as raw memory, with no byte swapping.
static_assert(std::endian::native == std::endian::little, "the logging program's blocks are little-endian");

namespace brisca_link_detail {

// A NUL-terminated label in the 160-byte field (the logging program reads
// the family's Japanese texts in CP932).
std::string LabelField(const std::string& utf8) {
  std::string text = g_iLanguage == 1 ? platform::Utf8ToCp932(utf8) : utf8;
  // Cut to one byte less than the field, so the padding below adds at least one NUL even after a
  // long label.
  text.resize(brisca::kLabelSize - 1 < text.size() ? brisca::kLabelSize - 1 : text.size());
  text.resize(brisca::kLabelSize, '\0');
  return text;
}

}  // namespace brisca_link_detail

// Writes one pair of blocks: the depth-time list into data and the traces into wave. Only the data
// block decides the result; if the wave block cannot be mapped or written, the list is still
// handed over. The times list must be at least as long as the depths list, because both are read
// with the same count.
int CDownholeTable::FillBlocks(CSharedBlock& data, const char* dataName, CSharedBlock& wave, const char* waveName,
                               const std::vector<float>& depths, const std::vector<float>& times,
                               const CTraceParams& info, const CHeader* headers, float** rows, int traces,
                               float shiftMs, const std::string& label) {
  using namespace brisca;
  // A block that is already mapped is used again, so later calls refresh the same memory.
  if (!data.IsMapped()) data.MapSharedMemory(dataName, kDataSize);
  if (!wave.IsMapped()) wave.MapSharedMemory(waveName, kWaveSize);
  if (!data.IsMapped()) return 0;
  // The block holds 1024 depths; a longer list keeps its first 1024.
  const int count = std::min<int>(static_cast<int>(depths.size()), kMaxDepths);
  // An empty list passes through here without a write. The waveforms are still stored before the
  // function returns 0 further down.
  if (count > 0 && (!data.Write(kDepths, depths.data(), 4u * static_cast<std::size_t>(count)) ||
                    !data.Write(kTimes, times.data(), 4u * static_cast<std::size_t>(count))))
    return 0;

  if (wave.IsMapped()) {
    // With traces 0, as for two-receiver data, the block is told that it holds no traces and the
    // loop below does not run.
    const int m = std::clamp(traces, 0, kMaxTraces);
    const std::int32_t words[2] = {m, info.i_plot_mode};
    wave.Write(0, &words[0], 4);
    wave.Write(kPlotMode, &words[1], 4);
    std::vector<float> row(static_cast<std::size_t>(kMaxSamples));
    for (int i = 0; i < m && headers && rows; ++i) {
      const CHeader& h = headers[i];
      const float depth = CmToMetres(h.i_receiver);
      // The header's sampling interval is in microseconds, the block's in milliseconds.
      const float dt = h.f_sampling / 1000.0f;
      // The block takes at most 4096 samples of a trace; a shifted trace
      // reads them from anywhere in its own length.
      int length = std::max(h.i_samples, 0);
      if (g_TraceStore.nMaxSamples > 0) length = std::min(length, g_TraceStore.nMaxSamples + 1);
      // Two limits are kept apart: samples is how many values are handed over, length how far the
      // source may be read.
      const int samples = std::min(length, kMaxSamples);
      const std::int32_t n = samples, component = h.i_component;
      const auto at = static_cast<std::size_t>(i) * 4;
      wave.Write(kTraceDepths + at, &depth, 4);
      wave.Write(kTraceIntervals + at, &dt, 4);
      wave.Write(kTraceSamples + at, &n, 4);
      wave.Write(kTraceComponents + at, &component, 4);
      // The shift as whole samples, rounded towards zero. A shift of 10 ms at 2 ms per sample
      // gives -5, so output sample 5 takes source sample 0 and the first five stay zero. A shift
      // of -10 ms gives 5 and the output starts at source sample 5.
      const double lag = dt > 0.0f ? std::trunc(-static_cast<double>(shiftMs) / dt) : 0.0;
      // Clamped while still a double, because converting an out-of-range value to an integer is
      // undefined.
      const long s = static_cast<long>(std::clamp(lag, -1.0e9, 1.0e9));
      // The row is used again for every trace, so the previous trace's samples must be cleared.
      std::fill(row.begin(), row.end(), 0.0f);
      for (int k = 0; k < samples && rows[i]; ++k) {
        const long src = k + s;
        if (src >= 0 && src < length) row[static_cast<std::size_t>(k)] = rows[i][src];
      }
      // The whole row is written, zeros included, so a shorter trace leaves nothing behind from an
      // earlier hand-over. Each trace has a fixed slot of kMaxSamples floats.
      wave.Write(kSamples + static_cast<std::size_t>(i) * kMaxSamples * 4, row.data(), row.size() * 4);
    }
  }
  if (count < 1) return 0;
  const std::int32_t n = count;
  const std::string field = brisca_link_detail::LabelField(label);
  // The count is written after the lists it describes, and the label only if the count went in.
  return data.Write(0, &n, 4) && data.Write(kLabel, field.data(), field.size()) ? 1 : 0;
}

// Appends the depths and times to hand over and returns how many traces' waveforms go with them.
// The vertical flag chooses the Sub lists, but has no effect on two-receiver data.
int CDownholeTable::HandOverList(int groupDownholeMode, bool vertical, int traces, std::vector<float>& depths,
                                 std::vector<float>& times) {
  // Two-receiver data hand over cumulative times and no waveforms.
  if (groupDownholeMode >= 2 && groupDownholeMode <= 4) {
    CumulativeTimes(depths, times);
    return 0;
  }
  const std::vector<Row>& d = vertical ? m_DSub : m_D;
  const std::vector<Row>& t = vertical ? m_TSub : m_T;
  // Depths and times are appended in pairs, from the first column of each row, so both lists keep
  // the same length.
  for (int i = 0; i < std::min(vertical ? m_nDepthSub : m_nDepth, m_nCapacity); ++i) {
    depths.push_back(d[static_cast<std::size_t>(i)][0]);
    times.push_back(t[static_cast<std::size_t>(i)][0]);
  }
  return traces;
}

// Fills the main blocks. The pre-trigger shift is applied to the waveforms only; the picked times
// go over as they are in the list.
int CDownholeTable::FillBriscaSharedMemory(const CTraceParams& info, const CHeader* headers, float** rows,
                                           const std::string& unit, int groupDownholeMode, float preTriggerShiftMs) {
  std::vector<float> depths, times;
  const int traces = HandOverList(groupDownholeMode, false, info.i_number_of_traces, depths, times);
  const std::string label =
      platform::Format(g_iLanguage == 1 ? "深  度 (%s)" : "Depth (%s)", unit.c_str());
  return FillBlocks(m_Data1024, brisca::kDataBlock, m_Waveform, brisca::kWaveBlock, depths, times, info, headers, rows,
                    traces, preTriggerShiftMs, label);
}

// The counterpart for the Sub blocks. Its shift argument is left unnamed and 0 is passed on, so
// these waveforms keep their own time origin.
int CDownholeTable::FillBriscaSharedMemorySub(const CTraceParams& info, const CHeader* headers, float** rows,
                                              const std::string& unit, int groupDownholeMode, float) {
  std::vector<float> depths, times;
  const int traces = HandOverList(groupDownholeMode, true, info.i_number_of_traces, depths, times);
  return FillBlocks(m_Data1024Sub, brisca::kDataBlockSub, m_WaveformSub, brisca::kWaveBlockSub, depths, times, info,
                    headers, rows, traces, 0.0f, platform::Format("Depth(%s)", unit.c_str()));
}

int CDownholeTable::LaunchBrisca(const std::string& dataKind, const std::string& layoutWord, int downholeMode,
                                 int analyzePWaveTogether) {
  std::string before = m_csBriscaPath;
  // The arguments are positional. Two-receiver mode 2 with P waves analysed together gives "
  // -Marlock95 -DownholeSeismic -1024 -2 -1" for the data kind and layout word the view passes.
  bool started = LaunchSibling(m_csBriscaPath, BriscaProgram(),
                               SiblingArguments(platform::Format(" -Marlock95 -%s -%s -%d -%d", dataKind.c_str(),
                                                                 layoutWord.c_str(), downholeMode, analyzePWaveTogether)));
  // LaunchSibling may replace the path it is given; the setting is written only when the start
  // worked with a path other than the stored one.
  if (started && m_csBriscaPath != before) WriteProfileString("general", kBriscaPathSetting, m_csBriscaPath);
  return started ? 1 : 0;
}

int CDownholeTable::FindBriscaWindow() {
  if (!g_pMessageBus) return 0;
  // The bus lists only this user's endpoints; the first of the logging
  // program's becomes its window.
  std::vector<platform::EndpointId> peers = g_pMessageBus->FindPeers("Brisca");
  if (peers.empty()) return 0;
  m_hwndBrisca = peers.front();
  m_bWindowFound = 1;
  return 1;
}

// Returns 1 when the bus accepted the text, and 0 without a bus or a running peer.
int CDownholeTable::SendToBrisca(const std::string& text) {
  if (!g_pMessageBus) return 0;
  // A remembered window can belong to a program that has since ended. The flag is cleared before
  // the new search, so a failed search does not leave a dead endpoint marked as found.
  if (!m_bWindowFound || !g_pMessageBus->PeerAlive(m_hwndBrisca)) {
    m_bWindowFound = 0;
    if (!FindBriscaWindow()) return 0;
  }
  platform::BusMessage msg;
  msg.kind = platform::MessageKind::CopyData;
  msg.dwData = 0;
  msg.bytes = text;
  return g_pMessageBus->Send(m_hwndBrisca, msg) ? 1 : 0;
}
