#pragma once
// The small dialogs of the file lists: the geometry pattern of the "File
// list" dialog ("Property"), the number of auxiliary channels, which
// positions to take from the files' headers, the naming of a file type and
// the file type of a list (the offset prompt is CDlgOffset in
// core/dialogs/generic_dialogs.h).
#include <string>

#include "platform/dialog.h"

class CSettingsExchange;

class CDlgFileListProperty : public platform::CDialog {
 public:
  enum {
    IDD = 231,
    IDC_FIRST_SOURCE = 1249,
    IDC_SOURCE_INTERVAL = 1252,
    IDC_VARIABLE_RECEIVER = 1256,
    IDC_FIXED_RECEIVER = 1257,
    IDC_OFFSET = 1195,
    IDC_FIRST_RECEIVER = 1196,
    IDC_RECEIVER_INTERVAL = 1251,
    IDC_UNIT0 = 1381,
    IDC_UNIT1 = 1122,
  };
  CDlgFileListProperty();
  bool OnInitDialog() override;

  float m_fFirstSource = -0.5f;
  float m_fSourceInterval = 2.0f;
  int m_iReceiverMode = 0;  // 0 variable receiver, 1 fixed receiver
  float m_fOffset = 0.5f;
  float m_fFirstReceiver = 0.0f;
  float m_fReceiverInterval = 1.0f;
  std::string m_csUnit = "m";
  int m_bShowSource = 1;

  // The receiver interval kept between runs (section "General").
  void ExchangeReceiverInterval(CSettingsExchange& x);
};

class CDlgNOfAux : public platform::CDialog {
 public:
  enum { IDD = 233, IDC_AUXILIARY = 1252 };
  CDlgNOfAux();
  int m_nAuxiliary = 0;
};

class CDlgFileInformation : public platform::CDialog {
 public:
  enum { IDD = 320, IDC_SOURCE_POSITION = 1106, IDC_RECEIVER_POSITION = 1107, IDC_HEADER_COORDINATES_NOTE = 2001 };
  CDlgFileInformation();
  int m_bSourcePosition = 0;
  int m_bReceiverPosition = 0;
};

class CDlgFileName : public platform::CDialog {
 public:
  enum {
    IDD = 222,
    IDC_PREFIX = 1197,
    IDC_EXTENSION = 1198,
    IDC_DIGITS = 1199,
    IDC_SOURCE_POSITION = 1106,
    IDC_RECEIVER_POSITION = 1107,
    IDC_USE_INFORMATION_GROUP = 2000,
  };
  CDlgFileName();
  std::string m_csPrefix;
  std::string m_csExtension;
  int m_nDigits = 0;
  int m_bSourcePosition = 0;
  int m_bReceiverPosition = 0;
};

class CDlgFileTypeSelect : public platform::CDialog {
 public:
  enum { IDD = 221, IDC_SEG2 = 1196, IDC_TARVEX = 1197, IDC_EIGHT_HEADER = 1198, IDC_UNKNOWN = 1199 };
  CDlgFileTypeSelect();
  int m_iType = -1;
};
