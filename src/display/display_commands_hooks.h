#pragma once
// What the display commands, the geometry plots and the trace titles read of
// the subsystems that come after the display (file lists, surface waves).
// Each of them fills its entries when the view registers its commands; an
// empty entry gives the neutral answer, so the display works on its own.
#include <functional>
#include <string>

struct CGroupGeometry;
struct CArrayGeometry;
class CMarlock95View;

// What the title line over the traces reads of the file group.
struct CGroupTitleInfo {
  int downhole = 0;               // downhole-group flag
  int gatherKind = 0;             // 1 receiver gather, 2 CMP gather
  int gatherIndex = 0;            // current gather index
  int componentReceivers = 0;     // CFileGroup::CountComponentReceivers
  int downholeTwoComponents = 0;  // the downhole table's two-component flag
  std::function<int(int component)> findReceiverByComponent;  // -1: none
};

struct CDisplayCommandHooks {
  // The file group's entries are filled by
  // filelist/commands/view_filelist_commands.cpp (groupTitle fills
  // findReceiverByComponent too).
  // File group (display mode 3): fills the geometry; false when there is no group.
  std::function<bool(CGroupGeometry&)> groupGeometry;
  // The group holds files.
  std::function<bool()> groupNotEmpty;
  // The group's coherence-data flag and its CMP cross-correlation flag.
  std::function<int()> groupCoherence;
  std::function<int()> groupCmpCrossCorrelation;
  // Title facts of the group; false when there is no group.
  std::function<bool(CGroupTitleInfo&)> groupTitle;
  // Gather browsing: the view shows a gather of the group's trace table,
  // and the previous (-1) and next (+1) window commands load the gather
  // before or after it. Filled by batch/commands/view_batch_commands.cpp.
  std::function<bool()> gatherBrowsing;
  std::function<void(CMarlock95View&, int step)> browseGather;

  // Microtremor array (display mode 4): the view holds array geometry, and
  // the geometry once it has been set up (false before). Filled by
  // surfacewave/array/document_array.cpp.
  std::function<bool(const CMarlock95View&)> holdsArrayGeometry;
  std::function<bool(const CMarlock95View&, CArrayGeometry&)> arrayGeometry;

  // Copies the length unit, the velocity unit and the long-units flag into
  // the axis-unit records of the surface-wave parameters. Filled by
  // surfacewave/view_surfacewave_commands.cpp.
  std::function<void(const std::string& lengthUnit, const std::string& velocityUnit, int longUnits)> axisUnits;
};

extern CDisplayCommandHooks g_DisplayCommandHooks;

// RefreshAxisUnits: g_csUnit, VelocityUnitText() and g_bLongUnits to the
// surface-wave axis-unit records.
void RefreshAxisUnits();
