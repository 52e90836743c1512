#pragma once
// The parameter dialog "Phase velocity-frequency transformation": the
// phase-velocity and frequency grids of an image and the options of the
// transformation. EditParameters copies the surface-wave parameters in
// (velocities in m/s unless the kilo-unit flag is set), shows the dialog
// and copies the answers back on OK.
#include <string>
#include <vector>

#include "platform/dialog.h"

struct CCmpGather;
struct CShotPicks;
class CHeader;
class CMarlock95View;
class CPickDataSet;
class CSurfaceWaveParams;

class CPhaseVelocity : public platform::CDialog {
 public:
  enum {
    IDD = 206,
    IDC_VELOCITY_START = 1120, IDC_VELOCITY_END = 1121, IDC_VELOCITY_INTERVAL = 1122,
    IDC_FREQUENCY_START = 1123, IDC_FREQUENCY_END = 1124,
    IDC_NORMALIZE_OFF = 1130, IDC_NORMALIZE_ON = 1131,
    IDC_Y_VELOCITY = 1132, IDC_Y_FREQUENCY = 1133,
    IDC_FORWARD = 1134, IDC_BACKWARD = 1135,
    IDC_RESOLUTION = 1136, IDC_OFFSET_MIN = 1137, IDC_OFFSET_MAX = 1138, IDC_TRACE_SKIP = 1139,
    IDC_SHOT_GATHER = 1140, IDC_CMP = 1141,
    IDC_PHASE_SHIFT = 1142, IDC_SPAC = 1143,
    IDC_SPAC_1D = 1144, IDC_SPAC_2D = 1145,
    IDC_VELOCITY_UNIT1 = 1146, IDC_VELOCITY_UNIT2 = 1147, IDC_VELOCITY_UNIT3 = 1148, IDC_LENGTH_UNIT = 1149,
    IDC_WAVE_NUMBER_LIMIT = 1150,
    IDC_SPIN_VELOCITY = 1151, IDC_SPIN_FREQUENCY = 1152,
    IDC_VELOCITY_UP = 1153, IDC_VELOCITY_DOWN = 1154, IDC_FREQUENCY_UP = 1155, IDC_FREQUENCY_DOWN = 1156,
    IDC_ADVANCED = 3,
    IDC_PHASE_VELOCITY_GROUP = 1160,
    IDC_FREQUENCY_GROUP = 1161,
    IDC_NORMALIZATION_GROUP = 1162,
    IDC_Y_AXIS_GROUP = 1163,
    IDC_DIRECTION_GROUP = 1164,
    IDC_OFFSET_RANGE_GROUP = 1165,
    IDC_MODE_GROUP = 1166,
    IDC_METHOD_GROUP = 1167,
    IDC_SPAC_GROUP = 1168,
    IDC_SPAC_GROUP_END = 1169,
  };
  CPhaseVelocity();

  // 1 on OK (the parameters changed), 0 on Cancel (nothing changed).
  static int EditParameters(CSurfaceWaveParams& params);

  // The shot cross-correlation (SCC) gather of n equally spaced traces
  // (gathers/scc_gathers.cpp): row s of `result` (at least n rows of the
  // longest trace's length) sums the correlations of every pair of traces
  // s receivers apart on the same side of the source, each divided by its
  // own largest value (the trace nearer to the source first; pairs with a
  // silent trace or no positive correlation are skipped). Every row that
  // received a pair gets receiver position s x spacing in `headers`.
  // Returns the number of such rows; 0, with "Error : Receiver spacings
  // are not unique !", when the spacing varies.
  int ShotCrossCorrelationGather(int n, float** result, CHeader* headers, float** rows);

  // ---- The transformation of the traces in memory into a phase
  // velocity-frequency image (active/phase_velocity_transform.cpp).
  // Chooses the direction and the method, shows the dialog with
  // showDialog 1, and replaces the traces by the image after the undo
  // snapshot. Returns the transform length (phase shift) or the coherence
  // length (SPAC); 0 when the dialog was cancelled or the record cannot be
  // transformed (a message said why; the traces are then unchanged).
  // *decimation receives the frequency decimation d (1..64).
  int Transform(CMarlock95View* view, CSurfaceWaveParams& params, int showDialog, int fixedForward, int* decimation);
  // fSpacingMin and fDistanceMax of the traces in memory (receiver positions).
  static void MeasureSpacings(int count, const CHeader* headers, CSurfaceWaveParams& params);
  // The spread direction: 1 (backward) when the source lies at or beyond
  // the middle of the spread, 0 otherwise, wherever the headers put the
  // source (0 m included); from the amplitudes (backward only when the
  // second-to-last trace is strictly stronger than the first) when the
  // headers place no spread (every receiver at one position).
  static int SpreadDirection(int count, const CHeader* headers, float** rows, int samples);
  int PhaseShiftTransform(CMarlock95View* view, CSurfaceWaveParams& params, int showDialog, int* decimation);
  int SpacTransform(CMarlock95View* view, CSurfaceWaveParams& params, int showDialog, int* decimation);
  // 2-D MASW (active/masw_2d.cpp): every source gather of the list's trace
  // table transformed and picked (dialogs for the first only with
  // showDialog 1); the curves replace the pick data set's shots and are
  // written to "phase_velocity_curves.pvs". Returns the shot count, -1
  // after Cancel or when the list cannot be processed (nothing changed).
  // CMP cross-correlation gathers of the file list's trace table written
  // into `folder` (gathers/cmp_commands.cpp); the file list replaced by them
  // with newFileList 1. Returns the trace count of the last gather written
  // (0 when none was), -1 after Cancel or refusal (nothing written).
  int CalculateCmpccGathers(CMarlock95View* view, CSurfaceWaveParams& params, int newFileList,
                            int message, const std::string& folder);
  int TransformAndPickFileList(CMarlock95View* view, CPickDataSet& picks, CSurfaceWaveParams& params,
                               int showDialog, float arraySize);
  // ---- Phase analyses of CMP gathers (gathers/cmp_phase_velocity.cpp).
  // The gather of one CMP of the file list's trace table: bin size, CMP,
  // method, offsets and separation classes asked; the pair traces of every
  // class also written into `folder`. Returns the gather's trace count (0
  // when no pair qualifies, said), -1 after Cancel or refusal.
  int OneCmpGather(CMarlock95View* view, const std::string& folder, CCmpGather& gather);
  // The separation-1 phase-velocity curve of every CMP of the line (from
  // its first receiver to its last in steps of the bin size): the stacked
  // trace of each CMP with pairs into `traces`, and its curve within the
  // frequency limits as a shot at the CMP into `shots`. Returns the number
  // of CMP traces, -1 after Cancel or refusal (the mute velocities then
  // unchanged).
  int CmpCurves(CMarlock95View* view, CCmpGather& traces, std::vector<CShotPicks>& shots);

  bool OnInitDialog() override;
  bool OnCommand(int id) override;
  void OnControlChanged(int id) override;
  bool OnKeyDown(int vk) override;
  void StepUp();
  void StepDown();

  float m_fVelocityStart = 0.0f, m_fVelocityEnd = 0.0f, m_fVelocityInterval = 0.0f;
  float m_fFrequencyStart = 0.0f, m_fFrequencyEnd = 0.0f;
  int m_iNormalize = 1, m_iYAxis = 1, m_iDirection = 0;
  int m_nResolution = 1;
  float m_fOffsetMin = 0.0f, m_fOffsetMax = 0.0f;
  int m_nTraceSkip = 1;
  int m_iMode = 0, m_iMethod = 0, m_iSpac = 1;
  std::string m_csVelocityUnit, m_csLengthUnit;
  float m_fWaveNumberLimit = 100.0f;
  int m_iSpin = 0;  // 0 the phase-velocity end, 1 the frequency end
  int m_bAdvancedShown = 0;
  // 1 when the transformation is the command itself: it takes the undo
  // snapshot and shows its own progress. 0 inside a command that runs it
  // over many gathers and does both itself.
  int m_bOwnCommand = 1;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  void ShowAdvanced(bool shown);
};
