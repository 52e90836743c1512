// The GPS positions of the files of a list (their track, text list and
// KML) and the source distances along the polyline picked on the GPS map.
#include <algorithm>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/header.h"
#include "core/store/trace_store.h"
#include "filelist/gps/kml_track.h"
#include "filelist/group/file_list.h"
#include "filelist/group/group_helpers.h"
#include "core/record_info.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/result_file.h"

int CFileList::CollectGpsFromFiles(const std::string& kmlPath, const std::string& listPath) {
  std::string list;
  gpsPoints.clear();
  std::vector<CHeader> headers(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1)));
  for (int i = 0; i < nFiles; ++i) {
    CRecordInfo info;
    std::string path;
    ReadGroupFileHeaders(headers.data(), i, {.path = &path, .info = &info});
    const CGpsPoint point(info.d_latitude, info.d_longitude, 0.0);
    gpsPoints.push_back(point);
    list += platform::Format("%d %s %f %f %f %f \n", i, path.c_str(), point.latitude, point.longitude, point.x,
                             point.y);
  }
  // A file without GPS information keeps its place in the list (point i
  // belongs to file i) but is no position of the track.
  std::vector<const CGpsPoint*> track;
  for (const CGpsPoint& p : gpsPoints)
    if (p.HasPosition()) track.push_back(&p);
  if (platform::AfxMessageBox("Save KML file?", platform::MB_YESNO) == platform::IDYES)
    CResultFile::WriteWith(platform::FolderOf(kmlPath), platform::FileNameOf(kmlPath), [&](const std::string& temporary) {
      return WriteKmlTrack(temporary, static_cast<int>(track.size()), track.data()) == 1;
    });
  // Results of the user's: never over a file that is there (the next free name).
  WriteResultFile(platform::FolderOf(listPath), platform::FileNameOf(listPath), list);
  ComputeGpsBounds();
  return static_cast<int>(track.size());
}

int CFileList::SetDistanceFromGps() {
  std::string log;
  const int picked = std::clamp(nPickedPoints, 0, static_cast<int>(pickedPolyline.size()));
  for (int k = 0; k < picked; ++k) {
    const CPickedPolylinePoint& p = pickedPolyline[static_cast<std::size_t>(k)];
    log += platform::Format("Flag: %d %lf %lf %f\n", k, static_cast<double>(p.x), static_cast<double>(p.y),
                            static_cast<double>(p.distance));
  }
  // GPS point i belongs to file i: the records beyond the points, and the
  // files without a position, keep their source positions.
  const int n = static_cast<int>(gpsPoints.size());
  for (int g = 0; g < n; ++g) {
    const CGpsPoint& p = gpsPoints[static_cast<std::size_t>(g)];
    if (!p.HasPosition()) continue;
    double perpendicular = 0.0;
    int segment = 0;
    const double along = NearestPolylineSegment(picked, pickedPolyline.data(), p.x, p.y, &perpendicular, &segment);
    log += platform::Format("GPS: %d %lf %lf : %d %lf %lf\n", g, p.x, p.y, segment, along, perpendicular);
    if (g < nFiles) Record(g).shot_distance = static_cast<float>(along);
  }
  for (int row = 0; row < kFileTypes; ++row) apply_source_position[row] = 0;
  WriteResultFile(FolderForNames(), "SetDistanceFromGPS.txt", log);
  SetReceiverGeometry();
  return 0;
}
