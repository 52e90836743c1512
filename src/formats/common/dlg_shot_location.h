#pragma once
// "Source location etc.": the source position and component given to a set
// of traces, with a distance shift of the receivers. The caller sets the
// members before the modal run and reads them after OK.
#include "platform/dialog.h"

class CDlgShotLocation : public platform::CDialog {
 public:
  enum {
    IDD = 143,
    IDC_SOURCE_LOCATION = 1000,
    IDC_DISTANCE_SHIFT = 1001,
    IDC_COMPONENT_FIRST = 1095,  // radio buttons "1" .. "10": 1095-1098, 1100-1105
    IDC_CHANGE_COMPONENT = 1099,
    IDC_CHANGE_SOURCE = 1106,
    IDC_SHIFT = 1107,
  };
  // Control ids of the component buttons "1" .. "10", in order.
  static constexpr int kComponentIds[10] = {1095, 1096, 1097, 1098, 1100, 1101, 1102, 1103, 1104, 1105};

  CDlgShotLocation();

  // The button chosen for a component code: code - 1, kept to the ten
  // buttons (any code a header holds, without overflow).
  static int ComponentChoice(int component) { return (component < 1 ? 1 : component > 10 ? 10 : component) - 1; }

  float m_fSourceLocation = 0.0f;  // metres
  int m_iComponent = 0;            // component code - 1
  int m_bChangeComponent = 0;
  int m_bChangeSource = 0;
  int m_bShift = 0;
  float m_fDistanceShift = 0.0f;   // metres

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
