/*
 * Turns a shape code, a size and the channel flags into receiver coordinates and a table of the
 * distinct distances between them. BuildGeometry drives the work: it takes over the header words,
 * places the receivers or keeps the coordinates already there, reverses them on request and ends
 * with BuildSpacingTable. The steps all work on m_receivers, so their order matters, and a failed
 * build puts back the receivers, their number and the linear centre. The settings are read by the
 * constructor and written after a successful build unless the caller declines.
 */
#include "surfacewave/array/mam_array.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/ui.h"

float g_LinearArrayCenter = 0.0f;

namespace mam_array_detail {

constexpr float kPi = 3.1415927f;
constexpr const char* kGeometryError = "Error in micro-tremor array geometry !";

float Radians(float degrees) { return degrees * kPi / 180.0f; }

// Receivers of a fixed shape and the fewest traces it needs.
int FixedShapeReceivers(int code, int withCentre) {
  switch (code) {
    case CMamArray::kTriangle4: return 4;
    case CMamArray::kTriangle7: return 7;
    case CMamArray::kTriangle10: return 10;
    case CMamArray::kLShape3: return 3;
    case CMamArray::kLShape5: return 5;
    case CMamArray::kLShape7: return 7;
    case CMamArray::kLShape9: return 9;
    case CMamArray::kLShape11: return 11;
    case CMamArray::kSingleCircle9: return 9;
    case CMamArray::kDoubleCircle37: return 37;
    case CMamArray::kCca3: return withCentre == 1 ? 4 : 3;
    case CMamArray::kCca6: return withCentre == 1 ? 7 : 6;
    // The other shapes have no fixed number. A result of 0 passes the trace check in
    // PlaceFixedShape, whose own switch then refuses them.
    default: return 0;
  }
}

void Place(std::vector<CHeaderXY>& r, int i, float x, float y) {
  r[static_cast<std::size_t>(i)].f_x = x;
  r[static_cast<std::size_t>(i)].f_y = y;
}

// Receivers first..first+count-1 on a circle of the radius, the first at
// angle 0, the others every stepDegrees.
void PlaceOnCircle(std::vector<CHeaderXY>& r, int first, int count, float radius, float stepDegrees) {
  for (int i = 0; i < count; ++i) {
    const float phi = Radians(static_cast<float>(i) * stepDegrees);
    Place(r, first + i, radius * std::cos(phi), radius * std::sin(phi));
  }
}

void ExchangeSettings(CMamArray& a, CSettingsExchange& x) {
  // Loading and saving both run through this one list, so the key strings are the stored format: a
  // renamed key no longer finds its saved value.
  x.Float("ArraySize", a.ArraySize);
  x.Int("iGeometry", a.iGeometry);
  x.Float("Angle", a.Angle);
  x.Int("nReceiver", a.nReceiver);
  x.Float("SpacingForLinearArray", a.SpacingForLinearArray);
  x.Int("bCCAUseCenter", a.bCCAUseCenter);
}

}  // namespace mam_array_detail

CMamArray::CMamArray() {
  const int slots = g_TraceStore.nMaxTraces > 0 ? g_TraceStore.nMaxTraces : kDefaultMaxTraces;
  // The flags must exist before LoadSettings runs, because it clamps nReceiver to Slots(), the
  // size of m_use; with no flags the count would become 0.
  m_use.assign(static_cast<std::size_t>(slots), 1);
  LoadSettings();
}

void CMamArray::LoadSettings() {
  CSettingsSection s;
  ReadSettings(s, *this, mam_array_detail::ExchangeSettings);
  // A shape code from an older or damaged profile falls back to the default.
  if (iGeometry < 0 || iGeometry >= kShapes) iGeometry = kTriangle10;
  nReceiver = std::clamp(nReceiver, 0, Slots());
}

void CMamArray::SaveSettings() {
  CSettingsSection s;
  WriteSettings(s, *this, mam_array_detail::ExchangeSettings);
}

void CMamArray::ResetChannelUse() {
  // While nUnused is not 0 the flags stay as they are, so an entered list of unused channels
  // survives this call.
  if (nUnused == 0) std::fill(m_use.begin(), m_use.end(), 1);
  nReceiver = Slots();
}

int FindFirstNonZero(int start, const std::vector<int>& flags) {
  const int end = static_cast<int>(flags.size());
  for (int i = std::max(start, 0); i < end; ++i)
    if (flags[static_cast<std::size_t>(i)] != 0) return i;
  return end;
}

std::vector<int> CMamArray::ReceiverChannels(int nReceivers) const {
  std::vector<int> channels(static_cast<std::size_t>(std::max(nReceivers, 0)));
  int c = std::max(iStartChannel, 0);
  for (int& channel : channels) {
    // With start channel 0 and channel 1 unused, three receivers take channels 0, 2 and 3. Once
    // the flags run out, c keeps growing and the min below holds the answer at Slots().
    if (c < Slots() && m_use[static_cast<std::size_t>(c)] == 0) c = FindFirstNonZero(c + 1, m_use);
    channel = std::min(c, Slots());
    ++c;
  }
  return channels;
}

void CMamArray::CopyHeaderWords(int count, const CHeader* headers) {
  if (static_cast<int>(m_receivers.size()) < count) m_receivers.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    CHeaderXY& r = m_receivers[static_cast<std::size_t>(i)];
    const float x = r.f_x, y = r.f_y;
    r = headers[i];
    r.f_x = x;
    r.f_y = y;
  }
}

bool CMamArray::PlaceFixedShape(int* count) {
  using namespace mam_array_detail;
  const int needed = FixedShapeReceivers(iGeometry, bCCAUseCenter);
  if (*count < needed) return false;
  if (static_cast<int>(m_receivers.size()) < needed) m_receivers.resize(static_cast<std::size_t>(needed));
  std::vector<CHeaderXY>& r = m_receivers;
  const float s = ArraySize;
  const float cos30 = std::cos(0.5235988f), tan30 = std::tan(0.5235988f);
  switch (iGeometry) {
    case kTriangle4:
      Place(r, 0, 0.0f, 0.0f);
      Place(r, 1, s, 0.0f);
      Place(r, 2, s / 2, s * cos30);
      // The centre of the triangle: for s = 20 the apex lies at y = 17.32 and this receiver at y =
      // 5.77, equally far from all three corners.
      Place(r, 3, s / 2, (s / 2) * tan30);
      break;
    case kTriangle7:
    case kTriangle10:
      // Both shapes share the first six receivers, which run round the outline: 0, 2 and 4 are
      // corners, 1, 3 and 5 the midpoints of the sides.
      Place(r, 0, 0.0f, 0.0f);
      Place(r, 1, s / 2, 0.0f);
      Place(r, 2, s, 0.0f);
      Place(r, 3, 3 * s / 4, (s / 2) * cos30);
      Place(r, 4, s / 2, s * cos30);
      Place(r, 5, s / 4, (s / 2) * cos30);
      if (iGeometry == kTriangle7) {
        Place(r, 6, s / 2, (s / 2) * tan30);
      } else {
        Place(r, 6, 3 * s / 8, (s / 4) * cos30);
        Place(r, 7, 5 * s / 8, (s / 4) * cos30);
        Place(r, 8, s / 2, (s / 2) * cos30);
        Place(r, 9, s / 2, (s / 2) * tan30);
      }
      break;
    case kLShape3:
    case kLShape5:
    case kLShape7:
    case kLShape9:
    case kLShape11: {
      // k is the number of receivers on each arm beside the corner, 2k + 1 in all. kLShape7 gives
      // k = 3; with s = 30 the first arm runs inward at 30, 20, 10 and 0 m along Angle, and the
      // second outward at 10, 20 and 30 m along x.
      const int k = iGeometry - kLShape3 + 1;
      const float g = s / static_cast<float>(k);
      const float theta = Radians(Angle);
      for (int i = 0; i <= k; ++i) {
        const float d = s - static_cast<float>(i) * g;
        Place(r, i, std::cos(theta) * d, std::sin(theta) * d);
      }
      for (int j = 1; j <= k; ++j) Place(r, k + j, static_cast<float>(j) * g, 0.0f);
      break;
    }
    case kSingleCircle9:
      Place(r, 0, 0.0f, 0.0f);
      // ArraySize is the diameter: 20 m puts the eight receivers 10 m from the centre.
      PlaceOnCircle(r, 1, 8, s / 2, 45.0f);
      break;
    case kDoubleCircle37:
      Place(r, 0, 0.0f, 0.0f);
      PlaceOnCircle(r, 1, 18, s / 4, 20.0f);
      PlaceOnCircle(r, 19, 18, s / 2, 20.0f);
      break;
    case kCca3:
    case kCca6: {
      // The circle comes first and the centre last, the trace order that the CCA calculation
      // expects.
      const int m = iGeometry == kCca3 ? 3 : 6;
      PlaceOnCircle(r, 0, m, s / 2, 360.0f / static_cast<float>(m));
      if (bCCAUseCenter == 1) Place(r, m, 0.0f, 0.0f);
      break;
    }
    default:
      return false;
  }
  *count = needed;
  return true;
}

void CMamArray::BuildLinearArray(int* count) {
  nReceiver = nLinearReceivers;
  const int n = std::max(nReceiver - nUnused, 0);
  // The caller must set nTracesOfRecord beforehand; at 0 the loop below stops at once and no
  // receiver is placed.
  const int traces = std::min(nTracesOfRecord, static_cast<int>(m_receivers.size()));
  std::vector<float> x(static_cast<std::size_t>(n), 0.0f);
  auto used = [this](int c) { return c < Slots() && m_use[static_cast<std::size_t>(c)] != 0; };
  int c = std::max(iStartChannel, 0), placed = 0;
  while (placed < n) {
    if (bUseTraceHeaderDistanceInLinearArray == 1) {
      if (!used(c)) c = FindFirstNonZero(c + 1, m_use);
      if (c >= traces) break;
      // The distance comes from the header words that BuildGeometry copied in just before. Place
      // changes x and y alone, so distances still to be read stay intact.
      x[static_cast<std::size_t>(placed)] = CmToMetres(m_receivers[static_cast<std::size_t>(c)].i_receiver);
    } else {
      if (c >= traces) break;
      if (!used(c)) c = FindFirstNonZero(c + 1, m_use);
      if (c >= traces) break;
      // The position follows the channel number, not the count placed, so an unused channel leaves
      // a gap: with 10 m spacing and channel 1 unused the receivers stand at 0, 20 and 30 m.
      x[static_cast<std::size_t>(placed)] = SpacingForLinearArray * static_cast<float>(c);
    }
    mam_array_detail::Place(m_receivers, placed, x[static_cast<std::size_t>(placed)], 0.0f);
    ++c;
    ++placed;
  }
  *count = placed;
  g_LinearArrayCenter = n > 0 ? (x.front() + x.back()) / 2.0f : 0.0f;
}

int CMamArray::BuildSpacingTable(int n) {
  const int capacity = Slots();
  // One element more than the capacity, so that the insertion that overflows still lands inside
  // the table before the count is tested.
  std::vector<float> table(static_cast<std::size_t>(capacity) + 1);
  int count = 0;
  n = std::clamp(n, 0, static_cast<int>(m_receivers.size()));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // The pairs with i = j supply the spacing 0. A kTriangle4 of 20 m yields three entries: 0,
      // 11.55 and 20 m.
      const float d = m_receivers[static_cast<std::size_t>(i)].DistanceTo(m_receivers[static_cast<std::size_t>(j)]);
      InsertSortedUniqueFloat(count, table.data(), d, 0.1f);
      if (count > capacity) return -1;
    }
  table.resize(static_cast<std::size_t>(count));
  m_spacings = std::move(table);
  nSpacing = count;
  platform::SafeStream fp(platform::LogPath("mam_spacing.txt"));  // among the program's logs
  if (fp)
    for (int i = 0; i < count; ++i) std::fprintf(fp.get(), "%d %f \n", i, static_cast<double>(m_spacings[i]));
  return count;
}

int CMamArray::BuildGeometry(int* count, const CHeader* headers, const std::string& folder, bool saveSettings) {
  using namespace mam_array_detail;
  // Built on the receivers of a copy: a failed build leaves this array as it was.
  const std::vector<CHeaderXY> kept = m_receivers;
  const int keptReceiver = nReceiver;
  const float keptCenter = g_LinearArrayCenter;
  // The spacing table needs no restoring, since BuildSpacingTable replaces it only once all
  // distances have fitted.
  auto fail = [&] {
    m_receivers = kept;
    nReceiver = keptReceiver;
    g_LinearArrayCenter = keptCenter;
    platform::AfxMessageBox(kGeometryError);
    return 0;
  };
  const int traces = std::max(*count, 0);
  int n = traces;
  // The receivers of a manual array already carry the header words stored when its coordinates
  // were read.
  if (iGeometry != kManualArray) CopyHeaderWords(traces, headers);
  switch (iGeometry) {
    case kTriangle13:
    case kLShape13:
    case kManualArray:
      n = std::clamp(nReceiver, 0, Slots());
      if (static_cast<int>(m_receivers.size()) < n) m_receivers.resize(static_cast<std::size_t>(n));
      break;
    case kLinearArray:
      BuildLinearArray(&n);
      break;
    default:
      if (!PlaceFixedShape(&n)) return fail();
      break;
  }
  // Only the coordinates trade places; the header words stay at their index, so receiver 0 gets
  // the position of the last one.
  if (Reverse == 1)
    for (int i = 0, j = n - 1; i < j; ++i, --j) {
      std::swap(m_receivers[static_cast<std::size_t>(i)].f_x, m_receivers[static_cast<std::size_t>(j)].f_x);
      std::swap(m_receivers[static_cast<std::size_t>(i)].f_y, m_receivers[static_cast<std::size_t>(j)].f_y);
    }
  {
    platform::SafeStream fp(platform::LogPath("mam_geometry.txt"));  // among the program's logs
    if (fp)
      for (int i = 0; i < n; ++i)
        std::fprintf(fp.get(), "%f %f \n", static_cast<double>(m_receivers[static_cast<std::size_t>(i)].f_x),
                     static_cast<double>(m_receivers[static_cast<std::size_t>(i)].f_y));
  }
  if (BuildSpacingTable(n) < 0) {
    platform::AfxMessageBox("Number of SPAC traces is larger than dimension size !");
    return fail();
  }
  *count = n;
  // Written before nReceiver takes the built number, so the profile receives the count as it stood
  // until then.
  if (saveSettings) SaveSettings();
  nReceiver = n;
  return 1;
}
