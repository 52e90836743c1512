#pragma once
// The dialogs of the synthetic shot gathers with the traveltimes of their
// models: a point diffractor, a reflector crossing a borehole (VSP), a
// dipping reflector below the surface line, and a horizontal 2-layer model.
// Distances are metres, velocities km/s, times ms (metres divided by km/s).
#include "platform/dialog.h"

// Times (ms) and path lengths (m) of the two events of a trace.
struct CShotTraveltimes {
  float direct = 0.0f;
  float event = 0.0f;
  float directPath = 0.0f;
  float eventPath = 0.0f;
};

// The fields every synthetic shot-gather dialog has.
class CDlgSyntheticShot : public platform::CDialog {
 public:
  enum {
    IDC_SAMPLING_TIME = 1160,
    IDC_DATA_LENGTH = 1161,
    IDC_TRACES = 1162,
    IDC_FREQUENCY = 1163,
    IDC_VELOCITY = 1124,
    IDC_INTERVAL = 1125,
    IDC_SOURCE = 1126,
    IDC_INCLUDE_DIRECT = 1157,
    IDC_DISTANCE = 1127,
    IDC_DEPTH = 1128,
    IDC_ANGLE = 1134,
    IDC_NOTE = 1300,
  };
  float m_fSamplingTime = 0.1f;  // ms
  int m_nSamples = 1024;
  int m_nTraces = 24;
  float m_fFrequency = 100.0f;  // Hz
  float m_fVelocity = 3.0f;     // km/s
  float m_fInterval = 1.0f;     // m
  float m_fSource = 0.0f;       // m
  int m_bIncludeDirect = 1;

 protected:
  // withVelocity: the dialog has the one "Velocity" field.
  CDlgSyntheticShot(int templateId, const char* caption, bool withVelocity, const char* includeDirectLabel);
};

class CDlgDiffraction : public CDlgSyntheticShot {
 public:
  enum { IDD = 175, IDC_DIFFRACTOR_GROUP = 9001 };
  CDlgDiffraction();
  float m_fDistance = 10.0f;  // diffractor x, m
  float m_fDepth = 15.0f;     // diffractor depth, m
  // Direct path |s - r| and diffracted path through the diffractor (x, z).
  static CShotTraveltimes DiffractionTraveltimes(float source, float receiver, float x, float z, float v);
};

class CDlgReflection : public CDlgSyntheticShot {
 public:
  enum { IDD = 178, IDC_REFLECTOR_GROUP = 9001 };
  CDlgReflection();
  float m_fDistance = 30.0f;  // where the reflector crosses the borehole, m
  float m_fAngle = 60.0f;     // degrees
  // Direct time, reflection time, offset and reflected path (single
  // precision): the reflector is the line through (distance, 0) at the
  // angle; within 0.1 degree of 90 it is perpendicular to the line. The
  // reflection time is -1 when the direct wave is later than it.
  static void VspTraveltimes(float* direct, float* reflection, float* offset, float* path, float source,
                             float receiver, float distance, float angle, float v);
  static CShotTraveltimes ReflectionTraveltimes(float source, float receiver, float distance, float angle, float v);
};

class CDlgReflection2 : public CDlgSyntheticShot {
 public:
  enum { IDD = 179, IDC_REFLECTOR_GROUP = 9001 };
  CDlgReflection2();
  float m_fDepth = 30.0f;  // reflector depth below x = 0, m
  float m_fAngle = 0.0f;   // dip, degrees
  // The reflector depth = c + tan(angle) x (flat within 0.1 degree of 0);
  // the reflected path runs from the receiver to the source's mirror image.
  static CShotTraveltimes ReflectionTraveltimes(float source, float receiver, float depth, float angle, float v);
};

class CDlgHorizontal2Layer : public CDlgSyntheticShot {
 public:
  enum { IDD = 184, IDC_VELOCITY1 = 1135, IDC_VELOCITY2 = 1139, IDC_LAYER_DEPTH = 1140, IDC_FIRST_LAYER_GROUP = 9001,
         IDC_SECOND_LAYER_GROUP = 9002 };
  CDlgHorizontal2Layer();
  float m_fVelocity1 = 0.3f;  // km/s
  float m_fDepth = 5.0f;      // m
  float m_fVelocity2 = 1.5f;  // km/s
};
