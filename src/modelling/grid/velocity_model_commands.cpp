// The view's velocity-model and contour commands (Option > etc.): new
// models, smoothing, raytracing and what the contour display shows.
#include <algorithm>

#include "app/color_contour.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/status_text.h"
#include "core/trace_params.h"
#include "display/display_state.h"
#include "modelling/grid/raytracing.h"
#include "modelling/grid/velocity_model.h"
#include "modelling/finite_difference/reverse_time_migration.h"
#include "modelling/modelling_command_ids.h"
#include "platform/ui.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

namespace velocity_model_commands_detail {

// The contour display and the tick intervals the model commands choose.
constexpr float kModelTickInterval = 20.0f;
constexpr float kModelPlotScale = 5.0f;

// The velocity model's picture: contour lines of the model with the colour
// scale, in display mode 1.
void ShowModelPicture() {
  contour.i_plot_kind = 2;
  contour.i_show_scale = 1;
  g_nDisplayMode = kDisplayVelocityModel;
  g_fTimeStep = g_fDistanceStep = kModelTickInterval;
  parameter.plotscale = kModelPlotScale;
}

}  // namespace velocity_model_commands_detail

namespace velocity_model_commands_detail {

using View = CMarlock95View;

void ModelExists(View&, CCmdUI& ui) { ui.Enable(g_VelocityModel.bModelExists == 1); }

// What the contour display shows: 0 the waveform data, 1 the velocity
// model, 2 the traveltimes.
template <int Source>
void ContourSource(View& v) {
  g_nContourSource = Source;
  v.Invalidate();
}

const platform::CommandRow<View> kCommands[] = {
    {ID_NEW_MODEL_HOMOGENEOUS, [](View& v) { v.OnNewVelocityModel(0); }},
    {ID_NEW_MODEL_TWO_LAYERS, [](View& v) { v.OnNewVelocityModel(1); }},
    {ID_OPEN_VELOCITY_MODEL, [](View&) {}},  // there is no model file
    {ID_RAYTRACING, [](View& v) { v.OnRaytracing(); }, ModelExists},
    {ID_VELOCITY_MODEL_SMOOTHING, [](View& v) { v.OnVelocityModelSmoothing(); }, ModelExists},
    // Waveform data keeps the shared rule of the option commands (traces in memory).
    {ID_CONTOUR_WAVEFORM_DATA, ContourSource<0>},
    {ID_CONTOUR_VELOCITY_MODEL, ContourSource<1>, ModelExists},
    {ID_CONTOUR_TRAVELTIME, ContourSource<2>,
     [](View&, CCmdUI& ui) { ui.Enable(g_VelocityModel.bTraveltimesExist == 1); }},
};

}  // namespace velocity_model_commands_detail

void CMarlock95View::RegisterVelocityModelCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, velocity_model_commands_detail::kCommands);
}

void CMarlock95View::OnNewVelocityModel(int twoLayers) {
  if (twoLayers == 1) g_VelocityModel.MakeTwoLayers();
  else g_VelocityModel.MakeHomogeneous();
  g_nContourSource = 1;
  velocity_model_commands_detail::ShowModelPicture();
  Invalidate();
}

void CMarlock95View::OnVelocityModelSmoothing() {
  CVelocityModel& m = g_VelocityModel;
  if (m.bModelExists != 1) return;
  for (int pass = 0; pass < 2; ++pass) CReverseTimeMigration::SmoothModel(m.nModelX, m.nModelZ, m.velocity);
  Invalidate();
}

void CMarlock95View::MakeNonReflectingDensity() { g_VelocityModel.MakeNonReflectingDensity(); }

void CMarlock95View::OnRaytracing() {
  CVelocityModel& m = g_VelocityModel;
  if (m.bModelExists != 1) {
    platform::AfxMessageBox("走時計算用の速度構造ﾓﾃﾞﾙがありません");
    return;
  }
  CRaytracing dlg;
  dlg.m_fSourceLocation = 0.0f;
  dlg.m_fSourceDepth = 0.0f;
  if (dlg.DoModal() != platform::IDOK) return;
  DrawModellingText(kStatusTextOrigin.x, kStatusTextOrigin.y, "Start calculation");
  // A source beyond the model is placed in its last column or row.
  const int ixs = CRaytracing::SourceCell(dlg.m_fSourceLocation, m.fCellSize, m.nModelX);
  const int izs = CRaytracing::SourceCell(dlg.m_fSourceDepth, m.fCellSize, m.nModelZ);
  m.traveltime.Resize(m.nModelX, m.nModelZ, m.fCellSize);
  dlg.ComputeTraveltimes(m.traveltime.values.data(), m.velocity.values.data(), m.nModelZ, m.nModelX, m.fCellSize, ixs,
                         izs);
  DrawModellingText(kStatusTextOrigin.x, kStatusTextOrigin.y, "End of calculation.");
  float largest = 0.0f, smallest = 1000000.0f;
  for (float t : m.traveltime.values) {
    largest = std::max(largest, t);
    smallest = std::min(smallest, t);
  }
  m.traveltime.vmin = smallest;
  m.traveltime.vmax = largest;
  m.bTraveltimesExist = 1;
  g_nContourSource = 2;
  contour.i_plot_kind = 2;
  contour.i_contour_lines = 1;
  g_nDisplayMode = kDisplayVelocityModel;
  Invalidate();
}
