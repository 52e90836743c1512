// The Fourier amplitude spectra of the file list's records averaged over
// the files, trace by trace.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/arrays.h"
#include "core/globals.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/header.h"
#include "core/status_text.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/spectral_toolbox.h"
#include "surfacewave/passive_common.h"

// Averages over the file list by reading each file into private work rows, transforming its traces
// one by one and adding the amplitudes to running sums per trace and bin. The first file that
// yields traces sets the layout, and a later file with another trace count, transform length or
// sampling is left out of the mean. The trace store is filled from the sums after the loop, with
// bins in place of samples. The result is the number of files averaged, or 0 after a failure or a
// cancel.
int CMarlock95Functions::AverageSpectraOfFileList() {
  CTraceStore& s = g_TraceStore;
  if (g_FileGroup.nFiles < 1) return 0;
  std::vector<CHeader> first(static_cast<std::size_t>(std::max(s.nMaxTraces, 1))), headers(first.size());
  CWorkRows rows;
  if (!rows.Allocate(s.nMaxTraces, s.nMaxSamples)) return 0;
  CCommandTransaction transaction;
  transaction.Begin();
  int traces = 0, nfft = 0, used = 0;
  float samplingUs = 0.0f;
  std::vector<double> sums;
  CCommandProgress progress(m_pView, g_FileGroup.nFiles);
  for (int f = 0; f < g_FileGroup.nFiles; ++f) {
    const int count = std::min(g_FileGroup.ReadGroupFile(rows.Rows(), headers.data(), f), s.nMaxTraces);
    if (count >= 1) {
      const int length = NextPowerOfTwo(std::clamp(headers[0].i_samples, 1, s.nMaxSamples), 1);
      // The first file read fixes the traces, the transform length and the sampling.
      if (used == 0) {
        traces = count;
        nfft = length;
        samplingUs = headers[0].f_sampling;
        std::copy_n(headers.begin(), count, first.begin());
        sums.assign(static_cast<std::size_t>(traces) * static_cast<std::size_t>(nfft / 2), 0.0);
      }
      // Sums are laid out as traces times nfft / 2 bins, so a record of another shape or bin width
      // cannot be added to them.
      if (count == traces && length == nfft && headers[0].f_sampling == samplingUs) {
        fft_engine::RealBuffer<double> buffer(nfft);
        for (int t = 0; t < traces; ++t) {
          const int n = std::clamp(headers[t].i_samples, 0, std::min(nfft, s.nMaxSamples));
          float* x = rows[t];
          // Mean and trend go before the zero padding, since an offset left in would end in a step
          // where the data stop.
          if (g_FileGroup.Group_bRemoveDC == 1) CSeg2File::RemoveMean(x, n);
          if (g_FileGroup.Group_bRemoveTrend == 1) CSeg2File::RemoveLinearTrend(x, n);
          DrawViewText(m_pView, kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format("Forward Fourier transform  index = %d trace=%d", f, t));
          std::fill(buffer.in(), buffer.in() + nfft, 0.0);
          std::copy_n(x, n, buffer.in());
          buffer.Forward();
          double* sum = sums.data() + static_cast<std::size_t>(t) * static_cast<std::size_t>(nfft / 2);
          // Adding amplitudes drops the phase, so records with different start times do not cancel
          // each other.
          for (int b = 0; b < nfft / 2; ++b) sum[b] += std::hypot(buffer.re()[b], buffer.im()[b]) / nfft;
        }
        ++used;
      }
    }
    if (!progress.Step()) {
      transaction.Rollback();
      return 0;
    }
  }
  if (used == 0) {
    transaction.Rollback();
    return 0;
  }
  const int bins = std::min(nfft / 2, s.nMaxSamples);
  // Microseconds become milliseconds, then Hz: 1024 points at 1000 us last 1024 ms, giving a step
  // of about 0.977 Hz.
  const float df = 1000.0f / (static_cast<float>(nfft) * samplingUs / 1000.0f);
  for (int t = 0; t < traces; ++t) {
    CHeader& h = s.pHeaders[t];
    h = first[static_cast<std::size_t>(t)];
    // The header keeps a thousand times the step held in parameter.f_sampling_ms, the same ratio
    // as microseconds to milliseconds.
    h.f_sampling = df * 1000.0f;
    h.i_samples = bins;
    const double* sum = sums.data() + static_cast<std::size_t>(t) * static_cast<std::size_t>(nfft / 2);
    // Divides by the files summed, not by nFiles, so skipped files do not lower the mean.
    for (int b = 0; b < bins; ++b) s.ppData[t][b] = static_cast<float>(sum[b] / used);
  }
  // The peaks over the first quarter of the bins.
  RefreshMaxAmplitudes(traces, std::min(bins, nfft / 8));
  ResetTraceScales(traces);
  HandOverMadeSet(m_pView, parameter, traces, CRecordKind{parameter.i_data_kind, kDomainFrequency, parameter.i_display_variant});
  parameter.i_traces_shown = traces;
  parameter.i_max_samples = bins;
  // With nfft = 1024 there are 512 bins and 128 are shown, matching the nfft / 8 bins scanned for
  // the peaks.
  parameter.i_samples_shown = bins / 4;
  parameter.f_sampling_ms = df;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = df * static_cast<float>(bins / 4);
  parameter.i_data_domain = kDomainFrequency;
  parameter.f_last_receiver = CmToMetres(s.pHeaders[traces - 1].i_source);
  return used;
}

// Title and display change only after a successful average; a result of 0 leaves both alone.
int CMarlock95View::CalculateFourierSpectrum() {
  const int used = CMarlock95Functions(this).AverageSpectraOfFileList();
  if (used < 1) return 0;
  parameter.cs_data_title = FileListDataName();
  Invalidate();
  return 1;
}
