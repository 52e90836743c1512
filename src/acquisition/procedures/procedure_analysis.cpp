#include "acquisition/procedures/procedure_analysis.h"

#include "app/globals.h"
#include "app/view.h"
#include "platform/text.h"
#include "surfacewave/active/quick_masw_keys.h"
#include "surfacewave/surface_wave_params.h"
#include "platform/ui.h"

namespace procedure_analysis_detail {

int ReportMissingAnalysis(const std::string& what) {
  platform::AfxMessageBox(platform::Format(Tr("%s is not available in this version.", "%sはこのバージョンでは使えません。"),
                                           what.c_str()));
  return 0;
}

CProcedureAnalysis MakeDefaultAnalysis() {
  CProcedureAnalysis a;
  a.calculate2DSpac = [](CMarlock95View& v) { return v.Calculate2DSpac(); };
  a.pickFirstBreaksOfFileGroup = [](CMarlock95View& v) {
    v.PickFirstBreaksOfFileGroup();
    return 1;
  };
  a.launchTraveltime = [](CMarlock95View& v, const std::string& mode) { return v.LaunchDremlin(mode); };
  a.transformToPhaseVelocity = [](CMarlock95View& v, float maxFrequency) {
    return v.TransformToPhaseVelocity(0, maxFrequency) ? 1 : 0;
  };
  a.pickPhaseVelocities = [](CMarlock95View& v) { return v.PickPhaseVelocities(); };
  a.showPhaseVelocityCurve = [](CMarlock95View& v, const std::string& mode) { return v.ShowPhaseVelocityCurve(mode); };
  a.calculateCmpccGathers = [](CMarlock95View& v) {
    g_SurfaceWaveParams.fBinSize = ProcedureAnalysis().cmpccSpacing;
    return v.CalculateCmpccGathers(1, 0);
  };
  a.transformAndPick2D = [](CMarlock95View& v) { return v.TransformAndPickPhaseVelocity2D(0); };
  a.showPhaseVelocityCurves2D = [](CMarlock95View& v, const std::string& mode) {
    return v.ShowPhaseVelocityCurves2D(mode);
  };
  return a;
}

}  // namespace procedure_analysis_detail

CProcedureAnalysis& ProcedureAnalysis() {
  static CProcedureAnalysis analysis = procedure_analysis_detail::MakeDefaultAnalysis();
  return analysis;
}

std::string DispersionModeSwitch(const std::string& prefix) {
  return platform::Format("%s%09d", prefix.c_str(), kSulvatPeerCode);
}

int RunProcedureAnalysis(const std::function<int(CMarlock95View&)>& entry, CMarlock95View* view,
                         const std::string& what) {
  if (!entry || !view) return procedure_analysis_detail::ReportMissingAnalysis(what);
  return entry(*view);
}

int RunProcedureAnalysis(const std::function<int(CMarlock95View&, const std::string&)>& entry,
                         CMarlock95View* view, const std::string& argument, const std::string& what) {
  if (!entry || !view) return procedure_analysis_detail::ReportMissingAnalysis(what);
  return entry(*view, argument);
}

int RunProcedureAnalysis(const std::function<int(CMarlock95View&, float)>& entry, CMarlock95View* view,
                         float argument, const std::string& what) {
  if (!entry || !view) return procedure_analysis_detail::ReportMissingAnalysis(what);
  return entry(*view, argument);
}
