#pragma once
// The dialog "Coherence" of Show SPAC function: for one frequency at a
// time, the coherence of every trace against its distance beside two J0
// curves, the one of the best-fitting phase velocity and the one of the
// velocity the user tunes. Stepping through the frequencies and tuning
// builds a dispersion curve by hand in the view's velocity array.
#include <vector>

#include "platform/dialog.h"
#include "platform/types.h"

class CHeader;
class CPlotFrame;
namespace platform {
class Canvas;
}

// The graph of one frequency index.
class CCoherenceGraph {
 public:
  explicit CCoherenceGraph(int frequencyIndex) : m_iFrequency(frequencyIndex) {}
  // Draws into the rectangle (logical units, y up); velocities[index] is
  // set to the best fit when it is not positive.
  void Draw(platform::Canvas& dc, const CPlotFrame& frame, const platform::Rect& rect, int count, float** rows,
            const CHeader* headers, float vMin, float vMax, float* velocities);
  // What the last Draw showed: frequency, best-fitting and tuned velocity.
  float m_fFrequency = 0.0f;
  float m_fBest = 0.0f;
  float m_fTuned = 0.0f;

 private:
  int m_iFrequency;
};

class CDlgCoherenceView : public platform::CDialog {
 public:
  enum {
    IDD = 386,
    IDC_PICTURE = 1676,
    IDC_FREQUENCY_UP = 1405, IDC_FREQUENCY_DOWN = 1268, IDC_FREQUENCY_UP5 = 1407, IDC_FREQUENCY_DOWN5 = 1269,
    IDC_FREQUENCY_UP25 = 1408, IDC_FREQUENCY_DOWN25 = 1270,
    IDC_VELOCITY_UP = 1406, IDC_VELOCITY_DOWN = 1271, IDC_VELOCITY_UP5 = 1409, IDC_VELOCITY_DOWN5 = 1272,
    IDC_VELOCITY_UP25 = 1410, IDC_VELOCITY_DOWN25 = 1273,
    IDC_FREQUENCY_GROUP = 1690,
    IDC_VELOCITY_GROUP = 1691,
    IDC_VELOCITY_GROUP_END = 1692,
  };
  CDlgCoherenceView(int count, float** rows, const CHeader* headers, float* velocities);

  bool OnCommand(int id) override;
  void OnDrawControl(int id, platform::Canvas& canvas) override;
  // The frame and the graph into the rectangle of the picture.
  void DrawGraph(platform::Canvas& dc, const platform::Rect& rect);
  void Redraw();
  void OnFrequencyUp(int step);
  void OnFrequencyDown(int step);
  void OnVelocityUp(float factor);
  void OnVelocityDown(float factor);

  int m_nTraces;
  const CHeader* m_pHeaders;
  float** m_ppRows;
  float* m_pfVelocities;
  float m_fVelocityMin = 20.0f;
  float m_fVelocityMax = 3000.0f;
  int m_iFrequency = 0;
  int m_iFrequencyLimit = 0;

 private:
  // The tuned velocity of the shown frequency, starting at the best fit.
  float& TunedVelocity();
  // The distances (m) and values of the shown frequency.
  void PointsOfFrequency(std::vector<float>& distances, std::vector<float>& values) const;
};
