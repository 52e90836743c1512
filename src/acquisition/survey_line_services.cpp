/*
 * Takes a snapshot of the current survey line by value, so later changes to the line do not reach
 * the caller's copy.
 */
#include "acquisition/survey_line_services.h"

#include "acquisition/survey_line.h"
#include "core/globals.h"

bool CurrentSurveyLineForCurves(CCurvesSurveyLine& out) {
  CSurveyLine* line = g_bAcquisitionMode == 1 ? g_pSurveyLine : nullptr;
  if (!line) return false;
  // Changes the line itself, so LineIdText below yields "aa".
  if (line->m_csLineName.empty() && line->m_iLine < 0) line->m_iLine = 0;
  out.index = line->m_iLine;
  out.dataFolder = line->GetDataFolder();
  out.hasProcedure = line->m_pProcedure ? 1 : 0;
  out.spreadLength = line->m_pProcedure ? line->m_pProcedure->m_fLength : 0.0f;
  out.lineIdText = line->LineIdText();
  return true;
}
