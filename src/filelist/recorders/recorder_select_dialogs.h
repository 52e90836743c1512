#pragma once
// The two choice dialogs of the multi-recorder import: which recorders and
// which component ("Select seismograph"), and which row of the time table
// ("Time tables", ten rows a page).
#include <string>
#include <vector>

#include "platform/dialog.h"

class CDlgSelectMTOska : public platform::CDialog {
 public:
  enum {
    IDD = 350,
    IDC_ALL = 1651,        // radios 1651 (all) and 1652 .. 1663 (recorders 1 to 12)
    IDC_NAME = 1432,       // read-only names 1432 .. 1443
    IDC_COMPONENT = 1504,  // radios 1504 (all three) .. 1507 (Z)
    IDC_COMPONENT_GROUP = 1508,
    IDC_SAVE_TEXT = 1678,
  };
  static constexpr int kSlots = 12;
  CDlgSelectMTOska();
  bool OnInitDialog() override;
  void OnControlChanged(int id) override;

  int m_nRecorders = 0;
  int m_iSelect = 0;      // 0 all recorders, k the k-th recorder (1 to 12)
  int m_iDataFormat = 3;  // of the listed recorders (1: one channel)
  std::string m_csNames[kSlots];
  int m_iComponent = 3;  // 0 all, 1 X, 2 Y, 3 Z
  int m_bSaveToText = 0;

  // Hides or shows the component choice for the selection; with all
  // recorders of one channel only Z remains and the component becomes 3.
  void ApplyComponentRule();

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

class CDlgSelectTimetable : public platform::CDialog {
 public:
  enum {
    IDD = 349,
    IDC_ROW = 2201,     // radios 2201 .. 2210
    IDC_TEXT = 2701,    // start times 2701 .. 2710
    IDC_LENGTH = 2801,  // lengths (min.) 2801 .. 2810
    IDC_NEXT = 1679,
    IDC_PREVIOUS = 1680,
  };
  static constexpr int kRowsPerPage = 10;
  static constexpr int kMaxRows = 100;
  CDlgSelectTimetable();
  bool OnInitDialog() override;
  bool OnCommand(int id) override;

  int m_iOffset = 0;    // row shown first
  int m_nRows = 0;      // at most kMaxRows
  int m_iSelected = 0;  // radio 0 .. 9
  std::string m_csTexts[kMaxRows];
  float m_fLengths[kMaxRows] = {};

  int ChosenRow() const { return m_iOffset + m_iSelected; }

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  int LinesShown() const { return m_nRows < kRowsPerPage ? m_nRows : kRowsPerPage; }
};
