#pragma once
// Phase velocity from the cross spectrum of two traces, the dialog "Phase
// velocity curve" that sets it up, and the reading of a phase-velocity
// result file (.rst) into the picks of a phase velocity-frequency image.
#include <string>
#include <vector>

#include "platform/dialog.h"

class CHeader;

class CDlgPhaseVelocity : public platform::CDialog {
 public:
  enum {
    IDD = 205,
    IDC_N_SHIFT = 1168, IDC_MIN_FREQUENCY = 1169, IDC_SHOW_PHASE = 1199, IDC_AUTOMATIC_SHIFT = 1200,
    IDC_SHOW_CURVE = 1201, IDC_MAX_FREQUENCY = 1170, IDC_MIN_OFFSET = 1171,
    IDC_RESOLUTION = 1203, IDC_MIN_APPARENT_VELOCITY = 1204, IDC_MAX_APPARENT_VELOCITY = 1205,
    IDC_MIN_SEPARATION = 1206, IDC_MAX_SEPARATION = 1207,
    IDC_FREQUENCY_UNIT = 1202,
    IDC_APPARENT_VELOCITY_UNIT = 1208,
  };
  CDlgPhaseVelocity();
  int m_nShift = 0;
  float m_fMinFrequency = 0.0f;
  int m_bShowPhase = 0;
  int m_bAutomaticShift = 0;
  int m_bShowCurve = 1;
  float m_fMaxFrequency = 0.0f;
  float m_fMinOffset = 0.0f;
  // The CMP commands' fields: resolution factor, the apparent velocities
  // (km/s) and the separation classes. They start inside their ranges so
  // that the commands which leave them alone can still close with OK.
  int m_nResolution = 1;
  float m_fMinApparentVelocity = 0.0f;
  float m_fMaxApparentVelocity = 0.0f;
  int m_nMinSeparation = 1;
  int m_nMaxSeparation = 1;
};

struct CTwoTracePoint {
  float frequency = 0.0f;  // Hz
  float velocity = 0.0f;   // m/s
  float phase = 0.0f;      // radians, as measured (before the shift)
};

// The phase velocities of the cross spectrum X1 conj(X2) of the two sample
// rows (count samples every dtMs, distance dx m apart) for bins 1 .. nfft/4 - 1
// from minFrequency on; the phase gets shift half cycles (with
// automaticShift the shift follows the phase jumps). Frequencies where the
// unwrapped phase is 0 give no point (no velocity can be measured there).
std::vector<CTwoTracePoint> TwoTracePhaseVelocities(const float* first, const float* second, int count, float dtMs,
                                                    float dx, int shift, float minFrequency, int automaticShift);

// Hands a curve on: the phase difference to the graph viewer (at most 1024
// points) with showPhase 1, the velocities to the dispersion program (at
// most 256 points, weight 1) with showCurve 1 (pair_curve_commands.cpp).
void ShowPhaseCurves(std::string& sulvatPath, const std::vector<float>& frequency, const std::vector<float>& phase,
                     const std::vector<float>& velocity, int showPhase, int showCurve);

// One record of a phase-velocity result file.
struct CPhaseVelocityRecord {
  float velocity = 0.0f, frequency = 0.0f, extra = 0.0f;
};
// Lines a .rst file is read to, at most.
inline constexpr int kMaxPhaseVelocityResultLines = 1000000;
// Reads a .rst file (count, then velocity, skipped value, frequency, extra
// per record). False, with the reason (the line and the text) in *error,
// when the file cannot be opened, is not text, holds a value that is not a
// number, a count that is not a whole number from 1 up, or ends within a
// record or before the first. A file that ends before the count of records
// it declares gives what it holds, and *shortNote says how many of how
// many (the count never allocates beyond what is read).
bool ReadPhaseVelocityResultFile(const std::string& path, std::vector<CPhaseVelocityRecord>& records,
                                 std::string* error = nullptr, std::string* shortNote = nullptr);
// Puts the records into the picks of the image traces (frequency = unrounded
// receiver position / 100): the first trace within 0.01 Hz, else the
// nearest within 0.1 Hz (not counted). Returns the records matched within 0.01.
int ApplyPhaseVelocityRecords(const std::vector<CPhaseVelocityRecord>& records, const CHeader* headers, int count,
                              float* picks, int* flags, float* extra, int quality);
