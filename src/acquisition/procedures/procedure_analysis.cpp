/*
 * Connects the steps of the field procedures with the view's commands. ProgramProcedureAnalysis
 * fills a table of callables that receive the view at each call, so the table itself keeps no
 * view. The RunProcedureAnalysis overloads, chosen by the kind of argument, call an entry or
 * report it as not available, and TransformAndPickDispersion chains two entries on top of them.
 * Results travel as int, with 0 also standing for an operation that could not be started.
 */
#include "acquisition/procedures/procedure_analysis.h"

#include "core/globals.h"
#include "app/view.h"
#include "links/sibling_launch.h"
#include "surfacewave/handover/sulvat_link.h"
#include "platform/text.h"
#include "surfacewave/active/quick_masw_keys.h"
#include "surfacewave/surface_wave_params.h"
#include "platform/ui.h"

namespace procedure_analysis_detail {

// Returns 0 so that a caller can pass the result straight on as its own.
int ReportMissingAnalysis(const std::string& what) {
  platform::AfxMessageBox(platform::Format(Tr("%s is not available in this version.", "%sはこのバージョンでは使えません。"),
                                           what.c_str()));
  return 0;
}

// A step that puts another record or list in place of the one shown asks
// the questions about leaving it first, as the commands do (0: refused).
std::function<int(CMarlock95View&)> Replacing(int (CMarlock95View::*step)(int), int arg) {
  // The step and its argument are captured by value because the returned function outlives this
  // call. The result is captured by reference and read straight after ReplaceRecordShown, so the
  // action has to run within that call; if it is refused, the result stays 0.
  return [step, arg](CMarlock95View& v) {
    int result = 0;
    v.ReplaceRecordShown([&] { result = (v.*step)(arg); });
    return result;
  };
}

}  // namespace procedure_analysis_detail

CProcedureAnalysis ProgramProcedureAnalysis() {
  CProcedureAnalysis a;
  a.calculate2DSpac = [](CMarlock95View& v) { return v.Calculate2DSpac(); };
  // 0 when the picking was cancelled in its progress window.
  a.pickFirstBreaksOfFileGroup = [](CMarlock95View& v) { return v.PickFirstBreaksOfFileGroup(); };
  a.launchTraveltime = [](CMarlock95View& v, const std::string& mode) { return v.LaunchDremlin(mode); };
  // The view's answer is turned into 1 or 0 because TransformAndPickDispersion goes on only when
  // it gets exactly 1.
  a.transformToPhaseVelocity = [](CMarlock95View& v, float maxFrequency) {
    return v.TransformToPhaseVelocity(0, maxFrequency) ? 1 : 0;
  };
  a.pickPhaseVelocities = [](CMarlock95View& v) { return v.PickPhaseVelocities(); };
  a.setSpacDisplayDefaults = [](CMarlock95View& v) {
    v.SetSpacDisplayDefaults();
    return 1;
  };
  a.showPhaseVelocityCurve = [](CMarlock95View& v, const std::string& mode) { return v.ShowPhaseVelocityCurve(mode); };
  a.calculateCmpccGathers = [](CMarlock95View& v, float spacing) {
    // The spacing goes into the shared parameters before the calculation, which is not given it as
    // an argument. It stays there afterwards for whatever reads fBinSize next.
    g_SurfaceWaveParams.fBinSize = spacing;
    return v.CalculateCmpccGathers(1, 0);
  };
  a.transformAndPick2D = [](CMarlock95View& v) { return v.TransformAndPickPhaseVelocity2D(0); };
  a.showPhaseVelocityCurves2D = [](CMarlock95View& v, const std::string& mode) {
    return v.ShowPhaseVelocityCurves2D(mode);
  };
  a.groundWaterTraveltimes = [](CMarlock95View& v) {
    // The model is set first so that the drawing uses its ground-water form.
    v.SetGroundWaterTableModel();
    v.DrawTwoLayerTraveltime();
    return 1;
  };
  // The profile shows the model as the user fitted it to the record.
  a.launchPlotting = [](CMarlock95View& v) { return v.LaunchQuintar(); };
  // Written out here because Replacing only accepts steps that take an int.
  a.openSeg2File = [](CMarlock95View& v) {
    int result = 0;
    v.ReplaceRecordShown([&] { result = v.OpenSeg2FileWithDialog(); });
    return result;
  };
  a.makeFileList = procedure_analysis_detail::Replacing(&CMarlock95View::MakeFileList, 0);
  a.makeFileListWithDialogs = procedure_analysis_detail::Replacing(&CMarlock95View::MakeFileList, 1);
  a.openFileList = procedure_analysis_detail::Replacing(&CMarlock95View::OpenFileList, 0);
  a.launchWithPicks = [](CMarlock95View& v, const std::string& mode) {
    // The data title is read at each call, not when the table is built, so a later change of title
    // is followed.
    return v.LaunchSulvatWithPicks(mode, parameter.cs_data_title);
  };
  a.fourierSpectraOfFileList = [](CMarlock95View& v) { return v.CalculateFourierSpectrum(); };
  a.showHvSpectrum = [](CMarlock95View& v, const std::string& mode) { return v.ShowHvSpectrum(mode, parameter.cs_data_title); };
  a.launchRecorderController = [](CMarlock95View& v) { return v.LaunchOskaController(); };
  a.openRecorderFolder = [](CMarlock95View& v) { return v.OpenOskaFolderWithDialog(); };
  a.showStoredCurves2D = [](CMarlock95View& v, const std::string& mode) {
    return CSulvatLink().LaunchSulvatCurves2D(v.m_csSulvatPath, mode, parameter.cs_data_title);
  };
  a.showVelocityModel = [](CMarlock95View& v, const std::vector<std::string>& args) {
    return LaunchSibling(v.m_csQuintarPath, QuintarProgram(), args) ? 1 : 0;
  };
  return a;
}

// The code is padded with zeros to nine digits: the prefix "-MASW1D_" with a code of 42 would give
// "-MASW1D_000000042".
std::string DispersionModeSwitch(const std::string& prefix) {
  return platform::Format("%s%09d", prefix.c_str(), kSulvatPeerCode);
}

int RunProcedureAnalysis(const std::function<int(CMarlock95View&)>& entry, CMarlock95View* view,
                         const std::string& what) {
  // A null view is reported in the same way as an empty entry, which also guards the dereference
  // below.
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

int RunProcedureAnalysis(const std::function<int(CMarlock95View&, const std::vector<std::string>&)>& entry,
                         CMarlock95View* view, const std::vector<std::string>& arguments, const std::string& what) {
  if (!entry || !view) return procedure_analysis_detail::ReportMissingAnalysis(what);
  return entry(*view, arguments);
}

int TransformAndPickDispersion(const CProcedureAnalysis& analysis, CMarlock95View* view, float maxFrequency,
                               bool spacColouring) {
  // Any result but 1 ends here, so picking does not run on an image that was not made.
  if (RunProcedureAnalysis(analysis.transformToPhaseVelocity, view, maxFrequency,
                           Tr("The phase velocity transformation", "位相速度変換")) != 1)
    return 0;
  // This entry is optional: when it is empty the colours stay as they are and no message appears,
  // unlike the two operations run through RunProcedureAnalysis. Its result is not used.
  if (spacColouring && analysis.setSpacDisplayDefaults && view) analysis.setSpacDisplayDefaults(*view);
  // Any picking result other than 1 becomes 0, so the caller sees 1 only when both operations gave
  // 1.
  return RunProcedureAnalysis(analysis.pickPhaseVelocities, view,
                              Tr("The dispersion picking", "分散曲線の読み取り")) == 1
             ? 1
             : 0;
}
