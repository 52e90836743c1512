/*
 * Computes the amplitude spectrum of a matrix held in single precision. Rows go in through
 * SetInputRow, Dft2D transforms the leading part in double precision, and GetOutputRow reads the
 * magnitudes; until Dft2D has run the output is zeros.
 */
#include "processing/transforms/fourier_transform_2d.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "processing/fft/fft_engine.h"

// m_input takes its size from m_output, so m_output must stay declared before it in the class.
CFourierTransform::CFourierTransform(int rows, int cols)
    : CDialog(IDD, ""),
      m_nRows(std::max(rows, 0)),
      m_nCols(std::max(cols, 0)),
      m_output(static_cast<std::size_t>(m_nRows) * static_cast<std::size_t>(m_nCols), 0.0f),
      m_input(m_output.size(), 0.0f) {}

void CFourierTransform::SetInputRow(const double* row, int index, int count) {
  if (index < 0 || index >= m_nRows || !row) return;
  float* to = m_input.data() + static_cast<std::size_t>(index) * m_nCols;
  // A row shorter than the matrix leaves the remaining values as they were, so reusing the object
  // can mix old samples in.
  for (int j = 0; j < std::min(count, m_nCols); ++j) to[j] = static_cast<float>(row[j]);
}

void CFourierTransform::GetOutputRow(double* row, int index, int count) const {
  if (index < 0 || index >= m_nRows || !row) return;
  const float* from = m_output.data() + static_cast<std::size_t>(index) * m_nCols;
  for (int j = 0; j < std::min(count, m_nCols); ++j) row[j] = from[j];
}

void CFourierTransform::Dft2D(int nRows, int nCols) {
  const int rows = std::clamp(nRows, 0, m_nRows), cols = std::clamp(nCols, 0, m_nCols);
  if (rows < 1 || cols < 1) return;
  const int half = cols / 2 + 1;
  fft_engine::Buffer<double> x(rows * cols);
  fft_engine::Buffer<std::complex<double>> s(rows * half);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) x[i * cols + j] = m_input[static_cast<std::size_t>(i) * m_nCols + j];
  fft_engine::Real2DForward(x.data(), s.data(), rows, cols);
  // Columns above cols/2 are the mirrors of the half spectrum: |X[i][j]| = |X[-i][-j]|.
  for (int i = 0; i < rows; ++i) {
    float* out = m_output.data() + static_cast<std::size_t>(i) * m_nCols;
    // With 4 rows and 8 columns, output [1][6] comes from s at row 3, column 2; row 0 mirrors onto
    // itself through the remainder.
    const int mirror = (rows - i) % rows;
    for (int j = 0; j < cols; ++j)
      out[j] = static_cast<float>(j < half ? std::abs(s[i * half + j]) : std::abs(s[mirror * half + (cols - j)]));
  }
}

