#pragma once
// "Mute waveform": the window after each pick and the tapers before and
// after it (ms).
#include "platform/dialog.h"

class CDlgMute : public platform::CDialog {
 public:
  enum { IDD = 154, IDC_WINDOW = 1013, IDC_TAPER_BEFORE = 1014, IDC_TAPER_AFTER = 1015 };
  CDlgMute();

  float m_fWindow = 30.0f;
  float m_fTaperBefore = 30.0f;
  float m_fTaperAfter = 30.0f;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// The stored mute values ("MUTE_window", "MUTE_taper", "MUTE_taper2"; 30 ms
// each until first saved). The taper before is also the manual mute's.
struct CMuteSettings {
  float window = 30.0f;
  float taper = 30.0f;
  float taper2 = 30.0f;
  void Load();
  void Save() const;
};
extern CMuteSettings g_MuteSettings;
