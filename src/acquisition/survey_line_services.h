#pragma once
// What the survey line offers the subsystems that come before it (filled by
// acquisition, survey_line_services.cpp): the current line that the
// phase-velocity curves published to the dispersion program belong to.
#include <string>

struct CCurvesSurveyLine {
  int index = -1;           // the line's index (an unnamed line's at least 0)
  std::string dataFolder;   // the line's data folder
  int hasProcedure = 0;     // 1 when the line has a field procedure
  float spreadLength = 0.0f;  // its spread length (receivers x interval)
  std::string lineIdText;   // the line's ID text
};

// In acquisition mode with a current survey line: its values (an unnamed
// line without an index gets index 0 first) and true; false otherwise.
bool CurrentSurveyLineForCurves(CCurvesSurveyLine& line);
