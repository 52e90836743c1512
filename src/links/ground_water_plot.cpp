/*
 * Turns the two-layer ground-water model and the receiver positions into a plot record, saves it
 * and starts the plotting program on the file. LaunchQuintar runs the sequence:
 * WriteGroundWaterPlotFile builds and saves the record, the output run commits it, and the
 * committed name goes into the command line. In acquisition mode SetGroundWaterPlotAxes may set
 * the axes before the save, and the survey line's folder is put into a shared block before the
 * launch.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "links/link_services.h"
#include "links/quintar_data.h"
#include "links/shared_block.h"
#include "links/sibling_launch.h"
#include "picking/theoretical_traveltime_services.h"
#include "platform/files/file.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

// The ground-water field procedure's type code.
constexpr int kGroundWaterProcedure = 7;

float ReceiverMetres(int trace) { return CmToMetres(g_TraceStore.pHeaders[trace].i_receiver); }

}  // namespace

void CMarlock95View::WriteGroundWaterPlotFile(const std::string& path) {
  const int n = std::clamp(parameter.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
  const CTwoLayerModelValues model = ViewTwoLayerModelValues(*this);
  const float v1 = model.V1;
  const float v2 = model.V2;
  const float depth = model.D;

  // n traces give n cells across and n + 1 node columns; two layers need three node rows. With 24
  // traces that is 25 by 3 nodes around 24 by 2 cells. Without traces one column remains, which
  // AllocateSections still accepts.
  auto record = std::make_unique<CQuintarData>();
  record->AllocateSections(n + 1, 3, 1);
  record->InitDefaults(1, n + 1, 3);
  record->nSections = 1;
  record->iGlobal1 = 1;
  CQuintarSection& s = record->sections[0];
  s.bNodeValues = 0;
  s.m = n;
  s.k = 2;
  record->SetPlotScale(500.0f);
  record->fGlobal2 = 1.0f;
  s.iValue7 = -1;
  record->iGlobal3 = -1;
  record->bEnglish = g_iLanguage == 1 ? 0 : 1;

  for (int p = 0; p <= n; ++p) {
    // Node n closes the section at the last receiver: there is no trace
    // beyond the last one to take a position from.
    const float x = n == 0 ? 0.0f : ReceiverMetres(std::min(p, n - 1));
    // Depths are negative downwards, and the second layer is drawn to four times the interface
    // depth: 5 m gives 0, -5 and -20.
    for (int j = 0; j < 3; ++j) record->pfNodeX[0][p][j] = x;
    record->pfNodeDepth[0][p][0] = 0.0f;
    record->pfNodeDepth[0][p][1] = -depth;
    record->pfNodeDepth[0][p][2] = -4.0f * depth;
    record->pfCell[0][p][0] = v1;
    record->pfCell[0][p][1] = v2;
  }
  record->SetLevelRange(0, v1, v2);
  s.nPlotItems = 0;
  s.iPlotItemCompanion = 1;
  record->iGlobal9 = 1;
  if (g_iLanguage == 1) {
    s.csTitle1 = Format("地下水位=%.1fm", static_cast<double>(depth));
    s.csTitle2 = "km/s";
    s.csTitle3 = "P波速度";
  }
  // Comes after InitDefaults, which would put the section's axis settings back to their defaults.
  if (g_bAcquisitionMode) SetGroundWaterPlotAxes(*record, 0);
  record->SaveToFile(path);
}

void CMarlock95View::SetGroundWaterPlotAxes(CQuintarData& record, int section) {
  CLinkSurveyLine line;
  if (!g_LinkServices.surveyLine || !g_LinkServices.surveyLine(line, 0) || !line.hasProcedure ||
      line.procedureType != kGroundWaterProcedure)
    return;
  if (section < 0 || section >= kQuintarMaxSections) return;
  const int n = std::clamp(parameter.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
  const float first = n > 0 ? ReceiverMetres(0) : 0.0f;
  const float last = n > 0 ? ReceiverMetres(n - 1) : 0.0f;
  float w = line.procedureLength;
  // A procedure length of 1 m or less counts as unset, and the distance between the outer
  // receivers is used.
  if (w <= 1.0f) w = std::fabs(last - first);
  const float step = w < 10.0f ? 1.0f : (w <= 50.0f ? 2.0f : 5.0f);
  CQuintarSection& s = record.sections[static_cast<std::size_t>(section)];
  s.fXStep = s.fYStep = step;
  s.iXAxisMode = 2;
  s.iYAxisMode = 1;
  // The limits fall on whole steps, with one step of room above the ground. For receivers from 0
  // to 23 m and w = 24 the step is 2, x runs from 0 to 24 with 13 grid lines and y from -14 to 2
  // with 9.
  s.fXMin = std::trunc(first / step) * step;
  s.fXMax = std::trunc(last / step + 1.0f) * step;
  s.fYMin = -std::trunc(w * 0.5f / step + 1.0f) * step;
  s.fYMax = step;
  s.nXGrid = static_cast<int>(std::trunc((s.fXMax - s.fXMin) / step)) + 1;
  s.nYGrid = static_cast<int>(std::trunc((s.fYMax - s.fYMin) / step)) + 1;
  record.iGlobal6 = 0;
}

int CMarlock95View::LaunchQuintar() {
  CLinkSurveyLine line;
  const bool onLine = g_bAcquisitionMode && g_LinkServices.surveyLine && g_LinkServices.surveyLine(line, 1);
  // The flat file the plotting program reads by the name its command line
  // gives: it replaces the one written before, never a file of the list
  // or one chosen as input (then it takes the next free name, and the
  // command line names that one).
  const std::string flatFile = JoinPath(CurrentFolder(), kQuintarFlatFile);
  platform::OutputRun run;
  const platform::OutputRun::Output* out = run.ReplaceLog(flatFile);
  const bool written = run.Write(out, [&](const std::string& temporary) {
    WriteGroundWaterPlotFile(temporary);
    return true;
  }) && run.Commit();
  if (!written) {
    AfxMessageBox("Can not write " + flatFile + "\n" + run.Error());
    return 0;
  }
  const std::string commandLine =
      onLine ? Format(" -0 -100 -20 -10 -1 -%s -%d -%d", out->name.c_str(), line.type, line.line)
             : Format(" -0 -100 -20 -10 -0 -%s -7 -0", out->name.c_str());
  if (onLine) {
    if (!m_QuintarBlock->IsMapped()) m_QuintarBlock->MapSharedMemory(kQuintarBlockName, kQuintarBlockSize);
    if (m_QuintarBlock->IsMapped() && m_QuintarBlock->Size() >= kQuintarBlockSize) {
      const std::string& folder = line.folder;
      // The folder is cut to leave room for the NUL. A block that cannot be mapped or written does
      // not stop the launch.
      const std::string text = folder.substr(0, std::min(folder.size(), kQuintarBlockSize - 1)) + '\0';
      m_QuintarBlock->Write(0, text.data(), text.size());
    }
  }
  return LaunchSibling(m_csQuintarPath, QuintarProgram(), SiblingArguments(commandLine), CurrentFolder()) ? 1 : 0;
}
