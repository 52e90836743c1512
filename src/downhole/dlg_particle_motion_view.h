#pragma once
// "Waveform and particle motion": steps through the depths of a downhole
// gather and shows, per depth, the unrotated horizontal components, their
// particle motion with the polarization direction, and the components
// rotated into it. The time window around the first arrival and a manual
// rotation angle per depth are edited here and kept in the downhole table.
#include <string>
#include <vector>

#include "core/header.h"
#include "platform/dialog.h"

class CDownholeTable;
namespace platform {
class Canvas;
struct Rect;
}  // namespace platform

class CDlgParticleMotionView : public platform::CDialog {
 public:
  enum {
    IDD = 359,
    IDC_TEXT = 1121,
    IDC_DEPTH = 1259,
    IDC_FIRST_ARRIVAL = 1260,
    IDC_WINDOW_START = 1476,
    IDC_ORIGINAL = 1478,
    IDC_PARTICLE = 1482,
    IDC_POLARIZED = 1483,
    IDC_WINDOW_END = 1487,
    IDC_AUTO_ANGLE = 1491,
    IDC_MANUAL_ANGLE = 1492,
    IDC_USE_WINDOW = 1493,
    IDC_ROTATE_MANUALLY = 1494,
    IDC_DEEPER = 1495,
    IDC_SHALLOWER = 1496,
    IDC_DEEPER5 = 1497,
    IDC_SHALLOWER5 = 1498,
    IDC_START_UP = 1499,
    IDC_START_DOWN = 1500,
    IDC_END_UP = 1501,
    IDC_END_DOWN = 1502,
    IDC_END_UP10 = 1503,
    IDC_END_DOWN10 = 1504,
    IDC_ANGLE_UP = 1505,
    IDC_ANGLE_DOWN = 1506,
    IDC_ANGLE_UP5 = 1507,
    IDC_ANGLE_DOWN5 = 1508,
    IDC_ANGLE_0 = 1509,
    IDC_ANGLE_90 = 1510,
    IDC_ANGLE_180 = 1511,
    IDC_ANGLE_MINUS_90 = 1512,
  };
  CDlgParticleMotionView();

  // Before the dialog is shown: counts the depths of the traces in memory
  // and loads the first depth.
  void SetUp(int traceCount, CDownholeTable* table, int groupDownholeMode, const std::string& unit);
  // Loads the traces of depth index m_iDepth (at most four).
  void LoadDepth();
  // The automatic angle, the rotation and the fields (what painting and
  // every button do besides drawing).
  void Update();
  // Index of the current depth in the table's main depth list (-1: none).
  int DepthRow() const;

  bool OnInitDialog() override;
  bool OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnDrawControl(int id, platform::Canvas& canvas) override;

  CDownholeTable* m_pTable = nullptr;
  int m_nTraces = 0;
  int m_iDepth = 0;
  int m_nDepthTraces = 0;
  int m_nMaxSamples = 0;
  CHeader m_DepthHeaders[4];
  std::vector<float> m_DepthRows[4];
  CHeader m_RotatedHeaders[2];
  std::vector<float> m_RotatedRows[2][2];
  float m_fFirstArrival = 0.0f;
  float m_fAutoAngle = 0.0f;    // radians
  float m_fManualAngle = 0.0f;  // radians
  float m_fDepth = 0.0f;
  int m_bShown = 0;
  std::string m_csUnit = "m";

 private:
  void ShowManualControls();
  void DrawTraces(platform::Canvas& dc, const platform::Rect& r, const CHeader* headers, const std::vector<float>* rows,
                  int count, const int* components);
  void DrawMotion(platform::Canvas& dc, const platform::Rect& r);
  void StepAngle(float degrees);
  void SetAngle(float degrees);
  bool WindowOn() const;
};
