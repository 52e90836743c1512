// Shot cross-correlation (SCC) gathers: the traces of one shot correlated
// pair by pair and stacked per receiver separation, for the record in
// memory and for every file of the file list.
#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/arrays.h"
#include "core/output_report.h"
#include "app/record_install.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/output_gate.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "processing/correlation/correlation_routines.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/spectral_toolbox.h"
#include "surfacewave/params/phase_velocity_dialog.h"
#include "surfacewave/passive_common.h"

namespace scc_gathers_detail {

// Rows of one SCC gather in buffers of its own, with the headers it gives
// its rows.
struct CSccGather {
  int length = 0;
  std::vector<std::vector<float>> rows;
  std::vector<CHeader> headers;
  int count = 0;

  // The gather of the first n traces of rows/headers; false when the
  // spacing varies (said) or no pair was found.
  bool Make(int n, float** traceRows, const CHeader* traceHeaders) {
    length = 0;
    for (int i = 0; i < n; ++i) length = std::max(length, traceHeaders[i].i_samples);
    length = std::clamp(length, 1, g_TraceStore.nMaxSamples);
    rows.assign(static_cast<std::size_t>(n), std::vector<float>(static_cast<std::size_t>(length), 0.0f));
    headers.assign(traceHeaders, traceHeaders + n);
    std::vector<float*> out;
    for (std::vector<float>& r : rows) out.push_back(r.data());
    CPhaseVelocity transform;
    count = transform.ShotCrossCorrelationGather(n, out.data(), headers.data(), traceRows);
    for (int s = 0; s < count; ++s) headers[static_cast<std::size_t>(s)].i_samples = length;
    return count > 0;
  }

  // The gather's rows and headers become the first traces of the store.
  void CopyToStore() const {
    CTraceStore& store = g_TraceStore;
    for (int s = 0; s < count; ++s) {
      std::copy(rows[static_cast<std::size_t>(s)].begin(), rows[static_cast<std::size_t>(s)].end(), store.ppData[s]);
      store.pHeaders[s] = headers[static_cast<std::size_t>(s)];
    }
  }
};

}  // namespace scc_gathers_detail

int CPhaseVelocity::ShotCrossCorrelationGather(int n, float** result, CHeader* headers, float** rows) {
  if (n < 1 || !result || !headers || !rows) return 0;
  const int spacing = n > 1 ? headers[1].i_receiver - headers[0].i_receiver : 0;
  for (int k = 1; k + 1 < n; ++k)
    if (headers[k + 1].i_receiver - headers[k].i_receiver != spacing) {
      platform::AfxMessageBox("Error : Receiver spacings are not unique !");
      return 0;
    }
  int longest = 1;
  for (int i = 0; i < n; ++i) longest = std::max(longest, headers[i].i_samples);
  longest = std::min(longest, g_TraceStore.nMaxSamples);
  const int N = NextPowerOfTwo(longest, 1);
  const int bins = N / 2 + 1;

  // Every trace's spectrum once; each pair then costs one product and one
  // inverse transform.
  std::vector<std::vector<std::complex<double>>> spectra(static_cast<std::size_t>(n));
  std::vector<float> peak(static_cast<std::size_t>(n), 0.0f);
  fft_engine::RealBuffer<double> buffer(N);
  for (int i = 0; i < n; ++i) {
    const int samples = std::clamp(headers[i].i_samples, 0, longest);
    std::fill(buffer.in(), buffer.in() + N, 0.0);
    for (int j = 0; j < samples; ++j) buffer.in()[j] = rows[i][j];
    peak[static_cast<std::size_t>(i)] = PeakAbsolute(rows[i], samples);
    buffer.Forward();
    auto& spectrum = spectra[static_cast<std::size_t>(i)];
    spectrum.resize(static_cast<std::size_t>(bins));
    for (int b = 0; b < bins; ++b) spectrum[static_cast<std::size_t>(b)] = {buffer.re()[b], buffer.im()[b]};
  }
  for (int i = 0; i < n; ++i) std::fill(result[i], result[i] + longest, 0.0f);

  const double source = CmToMetres<double>(headers[0].i_source);
  std::vector<int> pairs(static_cast<std::size_t>(n), 0);
  for (int l = 0; l < n; ++l)
    for (int m = l; m < n; ++m) {
      const double ol = CmToMetres<double>(headers[l].i_receiver) - source;
      const double om = CmToMetres<double>(headers[m].i_receiver) - source;
      if (!(ol * om > 0.0)) continue;  // strictly on one side of the source
      if (peak[static_cast<std::size_t>(l)] == 0.0f || peak[static_cast<std::size_t>(m)] == 0.0f) continue;
      const bool lFirst = std::fabs(ol) <= std::fabs(om);
      const auto& first = spectra[static_cast<std::size_t>(lFirst ? l : m)];
      const auto& second = spectra[static_cast<std::size_t>(lFirst ? m : l)];
      CorrelateHalfSpectra(first.data(), second.data(), buffer);
      double largest = 0.0;
      for (int j = 0; j < N; ++j) largest = std::max(largest, buffer.in()[j]);
      if (!(largest > 0.0)) continue;  // no positive correlation: nothing to scale by
      float* row = result[m - l];
      for (int j = 0; j < longest; ++j) row[j] += static_cast<float>(buffer.in()[j] / largest);
      ++pairs[static_cast<std::size_t>(m - l)];
    }
  int count = 0;
  for (int s = 0; s < n; ++s) {
    if (pairs[static_cast<std::size_t>(s)] == 0) continue;
    headers[s].i_receiver = s * spacing;
    headers[s].f_receiver = static_cast<float>(headers[s].i_receiver);
    headers[s].i_channel = s + 1;
    ++count;
  }
  return count;
}

int CMarlock95Functions::CalculateSccGatherOfRecord() {
  CTraceStore& store = g_TraceStore;
  const int n = TracesInMemory();
  if (n < 2) return 0;
  scc_gathers_detail::CSccGather gather;
  if (!gather.Make(n, store.ppData, store.pHeaders)) return 0;
  CCommandTransaction transaction;
  transaction.Begin();
  gather.CopyToStore();
  HandOverMadeSet(m_pView, parameter, gather.count);
  parameter.i_traces_shown = gather.count;
  UpdateMaxAmplitudes();
  return 1;
}

int CMarlock95Functions::CalculateSccGathersOfFileList() {
  CTraceStore& store = g_TraceStore;
  if (g_FileGroup.nFiles < 1) return 0;
  CCommandTransaction transaction;
  transaction.Begin();
  // The "_ccg" gathers go through the output gate: none replaces a file (a
  // file of the list, a gather kept from an earlier run: the next free
  // name), and they are put in place together at the end. Cancel, or a
  // gather that cannot be written, writes none and leaves the traces in
  // memory as they were.
  platform::OutputRun gathers;
  CCommandProgress progress(m_pView, g_FileGroup.nFiles);
  for (int f = 0; f < g_FileGroup.nFiles && !gathers.Failed(); ++f) {
    DrawViewText(m_pView, 10, -10, platform::Format("Calculating cross-correlation gathers : index = %d", f));
    std::string path;
    const int n = g_FileGroup.ReadGroupFile(store.ppData, store.pHeaders, f, {.path = &path});
    if (n >= 2) {
      parameter.i_number_of_traces = n;
      scc_gathers_detail::CSccGather gather;
      if (gather.Make(n, store.ppData, store.pHeaders)) {
        gather.CopyToStore();
        parameter.i_number_of_traces = gather.count;
        const auto* output = gathers.AddPath(CFileGroup::MakeSuffixedFileName(path, "_ccg"));
        gathers.Write(output, [&](const std::string& temporary) {
          CReadReport report;
          const bool written = CSeg2File().WriteSeg2File(temporary, store.ppData, store.pHeaders, gather.count, report) == 1;
          report.Show();
          return written;
        });
      }
    }
    if (!progress.Step()) {
      transaction.Rollback();
      return 0;
    }
  }
  if (!gathers.Commit()) {
    transaction.Rollback();
    platform::AfxMessageBox(OutputRunReport(gathers));
    return 0;
  }
  if (const std::string renamed = OutputRunReport(gathers); !renamed.empty()) platform::AfxMessageBox(renamed);
  // The last gather made stays in memory as a record of its own.
  HandOverMadeSet(m_pView, parameter, parameter.i_number_of_traces);
  parameter.i_traces_shown = parameter.i_number_of_traces;
  UpdateMaxAmplitudes();
  return 1;
}
