/*
 * Builds the dialogs for the synthetic shot gathers and computes the arrival times of their
 * models. CDlgSyntheticShot adds the common controls, then a derived constructor adds its model's
 * fields and finally the buttons. The traveltime functions are static and read no dialog member,
 * so they can be called for one receiver after another with plain numbers. Both reflector models
 * rest on MirrorPath, which replaces the bent reflected ray by a straight one from the source's
 * mirror image. The 2-layer dialog only collects values.
 */
#include "modelling/synthetics/traveltimes/shot_gather_dialogs.h"

#include <cmath>

#include "modelling/synthetics/dialog_fields.h"

using platform::ControlKind;

namespace shot_gather_dialogs_detail {

// The degree-to-radian factor of the reflector slopes.
constexpr float kSlopeRadians = 3.14152f / 180.0f;

// Distance from (r, 0) to the mirror image of (s, 0) in the line
// e x - y + g = 0 (single precision).
float MirrorPath(float s, float r, float e, float g) {
  // The divisor is at least 1, so no slope makes it zero. With s = 0, e = 0 and g = 30, side is 60
  // and the image lies at (0, 60); a receiver at r = 0 gets a path of 60, straight down and back.
  const float side = 2.0f * (e * s + g) / (e * e + 1.0f);
  const float mx = s - side * e;
  const float my = side;
  return std::sqrt((r - mx) * (r - mx) + my * my);
}

}  // namespace shot_gather_dialogs_detail

// The buttons are left to the derived constructors so that they come after the model's own fields.
CDlgSyntheticShot::CDlgSyntheticShot(int templateId, const char* caption, bool withVelocity,
                                     const char* includeDirectLabel)
    : CDialog(templateId, caption) {
  BindSyntheticField(*this, IDC_SAMPLING_TIME, "Sampling time", "msec", m_fSamplingTime);
  BindSyntheticField(*this, IDC_DATA_LENGTH, "Data length", nullptr, m_nSamples);
  BindSyntheticField(*this, IDC_TRACES, "# of traces", nullptr, m_nTraces);
  BindSyntheticField(*this, IDC_FREQUENCY, "Frequency", "Hz", m_fFrequency);
  if (withVelocity) BindSyntheticField(*this, IDC_VELOCITY, "Velocity", "km/sec", m_fVelocity);
  BindSyntheticField(*this, IDC_INTERVAL, "Trace intervals", "m", m_fInterval);
  BindSyntheticField(*this, IDC_SOURCE, "Source location", "m", m_fSource);
  BindCheck(IDC_INCLUDE_DIRECT, includeDirectLabel, m_bIncludeDirect);
}

CDlgDiffraction::CDlgDiffraction() : CDlgSyntheticShot(IDD, "Diffraction", true, "Include direct waves") {
  AddControl(IDC_DIFFRACTOR_GROUP, ControlKind::Group, "Diffractor");
  BindSyntheticField(*this, IDC_DISTANCE, "Distance(x)", "m", m_fDistance);
  BindSyntheticField(*this, IDC_DEPTH, "Depth(y)", "m", m_fDepth);
  AddSyntheticButtons(*this);
}

// Needs v above zero. Source 0, receiver 10, diffractor (10, 15) and v = 3 give legs of 18.03 and
// 15 m, so the event comes at 11.01 ms and the direct wave at 3.33 ms.
CShotTraveltimes CDlgDiffraction::DiffractionTraveltimes(float source, float receiver, float x, float z, float v) {
  CShotTraveltimes t;
  t.directPath = std::fabs(source - receiver);
  t.eventPath = std::sqrt(z * z + (receiver - x) * (receiver - x)) + std::sqrt((source - x) * (source - x) + z * z);
  t.direct = t.directPath / v;
  t.event = t.eventPath / v;
  return t;
}

// This class is the VSP dialog; the dipping structure belongs to CDlgReflection2.
CDlgReflection::CDlgReflection() : CDlgSyntheticShot(IDD, "VSP", true, "Include direct waves") {
  AddControl(IDC_REFLECTOR_GROUP, ControlKind::Group, "Reflector");
  BindSyntheticField(*this, IDC_DISTANCE, "Distance(x)", "m", m_fDistance);
  BindSyntheticField(*this, IDC_ANGLE, "Angle(a)", "degree", m_fAngle);
  AddControl(IDC_NOTE, ControlKind::Static, "a != 0 ");
  AddSyntheticButtons(*this);
}

void CDlgReflection::VspTraveltimes(float* direct, float* reflection, float* offset, float* path, float source,
                                    float receiver, float distance, float angle, float v) {
  using namespace shot_gather_dialogs_detail;
  *offset = std::fabs(source - receiver);
  // The tangent grows without bound near 90 degrees, so the perpendicular case is computed
  // directly: source 0, receiver 10 and distance 30 give 10 + 2 * 20 = 50 m.
  if (std::fabs(90.0f - angle) <= 0.1f) {
    *path = *offset + 2.0f * std::fabs(distance - receiver);
  } else {
    // The intercept -e * distance puts the line through (distance, 0). At angle 0 the image is the
    // source itself and the path equals the offset, hence the dialog's note "a != 0".
    const float e = std::tan(angle * kSlopeRadians);
    *path = MirrorPath(source, receiver, e, -e * distance);
  }
  *direct = *offset / v;
  *reflection = *path / v;
  // Happens when the receiver is beyond the sloping reflector, nearer to the image than to the
  // source. ShotEventsOf keeps onlyAfterDirect true, so the gather then skips the event.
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
  BindSyntheticField(*this, IDC_DEPTH, "Depth(y)", "m", m_fDepth);
  BindSyntheticField(*this, IDC_ANGLE, "Angle(a)", "degree", m_fAngle);
  AddControl(IDC_NOTE, ControlKind::Static, "a != 90");
  AddSyntheticButtons(*this);
}

CShotTraveltimes CDlgReflection2::ReflectionTraveltimes(float source, float receiver, float depth, float angle,
                                                        float v) {
  using namespace shot_gather_dialogs_detail;
  CShotTraveltimes t;
  // Here g is the slope, passed as MirrorPath's e, while depth is passed as its g. Depth 30, angle
  // 0, source 0 and receiver 10 give a path of 60.83 m.
  const float g = std::fabs(angle) < 0.1f ? 0.0f : std::tan(angle * kSlopeRadians);
  t.directPath = std::fabs(source - receiver);
  t.eventPath = MirrorPath(source, receiver, g, depth);
  t.direct = t.directPath / v;
  t.event = t.eventPath / v;
  return t;
}

// Passes false for the single velocity because each layer has its own field; m_fVelocity just
// keeps its default.
CDlgHorizontal2Layer::CDlgHorizontal2Layer()
    : CDlgSyntheticShot(IDD, "2-layer model", false, "Include direct wave") {
  AddControl(IDC_FIRST_LAYER_GROUP, ControlKind::Group, "1st Layer");
  BindSyntheticField(*this, IDC_VELOCITY1, "Velocity(v1)", "km/sec", m_fVelocity1);
  BindSyntheticField(*this, IDC_LAYER_DEPTH, "Depth(y)", "m", m_fDepth);
  AddControl(IDC_SECOND_LAYER_GROUP, ControlKind::Group, "2nd Layer");
  BindSyntheticField(*this, IDC_VELOCITY2, "Velocity(v2)", "km/sec", m_fVelocity2);
  AddSyntheticButtons(*this);
}

