#pragma once
// The file list: the one file group (core/group/file_group.h) with the
// commands that make and change it: reading and writing text lists, adding
// the files of a folder, the imports of long recordings and recorder
// folders, the tabular list, and the geometry of the whole list from its
// dialogs, the files' own positions and the GPS. g_FileGroup is this list
// seen as the model.
#include <functional>
#include <string>

#include "core/group/file_group.h"

struct CDownholeGeometryChoice;
namespace platform {
class Canvas;
}  // namespace platform

class CFileList : public CFileGroup {
 public:
  // ---- Loading (lists/text_file_list.cpp, lists/folder_loading.cpp)
  // Reads a text list into the records from index start on (0 replaces the
  // list, nFiles appends); the first 2000 files when it names more (with a
  // message). Returns nFiles, or -1 when the list was refused (a message
  // names the reason or the line) or the "Number of auxiliary channels"
  // dialog was cancelled: the group is then as it was.
  int ReadTextFileList(const std::string& path, int start);
  // " %d %f %f %f %d\n" per record; 1 when written (through a temporary file).
  int WriteTextFileList(const std::string& path);
  int ScanFolderFiles(const std::string& folder);
  int AddFolderFiles();
  int AddFilesByDialog();
  int ChooseFileTypeAndName(int askType);

  // ---- Imports of long recordings and recorder folders (imports/)
  // The recorders of a microtremor recorder folder through its time table,
  // cut into half-overlapping SEG-2 blocks in the folder (appended to the
  // list) or written whole (the only record of the list). *kind becomes 1
  // for one recorder and 3 for several. Returns nFiles, 0 when nothing was
  // imported (cancelled or refused; the list is then as it was).
  int ImportOskaRecorders(const std::string& folder, int* kind, int removeTrend);
  // A CSV recording of the Ombrel seismometer cut into blocks
  // "divided_%03d.sg2" in the current folder and appended to the list (as
  // many as it has room for); returns the data lines read (0 when none,
  // when cancelled or when no block was listed).
  int ImportOmbrelCsvBlocks(const std::string& path);
  // The recorder and logger folders of several stand-alone units (each
  // unit's file of a record number is one trace), cut into blocks listed as
  // the new list. Return the number of records made (0 when cancelled,
  // refused or nothing was found).
  int ImportTarvexMtFolder();
  int ImportMerrowFolder();
  // Array measurements in site folders matched by recording time into
  // "Win_%d.sg2" files, one trace per site: the new list. Returns the files.
  int ImportArrayFolders(int winMode, int channelToUse);

  // ---- Receiver spacings and the tabular list (lists/tabular_list.cpp)
  int SaveTabularList(const std::string& path);

  // ---- Geometry of the whole list (geometry/, gps/)
  // Sets both position flags of the current file type's naming row to 1
  // when the waveform files carry their own positions (the first and last
  // trace of a single file differ in receiver position, or the first
  // traces of files 0 and 1 in source position), else to 0.
  void DetectPositionsInFiles();
  // The downhole survey geometry from the "Set up downhole survey
  // geometry" dialog (run by runDialog on the values; false: cancelled).
  // Returns nFiles, or -1 when cancelled (nothing changed).
  int SetupDownholeGeometry(const std::function<bool(CDownholeGeometryChoice&)>& runDialog);
  // Takes accepted dialog values into the group and the profile (the steps
  // after the dialog); returns nFiles.
  int ApplyDownholeGeometry(CDownholeGeometryChoice choice);
  // The receiver geometry of every record from the "Property" dialog;
  // 1 when accepted, 0 when cancelled.
  int SetReceiverGeometry();
  // The GPS position of every file into the group's GPS points, the text
  // list at listPath ("%d %s %f %f %f %f \n" per file) and, when the user
  // wants it, the KML track at kmlPath. Returns the number of points that
  // are positions.
  int CollectGpsFromFiles(const std::string& kmlPath, const std::string& listPath);
  // Source distances of the records along the picked polyline (log
  // "SetDistanceFromGPS.txt" in the current folder), then the receiver
  // geometry. Returns 0.
  int SetDistanceFromGps();

  // ---- Geometry of the whole group (table/group_geometry.cpp)
  int BuildGeometry(platform::Canvas* canvas, int showMessages);
  void LoadGatherTraces(platform::Canvas* canvas, int showMessages);

  // ---- Downhole layouts
  // Only the two-receiver layouts (modes 2 to 4) whose receivers carry
  // component codes are browsed depth by depth as component gathers whose
  // picks belong to a file's row; a one-receiver group keeps its picks by
  // depth.
  bool BrowsesComponentGathers() const {
    return CountComponentReceivers() > 0 && i_downhole_mode >= 2 && i_downhole_mode <= 4;
  }
};

extern CFileList g_FileList;
