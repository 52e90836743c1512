#pragma once
// What the tau-p commands and analyses share: the record in memory as the
// slant stack takes it, and the checks and settings of a p range.
#include <vector>

class CCommandProgress;
class CTaup;
class CTaupLines;

// A copy of the traces in memory (their own sample counts, zeros beyond),
// with the offsets x - x0 of the receivers from the first trace's source (m).
struct CTaupRecord {
  CTaupRecord();
  // Every copied trace divided by its largest |sample| (silent traces stay).
  void NormalizeEachTrace();
  int traces = 0;
  int samples = 0;
  float dt = 0.0f;  // ms
  float x0 = 0.0f;  // m
  std::vector<float> offsets;
  std::vector<float> work;
  std::vector<const float*> rows;
};

// At least two usable traces; a message and false otherwise.
bool CheckTaupRecord(const CTaupRecord& record);
// The number of p values of a range fit for a transform into at most
// capacity rows (interval above 0, minimum not above maximum, a method
// chosen); 0 after a message otherwise.
int CheckTaupRange(float minP, float maxP, float interval, int method, int capacity);
// The "tau-p transform" dialog preset from the program's tau-p settings;
// true on OK. StoreTaupSettings keeps the entered values in the settings.
bool AskTaupSettings(CTaup& dlg);
void StoreTaupSettings(const CTaup& dlg);
// All rows of the forward transform into out, a few rows between looks at
// the progress window; false after Cancel.
bool RunTaupForward(const CTaupLines& lines, const float* const* in, int method, float* const* out,
                    CCommandProgress& progress);
