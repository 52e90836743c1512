// The downhole survey geometry of a file list and the monitor channels of
// the downhole gathers.
#include "filelist/geometry/downhole_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "filelist/group/file_list.h"
#include "platform/ui.h"

namespace downhole_geometry_detail {

// The source component of file i when the opposite-direction shots (and
// with pWave the P-wave shots) are analysed together: the shots of one
// depth follow each other starting with the start side.
int ShotSideOfFile(int i, int startSide, int pWave) {
  // The start side picks the row and the file number the column: start side 1 gives 1, 0, 2, so
  // file 4 (4 % 3 = 1) is side 0. The clamp keeps the row inside the table.
  if (pWave == 1) {
    static const int kCycles[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}};
    return kCycles[std::clamp(startSide, 0, 2)][i % 3];
  }
  // With two directions a start side of 2 counts as 1. Starting at 0, file 3 is odd and gets 1.
  const int first = startSide == 0 ? 0 : 1;
  return i % 2 == 0 ? first : 1 - first;
}

// The downhole geometry dialog's values kept between runs.
struct CStoredChoice {
  float depth = 0.0f, increment = 1.0f, spacing = 1.0f;
  int opposite = 0, start = 0, layout = 0, both = 0, pWave = 0, useInformation = 0;
};

// Reading and writing share this list, so a key cannot differ between them. Note that the
// increment between files is kept under "Downhole_spacing" and the spacing within a record under
// "Downhole_receiver_spacing".
void ExchangeChoice(CStoredChoice& c, CSettingsExchange& x) {
  x.Float("Downhole_depth1", c.depth);
  x.Float("Downhole_spacing", c.increment);
  x.Float("Downhole_receiver_spacing", c.spacing);
  x.Int("Downhole_CheckOposite", c.opposite);
  x.Int(kStartDirectionSetting, c.start);
  x.Int("Downhole_iDownholeMode", c.layout);
  x.Int("Downhole_bFileIncludeOppositeShots", c.both);
  x.Int("Downhole_bAnalyzePWaveTogether", c.pWave);
  x.Int("Downhole_bUseInformationInFile", c.useInformation);
}

void ExchangeMonitorChannels(CFileGroup& g, CSettingsExchange& x) {
  x.Int("iMonitorChannelLeft", g.i_monitor_channel_left);
  x.Int("iMonitorChannelRight", g.i_monitor_channel_Right);
  x.Int("iMonitorChannelPWave", g.i_monitor_channel_PWave);
}

}  // namespace downhole_geometry_detail

// Returns the number of files, or -1 when the dialog is missing or cancelled; the group and the
// settings are written only after that, in ApplyDownholeGeometry.
int CFileList::SetupDownholeGeometry(const std::function<bool(CDownholeGeometryChoice&)>& runDialog) {
  namespace d = downhole_geometry_detail;
  CSettingsSection s;
  d::CStoredChoice stored;
  stored.layout = i_downhole_mode;
  stored.both = b_file_include_opposite_shots;
  stored.pWave = bAnalyzePWaveTogether;
  ReadSettings(s, stored, d::ExchangeChoice);

  CDownholeGeometryChoice choice;
  choice.nFiles = nFiles;
  choice.fFirstDepth = stored.depth;
  // Both lengths open with the smaller stored value: 2 and 1 are shown as 1 and 1.
  choice.fIncrement = std::min(stored.increment, stored.spacing);
  choice.fSpacing = std::min(stored.increment, stored.spacing);
  choice.csUnit = g_csUnit;
  choice.bOppositeTogether = stored.opposite;
  choice.iStartSide = stored.start;
  choice.iLayout = nFiles == 1 ? 0 : stored.layout;
  choice.bBothInOneFile = stored.both;
  choice.bPWaveTogether = stored.pWave;
  choice.bUseInformationInFile = stored.useInformation;
  // Answering No shows the dialog again with the values just entered, since choice lives outside
  // the loop. Only layout 2 asks.
  for (;;) {
    if (!runDialog || !runDialog(choice)) return -1;
    if (choice.iLayout != 2 || choice.fIncrement == choice.fSpacing) break;
    if (platform::AfxMessageBox("Receiver spacing and receiver interval are different. Are you sure to continue?",
                                platform::MB_YESNO) == platform::IDYES)
      break;
  }
  return ApplyDownholeGeometry(choice);
}

// Takes the choice by value because the logger layouts change it below, after it has been stored.
int CFileList::ApplyDownholeGeometry(CDownholeGeometryChoice c) {
  namespace d = downhole_geometry_detail;
  const bool logger = c.iLayout == 3 || c.iLayout == 4;
  i_downhole_mode = c.iLayout;
  b_file_include_opposite_shots = c.bBothInOneFile;
  bAnalyzePWaveTogether = c.bPWaveTogether;
  if (c.bOppositeTogether == 1) b_file_include_opposite_shots = 0;
  if (logger) {
    platform::AfxMessageBox("Sorry! Under construction.");
    b_file_include_opposite_shots = 1;
  }

  // Stored before the layout rules below clear the P-wave and opposite-shot switches, so the
  // settings keep those two as the user chose them.
  d::CStoredChoice stored;
  stored.depth = c.fFirstDepth;
  stored.increment = c.fIncrement;
  stored.spacing = c.fSpacing;
  stored.opposite = c.bOppositeTogether;
  stored.start = c.iStartSide;
  stored.layout = c.iLayout;
  stored.both = b_file_include_opposite_shots;
  stored.pWave = bAnalyzePWaveTogether;
  stored.useInformation = c.bUseInformationInFile;
  CSettingsSection s;
  WriteSettings(s, stored, d::ExchangeChoice);

  n_source_component = c.bOppositeTogether == 1 && !logger ? 2 : 1;
  if (logger && c.bOppositeTogether == 1) {
    bAnalyzePWaveTogether = 0;
    c.bOppositeTogether = 0;
    if (c.iLayout == 4) b_file_include_opposite_shots = 1;
  }
  fDownholeSpacing = logger ? 1.0f : c.fSpacing;
  // Must come before perDepth is worked out: from layout 2 on, a depth never takes three files.
  if (c.iLayout >= 2) bAnalyzePWaveTogether = 0;

  // A single record spans the depths itself, so they go into its receiver positions and the shot
  // distance is left alone.
  if (nFiles == 1 && c.iLayout == 0) {
    for (int row = 0; row < kFileTypes; ++row) apply_receiver_position[row] = c.bUseInformationInFile == 1 ? 1 : 0;
    CGroupFileRecord& r = Record(0);
    r.number_of_auxiliary = 0;
    r.first_receiver = c.fFirstDepth;
    r.receiver_interval = c.fIncrement;
    return nFiles;
  }
  // Files that share one depth: one per shot direction, plus one for the P-wave shot when it is
  // included.
  const int perDepth = c.bOppositeTogether != 1 ? 1 : bAnalyzePWaveTogether == 1 ? 3 : 2;
  for (int i = 0; i < nFiles; ++i) {
    CGroupFileRecord& r = Record(i);
    r.first_receiver = 0.0f;
    r.number_of_auxiliary = 0;
    r.receiver_interval = std::fabs(c.fSpacing);
    // The integer division keeps the files of one depth together: first depth 1, increment 0.5 and
    // two files per depth put files 4 and 5 at 1 + 2 * 0.5 = 2. A negative increment makes the
    // depths decrease.
    r.shot_distance = c.fFirstDepth + static_cast<float>(i / perDepth) * c.fIncrement;
    if (perDepth > 1) r.i_source_component = d::ShotSideOfFile(i, c.iStartSide, perDepth == 3 ? 1 : 0);
  }
  return nFiles;
}

void CFileGroup::LoadMonitorChannels() {
  // Set before the settings are read over them, so values from an earlier list do not remain as
  // the starting point.
  i_monitor_channel_left = 3;
  i_monitor_channel_Right = 3;
  i_monitor_channel_PWave = 4;
  CSettingsSection s;
  ReadSettings(s, *this, downhole_geometry_detail::ExchangeMonitorChannels);
}

void CFileGroup::SaveMonitorChannels() {
  CSettingsSection s;
  WriteSettings(s, *this, downhole_geometry_detail::ExchangeMonitorChannels);
}
