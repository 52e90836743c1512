#pragma once
// The tau-p commands: the tau-p transform of the record and the tau-p
// velocity filter, with the values the filter's dialog last took
// (g_TaupFilter, a preference held while the program runs).
class CMarlock95View;

struct CTaupFilterSettings {
  float fMinVelocity = 0.5f;  // km/s
  float fMaxVelocity = 1.5f;  // km/s
  int nP = 10000;             // the most p values the filter's dialog takes
  int iMethod = 2;
  bool operator==(const CTaupFilterSettings&) const = default;
};

extern CTaupFilterSettings g_TaupFilter;

void TaupTransform(CMarlock95View& view);
void TaupVelocityFilter(CMarlock95View& view);
