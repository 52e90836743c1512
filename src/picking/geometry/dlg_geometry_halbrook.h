#pragma once
// "Geometry": a channel-by-channel editor of the receiver coordinates of
// the traces in memory, six channels a page, with the shot coordinate, the
// length unit, a regular spread made from the first coordinate and the
// group interval, and the geometry key file. The dialog works on its own
// copy of the headers; the caller loads them, runs it and stores them back.
#include <string>
#include <vector>

#include "core/header.h"
#include "platform/dialog.h"

class CDlgGeometryHalbrook : public platform::CDialog {
 public:
  enum {
    IDD = 288,
    IDC_OPEN_FILE = 3,
    IDC_SAVE_FILE = 4,
    IDC_FIRST_GEOPHONE = 1196,
    IDC_COORDINATE_FIRST = 1221,  // 1221 .. 1226
    IDC_INTERVAL_FIRST = 1231,    // 1231 .. 1235
    IDC_SHOT = 1314,
    IDC_CHANNELS = 1321,
    IDC_GROUP_INTERVAL = 1322,
    IDC_SET = 1323,
    IDC_METERS = 1325,
    IDC_FEET = 1326,
    IDC_BACK = 1327,
    IDC_NEXT = 1328,
    IDC_CHANNEL_FIRST = 1571,  // 1571 .. 1576
    kPage = 6,
  };
  CDlgGeometryHalbrook();

  // Takes a copy of the count headers; the unit text decides the radio
  // ("ft" in it: feet).
  void LoadHeaders(int count, const CHeader* headers, const std::string& unitText);
  // Copies the dialog's headers back (after keeping the page) and sets the
  // unit text ("ft" or "m"). Returns the number of channels.
  int StoreHeaders(CHeader* headers, std::string& unitText);
  // For each channel of the dialog, the trace it was loaded from (a key file
  // opened in the dialog can drop channels).
  const std::vector<int>& SourceTraces() const { return m_sourceTrace; }

  // The buttons, callable without a window.
  void SetRegularSpread();
  void MovePage(int step);
  // Reads a key file into the channels; false (message shown, channels
  // unchanged) when the file is refused or names none of the channels.
  bool OpenKeyFile(const std::string& path);
  bool SaveKeyFile(const std::string& path);

  bool OnInitDialog() override;
  bool OnCommand(int id) override;

  float m_fShotCoordinate = 0.0f;  // in the length unit
  int m_nChannels = 0;
  int m_iUnits = 0;  // 0 meters, 1 feet
  float m_fGroupInterval = 0.0f;
  float m_fFirstGeophone = 0.0f;
  int m_iFirstChannel = 0;  // index of the first channel of the page

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  void FillPage();
  std::vector<CHeader> m_headers;
  std::vector<int> m_sourceTrace;
  bool m_bShown = false;  // the fields hold the page once the dialog has run
  float m_fCoordinates[kPage] = {};
};
