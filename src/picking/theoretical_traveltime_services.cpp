// The 2-layer model values through the settings and the model's
// traveltimes (see the header).
#include "picking/theoretical_traveltime_services.h"

#include <cmath>

#include "app/view.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "picking/traveltime/theoretical_traveltime.h"

namespace theoretical_traveltime_services_detail {

// The same function serves reading and writing, so a value cannot be saved under one key and
// looked up under another.
void ExchangeModel(CTwoLayerModelValues& values, CSettingsExchange& x) {
  x.Float("velocity1", values.V1);
  x.Float("velocity2", values.V2);
  x.Float("depth_2nd_layer", values.D);
}

}  // namespace theoretical_traveltime_services_detail

CTwoLayerModelValues GetTwoLayerModelValues() {
  CTwoLayerModelValues values;
  CSettingsSection settings;
  ReadSettings(settings, values, theoretical_traveltime_services_detail::ExchangeModel);
  return values;
}

void SetTwoLayerModelValues(CTwoLayerModelValues values) {
  CSettingsSection settings;
  WriteSettings(settings, values, theoretical_traveltime_services_detail::ExchangeModel);
}

CTwoLayerModelValues ViewTwoLayerModelValues(const CMarlock95View& view) {
  const CTheoreticalTraveltime& model = *view.m_pTheoreticalTraveltime;
  CTwoLayerModelValues values;
  values.V1 = model.V1;
  values.V2 = model.V2;
  values.D = model.D;
  return values;
}

// Velocities in km/s equal m/ms, so metres divided by them give ms without a factor. With V1 0.3,
// V2 1.5, D 5 and positions 0 and 20: direct 66.7 ms, reflection 22.36 m and 74.5 ms, head wave
// 32.7 + 13.3 = 46.0 ms, critical distance 2.04 m.
CTwoLayerTraveltimes ComputeTwoLayerTraveltimes(const CTwoLayerModelValues& model, float source, float receiver) {
  CTwoLayerTraveltimes t;
  const float x = std::fabs(source - receiver);
  const float d = model.D;
  t.offset = x;
  t.direct = x * (1.0f / model.V1);
  t.reflectionPath = std::sqrt(4.0f * d * d + x * x);
  t.reflection = (1.0f / model.V1) * t.reflectionPath;
  const float h = model.V1 / model.V2;
  // With V2 below V1 the root is NaN, and with equal velocities it is 0 and the divisions below
  // overflow. Both are harmless because the test on h replaces the head-wave values; written as a
  // negation, it also catches a NaN h.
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
