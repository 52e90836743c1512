// The trace interpolation commands of the view: F-K zero insertion, F-K
// resampling and F-X geometric means, each leaving a time-domain section of
// about twice the traces at half the receiver spacing.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/globals.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "processing/core/trace_checks.h"
#include "processing/spectral/record_rows.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "processing/transforms/trace_interpolation.h"

namespace trace_interpolation_commands_detail {

enum class Method { kFk, kFkResampled, kFx };

// The section the interpolation takes: n traces of N samples (every sample
// of the record, shorter traces padded with zeros), taken as evenly spaced
// dx m apart.
struct CInterpolationInput {
  int n = 0;
  int N = 0;
  float dx = 0.0f;
  std::vector<float> samples;
  std::vector<const float*> rows;
};

bool PrepareInput(CMarlock95View* view, Method method, CInterpolationInput& input) {
  const CTraceStore& s = g_TraceStore;
  const char* domainMessage = method == Method::kFk            ? "This wave forms are not in time domain"
                              : method == Method::kFkResampled ? "時間領域の波形ではありません"
                                                               : "Not the time-domain";
  if (parameter.i_data_domain != kDomainTime) {
    platform::AfxMessageBox(domainMessage);
    return false;
  }
  if (!CheckTracesForProcessing(2)) return false;
  const int n = std::min({parameter.i_number_of_traces, parameter.i_capacity, s.nMaxTraces});
  // The F-X mean puts each new trace between its own neighbours; the F-K
  // methods take the spread as evenly spaced at its mean receiver interval.
  float dx = 0.0f;
  if (method == Method::kFx) {
    if (n < 2) {
      platform::AfxMessageBox(Tr("At least two traces are needed !", "トレースが2本以上必要です！"));
      return false;
    }
    dx = CmToMetres(s.pHeaders[1].i_receiver - s.pHeaders[0].i_receiver);
  } else if (!CheckReceiverInterval(s.pHeaders, n, &dx)) {
    return false;
  }
  const int count = method == Method::kFk ? 2 * n : 2 * n - 1;
  if (count > std::min(s.nMaxTraces, parameter.i_capacity)) {
    platform::AfxMessageBox(platform::Format(
        Tr("The interpolation makes %d traces, more than the memory holds (%d) !",
           "内挿で %d トレースになり、トレースの容量 %d を超えます！"),
        count, std::min(s.nMaxTraces, parameter.i_capacity)));
    return false;
  }
  // Every sample of the record enters the transforms, so the traces kept
  // come back whole.
  const int N = std::clamp(parameter.i_max_samples, 0, s.nMaxSamples);
  input.n = n;
  input.N = N;
  input.dx = dx;
  input.samples.resize(static_cast<std::size_t>(n) * N);
  CopyRecordRows(s.ppData, s.pHeaders, n, N, input.samples.data());
  input.rows.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) input.rows[i] = input.samples.data() + static_cast<std::size_t>(i) * N;
  if (view) {
    view->m_fFkReceiverInterval = dx;
    view->m_fFkFirstReceiver = static_cast<float>(s.pHeaders[0].i_receiver);
  }
  return true;
}

// Rows of the result (count rows of N samples).
struct CInterpolationOutput {
  CInterpolationOutput(int count, int N) : samples(static_cast<std::size_t>(count) * N), rows(count) {
    for (int i = 0; i < count; ++i) rows[i] = samples.data() + static_cast<std::size_t>(i) * N;
  }
  std::vector<float> samples;
  std::vector<float*> rows;
};

// Header of a new trace at half spacing: the source, component, gain, delay
// and sampling interval of the template.
CHeader HalfSpacingHeader(const CHeader& model, int index, float dx, float x0, int N) {
  CHeader h;
  h.i_channel = index + 1;
  h.i_source = model.i_source;
  h.i_component = model.i_component;
  h.i_gain = model.i_gain;
  h.f_delay = model.f_delay;
  h.f_sampling = model.f_sampling;
  h.i_receiver = static_cast<int>(50.0f * static_cast<float>(index) * dx + x0);
  h.f_receiver = static_cast<float>(h.i_receiver);
  h.i_samples = N;
  return h;
}

// Installs count rows of N samples with their headers, picks and flags as
// the current set. Row i is trace from[i] of the n traces before, which
// moves there whole, or a new trace (-1); the record made then keeps only
// the picks given them.
void InstallResult(CMarlock95View* view, int count, int N, const std::vector<const float*>& rows,
                   const std::vector<CHeader>& headers, const std::vector<float>& picks, const std::vector<int>& flags,
                   const std::vector<int>& from, int n) {
  CTraceStore& s = g_TraceStore;
  RearrangeTraceRows(from, n);
  for (int i = 0; i < count; ++i) {
    std::copy(rows[i], rows[i] + N, s.ppData[i]);
    s.pHeaders[i] = headers[i];
    parameter.pf_pick[i] = picks[i];
    parameter.pi_pick_flag[i] = flags[i];
  }
  // A new set: its traces keep only the picks given them, nothing else of
  // the traces before (gains, readings, shifts, coordinates, selection).
  CNewRecord record;
  record.origin = RecordOrigin::kMade;
  record.count = count;
  record.picksGiven = true;
  HandOverRecord(view, record);
  parameter.i_max_samples = N;
  LowerShownSamples(N);
  RefreshSpectralMaxima(count, N, false);
  parameter.f_first_receiver = CmToMetres(std::min(s.pHeaders[0].i_receiver, s.pHeaders[count - 1].i_receiver));
  parameter.f_last_receiver = CmToMetres(std::max(s.pHeaders[0].i_receiver, s.pHeaders[count - 1].i_receiver));
  parameter.f_time_end = parameter.f_sampling_ms * static_cast<float>(N);
  s.bDataModified = 1;
}

void RunInterpolation(CMarlock95View* view, Method method) {
  CInterpolationInput input;
  if (!PrepareInput(view, method, input)) return;
  const int n = input.n, N = input.N;
  const CHeader* old = g_TraceStore.pHeaders;
  const int count = method == Method::kFk ? 2 * n : 2 * n - 1;
  CCommandTransaction transaction;
  transaction.Begin();
  CCommandProgress progress(view, 1);
  progress.DrawText(method == Method::kFk ? " Forward Fourier transform " : " Unaliased interpolation     ");
  std::vector<float> picks(static_cast<std::size_t>(count)), oldPicks(parameter.pf_pick, parameter.pf_pick + n);
  std::vector<int> flags(static_cast<std::size_t>(count)), oldFlags(parameter.pi_pick_flag, parameter.pi_pick_flag + n);
  InterpolatePicks(oldPicks.data(), oldFlags.data(), n, count, picks.data(), flags.data());
  std::vector<CHeader> headers(static_cast<std::size_t>(count));
  std::vector<const float*> rows(static_cast<std::size_t>(count));
  if (method != Method::kFx) {
    CInterpolationOutput out(count, N);
    if (method == Method::kFk)
      InterpolateTracesFk(input.rows.data(), n, N, out.rows.data());
    else
      InterpolateTracesFkResampled(input.rows.data(), n, N, out.rows.data());
    const float x0 = static_cast<float>(old[0].i_receiver);
    // Row 2k stands where trace k stood; the rows between are new traces.
    std::vector<int> from(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      headers[i] = HalfSpacingHeader(old[0], i, input.dx, x0, N);
      rows[i] = out.rows[i];
      from[i] = i % 2 == 0 && i / 2 < n ? i / 2 : -1;
    }
    InstallResult(view, count, N, rows, headers, picks, flags, from, n);
  } else {
    CInterpolationOutput out(n - 1, N);
    InterpolateTracesFx(input.rows.data(), n, N, out.rows.data());
    // The old traces (with their own headers) and the new ones between
    // them, in the order of their receiver positions.
    std::vector<CHeader> unsorted(static_cast<std::size_t>(count));
    std::vector<const float*> unsortedRows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const int k = i / 2;
      if (i % 2 == 0) {
        unsorted[i] = old[k];
        unsorted[i].i_samples = N;
        unsortedRows[i] = input.rows[k];
      } else {
        CHeader h = HalfSpacingHeader(old[0], n + k, 0.0f, 0.0f, N);
        h.i_receiver = (old[k].i_receiver + old[k + 1].i_receiver) / 2;
        h.f_receiver = static_cast<float>(h.i_receiver);
        unsorted[i] = h;
        unsortedRows[i] = out.rows[k];
      }
    }
    const std::vector<int> order = CSeg2File::ReceiverSortOrder(count, unsorted.data());
    std::vector<float> sortedPicks(static_cast<std::size_t>(count));
    std::vector<int> sortedFlags(static_cast<std::size_t>(count));
    std::vector<int> from(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
      headers[j] = unsorted[order[j]];
      rows[j] = unsortedRows[order[j]];
      sortedPicks[j] = picks[order[j]];
      sortedFlags[j] = flags[order[j]];
      from[j] = order[j] % 2 == 0 ? order[j] / 2 : -1;
    }
    InstallResult(view, count, N, rows, headers, sortedPicks, sortedFlags, from, n);
  }
  progress.DrawText(" Inverse Fourier transform ");
  if (view) view->Invalidate();
}

}  // namespace trace_interpolation_commands_detail

void CMarlock95View::OnTraceInterpolationFk() {
  using namespace trace_interpolation_commands_detail;
  RunInterpolation(this, Method::kFk);
}

void CMarlock95View::OnTraceInterpolationFkUnaliased() {
  using namespace trace_interpolation_commands_detail;
  RunInterpolation(this, Method::kFkResampled);
}

void CMarlock95View::OnTraceInterpolationFxUnaliased() {
  using namespace trace_interpolation_commands_detail;
  RunInterpolation(this, Method::kFx);
}
