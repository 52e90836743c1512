// Time correction of the earthquake records (per-trace offsets for the
// display, or samples shifted by their start times) and the recomputation
// of the station coordinates in another plane-coordinate zone. Times are
// compared as calendar seconds without time zone, so the results do not
// depend on the machine's zone or daylight saving.
#include "formats/strong_motion/earthquake_time_correction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "core/header.h"
#include "core/geo/japan_plane_xy.h"
#include "core/store/trace_store.h"
#include "core/read_report.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "formats/strong_motion/strong_motion_log.h"
#include "platform/ui.h"

using namespace platform;

CCorollaryOrigin* g_pCorollaryOrigin = nullptr;

namespace {

// The same rounded value converts the station and the manual origin to radians, so both go through
// the projection with the same factor.
constexpr double kEqPi = 3.141592654;

}  // namespace

// The fallback is static, so changes made through the reference last while no document object
// exists. They are not carried over once g_pCorollaryOrigin is set, so fetch the reference anew
// instead of storing it.
CCorollaryOrigin& CorollaryOrigin() {
  static CCorollaryOrigin fallback;
  return g_pCorollaryOrigin ? *g_pCorollaryOrigin : fallback;
}

namespace {

// Load and Save both pass this one function, which keeps names and fields matched in both
// directions; a new setting needs one line here. b_align is left out and so is not saved.
void ExchangeOrigin(CCorollaryOrigin& o, CSettingsExchange& x) {
  x.Int("iCorollary", o.iCorollary);
  x.Float("LatitudeOrigin", o.LatitudeOrigin);
  x.Float("LongitudeOrigin", o.LongitudeOrigin);
}

}  // namespace

void CCorollaryOrigin::Load() {
  CSettingsSection settings;
  ReadSettings(settings, *this, ExchangeOrigin);
}

void CCorollaryOrigin::Save() {
  CSettingsSection settings;
  WriteSettings(settings, *this, ExchangeOrigin);
}

// The zone is limited to 0 to kJapanPlaneZones - 1 because it is handed to the projection as
// entered.
CDlgSetXYCoordinate::CDlgSetXYCoordinate() : CDialog(IDD, "XY coordinate") {
  BindCheck(IDC_MANUAL_ORIGIN, "Manual origin", m_bManualOrigin);
  BindEdit(IDC_COROLLARY, "Corollary(integer)", m_iCorollary, 0, kJapanPlaneZones - 1);
  BindEdit(IDC_LATITUDE, "Latitude", m_fLatitude, -90.0f, 90.0f);
  BindEdit(IDC_LONGITUDE, "Longitude", m_fLongitude, -360.0f, 360.0f);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

// With manualOrigin 1 the manual origin is projected in the same zone and subtracted, so a station
// at that origin gets (0, 0); otherwise the coordinates stay relative to the zone. Zone and origin
// come from CorollaryOrigin(), so new values must be stored there before the call.
int CStrongMotionDataSet::ToPlaneXY(double latitude, double longitude, double& x, double& y, int manualOrigin) const {
  const CCorollaryOrigin& origin = CorollaryOrigin();
  LatLongToJapanPlaneXY(latitude * kEqPi / 180.0, longitude * kEqPi / 180.0, origin.iCorollary, &x, &y);
  if (manualOrigin == 1) {
    double ox = 0.0, oy = 0.0;
    LatLongToJapanPlaneXY(origin.LatitudeOrigin * kEqPi / 180.0, origin.LongitudeOrigin * kEqPi / 180.0,
                          origin.iCorollary, &ox, &oy);
    x -= ox;
    y -= oy;
  }
  return origin.iCorollary;
}

// The first record seeds the minimum, since a default date must not take part in the comparison.
// Without records that default date is returned.
CSmDateTime CStrongMotionDataSet::EarliestRecordTime() const {
  CSmDateTime earliest;
  for (int i = 0; i < i_filled_traces && i < static_cast<int>(p_records.size()); ++i) {
    const CSmDateTime& t = p_records[static_cast<std::size_t>(i)].dt_record_start;
    if (i == 0 || t.ToSeconds() < earliest.ToSeconds()) earliest = t;
  }
  return earliest;
}

// When the earliest record starts within 14 s of the earthquake time, offsets count from 15 s
// after that time; otherwise from the earliest record. With the earthquake at 12:00:00 and the
// earliest start at 12:00:10, a record starting at 12:00:20 gets 5 s and the earliest -5 s. With
// an earliest start at 12:01:00, that record gets 0.
void CStrongMotionDataSet::ComputeTimeOffsets() {
  if (b_allocated != 1) return;
  const std::int64_t e = EarliestRecordTime().ToSeconds();
  const std::int64_t q = p_set_header->dt_earthquake.ToSeconds();
  const std::int64_t d = e - q;
  CStrongMotionLog log("CorrectTime.txt");
  log.Printf("%lld \n", static_cast<long long>(d));
  const int n = std::min(i_filled_traces, static_cast<int>(p_records.size()));
  for (int i = 0; i < n; ++i) {
    CStrongGroundMotionTraceHeader& r = p_records[static_cast<std::size_t>(i)];
    const std::int64_t t = r.dt_record_start.ToSeconds();
    // The subtraction is done in 64-bit integers before the conversion, as a float holds whole
    // seconds exactly only up to 2^24, about 194 days.
    r.f_time_offset = static_cast<float>(std::llabs(d) > 14 ? t - e : t - q - 15);
    log.Printf("%d %s TimeOffset=%f \n", i, SmText(r.sz_station_code).c_str(), r.f_time_offset);
  }
}

// Moves the samples in place, so a second call would shift them again; ShowEarthquakeTraces
// refills the rows before each call. The shift is worked out from the start times, and
// f_time_offset is only logged. Unlike ComputeTimeOffsets, it changes nothing when the times are
// more than 14 s apart.
void CStrongMotionDataSet::ApplyTimeAlignment(float** rows, CHeader* headers, CReadReport& report) {
  if (b_allocated != 1 || !rows || !headers) return;
  CStrongMotionLog log("StartEarthquakeTime.txt");
  const std::int64_t e = EarliestRecordTime().ToSeconds();
  const std::int64_t q = p_set_header->dt_earthquake.ToSeconds();
  if (std::llabs(e - q) > 14) {
    report.Say("Earthquake time is not correct !");
    return;
  }
  const std::int64_t maxSamples = g_TraceStore.nMaxSamples;
  const int n = std::min({i_filled_traces, static_cast<int>(p_records.size()), g_TraceStore.nMaxTraces});
  for (int c = 0; c < n; ++c) {
    const CStrongGroundMotionTraceHeader& r = p_records[static_cast<std::size_t>(c)];
    CHeader& h = headers[c];
    float* s = rows[c];
    log.Printf("%d %s TimeOffset=%f \n", c, SmText(r.sz_station_code).c_str(), r.f_time_offset);
    // Written as a negated comparison so that a NaN interval is skipped as well as zero and
    // negative ones.
    if (!s || !(h.f_sampling > 0.0f)) continue;
    const double shift = static_cast<double>(r.dt_record_start.ToSeconds() - q - 15) / (h.f_sampling / 1000000.0);
    // A start 5 s too early at 10000 microseconds gives -500 samples. The limit comes before the
    // cast because converting an out-of-range double to an integer is undefined.
    const std::int64_t k = static_cast<std::int64_t>(std::clamp(std::trunc(shift), -1e12, 1e12));
    const std::int64_t count = std::clamp<std::int64_t>(h.i_samples, 0, maxSamples);
    // The length follows the shift: 6000 samples become 5500 for k = -500 and 6500 for k = 500,
    // cut at the row length. A trace shifted out entirely gets length 0.
    const std::int64_t m = std::clamp<std::int64_t>(count + k, 0, maxSamples);
    h.i_samples = static_cast<std::int32_t>(m);
    if (k > 0) {
      // Copied from the end backwards, so that no sample is overwritten before it has moved; the
      // shift to the left below runs forwards for the same reason. The fill is limited to m
      // because k can exceed the new length.
      for (std::int64_t j = m - 1; j >= k; --j) s[j] = s[j - k];
      std::fill(s, s + std::min(k, m), 0.0f);
    } else if (k < 0) {
      for (std::int64_t j = 0; j < m; ++j) s[j] = s[j - k];
    }
  }
}

// Returns 0 on Cancel and 1 on OK, also when there are no records to recompute. The manual-origin
// choice is not stored and starts unchecked each time.
int CStrongMotionDataSet::SetCorollary(CCorollaryOrigin& origin) {
  CStrongMotionLog log("BLtoXY.txt");
  CDlgSetXYCoordinate dlg;
  dlg.m_bManualOrigin = 0;
  dlg.m_iCorollary = origin.iCorollary;
  dlg.m_fLatitude = origin.LatitudeOrigin;
  dlg.m_fLongitude = origin.LongitudeOrigin;
  if (dlg.DoModal() != IDOK) return 0;
  // Stored before the loop because ToPlaneXY reads CorollaryOrigin() and not this parameter; the
  // caller must pass that same object for the new values to take effect.
  origin.iCorollary = dlg.m_iCorollary;
  origin.LatitudeOrigin = dlg.m_fLatitude;
  origin.LongitudeOrigin = dlg.m_fLongitude;
  if (b_allocated != 1) return 1;
  for (int i = 0; i < StationCount(); ++i) {
    CStrongMotionStation& station = *pp_stations[static_cast<std::size_t>(i)];
    for (int s = 0; s < kSmComponents; ++s) {
      if (!station.SlotUsed(s) || station.samples[s].i_count <= 0) continue;
      CStrongGroundMotionTraceHeader& r = station.records[s];
      double x = 0.0, y = 0.0;
      const int zone = ToPlaneXY(r.f_station_latitude, r.f_station_longitude, x, y, dlg.m_bManualOrigin);
      r.f_station_x = static_cast<float>(x);
      r.f_station_y = static_cast<float>(y);
      // Only y goes into the trace position here, truncated to whole centimetres: -12.345 m
      // becomes -1234. The clamp keeps the cast within 32 bits.
      r.i_source =
          static_cast<std::int32_t>(std::clamp(std::trunc(MetresToCm<double>(y)), -2147483648.0, 2147483647.0));
      log.Printf("%d %d %f %f %f %f %d \n", i, s, r.f_station_latitude, r.f_station_longitude, x, y, zone);
    }
  }
  return 1;
}
