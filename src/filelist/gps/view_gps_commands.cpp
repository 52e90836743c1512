// The view's GPS commands of the file list: collecting the files' GPS
// positions (text list, KML track), the GPS map with its picked polyline,
// and the source distances along that polyline.
#include <memory>

#include "app/view.h"
#include "app/view_state.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "display/axes/plot_kit.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/gps/gps_map_plot.h"
#include "filelist/group/file_list.h"
#include "core/globals.h"
#include "platform/drawing/canvas.h"
#include "platform/command.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "platform/command_rows.h"

namespace view_gps_commands_detail {

// The view's plot frame of the map: drawing units per window pixel at the
// canvas's resolution and the standard margins.
CPlotFrame MapFrame(int dpi) {
  // Drawing and clicking both build their frame here. The margins have to be the same in both, or
  // a click would land beside the point shown under the cursor.
  CPlotFrame frame(g_iLanguage);
  // A resolution of zero or less is replaced by 96, which also keeps the division defined.
  frame.f_factor = float{platform::kLogicalUnitsPerInch} / static_cast<float>(dpi > 0 ? dpi : 96);
  return frame;
}

}  // namespace view_gps_commands_detail

namespace view_gps_commands_detail {

using View = CMarlock95View;
using platform::CCmdUI;

const platform::CommandRow<View> kCommands[] = {
    {ID_GET_GPS_DATA_SAVE_KML, [](View& v) { v.OnGetGpsDataSaveKml(); },
     [](View&, CCmdUI& ui) { ui.Enable(g_FileGroup.nFiles > 0); }},
    {ID_GPS_SET_DISTANCE, [](View& v) { v.OnSetDistanceFromGps(); }, [](View&, CCmdUI& ui) {
       // A distance along the line needs at least one segment, so two picked points are the
       // minimum.
       ui.Enable(g_FileGroup.bGpsBoundsValid == 1 && g_FileGroup.nPickedPoints > 1);
     }},
    {ID_GPS_CLEAR_ALL_FLAGS, [](View& v) { v.OnClearAllGpsFlags(); }, [](View&, CCmdUI& ui) {
       ui.Enable(g_FileGroup.bGpsBoundsValid == 1 && g_nDisplayMode == kDisplayGpsMap && g_FileGroup.nPickedPoints >= 1);
     }},
};

}  // namespace view_gps_commands_detail

// Must run before DrawGpsMap or AddGpsMapPoint, which use the map pointer without testing it. The
// hook captures nothing and draws on whichever view it is handed.
void CMarlock95View::RegisterGpsCommands() {
  m_pGpsMapPlot = std::make_shared<CGpsMapPlot>();
  g_DisplayHooks.drawGpsMap = [](CMarlock95View& view, platform::Canvas& dc, bool withClientRect) {
    view.DrawGpsMap(dc, withClientRect);
  };
  platform::AddCommands<CMarlock95View>(m_commands, *this, view_gps_commands_detail::kCommands);
}

void CMarlock95View::OnGetGpsDataSaveKml() {
  CFileList& g = g_FileList;
  if (g.nFiles < 1) return;
  const std::string folder = g.FolderForNames();
  const int positions =
      g.CollectGpsFromFiles(platform::JoinPath(folder, "gps.kml"), platform::JoinPath(folder, "gps.txt"));
  // The text list is written by then whatever the count. With fewer than two positions the display
  // and mouse modes stay as they were.
  if (positions > 1) {
    g_nMouseMode = kMouseSurveyLine;
    g_nDisplayMode = kDisplayGpsMap;
    Invalidate();
  }
}

void CMarlock95View::OnSetDistanceFromGps() {
  // This also opens the receiver geometry dialog at its end. The source distances are already
  // stored by then, so the repaint is needed even if the dialog is cancelled.
  g_FileList.SetDistanceFromGps();
  Invalidate();
}

void CMarlock95View::OnClearAllGpsFlags() {
  // Resetting the count is enough: the next pick overwrites point 0 and gets distance 0 again.
  g_FileGroup.nPickedPoints = 0;
  Invalidate();
}

void CMarlock95View::DrawGpsMap(platform::Canvas& dc, bool withClientRect) {
  const CPlotFrame frame = view_gps_commands_detail::MapFrame(dc.LogPixelsX());
  platform::Rect client;
  // A null rectangle tells the map to keep its last scaling.
  const platform::Rect* rect = nullptr;
  if (withClientRect && Host()) {
    client = Host()->GetClientRect();
    rect = &client;
  }
  m_pGpsMapPlot->Draw(dc, g_FileGroup, frame, rect, &m_nPlotRight, &m_nPlotBottom);
}

int CMarlock95View::AddGpsMapPoint(int x, int y) {
  // Both modes are set together by OnGetGpsDataSaveKml once it has found two or more positions. In
  // other modes the click is left unused and 0 is returned.
  if (g_nDisplayMode != kDisplayGpsMap || g_nMouseMode != kMouseSurveyLine) return 0;
  const CPlotFrame frame = view_gps_commands_detail::MapFrame(Host() ? Host()->LogPixelsX() : 96);
  if (m_pGpsMapPlot->AddPickedPoint(g_FileGroup, frame, x, y) != 1) return 0;
  Invalidate();
  return 1;
}
