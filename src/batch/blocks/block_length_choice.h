#pragma once
// Choosing the length of the blocks into which long records are divided:
// the eight lengths n/128, n/64, ..., n/2 and n of an n-sample record with
// their durations, in the "Number of FFT samples" dialog.
#include <string>

#include "platform/dialog.h"

class CDlgNumberOfFFTSample : public platform::CDialog {
 public:
  enum {
    IDD = 331,
    IDC_LENGTH_FIRST = 1390,  // eight radio buttons 1390 .. 1397
    IDC_DATA_COUNT = 1398,
    IDC_DATA_LENGTH = 1399,
    IDC_DIVIDING = 1400,
    IDC_NO_DIVIDING = 1401,
  };
  CDlgNumberOfFFTSample();
  bool OnInitDialog() override;
  void OnControlChanged(int id) override;

  int m_nSamples = 0;            // n
  float m_fInterval = 0.0f;      // µs
  int m_bShowLength = 0;         // the data-count and data-length texts
  int m_bOfferNoDividing = 0;    // the two dividing buttons
  int m_iChoice = 4;             // 0 .. 7: n/128 .. n
  int m_iDividing = 0;           // 0 block dividing, 1 no block dividing

  // The length of choice i (n / 2^(7 - i)).
  int LengthOf(int choice) const;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// The block length for an n-sample record sampled every interval µs: the
// last of the eight lengths equal to previous is offered when previous > 0,
// else n/8 (n/128 for n <= 0). With showLength 1 the dialog shows the
// record's sample count and duration. With dividing given, the dialog
// offers "Block dividing" and "No block dividing" (preset from the setting
// "bBlockDividing", which OK stores) and *dividing is 1 or 0. Returns the
// chosen length; -1 after Cancel.
int ChooseBlockLength(int n, float interval, int showLength, int previous, int* dividing);
