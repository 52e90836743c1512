#pragma once
// The acquisition back-end: one object exists in every mode, its class
// chosen by the command line. This holds what the shell, the frame and the
// display use of it; recording itself lives beside it.
#include <string>

class CMarlock95View;
namespace platform { class Canvas; }

class CAcquisition {
 public:
  CAcquisition();
  virtual ~CAcquisition();

  // Recorder maxima: samples per trace and channels.
  virtual void GetMaxDimensions(int& nMaxSamples, int& nMaxTraces);
  virtual void InitDevice();
  virtual void Disarm();
  void RequestStop() { m_bStopRequest = 1; }
  virtual void SaveSettings();
  virtual void RedrawKeyHelp(CMarlock95View* view);
  virtual void GetTimeScale(float* hscale);
  virtual const char* BackEndName() const { return "CAcquisition"; }

  int m_bArmed = 0;
  int m_bMonitoring = 0;
  int m_bStopRequest = 0;
  int m_nScreenWidth = 1024;
  int m_nScreenHeight = 768;
  int m_bControllerNotReady = 0;
  int m_bTimeScaleRequest = 0;
  int m_bShowController = 0;
};

class CAcquisitionXP : public CAcquisition {
 public:
  void GetMaxDimensions(int& nMaxSamples, int& nMaxTraces) override;
  const char* BackEndName() const override { return "CAcquisitionXP"; }
};

class CAcquisitionXP24 : public CAcquisitionXP {
 public:
  void GetMaxDimensions(int& nMaxSamples, int& nMaxTraces) override;
  const char* BackEndName() const override { return "CAcquisitionXP24"; }
};

class CAcquisitionPellow : public CAcquisition {
 public:
  void GetMaxDimensions(int& nMaxSamples, int& nMaxTraces) override;
  void Disarm() override;
  const char* BackEndName() const override { return "CAcquisitionPellow"; }
};

extern CAcquisition* g_pAcquisition;
