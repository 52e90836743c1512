#include "modelling/synthetics/traveltimes/shot_gather_dialogs.h"

#include <cmath>

#include "modelling/synthetics/dialog_fields.h"

using platform::CDataExchange;
using platform::ControlKind;

namespace shot_gather_dialogs_detail {

// The degree-to-radian factor of the reflector slopes.
constexpr float kSlopeRadians = 3.14152f / 180.0f;

// Distance from (r, 0) to the mirror image of (s, 0) in the line
// e x - y + g = 0 (single precision).
float MirrorPath(float s, float r, float e, float g) {
  const float side = 2.0f * (e * s + g) / (e * e + 1.0f);
  const float mx = s - side * e;
  const float my = side;
  return std::sqrt((r - mx) * (r - mx) + my * my);
}

}  // namespace shot_gather_dialogs_detail

CDlgSyntheticShot::CDlgSyntheticShot(int templateId, const char* caption, bool withVelocity,
                                     const char* includeDirectLabel)
    : CDialog(templateId, caption), m_bWithVelocity(withVelocity) {
  AddSyntheticField(*this, IDC_SAMPLING_TIME, "Sampling time", "msec");
  AddSyntheticField(*this, IDC_DATA_LENGTH, "Data length");
  AddSyntheticField(*this, IDC_TRACES, "# of traces");
  AddSyntheticField(*this, IDC_FREQUENCY, "Frequency", "Hz");
  if (withVelocity) AddSyntheticField(*this, IDC_VELOCITY, "Velocity", "km/sec");
  AddSyntheticField(*this, IDC_INTERVAL, "Trace intervals", "m");
  AddSyntheticField(*this, IDC_SOURCE, "Source location", "m");
  AddControl(IDC_INCLUDE_DIRECT, ControlKind::Check, includeDirectLabel);
}

void CDlgSyntheticShot::ExchangeCommon(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SAMPLING_TIME, m_fSamplingTime);
  DDX_Text(pDX, IDC_DATA_LENGTH, m_nSamples);
  DDX_Text(pDX, IDC_TRACES, m_nTraces);
  DDX_Text(pDX, IDC_FREQUENCY, m_fFrequency);
  if (m_bWithVelocity) DDX_Text(pDX, IDC_VELOCITY, m_fVelocity);
  DDX_Text(pDX, IDC_INTERVAL, m_fInterval);
  DDX_Text(pDX, IDC_SOURCE, m_fSource);
  DDX_Check(pDX, IDC_INCLUDE_DIRECT, m_bIncludeDirect);
}

CDlgDiffraction::CDlgDiffraction() : CDlgSyntheticShot(IDD, "Diffraction", true, "Include direct waves") {
  AddControl(IDC_DIFFRACTOR_GROUP, ControlKind::Group, "Diffractor");
  AddSyntheticField(*this, IDC_DISTANCE, "Distance(x)", "m");
  AddSyntheticField(*this, IDC_DEPTH, "Depth(y)", "m");
  AddSyntheticButtons(*this);
}

void CDlgDiffraction::DoDataExchange(CDataExchange* pDX) {
  ExchangeCommon(pDX);
  DDX_Text(pDX, IDC_DISTANCE, m_fDistance);
  DDX_Text(pDX, IDC_DEPTH, m_fDepth);
}

CShotTraveltimes CDlgDiffraction::DiffractionTraveltimes(float source, float receiver, float x, float z, float v) {
  CShotTraveltimes t;
  t.directPath = std::fabs(source - receiver);
  t.eventPath = std::sqrt(z * z + (receiver - x) * (receiver - x)) + std::sqrt((source - x) * (source - x) + z * z);
  t.direct = t.directPath / v;
  t.event = t.eventPath / v;
  return t;
}

CDlgReflection::CDlgReflection() : CDlgSyntheticShot(IDD, "VSP", true, "Include direct waves") {
  AddControl(IDC_REFLECTOR_GROUP, ControlKind::Group, "Reflector");
  AddSyntheticField(*this, IDC_DISTANCE, "Distance(x)", "m");
  AddSyntheticField(*this, IDC_ANGLE, "Angle(a)", "degree");
  AddControl(IDC_NOTE, ControlKind::Static, "a != 0 ");
  AddSyntheticButtons(*this);
}

void CDlgReflection::DoDataExchange(CDataExchange* pDX) {
  ExchangeCommon(pDX);
  DDX_Text(pDX, IDC_DISTANCE, m_fDistance);
  DDX_Text(pDX, IDC_ANGLE, m_fAngle);
}

void CDlgReflection::VspTraveltimes(float* direct, float* reflection, float* offset, float* path, float source,
                                    float receiver, float distance, float angle, float v) {
  using namespace shot_gather_dialogs_detail;
  *offset = std::fabs(source - receiver);
  if (std::fabs(90.0f - angle) <= 0.1f) {
    *path = *offset + 2.0f * std::fabs(distance - receiver);
  } else {
    const float e = std::tan(angle * kSlopeRadians);
    *path = MirrorPath(source, receiver, e, -e * distance);
  }
  *direct = *offset / v;
  *reflection = *path / v;
  if (*direct > *reflection) *reflection = -1.0f;
}

CShotTraveltimes CDlgReflection::ReflectionTraveltimes(float source, float receiver, float distance, float angle,
                                                       float v) {
  CShotTraveltimes t;
  VspTraveltimes(&t.direct, &t.event, &t.directPath, &t.eventPath, source, receiver, distance, angle, v);
  return t;
}

CDlgReflection2::CDlgReflection2() : CDlgSyntheticShot(IDD, "Reflection", true, "Include directwaves") {
  AddControl(IDC_REFLECTOR_GROUP, ControlKind::Group, "Reflector");
  AddSyntheticField(*this, IDC_DEPTH, "Depth(y)", "m");
  AddSyntheticField(*this, IDC_ANGLE, "Angle(a)", "degree");
  AddControl(IDC_NOTE, ControlKind::Static, "a != 90");
  AddSyntheticButtons(*this);
}

void CDlgReflection2::DoDataExchange(CDataExchange* pDX) {
  ExchangeCommon(pDX);
  DDX_Text(pDX, IDC_DEPTH, m_fDepth);
  DDX_Text(pDX, IDC_ANGLE, m_fAngle);
}

CShotTraveltimes CDlgReflection2::ReflectionTraveltimes(float source, float receiver, float depth, float angle,
                                                        float v) {
  using namespace shot_gather_dialogs_detail;
  CShotTraveltimes t;
  const float g = std::fabs(angle) < 0.1f ? 0.0f : std::tan(angle * kSlopeRadians);
  t.directPath = std::fabs(source - receiver);
  t.eventPath = MirrorPath(source, receiver, g, depth);
  t.direct = t.directPath / v;
  t.event = t.eventPath / v;
  return t;
}

CDlgHorizontal2Layer::CDlgHorizontal2Layer()
    : CDlgSyntheticShot(IDD, "2-layer model", false, "Include direct wave") {
  AddControl(IDC_FIRST_LAYER_GROUP, ControlKind::Group, "1st Layer");
  AddSyntheticField(*this, IDC_VELOCITY1, "Velocity(v1)", "km/sec");
  AddSyntheticField(*this, IDC_LAYER_DEPTH, "Depth(y)", "m");
  AddControl(IDC_SECOND_LAYER_GROUP, ControlKind::Group, "2nd Layer");
  AddSyntheticField(*this, IDC_VELOCITY2, "Velocity(v2)", "km/sec");
  AddSyntheticButtons(*this);
}

void CDlgHorizontal2Layer::DoDataExchange(CDataExchange* pDX) {
  ExchangeCommon(pDX);
  DDX_Text(pDX, IDC_VELOCITY1, m_fVelocity1);
  DDX_Text(pDX, IDC_LAYER_DEPTH, m_fDepth);
  DDX_Text(pDX, IDC_VELOCITY2, m_fVelocity2);
}
