#pragma once
// "Set up channel components": which channel of a downhole record carries
// X and Y of the first and second receiver group (left and right hitting,
// or shallower and deeper receiver) and Z, the monitor channels and the
// static shifts. It reads and writes the file group's component code per
// channel (1 X, 2 Y of the first group, 3 X, 4 Y of the second, 5 Z) and
// the downhole table's static shifts.
#include <string>

#include "platform/dialog.h"

class CFileGroup;
class CDownholeTable;

class CDlgSetupComponentInWorkgroup : public platform::CDialog {
 public:
  enum {
    IDD = 356,
    IDC_CHANNELS = 1801,
    IDC_ANALYSIS = 1802,
    IDC_X = 1803,
    IDC_Y = 1804,
    IDC_X2 = 1805,
    IDC_Y2 = 1806,
    IDC_Z = 1807,
    IDC_USE_MONITOR = 1808,
    IDC_MONITOR_LEFT = 1809,
    IDC_MONITOR_RIGHT = 1810,
    IDC_MONITOR_PWAVE = 1811,
    IDC_STATIC_LEFT = 1812,
    IDC_STATIC_RIGHT = 1813,
    IDC_STATIC_PWAVE = 1814,
    IDC_GROUP1 = 1815,
    IDC_GROUP2 = 1816,
    IDC_NOTE = 1817,
    kUp = 100,    // Up button of a channel field: its id + 100
    kDown = 200,  // Down button: its id + 200
  };
  CDlgSetupComponentInWorkgroup();

  void LoadFromGroup(const CFileGroup& group, const CDownholeTable& table);
  // Returns the group's file count.
  int StoreToGroup(CFileGroup& group, CDownholeTable& table);
  // The second receiver group exists (two receivers, or both shots per record).
  bool HasSecondGroup() const;
  // Shows the rows that belong to the current choices.
  void UpdateLayout();

  bool OnInitDialog() override;
  bool OnCommand(int id) override;
  void OnControlChanged(int id) override;

  int m_nChannels = 24;  // channels per record (numbers 0 .. m_nChannels - 1)
  int m_nAnalysis = 2;   // number of channels for analysis, 0 .. 3
  int m_iX = 1, m_iY = 2, m_iX2 = 3, m_iY2 = 4, m_iZ = 0;
  int m_bUseMonitor = 0;
  int m_iMonitorLeft = -1, m_iMonitorRight = -1, m_iMonitorPWave = -1;
  float m_fStaticLeft = 0.0f, m_fStaticRight = 0.0f, m_fStaticPWave = 0.0f;
  std::string m_csGroup1 = "Shallower receiver";
  std::string m_csGroup2 = "Deeper receiver";
  int m_iDownholeMode = 1;
  int m_bOppositeShots = 0;
  int m_bPTogether = 0;
  int m_bAcquisition = 0;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  int* ChannelField(int id);
};
