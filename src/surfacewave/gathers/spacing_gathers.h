#pragma once
// The dialog of the moving-receiver cross-correlation (the common-spacing
// gather of the trace table is CFileGroup::BuildCommonSpacingGather).
#include "platform/dialog.h"

// "Moving receiver cross-correlation": receivers per position and their spacing.
class CDlgMovingReceiverCrossCorrelation : public platform::CDialog {
 public:
  enum { IDD = 338, IDC_RECEIVERS = 1297, IDC_SPACING = 1298 };
  CDlgMovingReceiverCrossCorrelation();
  int m_nReceivers = 0;
  float m_fSpacing = 0.0f;
};
