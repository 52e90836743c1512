#pragma once
// "Source and receiver location": shown when several traces of a file share
// one source-receiver configuration. Choice 0 neglects the receiver
// positions of the file, 1 uses them; -1 until one is chosen.
#include "platform/dialog.h"

class CDlgDefaultLocation : public platform::CDialog {
 public:
  enum { IDD = 224, IDC_NEGLECT = 1200, IDC_USE = 1201, IDC_WARNING_LINE1 = 2001, IDC_WARNING_LINE2 = 2002,
         IDC_WARNING_LINE3 = 2003 };
  CDlgDefaultLocation();

  int m_iChoice = -1;
};
