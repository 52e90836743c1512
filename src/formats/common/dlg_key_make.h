#pragma once
// "Make trace header key": a regular geometry (source position, first
// receiver and receiver interval, in metres) for the traces in memory or
// for traces being read.
#include <string>

#include "platform/dialog.h"

class CDlgKeyMake : public platform::CDialog {
 public:
  enum {
    IDD = 157,
    IDC_TRACES = 1000,
    IDC_SOURCE_POSITION = 1107,
    IDC_DATA_LENGTH = 1108,
    IDC_FIRST_RECEIVER = 1109,
    IDC_RECEIVER_INTERVAL = 1110,
    IDC_INPUT_FILE = 1185,
    IDC_OUTPUT_FILE = 1186,
  };
  CDlgKeyMake();

  bool OnInitDialog() override;

  float m_fSourcePosition = 0.0f;    // m
  int m_nDataLength = 0;             // samples
  int m_nTraces = 0;
  float m_fFirstReceiver = 0.0f;     // m
  float m_fReceiverInterval = 0.0f;  // m
  std::string m_csInputFile;
  std::string m_csOutputFile;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
