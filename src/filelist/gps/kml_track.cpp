// The KML track of a file list.
#include "filelist/gps/kml_track.h"

#include <sstream>

#include <pugixml.hpp>

#include "core/globals.h"
#include "core/geo/gps_point.h"
#include "filelist/lists/xml_elements.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"

// Builds the document in memory. Null entries are skipped, so the track can hold fewer than count
// coordinates, and a null array or a count of zero gives a track without any.
std::string KmlTrackText(int count, const CGpsPoint* const points[]) {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node kml = doc.append_child("kml");
  kml.append_attribute("xmlns") = "http://www.opengis.net/kml/2.2";
  kml.append_attribute("xmlns:gx") = "http://www.google.com/kml/ext/2.2";
  kml.append_attribute("xmlns:kml") = "http://www.opengis.net/kml/2.2";
  kml.append_attribute("xmlns:atom") = "http://www.w3.org/2005/Atom";
  pugi::xml_node placemark = kml.append_child("Document").append_child("Folder").append_child("Placemark");
  pugi::xml_node track = placemark.append_child("gx:Track");
  for (int i = 0; i < count; ++i) {
    if (!points || !points[i]) continue;
    const CGpsPoint& p = *points[i];
    // KML puts longitude before latitude. Six decimals of a degree are about 0.1 m on the ground.
    AppendTextElement(track, "gx:coord", platform::Format("%f %f %f", p.longitude, p.latitude, p.altitude));
  }
  std::ostringstream text;
  // The declaration was appended as a node above, so pugixml adds none of its own. The encoding
  // here must agree with the one named in that declaration.
  doc.save(text, "", pugi::format_raw, pugi::encoding_utf8);
  return text.str();
}

// The text is complete before the file is touched. CollectGpsFromFiles takes a result of exactly 1
// as success.
int WriteKmlTrack(const std::string& path, int count, const CGpsPoint* const points[]) {
  std::string error;
  if (platform::WriteFileAtomically(path, KmlTrackText(count, points), &error)) return 1;
  platform::AfxMessageBox(platform::Format("%s\n\n%s\n%s", Tr("The KML file cannot be saved.", "KMLファイルを保存できません。"),
                                           path.c_str(), error.c_str()));
  return 0;
}
