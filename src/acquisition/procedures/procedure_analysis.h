#pragma once
// The analysis and hand-over operations the field procedures end with
// (transformations, picking, SPAC, CMP cross-correlation, the traveltime
// and dispersion programs). Each is a replaceable entry: the program fills
// them from the view's own commands where these exist, and a procedure
// whose entry is empty says that the operation is not available and stays
// at its step.
#include <functional>
#include <string>

class CMarlock95View;

struct CProcedureAnalysis {
  // Phase velocity-frequency transformation of the shown record up to the
  // frequency (Hz); 1 when done.
  std::function<int(CMarlock95View&, float)> transformToPhaseVelocity;
  // Automatic dispersion picking on the image; 1 when done.
  std::function<int(CMarlock95View&)> pickPhaseVelocities;
  // The dispersion program shows the picked curve (mode switch).
  std::function<int(CMarlock95View&, const std::string&)> showPhaseVelocityCurve;
  // 2D SPAC of the file list; 1 on success.
  std::function<int(CMarlock95View&)> calculate2DSpac;
  // CMP cross-correlation gathers of the file list with the spacing below;
  // 1 when made.
  float cmpccSpacing = 2.0f;
  std::function<int(CMarlock95View&)> calculateCmpccGathers;
  // Transformation and picking of every gather of the file list.
  std::function<int(CMarlock95View&)> transformAndPick2D;
  // The dispersion program shows the 2D curves (mode switch).
  std::function<int(CMarlock95View&, const std::string&)> showPhaseVelocityCurves2D;
  // Automatic first-break picking of every file of the file group.
  std::function<int(CMarlock95View&)> pickFirstBreaksOfFileGroup;
  // The traveltime program with the pick data set and the mode word.
  std::function<int(CMarlock95View&, const std::string&)> launchTraveltime;
  // The two-layer ground-water traveltime fit on the shown record.
  std::function<int(CMarlock95View&)> groundWaterTraveltimes;
  // The plotting program with the profile export.
  std::function<int(CMarlock95View&)> launchPlotting;
};

CProcedureAnalysis& ProcedureAnalysis();

// The dispersion program's mode switch: the prefix and the nine-digit peer
// code ("-MASW1D_" -> "-MASW1D_000000000" form).
std::string DispersionModeSwitch(const std::string& prefix);

// Runs an entry; an empty one shows "<what> is not available in this
// version." and gives 0.
int RunProcedureAnalysis(const std::function<int(CMarlock95View&)>& entry, CMarlock95View* view,
                         const std::string& what);
int RunProcedureAnalysis(const std::function<int(CMarlock95View&, const std::string&)>& entry,
                         CMarlock95View* view, const std::string& argument, const std::string& what);
int RunProcedureAnalysis(const std::function<int(CMarlock95View&, float)>& entry, CMarlock95View* view,
                         float argument, const std::string& what);
