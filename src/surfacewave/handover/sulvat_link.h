#pragma once
// Starting the dispersion program Sulvat with a curve or in its H/V mode.
// The arguments are built word by word (a data name taken from a file name
// is always one argument, whatever characters it holds); the program
// is looked for at the stored path, beside this program and at the
// family's default places, and the user is asked to locate it when it
// cannot be started (links/sibling_launch.h). Each launch returns 1 when
// the program was started, 0 when the user gave up. The stored path
// changes when the user located the program.
#include <cstddef>
#include <string>

#include <vector>

class CSharedBlock;
class CHeader;

// The arguments of the points form: "-3" with coherence, else "-1", the
// words of the mode word, "-n", "-|x|" "-|pick|" "-extra" per point (six
// decimals) and "-name" with every blank of the name made "_".
std::vector<std::string> SulvatCurveArguments(int n, const float* x, const float* pick, const float* extra,
                                              const std::string& mode, const std::string& dataName, int coherence);

// The shared block of coherences beside a curve: its name, size and limits.
inline constexpr const char* kSpacSharedBlockName = "SPACDataSharedMemory";
inline constexpr std::size_t kSpacSharedBlockBytes = 33556488;
inline constexpr int kSpacBlockTraces = 256;
inline constexpr int kSpacBlockPoints = 16384;
// Writes the coherence traces (rows, headers; at most 256 traces and 16384
// points are written) beside the curve's frequencies into the mapped block:
// trace count, point count and distance per trace, the value of every
// trace at each curve frequency found among its samples, the frequencies
// and the SPAC kind. Returns the number of curve points found, -1 when the
// block could not be written.
int FillSpacSharedBlock(CSharedBlock& block, int traces, const CHeader* headers, float** rows, int points,
                        const float* frequencies, int spacKind);

class CSulvatLink {
 public:
  // Points form: " -%d %s " (3 with coherence, else 1, and the mode word),
  // "-%d " with n, " -%f -%f -%f " per point (|x|, |pick|, extra) and
  // " -%s " with the data name, blanks made "_". The current folder is
  // written to the family value "CurrentFolderPath" first.
  int LaunchSulvat(std::string& path, int n, const float* x, const float* pick, const float* extra,
                   const std::string& mode, const std::string& dataName, int coherence);
  // LaunchSulvat with the current data name.
  int LaunchSulvatForCurrentFile(std::string& path, int n, const float* x, const float* pick, const float* extra,
                                 const std::string& mode, int coherence);
  // LaunchSulvat with extra 1.0 for every point, mode word " ", the
  // current data name and no coherence.
  int LaunchSulvatWithCurve(std::string& path, int n, const float* x, const float* values);
  // H/V mode: " -%d %s " with 0 and the mode word, then " -%s " with the data name.
  // " -2 <mode>" and " -<name> " with the data name as it is.
  int LaunchSulvatCurves2D(std::string& path, const std::string& mode, const std::string& dataName);
  int LaunchSulvatHv(std::string& path, const std::string& mode, const std::string& dataName, float, float);
};
