#pragma once
// The model dialogs of the theoretical-traveltime and reflection-fitting
// commands: the horizontal 2-layer model, the VSP reflector and a velocity.
#include "platform/dialog.h"

class CDlgTTHorizontal2Layer : public platform::CDialog {
 public:
  enum { IDD = 185, IDC_VELOCITY1 = 1135, IDC_VELOCITY2 = 1139, IDC_DEPTH = 1140, IDC_FIRST_LAYER_GROUP = 9001,
         IDC_SECOND_LAYER_GROUP = 9002 };
  CDlgTTHorizontal2Layer();
  float m_fVelocity1 = 0.0f;  // km/s
  float m_fVelocity2 = 0.0f;  // km/s
  float m_fDepth = 0.0f;      // m

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

class CDlgTtVsp : public platform::CDialog {
 public:
  enum { IDD = 186, IDC_DISTANCE = 1127, IDC_ANGLE = 1134, IDC_VELOCITY = 1124, IDC_NOTE = 1300,
         IDC_REFLECTOR_GROUP = 9001, IDC_REFLECTOR_GROUP_END = 9002 };
  CDlgTtVsp();
  float m_fDistance = 0.0f;  // m
  float m_fAngle = 0.0f;     // degrees
  float m_fVelocity = 0.0f;  // km/s
};

class CDlgInputVelocity1 : public platform::CDialog {
 public:
  enum { IDD = 188, IDC_VELOCITY = 1120 };
  CDlgInputVelocity1();
  float m_fVelocity = 3.0f;  // km/s, 0.00001 to 10000
};
