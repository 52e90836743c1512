#pragma once
// Starting the dispersion program Sulvat with a curve or in its H/V mode.
// The documented command-line texts become argument vectors; the program
// is looked for at the stored path, beside this program and at the
// family's default places, and the user is asked to locate it when it
// cannot be started (links/sibling_launch.h). Each launch returns 1 when
// the program was started, 0 when the user gave up. The stored path
// changes when the user located the program.
#include <string>

class CSulvatLink {
 public:
  // Points form: " -%d %s " (3 with coherence, else 1, and the mode word),
  // "-%d " with n, " -%f -%f -%f " per point (|x|, |pick|, extra) and
  // " -%s " with the data name, blanks made "_". The current folder is
  // written to the family value "CurrentFolderPath" first.
  int LaunchSulvat(std::string& path, int n, const float* x, const float* pick, const float* extra,
                   const std::string& mode, const std::string& dataName, int coherence);
  // LaunchSulvat with extra 1.0 for every point, mode word " ", the
  // current data name and no coherence.
  int LaunchSulvatWithCurve(std::string& path, int n, const float* x, const float* values);
  // H/V mode: " -%d %s " with 0 and the mode word, then " -%s " with the data name.
  int LaunchSulvatHv(std::string& path, const std::string& mode, const std::string& dataName, float, float);
};
