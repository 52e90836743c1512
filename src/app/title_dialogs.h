#pragma once
// The title dialogs shown while the program starts, and the About box.
#include "platform/dialog.h"

class CDlgTitle : public platform::CDialog {
 public:
  enum { IDD = 159 };
  CDlgTitle();
};

class CDlgTitleKVD : public platform::CDialog {
 public:
  enum { IDD = 246 };
  CDlgTitleKVD();
};

class CDlgTitlePS : public platform::CDialog {
 public:
  enum { IDD = 375 };
  CDlgTitlePS();
};

class CAboutDlg : public platform::CDialog {
 public:
  enum { IDD = 100 };
  CAboutDlg();
};

// "Marlock Version 0.1.0"
const char* ProgramVersionText();
