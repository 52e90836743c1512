// The downhole traveltime table in the XML file list: the depth counts,
// static shifts and polarization window, and per picked depth its picks,
// monitor picks and manual rotation angle, so that an interrupted analysis
// can be resumed. Every row holding picks is written; indices read from a
// list are used only inside the table.
#include <algorithm>
#include <string>

#include <pugixml.hpp>

#include "downhole/downhole_table.h"
#include "core/globals.h"
#include "filelist/lists/xml_elements.h"
#include "platform/ui.h"

namespace downhole_xml_detail {

// An element with one integer attribute, followed by a newline node; its
// children are appended by the caller.
pugi::xml_node AppendIndexed(pugi::xml_node& parent, const char* tag, const char* attribute, int index) {
  pugi::xml_node e = parent.append_child(tag);
  SetIntAttribute(e, attribute, index);
  e.append_child(pugi::node_pcdata).set_value("\n");
  parent.append_child(pugi::node_pcdata).set_value("\n");
  return e;
}

// The integer attribute of an element; false when it is missing or no
// whole number (remembered in `numbers`).
bool IndexOf(const pugi::xml_node& e, const char* attribute, int& index, CXmlNumbers& numbers) {
  pugi::xml_attribute a = e.attribute(attribute);
  return a && ScanInt(a.value(), index, &numbers, attribute);
}

// Each value whole; one that is not leaves its member as it was and is
// remembered in `numbers`.
void ReadInt(const pugi::xml_node& e, int& v, CXmlNumbers& numbers) { ScanInt(ElementValue(e), v, &numbers, e.name()); }
void ReadFloat(const pugi::xml_node& e, float& v, CXmlNumbers& numbers) {
  ScanFloat(ElementValue(e), v, &numbers, e.name());
}

}  // namespace downhole_xml_detail

void CDownholeTable::WriteXml(pugi::xml_node& parent) const {
  namespace d = downhole_xml_detail;
  AppendIntElement(parent, "downhole_n_depth", m_nDepth);
  AppendIntElement(parent, "downhole_n_depth_sub", m_nDepthSub);
  AppendFloatElement(parent, "downhole_monitor_static_left", m_fStaticLeft);
  AppendFloatElement(parent, "downhole_monitor_static_right", m_fStaticRight);
  AppendFloatElement(parent, "downhole_monitor_static_pwave", m_fStaticPWave);
  AppendIntElement(parent, "downhole_bUseTimeWindow", m_bUseTimeWindow);
  AppendFloatElement(parent, "downhole_WindowStart", m_fWindowStart);
  AppendFloatElement(parent, "downhole_WindowEnd", m_fWindowEnd);
  // Every row that holds picks is written, whatever the depth count says:
  // the rows are also the files of the group, which may be more than the
  // depths (a probe of two receivers lowered file by file).
  for (int i = 0; i < m_nCapacity; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (m_nRowPicks[u] < 1) continue;
    pugi::xml_node e = d::AppendIndexed(parent, "downhole_depth", "downhole_depth_index", i);
    AppendIntElement(e, "downhole_n_traveltime", m_nRowPicks[u]);
    AppendFloatElement(e, "downhole_depth", m_D[u][0]);
    AppendFloatElement(e, "downhole_monitor_left", m_fMonitorLeft[u]);
    AppendFloatElement(e, "downhole_monitor_right", m_fMonitorRight[u]);
    AppendIntElement(e, "downhole_bManualRotationAngle", m_bManualRotation[u]);
    AppendFloatElement(e, "downhole_fManualRotationAngle", m_fManualRotation[u]);
    for (int j = 0; j < std::min(m_nRowPicks[u], kColumns); ++j) {
      pugi::xml_node t = d::AppendIndexed(e, "downhole_traveltime", "downhole_time_index", j);
      AppendFloatElement(t, "downhole_traveltime_time", m_T[u][static_cast<std::size_t>(j)]);
      AppendFloatElement(t, "downhole_traveltime_depth", m_D[u][static_cast<std::size_t>(j)]);
    }
  }
  for (int i = 0; i < std::min(m_nDepthSub, m_nCapacity); ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (m_bSubPicked[u] < 1) continue;
    pugi::xml_node e = d::AppendIndexed(parent, "downhole_depth_sub", "downhole_depth_sub_index", i);
    AppendFloatElement(e, "downhole_depth_sub", m_DSub[u][0]);
    AppendFloatElement(e, "downhole_monitor_pwave", m_fMonitorPWave[u]);
    for (int j = 0; j < std::min(m_bSubPicked[u], kColumns); ++j) {
      pugi::xml_node t = d::AppendIndexed(e, "downhole_traveltime_sub", "downhole_time_sub_index", j);
      AppendFloatElement(t, "downhole_traveltime_sub_time", m_TSub[u][static_cast<std::size_t>(j)]);
      AppendFloatElement(t, "downhole_traveltime_sub_depth", m_DSub[u][static_cast<std::size_t>(j)]);
    }
  }
}

void CDownholeTable::ReadXml(const pugi::xml_node& parent) {
  namespace d = downhole_xml_detail;
  CXmlNumbers numbers;
  ReadXmlItems(parent, numbers);
  // A value that is not a number is said: it is left as it was.
  if (numbers.Refused())
    platform::AfxMessageBox(Tr("The downhole items of the file list hold a value that is not a number; it is left as "
                               "it was:\n\n",
                               "ファイルリストのダウンホール項目に数値でない値があります。その値は変更しません:\n\n") +
                            numbers.Refusal());
}

void CDownholeTable::ReadXmlItems(const pugi::xml_node& parent, CXmlNumbers& numbers) {
  namespace d = downhole_xml_detail;
  for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    const std::string name = n.name();
    if (name == "downhole_n_depth") {
      int v = m_nDepth;
      d::ReadInt(n, v, numbers);
      m_nDepth = std::clamp(v, 0, m_nCapacity);
    } else if (name == "downhole_n_depth_sub") {
      int v = m_nDepthSub;
      d::ReadInt(n, v, numbers);
      m_nDepthSub = std::clamp(v, 0, m_nCapacity);
    } else if (name == "downhole_monitor_static_left") {
      d::ReadFloat(n, m_fStaticLeft, numbers);
    } else if (name == "downhole_monitor_static_right") {
      d::ReadFloat(n, m_fStaticRight, numbers);
    } else if (name == "downhole_monitor_static_pwave") {
      d::ReadFloat(n, m_fStaticPWave, numbers);
    } else if (name == "downhole_bUseTimeWindow") {
      d::ReadInt(n, m_bUseTimeWindow, numbers);
    } else if (name == "downhole_WindowStart") {
      d::ReadFloat(n, m_fWindowStart, numbers);
    } else if (name == "downhole_WindowEnd") {
      d::ReadFloat(n, m_fWindowEnd, numbers);
    } else if (name == "downhole_depth") {
      int i = -1;
      if (!d::IndexOf(n, "downhole_depth_index", i, numbers) || i < 0 || i >= m_nCapacity) continue;
      const auto u = static_cast<std::size_t>(i);
      for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string item = c.name();
        if (item == "downhole_n_traveltime") {
          int v = m_nRowPicks[u];
          d::ReadInt(c, v, numbers);
          m_nRowPicks[u] = std::clamp(v, 0, kColumns);
        } else if (item == "downhole_depth") {
          d::ReadFloat(c, m_D[u][0], numbers);
        } else if (item == "downhole_monitor_left") {
          d::ReadFloat(c, m_fMonitorLeft[u], numbers);
        } else if (item == "downhole_monitor_right") {
          d::ReadFloat(c, m_fMonitorRight[u], numbers);
        } else if (item == "downhole_bManualRotationAngle") {
          d::ReadInt(c, m_bManualRotation[u], numbers);
        } else if (item == "downhole_fManualRotationAngle") {
          d::ReadFloat(c, m_fManualRotation[u], numbers);
        } else if (item == "downhole_traveltime") {
          int j = -1;
          if (!d::IndexOf(c, "downhole_time_index", j, numbers) || j < 0 || j >= kColumns) continue;
          const auto v = static_cast<std::size_t>(j);
          if (pugi::xml_node t = c.child("downhole_traveltime_time")) d::ReadFloat(t, m_T[u][v], numbers);
          if (pugi::xml_node t = c.child("downhole_traveltime_depth")) d::ReadFloat(t, m_D[u][v], numbers);
        }
      }
      // A row read back is a used file row for the cumulative times.
      if (m_nRowPicks[u] > 0) {
        m_iFirstRow = std::min(m_iFirstRow, i);
        m_iLastRow = std::max(m_iLastRow, i);
      }
    } else if (name == "downhole_depth_sub") {
      int i = -1;
      if (!d::IndexOf(n, "downhole_depth_sub_index", i, numbers) || i < 0 || i >= m_nCapacity) continue;
      const auto u = static_cast<std::size_t>(i);
      for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string item = c.name();
        if (item == "downhole_depth_sub") {
          d::ReadFloat(c, m_DSub[u][0], numbers);
        } else if (item == "downhole_monitor_pwave") {
          d::ReadFloat(c, m_fMonitorPWave[u], numbers);
        } else if (item == "downhole_traveltime_sub") {
          int j = -1;
          if (!d::IndexOf(c, "downhole_time_sub_index", j, numbers) || j < 0 || j >= kColumns) continue;
          const auto v = static_cast<std::size_t>(j);
          if (pugi::xml_node t = c.child("downhole_traveltime_sub_time")) d::ReadFloat(t, m_TSub[u][v], numbers);
          if (pugi::xml_node t = c.child("downhole_traveltime_sub_depth")) d::ReadFloat(t, m_DSub[u][v], numbers);
          m_bSubPicked[u] = std::max(m_bSubPicked[u], 1);
        }
      }
    }
  }
}
