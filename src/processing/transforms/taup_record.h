#pragma once
// What the tau-p commands and analyses share: the record in memory as the
// slant stack takes it, and the checks and settings of a p range.
#include <functional>
#include <vector>

class CCommandProgress;
class CHeader;
class CTaup;
class CTaupLines;

// A copy of the traces in memory (their own sample counts, zeros beyond),
// with the offsets x - x0 of the receivers from the first trace's source (m).
struct CTaupRecord {
  // The traces in memory (the trace store's current set).
  CTaupRecord();
  // count traces of a gather: rows of up to samples values (each trace
  // its own header count), sampling interval dtMs.
  CTaupRecord(const float* const* rows, const CHeader* headers, int count, int samples, float dtMs);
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
// The energy (sum of squares) of every row of the forward transform into
// energies[0..Rows()-1], computed a few rows at a time in a work block of
// its own; step (may be empty) is asked after each block, and false from it
// stops the sums (the function then returns false).
bool TaupRowEnergies(const CTaupLines& lines, const float* const* in, int method, double* energies,
                     const std::function<bool()>& step);
