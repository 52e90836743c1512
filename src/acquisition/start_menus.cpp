#include "acquisition/start_menus.h"

using namespace platform;

CDlgKVDMenu::CDlgKVDMenu() : CDialog(IDD, "Tarvex-KVD") {
  const char* labels[] = {"No data acquisition", "General",        "1D surface-wave", "2D surface-wave",
                          "Refraction",          "Micro-tremors array", "Downhole",    "Ground water"};
  for (int i = 0; i < 8; ++i) AddRadio(IDC_CHOICE_FIRST + i, IDC_CHOICE_FIRST, labels[i]);
}

void CDlgKVDMenu::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_CHOICE_FIRST, m_iChoice); }

CDlgKVDMenuOnPC::CDlgKVDMenuOnPC() : CDialog(IDD, "Tarvex-KVD") {
  const char* labels[] = {"Working without menu", "Open existing file list(*.xml)", "1D surface-wave",
                          "2D surface-wave", "Refraction"};
  for (int i = 0; i < 5; ++i) AddRadio(IDC_CHOICE_FIRST + i, IDC_CHOICE_FIRST, labels[i]);
}

void CDlgKVDMenuOnPC::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_CHOICE_FIRST, m_iChoice); }
