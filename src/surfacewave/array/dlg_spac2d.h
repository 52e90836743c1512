#pragma once
// The array dialog "2D SPAC": shape, size and angle of the microtremor
// array, the CCA centre receiver, the linear array's interval and receiver
// count, and behind "Advanced menu" the channel selection and the manual
// array files. CMarlock95Functions::RunSpac2DDialog fills it from the
// document's array and stores the answers back on OK.
#include <optional>
#include <string>

#include "platform/dialog.h"
#include "surfacewave/array/mam_array.h"

class CDlgSpac2D : public platform::CDialog {
 public:
  enum {
    IDD = 255,
    IDC_SHAPE_FIRST = 1279,  // radios 0..8: 1279..1287, 9..15: 1298..1304
    IDC_ARRAY_SIZE = 1288,
    IDC_START_CHANNEL = 1289,
    IDC_UNUSED_CHANNELS = 1291,
    IDC_REVERSE = 1294,
    IDC_RECEIVER_SPACING = 1296,
    IDC_RECEIVERS = 1297,
    IDC_ANGLE = 1309,
    IDC_DATA_STORAGE = 1357,
    IDC_START_TEXT = 1358,
    IDC_START_NOTE = 1359,
    IDC_UNUSED_TEXT = 1360,
    IDC_UNIT_SIZE = 1363,
    IDC_UNIT_SPACING = 1364,
    IDC_HEADER_DISTANCE = 1411,
    IDC_CENTRE = 1412,
    IDC_ADVANCED = 3,
    IDC_SHOW_GEOMETRY = 33120,
    IDC_OPEN_ARRAY_FILE = 33121,
    IDC_SAVE_ARRAY_FILE = 33122,
  };
  // The control id of the radio button of shape code k.
  static int ShapeButton(int k) { return k < 9 ? IDC_SHAPE_FIRST + k : 1298 + (k - 9); }

  CDlgSpac2D();
  void SetArray(CMamArray* array) { m_pArray = array; }

  bool OnInitDialog() override;
  bool OnCommand(int id) override;
  void OnAdvancedMenu();
  void OnOpenArrayFile();
  void OnSaveArrayFile();
  void HideAdvancedControls();

  int m_bAdvancedShown = 0;
  int m_bKeepHeaderDistance = 0;
  CMamArray* m_pArray = nullptr;
  int m_iShape = 6;
  float m_fArraySize = 0.0f;
  int m_bReverse = 0;
  int m_iStartChannel = 0;
  std::string m_csUnusedChannels;
  float m_fAngle = 0.0f;
  int m_nReceivers = 0;
  float m_fReceiverSpacing = 0.0f;
  std::string m_csUnit1;
  std::string m_csUnit2;
  int m_bHeaderDistance = 0;
  int m_bCentre = 0;
  // 1 when the lengths are shown in thousandths (km or kft) of the stored unit.
  int m_bKilo = 0;
  // The array with the receivers and channel list of the array file opened
  // in this showing; it replaces the edited array only on OK.
  std::optional<CMamArray> m_openedArray;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  void SetAdvancedShown(bool shown);
};

// The unused channels of the array below the end index as " %d " items.
std::string UnusedChannelText(const CMamArray& array, int end);
