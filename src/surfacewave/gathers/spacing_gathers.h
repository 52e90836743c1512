#pragma once
// Gathers of the file list's trace table for surface-wave analysis, and the
// dialog of the moving-receiver cross-correlation.
#include "platform/dialog.h"

class CFileGroup;
class CHeader;

// Per source row of the trace table, the present trace whose receiver
// position lies closest to the common spacing (within 1 m), with the
// source position as its receiver position; at most capacity traces.
// Returns the number of traces.
int BuildCommonSpacingGather(CFileGroup& group, float spacing, float** rows, CHeader* headers, int capacity,
                             int maxSamples);

// "Moving receiver cross-correlation": receivers per position and their spacing.
class CDlgMovingReceiverCrossCorrelation : public platform::CDialog {
 public:
  enum { IDD = 338, IDC_RECEIVERS = 1297, IDC_SPACING = 1298 };
  CDlgMovingReceiverCrossCorrelation();
  int m_nReceivers = 0;
  float m_fSpacing = 0.0f;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
