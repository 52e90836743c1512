#pragma once
// The values of the theoretical-traveltime model of the picking subsystem:
// the first-layer velocity V1 and the second-layer velocity V2 (km/s) and
// the first layer's thickness D (m), and the direct, head-wave and
// reflection traveltimes of the model. The view's model object
// (CTheoreticalTraveltime, m_pTheoreticalTraveltime) reads and writes its
// values in the settings through these calls, under its own names
// ("velocity1", "velocity2", "depth_2nd_layer"; 0.3, 1.5 and 5.0 when none
// are stored); the synthetic 2-layer record computes its times with them.

struct CTwoLayerModelValues {
  float V1 = 0.3f;
  float V2 = 1.5f;
  float D = 5.0f;
};

CTwoLayerModelValues GetTwoLayerModelValues();
void SetTwoLayerModelValues(CTwoLayerModelValues values);

class CMarlock95View;
// The values of the view's model as they stand (typed, fitted or dragged,
// not yet written to the settings).
CTwoLayerModelValues ViewTwoLayerModelValues(const CMarlock95View& view);

// Times in ms and path lengths in m of one source-receiver pair.
struct CTwoLayerTraveltimes {
  float direct = 0.0f;
  float headWave = 0.0f;
  float reflection = 0.0f;
  float offset = 0.0f;
  float headWavePath = 0.0f;
  float reflectionPath = 0.0f;
};

// The model's traveltimes at the positions (m), in single precision:
// x = |source - receiver|; direct x / V1; reflection over sqrt(4D^2 + x^2);
// head wave x / V2 + 2 D cos(ic) / V1. Before the critical distance the
// head-wave time and path are those of the reflection, and so they are
// everywhere when V2 is not above V1.
CTwoLayerTraveltimes ComputeTwoLayerTraveltimes(const CTwoLayerModelValues& model, float source, float receiver);
