#pragma once
// "Mute waveform": the window after each pick and the tapers before and
// after it (ms).
#include <string>

#include "platform/dialog.h"

class CDlgMute : public platform::CDialog {
 public:
  enum { IDD = 154, IDC_WINDOW = 1013, IDC_TAPER_BEFORE = 1014, IDC_TAPER_AFTER = 1015 };
  CDlgMute();

  float m_fWindow = 30.0f;
  float m_fTaperBefore = 30.0f;
  float m_fTaperAfter = 30.0f;
};

// "Apparent velocity mute": the slowest and fastest apparent velocity
// (km/s) whose arrivals bound the kept window.
class CDlgMuteApparentVelocity : public platform::CDialog {
 public:
  enum { IDD = 232, IDC_MIN_VELOCITY = 1250, IDC_MAX_VELOCITY = 1251 };
  CDlgMuteApparentVelocity();

  float m_fMinVelocity = 0.0f;
  float m_fMaxVelocity = 10000.0f;
};

class CHeader;

// The apparent-velocity mute of one trace (times in ms, velocities in
// km/s): zero before the fast arrival less the taper, rising to it, kept
// to the slow arrival (the trace end with a minimum velocity of 0), falling
// over the taper, zero after. The offset is |receiver - source| (the
// receiver position alone with zeroSource 1). Returns the end index of the
// window. The header's sample count is the row's.
int MuteApparentVelocity(float* samples, CHeader header, const float* record, int zeroSource);

// Every trace of a record (count traces, each as long as its header says
// within the rows) muted between the arrivals of the surface-wave
// parameters' two velocities with their taper.
void MuteTracesApparentVelocity(float** rows, const CHeader* headers, int count, int zeroSource);
// 1 when the path names a CMP gather ("cmp_"): its traces are muted by their
// receiver position alone.
int CmpGatherZeroSource(const std::string& path);
// "Apparent velocity mute" with the surface-wave parameters' velocities;
// OK stores them (true), Cancel changes nothing (false).
bool AskMuteVelocities();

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
