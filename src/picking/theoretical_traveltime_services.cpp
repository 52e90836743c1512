// The 2-layer model values through the settings and the model's
// traveltimes (see the header).
#include "picking/theoretical_traveltime_services.h"

#include <cmath>

#include "app/view.h"
#include "core/settings_section.h"
#include "picking/traveltime/theoretical_traveltime.h"

CTwoLayerModelValues GetTwoLayerModelValues() {
  CTwoLayerModelValues values;
  CSettingsSection settings;
  settings.GetFloat("velocity1", values.V1);
  settings.GetFloat("velocity2", values.V2);
  settings.GetFloat("depth_2nd_layer", values.D);
  return values;
}

void SetTwoLayerModelValues(const CTwoLayerModelValues& values) {
  CSettingsSection settings;
  settings.PutFloat("velocity1", values.V1);
  settings.PutFloat("velocity2", values.V2);
  settings.PutFloat("depth_2nd_layer", values.D);
}

CTwoLayerModelValues ViewTwoLayerModelValues(const CMarlock95View& view) {
  const CTheoreticalTraveltime& model = *view.m_pTheoreticalTraveltime;
  CTwoLayerModelValues values;
  values.V1 = model.V1;
  values.V2 = model.V2;
  values.D = model.D;
  return values;
}

CTwoLayerTraveltimes ComputeTwoLayerTraveltimes(const CTwoLayerModelValues& model, float source, float receiver) {
  CTwoLayerTraveltimes t;
  const float x = std::fabs(source - receiver);
  const float d = model.D;
  t.offset = x;
  t.direct = x * (1.0f / model.V1);
  t.reflectionPath = std::sqrt(4.0f * d * d + x * x);
  t.reflection = (1.0f / model.V1) * t.reflectionPath;
  const float h = model.V1 / model.V2;
  const float c = std::sqrt(1.0f - h * h);
  t.headWave = (1.0f / model.V1) * (2.0f * d * c) + x * (1.0f / model.V2);
  t.headWavePath = 2.0f * (d / c) + x - 2.0f * h * (d / c);
  const float critical = 2.0f * h * (d / c);
  // Without a faster second layer there is no head wave: the reflection
  // stands in for it.
  if (!(h < 1.0f) || critical > x) {
    t.headWave = t.reflection;
    t.headWavePath = t.reflectionPath;
  }
  return t;
}
