/*
 * Keeps a two-layer model's velocities and depth together with the times, screen points and texts
 * derived from them. Construction reads the mode and the layer values from the settings, and
 * SaveSettings writes both back, the layer values through the shared model calls. ComputeAll turns
 * the positions in the trace store's headers into times and leaves the computed flag to its
 * caller. Changing V1, V2 or D does not refresh the times, so ComputeAll has to run afterwards.
 */
#include "picking/traveltime/theoretical_traveltime.h"

#include <algorithm>

#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "core/header.h"
#include "core/store/trace_store.h"
#include "picking/theoretical_traveltime_services.h"
#include "platform/text.h"

namespace theoretical_traveltime_detail {

void ExchangeMode(CTheoreticalTraveltime& t, CSettingsExchange& x) { x.Int("iTheoreticalTraveltimeMode", t.mode); }

}  // namespace theoretical_traveltime_detail

// An object for zero traces keeps the default values and does not touch the settings; a negative
// count is treated as zero.
CTheoreticalTraveltime::CTheoreticalTraveltime(int n) : nTraces(std::max(n, 0)) {
  if (n > 0) {
    CSettingsSection settings;
    ReadSettings(settings, *this, theoretical_traveltime_detail::ExchangeMode);
    const CTwoLayerModelValues values = GetTwoLayerModelValues();
    V1 = values.V1;
    V2 = values.V2;
    D = values.D;
  }
  // All three curves get full-length arrays whatever the mode, so switching modes later needs no
  // resizing.
  for (int k = 0; k < 3; ++k) {
    times[k].assign(static_cast<std::size_t>(nTraces), 0.0f);
    points[k].assign(static_cast<std::size_t>(nTraces), platform::Point{});
    drawnPoints[k].assign(static_cast<std::size_t>(nTraces), platform::Point{});
  }
  nCurves = mode == 0 ? 3 : 2;
}

void CTheoreticalTraveltime::SaveSettings() {
  CSettingsSection settings;
  WriteSettings(settings, *this, theoretical_traveltime_detail::ExchangeMode);
  SetTwoLayerModelValues({V1, V2, D});
}

void CTheoreticalTraveltime::SetGroundWaterPreset() {
  nCurves = 2;
  V1 = 0.3f;
  V2 = 1.5f;
}

void CTheoreticalTraveltime::ComputeTraveltimes(float* direct, float* headWave, float* reflection, float* offset,
                                                float* headWavePath, float* reflectionPath, float sourcePosition,
                                                float receiverPosition) const {
  const CTwoLayerTraveltimes t = ComputeTwoLayerTraveltimes({V1, V2, D}, sourcePosition, receiverPosition);
  *direct = t.direct;
  *headWave = t.headWave;
  *reflection = t.reflection;
  *offset = t.offset;
  *headWavePath = t.headWavePath;
  *reflectionPath = t.reflectionPath;
}

// The count is cut to the length of the arrays, so a larger request cannot write past them.
// Without headers the times stay as they were.
void CTheoreticalTraveltime::ComputeAll(int count) {
  const CHeader* headers = g_TraceStore.pHeaders;
  count = std::min(count, nTraces);
  if (!headers) return;
  for (int i = 0; i < count; ++i) {
    float offset = 0.0f, headPath = 0.0f, reflectionPath = 0.0f;
    ComputeTraveltimes(&times[0][i], &times[1][i], &times[2][i], &offset, &headPath, &reflectionPath,
                       CmToMetres(headers[i].i_source), CmToMetres(headers[i].i_receiver));
  }
}

std::string CTheoreticalTraveltime::FormatStatusText(int language) const {
  if (language == 0) return platform::Format("Status : theoretical traveltime V1=%.1f V2=%.1f D=%.1f ", V1, V2, D);
  if (mode == 0)
    return platform::Format(
        "作業 : 2層構造の場合の走時 第1層の速度=%.2fkm/s 第2層の速度=%.2fkm/s 第1層の厚さ=%.1fm ", V1, V2, D);
  return platform::Format("作業 : 2層構造の場合の走時 第1層の速度=%.2fkm/s 第2層の速度=%.2fkm/s 地下水位=%.1fm ",
                          V1, V2, D);
}

std::string CTheoreticalTraveltime::GetEditItemText(int language) const {
  const bool en = language == 0;
  switch (editItem) {
    case 0: return en ? "modify:V1" : "修正:第1層の速度";
    case 1:
      // In ground-water mode dragging curve 1 changes the depth, not V2, so the text names the
      // depth here.
      if (mode == 1) return en ? "modify:D1" : "修正:地下水位";
      return en ? "modify:V2" : "修正:第2層の速度";
    case 2: return en ? "modify:D1" : "修正:第1層の厚さ";
    default: return std::string();
  }
}
