#pragma once
// "Header information": every header value of the traces in memory in a
// grid of edit fields, eight traces at a time, with the first-arrival
// pick, the display scale and the time shift of each trace. The caller
// copies the columns in (SetColumns), runs the dialog, reads the result
// flag and copies the columns out (GetColumns).
#include <vector>

#include "platform/dialog.h"

class CHeader;

class CDlgHeaderRead : public platform::CDialog {
 public:
  enum {
    IDD = 153,
    kColumns = 11,
    kRows = 8,
    IDC_FIRST_CELL = 1500,  // cell (row, column): IDC_FIRST_CELL + row * kColumns + column
    IDC_TRACE_COUNT = 1611,
    IDC_NEXT = 1620,
    IDC_BACK = 1621,
    IDC_INITIALIZE_SHIFTS = 1622,
    IDC_INITIALIZE_PICKS = 1623,
    IDC_INITIALIZE_SCALES = 1624,
    IDC_COLUMN_TITLE = 1600,
  };
  // Column order of the grid.
  enum Column {
    kChannel, kReceiver, kSource, kGain, kComponent, kDelay, kSampling, kSamples, kPick, kScale, kShift
  };
  static int CellId(int row, int column) { return IDC_FIRST_CELL + row * kColumns + column; }

  // Columns of capacity + 8 entries; data lengths are accepted up to
  // maxSamples.
  CDlgHeaderRead(int capacity, int maxSamples);

  // Copies n rows in (channel numbers, or the recorded channel numbers with
  // recordedChannel 1) and zeroes the eight rows after them.
  void SetColumns(int n, const CHeader* headers, int recordedChannel, const float* picks, const float* scales,
                  const float* shifts);
  // Copies the n rows out: the first column back into the field it showed,
  // the delay in microseconds (a delay left as shown keeps the header's own
  // value, which milliseconds in a float may not give back).
  void GetColumns(int n, CHeader* headers, int recordedChannel, float* picks, float* scales, float* shifts) const;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(int id) override;

  int m_nTraces = 0;
  int m_iFirstRow = 0;  // the trace in the first row of the page
  int m_bResult = 0;    // 1 after OK, 0 after Cancel
  std::vector<int> m_channel, m_receiver, m_source, m_gain, m_component, m_samples;
  std::vector<float> m_delayMs, m_sampling, m_pick, m_scale, m_shift;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  void ShowPage();
  int m_nMaxSamples;
  std::vector<float> m_delayMsShown;
};
