#pragma once
// The analysis and hand-over operations the field procedures end with
// (transformations, picking, SPAC, CMP cross-correlation, the traveltime
// and dispersion programs). Each is a replaceable entry; the survey line
// holds a table of the program's own entries (ProgramProcedureAnalysis)
// and gives it to each procedure it makes, so that a test replaces the one
// entry it watches on the line and every other entry stays the program's.
// A procedure that finds an entry empty says that the operation is not
// available and stays at its step.
#include <functional>
#include <string>
#include <vector>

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
  // CMP cross-correlation gathers of the file list with the bin spacing
  // (m); 1 when made.
  std::function<int(CMarlock95View&, float)> calculateCmpccGathers;
  // Transformation and picking of every gather of the file list.
  std::function<int(CMarlock95View&)> transformAndPick2D;
  // The dispersion program shows the 2D curves (mode switch).
  std::function<int(CMarlock95View&, const std::string&)> showPhaseVelocityCurves2D;
  // Automatic first-break picking of every file of the file group.
  std::function<int(CMarlock95View&)> pickFirstBreaksOfFileGroup;
  // The traveltime program with the pick data set and the mode word.
  std::function<int(CMarlock95View&, const std::string&)> launchTraveltime;
  // The theoretical traveltime model in its ground-water-table form with
  // its preset, drawn over the shown record for fitting with the mouse.
  std::function<int(CMarlock95View&)> groundWaterTraveltimes;
  // The plotting program with the profile export of the fitted model.
  std::function<int(CMarlock95View&)> launchPlotting;

  // The recorder's analysis wizard works on files the recorder wrote.
  // A SEG-2 file chosen in the file dialog; the trace count read.
  std::function<int(CMarlock95View&)> openSeg2File;
  // A new file list of chosen files (without or with the list's dialogs);
  // the number of files.
  std::function<int(CMarlock95View&)> makeFileList;
  std::function<int(CMarlock95View&)> makeFileListWithDialogs;
  // An existing XML file list opened; above 0 when opened.
  std::function<int(CMarlock95View&)> openFileList;
  // The colour-display values for coherence images (an empty entry leaves
  // the display as it is).
  std::function<int(CMarlock95View&)> setSpacDisplayDefaults;
  // The dispersion program started with the picked curve (mode switch) and
  // the current data name.
  std::function<int(CMarlock95View&, const std::string&)> launchWithPicks;
  // Averaged Fourier spectra of the file list; 1 when made.
  std::function<int(CMarlock95View&)> fourierSpectraOfFileList;
  // The dispersion program's H/V display (mode switch) with the current
  // data name.
  std::function<int(CMarlock95View&, const std::string&)> showHvSpectrum;
  // The microtremor recorders' controller program, which hands a folder
  // back through the recorder link.
  std::function<int(CMarlock95View&)> launchRecorderController;
  // A recorder folder chosen and imported as the file list; the files read.
  std::function<int(CMarlock95View&)> openRecorderFolder;

  // A resumed line's stored results. The dispersion program's 2-D curve
  // display of the published pick data set (mode switch).
  std::function<int(CMarlock95View&, const std::string&)> showStoredCurves2D;
  // The plotting program started with the argument words.
  std::function<int(CMarlock95View&, const std::vector<std::string>&)> showVelocityModel;
};

// The program's own entries, every one filled from the view's commands.
CProcedureAnalysis ProgramProcedureAnalysis();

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
int RunProcedureAnalysis(const std::function<int(CMarlock95View&, const std::vector<std::string>&)>& entry,
                         CMarlock95View* view, const std::vector<std::string>& arguments, const std::string& what);
// The phase velocity-frequency transformation of the shown record up to the
// frequency, then the automatic dispersion picking; 1 when both were done.
// With spacColouring the SPAC colour scale is set between the two.
int TransformAndPickDispersion(const CProcedureAnalysis& analysis, CMarlock95View* view, float maxFrequency,
                               bool spacColouring = false);
