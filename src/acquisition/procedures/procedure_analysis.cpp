#include "acquisition/procedures/procedure_analysis.h"

#include "app/globals.h"
#include "app/view.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace procedure_analysis_detail {

// The peer code the dispersion program expects after the mode word.
constexpr const char* kDispersionPeerCode = "386412957";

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
  return a;
}

}  // namespace procedure_analysis_detail

CProcedureAnalysis& ProcedureAnalysis() {
  static CProcedureAnalysis analysis = procedure_analysis_detail::MakeDefaultAnalysis();
  return analysis;
}

std::string DispersionModeSwitch(const std::string& prefix) {
  return prefix + procedure_analysis_detail::kDispersionPeerCode;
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
