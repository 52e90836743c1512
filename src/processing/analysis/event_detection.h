#pragma once
// Event detection: scans the shown traces for moments where the RMS of a
// window after a sample exceeds the RMS of a window before it by a ratio
// on enough channels, and appends the events to "EventDetection.txt" in
// the data folder. The view creates one detector on first use and keeps it
// (with its results, which the display marks) for the rest of the run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/parallel/parallel_for.h"
#include "core/store/trace_columns.h"
#include "platform/dialog.h"

class CHeader;
class CSettingsExchange;

class CEventDetection {
 public:
  // Most events kept per channel and in all.
  static constexpr int kMaxEvents = 10000;

  explicit CEventDetection(int capacity = 0);

  // Sets every per-channel event count to 0 (after each file read).
  void ClearTraceFlags();
  // Family values of the detection settings.
  void LoadSettings();
  void SaveSettings();
  // The channel list of the current method.
  std::string& ChannelList() { return m_iMethod == 1 ? m_csChannelAnd : m_csChannelOr; }
  // Parses the list of the current method into the selection (channels
  // 0 .. capacity-1, ascending, each once) and writes it back normalised.
  void SelectChannels();
  // The scan over `channels` traces; the events replace the previous ones
  // and are appended to the file `fileName` of the data folder, one line
  // per event naming dataName. Returns the number of events. The folder
  // argument is the data folder the caller reports (the file goes into
  // the data folder in any case). The channels are scanned on `threads`
  // threads (parallel_for.h), with the same result on any number.
  int Detect(int channels, const CHeader* headers, float** traces, const std::string& folder,
             const std::string& fileName, const std::string& dataName, int threads = kEveryCore);
  // The window lengths in samples for a sampling interval of dtUs.
  int Window1Samples(float dtUs) const;
  int Window2Samples(float dtUs) const;

  // Per channel: count and times (s) of its own triggers.
  CTraceValues<std::int32_t> m_piChannelEvents{"event count"};
  CTraceValues<std::vector<float>> m_ppfChannelTimes{"event times"};
  // Events over the channels: time (s) and the number of triggering channels.
  std::vector<float> m_pfEventTime;
  std::vector<std::int32_t> m_piEventChannels;
  std::int32_t m_nEvents = 0;
  // Selected channel indices.
  std::int32_t m_nSelected = 0;
  std::vector<std::int32_t> m_piSelected;
  std::int32_t m_iMethod = 0;  // 1 AND (minimum number of channels), otherwise OR
  float m_fWindow1 = 1000.0f;  // ms before the sample
  float m_fWindow2 = 1000.0f;  // ms after the sample
  float m_fRatio = 3.0f;
  std::int32_t m_nMinimumChannels = 5;
  std::string m_csChannelAnd = "0-47";
  std::string m_csChannelOr = "0-47";
  std::int32_t m_nCapacity = 0;
  // True when the last Detect could write its lines.
  bool m_bWritten = false;

 private:
  // The family values of the settings, each key named once.
  void ExchangeSettings(CSettingsExchange& x);
};

// "Event detection parameters" (IDD 388).
class CDlgEventDetectionParameters : public platform::CDialog {
 public:
  enum {
    IDD = 388,
    IDC_OR = 1691,
    IDC_AND = 1692,
    IDC_OR_LIST = 1693,
    IDC_AND_LIST = 1694,
    IDC_MINIMUM = 1695,
    IDC_WINDOW1 = 1696,
    IDC_WINDOW2 = 1697,
    IDC_RATIO = 1085,
    IDC_MONITORING_CHANNELS_GROUP = 1700,
    IDC_MONITORING_CHANNELS_NOTE = 1701,
  };
  CDlgEventDetectionParameters();
  int m_iMethod = 0;
  std::string m_csOr, m_csAnd;
  int m_nMinimum = 0;
  float m_fWindow1 = 0.0f, m_fWindow2 = 0.0f, m_fRatio = 0.0f;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
