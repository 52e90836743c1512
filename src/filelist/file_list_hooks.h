#pragma once
// What the file lists ask of the subsystems that come after them
// (acquisition and downhole). Each
// of them fills its entries when the view registers its commands (the
// filling file is named at each group); an empty entry gives the neutral
// answer, so the file lists work on their own.
#include <functional>
#include <string>

class CMarlock95View;
class CXmlFileList;

namespace pugi {
class xml_node;
}

// The downhole items that travel with the XML file list.
class CXmlListDownholeItems {
 public:
  virtual ~CXmlListDownholeItems() = default;
  // Appends the element "downhole_seismic" to the root.
  virtual void WriteXml(pugi::xml_node& line) = 0;
  // Reads the element's children, starting at its first child.
  virtual void ReadXml(const pugi::xml_node& firstChild) = 0;
};

struct CFileListHooks {
  // Acquisition: the survey line's data folder (instrument mode), making a
  // folder the line's folder, re-creating the field procedure from a list's
  // line record (-1: acquisition cannot go on), and the back-end's list
  // writer (1 when written). Filled by
  // acquisition/commands/acquisition_commands.cpp.
  std::function<std::string()> surveyLineFolder;
  std::function<void(const std::string&)> setSurveyLineFolder;
  std::function<int(const CXmlFileList&)> restoreProcedure;
  std::function<int(CMarlock95View&, const std::string&)> writeLineFileList;
  // The current downhole field procedure, told the path of a saved record,
  // gives its shot side and depth; false when there is none. Filled by
  // acquisition/procedures/downhole_procedure_commands.cpp.
  std::function<bool(const std::string& path, int& side, float& depth)> downholeRecordPlace;

  // Downhole: the table's XML items (null: none), the display mode, and the
  // steps the list commands take on the downhole table and display. All
  // filled by downhole/view_downhole_commands.cpp.
  std::function<CXmlListDownholeItems*()> downholeItems;
  std::function<int()> downholeDisplayMode;
  // Before a list is saved: the shown picks go into the downhole table.
  std::function<void(CMarlock95View&)> storeDownholePicks;
  // After a downhole list is opened and its gathers loaded: shows the
  // first depth with its picks.
  std::function<void(CMarlock95View&)> showDownholeGroup;
  // Shows the component gather of a depth (group browsing in component mode)
  // and stores or restores the picks of a file row.
  std::function<void(CMarlock95View&, int row)> showDownholeComponentGather;
  std::function<void(CMarlock95View&, int row)> storeDownholeFilePicks;
  std::function<void(CMarlock95View&, int row)> restoreDownholeFilePicks;
  // Refreshes the downhole display after the list changed (geometry read again).
  std::function<void(CMarlock95View&)> refreshDownholeDisplay;
  // Acquisition: a microtremor recorder folder was imported and its first
  // file shown in the microtremor start-up mode (the current field
  // procedure's counter becomes at least 1). Filled by
  // acquisition/oska_link/view_oska_link.cpp.
  std::function<void()> recorderFolderShown;
};

extern CFileListHooks g_FileListHooks;
