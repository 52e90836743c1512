// Whose the picking state is (core/state_lifetimes.h).
#include "app/view.h"
#include "core/state_lifetimes.h"
#include "picking/amplitude/amp_read.h"
#include "picking/pick_data_set.h"
#include "picking/traveltime/theoretical_traveltime.h"

void CMarlock95View::DeclarePickingState(CStateRegistry& r) {
  using L = Lifetime;
  // The picks of the job's shots, and what they are (times or amplitudes,
  // the domain they were made in).
  r.Declare(
      L::kJob, {"g_PickDataSet"}, [] { g_PickDataSet.Reset(); },
      [] { return g_PickDataSet.ShotCount() == 0 && g_PickDataSet.bHasData == 0; });
  r.Declare(L::kJob, "g_bAmplitudePicks", g_bAmplitudePicks, 0);
  r.Declare(L::kJob, "m_iPickDomain", m_iPickDomain, 0);
  // The record shown: the amplitude reading's arrival times are asked again
  // for each record; the model's curves follow the record's traces.
  r.Declare(
      L::kRecord, {"m_AmplitudeReadings"},
      [this] {
        if (m_AmplitudeReadings) m_AmplitudeReadings->Reset();
      },
      [this] { return !m_AmplitudeReadings || m_AmplitudeReadings->bArrivalsLoaded == 0; });
  r.Declare(
      L::kRecord, {"m_pTheoreticalTraveltime"},
      [this] { FollowRecordWithTraveltimeCurves(parameter.i_number_of_traces); },
      [this] {
        const CTheoreticalTraveltime* m = m_pTheoreticalTraveltime.get();
        const bool waveforms = parameter.i_data_kind == kDataWaveform && parameter.i_data_domain == kDomainTime;
        return !m || m->computed != 1 || (waveforms && (m->nCurves == 3 || m->mode == 1));
      });
  // Kept per trace: columns of the trace store.
  r.Declare(L::kCarried, {"m_pfTimeShiftPosition", "m_pfTimeShiftMs"});
  r.Declare(L::kSession, {"m_bTimeShiftMode", "m_bTraceSelectionMode", "m_PickMouse"});
  r.Declare(L::kPreference, {"m_iEditedComponent", "m_nInsertDistance", "m_iTraveltimeQuality", "m_MuteSettings",
                             "m_fVspReflectorDistance", "m_fVspReflectorAngle"});
}
