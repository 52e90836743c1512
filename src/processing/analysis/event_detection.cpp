#include "processing/analysis/event_detection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "core/header.h"
#include "core/parallel/parallel_for.h"
#include "processing/core/integer_list.h"
#include "core/result_file.h"

namespace event_detection_detail {

// Samples scanned at a time.
constexpr int kBlock = 4096;

// One channel's sums of squares: of the w1 samples before the sample the
// scan is at, and of the w2 samples from it on.
struct CWindows {
  double before = 0.0, after = 0.0;
};

// The sums at the first sample scanned (sample w1).
CWindows FirstWindows(const float* x, int w1, int w2) {
  CWindows s;
  for (int j = 0; j < w1; ++j) s.before += static_cast<double>(x[j]) * x[j];
  for (int j = w1; j < w1 + w2; ++j) s.after += static_cast<double>(x[j]) * x[j];
  return s;
}

// flags[i - begin] = 1 where the RMS of the window from sample i on exceeds
// ratio times the RMS of the window before it (begin <= i < end), else 0.
// The sums move from sample to sample as the scan goes (each moves by the
// square entering less the square leaving), so a channel's sums at a
// sample are the same whatever the blocks. Most samples are far below the
// ratio: after w1 <= ratio^2 w2 before (1 - 1e-9) is a test of products
// whose rounding (some 1e-16) cannot reach that margin, so such a sample
// cannot trigger; the others are tested as RMS values.
void ScanChannel(const float* x, int w1, int w2, double ratio, int begin, int end, CWindows& windows,
                 std::uint8_t* flags) {
  const double n1 = w1, n2 = w2;
  const bool quick = ratio > 1e-100 && ratio < 1e100;
  const double bound = quick ? ratio * ratio * n2 * (1.0 - 1e-9) : 0.0;
  double before = windows.before, after = windows.after;
  for (int i = begin; i < end; ++i) {
    if (i > w1) {
      const double leaving1 = x[i - 1 - w1], entering1 = x[i - 1];
      const double leaving2 = x[i - 1], entering2 = x[i + w2 - 1];
      before += entering1 * entering1 - leaving1 * leaving1;
      after += entering2 * entering2 - leaving2 * leaving2;
    }
    if (quick && before > 1e-250 && after * n1 <= bound * before) {
      flags[i - begin] = 0;
      continue;
    }
    const double rms1 = std::sqrt(std::max(before, 0.0) / n1);
    const double rms2 = std::sqrt(std::max(after, 0.0) / n2);
    flags[i - begin] = rms1 > 0.0 && rms2 / rms1 > ratio ? 1 : 0;
  }
  windows.before = before;
  windows.after = after;
}

}  // namespace event_detection_detail

CEventDetection::CEventDetection(int capacity) : m_nCapacity(std::max(capacity, 0)) {
  const std::size_t n = static_cast<std::size_t>(m_nCapacity);
  m_piChannelEvents.assign(n, 0);
  m_ppfChannelTimes.assign(n, {});
  m_piSelected.assign(n, 0);
}

void CEventDetection::ClearTraceFlags() {
  std::fill(m_piChannelEvents.begin(), m_piChannelEvents.end(), 0);
  for (auto& times : m_ppfChannelTimes) times.clear();
}

void CEventDetection::ExchangeSettings(CSettingsExchange& x) {
  x.String("EVENT_DETECTION_CHANNEL_AND", m_csChannelAnd);
  x.String("EVENT_DETECTION_CHANNEL_OR", m_csChannelOr);
  x.Int("EVENT_DETECTION_METHOD", m_iMethod);
  x.Float("EVENT_DETECTION_RMS_RATIO", m_fRatio);
  x.Float("EVENT_DETECTION_TIME_WINDOW_1", m_fWindow1);
  x.Float("EVENT_DETECTION_TIME_WINDOW_2", m_fWindow2);
  x.Int("EVENT_DETECTION_MINIMUM_N_CHANNEL", m_nMinimumChannels);
}

void CEventDetection::LoadSettings() {
  ReadFamilySettings([this](CSettingsExchange& x) { ExchangeSettings(x); });
}

void CEventDetection::SaveSettings() {
  WriteFamilySettings([this](CSettingsExchange& x) { ExchangeSettings(x); });
}

void CEventDetection::SelectChannels() {
  std::vector<int> parsed(static_cast<std::size_t>(std::max(m_nCapacity, 1)));
  const int count = ParseIntegerList(ChannelList(), m_nCapacity, parsed.data());
  parsed.resize(static_cast<std::size_t>(count));
  // Channels outside the capacity cannot be shown; a channel named twice counts once.
  parsed.erase(std::remove_if(parsed.begin(), parsed.end(), [this](int c) { return c < 0 || c >= m_nCapacity; }),
               parsed.end());
  std::sort(parsed.begin(), parsed.end());
  parsed.erase(std::unique(parsed.begin(), parsed.end()), parsed.end());
  m_nSelected = static_cast<std::int32_t>(parsed.size());
  std::copy(parsed.begin(), parsed.end(), m_piSelected.begin());
  ChannelList() = FormatIntegerList(m_nSelected, m_piSelected.data());
}

int CEventDetection::Window1Samples(float dtUs) const {
  return dtUs > 0.0f ? static_cast<int>(m_fWindow1 * 1000.0f / dtUs) : 0;
}
int CEventDetection::Window2Samples(float dtUs) const {
  return dtUs > 0.0f ? static_cast<int>(m_fWindow2 * 1000.0f / dtUs) : 0;
}

int CEventDetection::Detect(int channels, const CHeader* headers, float** traces, const std::string& folder,
                            const std::string& fileName, const std::string& dataName, int threads) {
  (void)folder;
  ClearTraceFlags();
  m_pfEventTime.clear();
  m_piEventChannels.clear();
  m_nEvents = 0;
  m_bWritten = false;
  if (channels <= 0 || !headers || !traces) return 0;
  const int n = headers[0].i_samples;
  const float dt = headers[0].f_sampling;
  const int w1 = Window1Samples(dt), w2 = Window2Samples(dt);
  const double separation = std::max(m_fWindow1, m_fWindow2) / 1000.0;
  // The selected channels that are shown.
  std::vector<int> used;
  for (int k = 0; k < m_nSelected; ++k)
    if (m_piSelected[k] >= 0 && m_piSelected[k] < channels && m_piSelected[k] < m_nCapacity)
      used.push_back(m_piSelected[k]);
  if (w1 > 0 && w2 > 0 && n >= w1 + w2 && !used.empty()) {
    using namespace event_detection_detail;
    const int channelCount = static_cast<int>(used.size());
    std::vector<CWindows> windows(used.size());
    for (std::size_t u = 0; u < used.size(); ++u) windows[u] = FirstWindows(traces[used[u]], w1, w2);
    // The samples are scanned a block at a time: each channel's triggers of
    // the block (channels on every core, each channel its own step), then
    // the events of the block in time order.
    std::vector<std::uint8_t> flags(used.size() * kBlock);
    std::vector<std::int32_t> counts(kBlock);
    const double ratio = m_fRatio;
    double lastKept = 0.0;
    const int last = n - w2 - 1;
    for (int begin = w1; begin <= last && m_nEvents < kMaxEvents; begin += kBlock) {
      const int end = std::min(last + 1, begin + kBlock), length = end - begin;
      ParallelFor(channelCount, std::max(1, 65536 / kBlock), [&](int first, int past) {
        for (int u = first; u < past; ++u) {
          const std::size_t at = static_cast<std::size_t>(u);
          std::uint8_t* triggers = flags.data() + at * kBlock;
          ScanChannel(traces[used[at]], w1, w2, ratio, begin, end, windows[at], triggers);
        }
      }, threads);
      std::fill(counts.begin(), counts.begin() + length, 0);
      for (int u = 0; u < channelCount; ++u) {
        const std::uint8_t* f = flags.data() + static_cast<std::size_t>(u) * kBlock;
        for (int k = 0; k < length; ++k) counts[static_cast<std::size_t>(k)] += f[k];
      }
      // The scan ends at the sample that keeps the last event there is room for.
      int stop = end;
      for (int i = begin; i < end; ++i) {
        const int triggered = counts[static_cast<std::size_t>(i - begin)];
        const bool event = m_iMethod == 1 ? triggered >= m_nMinimumChannels && triggered > 0 : triggered > 0;
        if (!event) continue;
        const double t = static_cast<double>(i) * dt / 1000000.0;
        if (m_nEvents == 0 || t - lastKept > separation) {
          m_pfEventTime.push_back(static_cast<float>(t));
          m_piEventChannels.push_back(triggered);
          ++m_nEvents;
          lastKept = t;
          if (m_nEvents >= kMaxEvents) {
            stop = i + 1;
            break;
          }
        }
      }
      for (int u = 0; u < channelCount; ++u) {
        const int c = used[static_cast<std::size_t>(u)];
        const std::uint8_t* f = flags.data() + static_cast<std::size_t>(u) * kBlock;
        for (int i = begin; i < stop; ++i) {
          if (!f[i - begin] || m_ppfChannelTimes[c].size() >= static_cast<std::size_t>(kMaxEvents)) continue;
          m_ppfChannelTimes[c].push_back(static_cast<float>(static_cast<double>(i) * dt / 1000000.0));
          ++m_piChannelEvents[c];
        }
      }
    }
  }
  CResultFile out(fileName, "a");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  for (int e = 0; e < m_nEvents; ++e)
    out.Print("Event: %s %d/%.2d/%.2d  %.2d:%.2d:%.2d %d %f\n", dataName.c_str(), local.tm_year + 1900,
              local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, m_piEventChannels[e],
              static_cast<double>(m_pfEventTime[e]));
  m_bWritten = out.Close();
  return m_nEvents;
}

CDlgEventDetectionParameters::CDlgEventDetectionParameters() : CDialog(IDD, "Event detection parameters") {
  AddControl(IDC_MONITORING_CHANNELS_GROUP, platform::ControlKind::Group, "Monitorin channels option");
  AddRadio(IDC_OR, IDC_OR, "OR Channel number(s)");
  AddControl(IDC_OR_LIST, platform::ControlKind::Edit, "(Either of these channels will detect)");
  AddRadio(IDC_AND, IDC_OR, "AND Channel number(s)");
  AddControl(IDC_AND_LIST, platform::ControlKind::Edit, "(All channels required for detection)");
  AddControl(IDC_MINIMUM, platform::ControlKind::Edit, "Minimum number of channels");
  AddControl(IDC_MONITORING_CHANNELS_NOTE, platform::ControlKind::Static,
             "For example: \"0-9, 15, 20\" means channel 0 through 9, channel 15 and 20");
  AddControl(IDC_WINDOW1, platform::ControlKind::Edit, "Time window 1 (W1) (msec)");
  AddControl(IDC_WINDOW2, platform::ControlKind::Edit, "Time window 2 (W2) (msec)");
  AddControl(IDC_RATIO, platform::ControlKind::Edit, "Ratio (W2/W1)");
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

void CDlgEventDetectionParameters::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Radio(pDX, IDC_OR, m_iMethod);
  platform::DDX_Text(pDX, IDC_OR_LIST, m_csOr);
  platform::DDX_Text(pDX, IDC_AND_LIST, m_csAnd);
  platform::DDX_Text(pDX, IDC_MINIMUM, m_nMinimum);
  platform::DDX_Text(pDX, IDC_WINDOW1, m_fWindow1);
  platform::DDX_Text(pDX, IDC_WINDOW2, m_fWindow2);
  platform::DDX_Text(pDX, IDC_RATIO, m_fRatio);
}
