/*
 * Lets callers ask for model parameters without knowing the dialog classes. Each question copies
 * its arguments into a new dialog object, runs it, and writes the fields back only past the IDOK
 * test. The traveltime function simply forwards to the reflection dialog's static calculation.
 */
#include "modelling/traveltime_model_services.h"

#include "modelling/synthetics/traveltimes/shot_gather_dialogs.h"
#include "modelling/synthetics/traveltimes/traveltime_dialogs.h"
#include "platform/dialog.h"

bool AskHorizontalTwoLayerModel(float& velocity1, float& velocity2, float& depth) {
  CDlgTTHorizontal2Layer dlg;
  dlg.m_fVelocity1 = velocity1;
  dlg.m_fVelocity2 = velocity2;
  dlg.m_fDepth = depth;
  if (dlg.DoModal() != platform::IDOK) return false;
  velocity1 = dlg.m_fVelocity1;
  velocity2 = dlg.m_fVelocity2;
  depth = dlg.m_fDepth;
  return true;
}

bool AskVspReflector(float& distance, float& angle, float& velocity) {
  CDlgTtVsp dlg;
  dlg.m_fDistance = distance;
  dlg.m_fAngle = angle;
  dlg.m_fVelocity = velocity;
  if (dlg.DoModal() != platform::IDOK) return false;
  distance = dlg.m_fDistance;
  angle = dlg.m_fAngle;
  velocity = dlg.m_fVelocity;
  return true;
}

bool AskVelocity(float& velocity) {
  CDlgInputVelocity1 dlg;
  // Replaces the dialog's own default of 3 km/s with the caller's value.
  dlg.m_fVelocity = velocity;
  if (dlg.DoModal() != platform::IDOK) return false;
  velocity = dlg.m_fVelocity;
  return true;
}

void ComputeVspTraveltimes(float* direct, float* reflection, float* offset, float* path, float source,
                           float receiver, float distance, float angle, float v) {
  // The five float inputs share one type, so a swapped pair would still compile; keep the order.
  CDlgReflection::VspTraveltimes(direct, reflection, offset, path, source, receiver, distance, angle, v);
}
