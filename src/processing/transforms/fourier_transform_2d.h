#pragma once
// The 2-D DFT of a section: the amplitude of its two-dimensional Fourier
// transform (rows = traces, columns = samples), computed by FFTW.
#include <vector>

#include "platform/dialog.h"

class CFourierTransform : public platform::CDialog {
 public:
  enum { IDD = 172 };
  // Zeroed output and input matrices of rows x cols values.
  CFourierTransform(int rows, int cols);

  // input[index][j] = (float)row[j] for j < count (at most the columns).
  void SetInputRow(const double* row, int index, int count);
  // row[j] = output[index][j] for j < count (at most the columns).
  void GetOutputRow(double* row, int index, int count) const;
  // output[i][j] = |sum_k sum_l input[k][l] e^{-i 2 pi (i k / nRows + j l / nCols)}|
  // over the first nRows x nCols values (within the matrices).
  void Dft2D(int nRows, int nCols);

 private:
  int m_nRows, m_nCols;
  std::vector<float> m_output, m_input;
};

