/*
 * Reads recorder files into rows and headers that the caller owns, and manages the arrays of the
 * set itself. A read checks the gain table, the file header and the capacity before it takes
 * samples, so a refusal at those steps leaves the caller's rows untouched. ReadOskaFileHeaders
 * makes similar headers from the file header alone. Both replace the coordinates and nRecorders of
 * the set, but neither puts samples in ppData.
 */
#include "filelist/recorders/waveform_set.h"

#include <algorithm>
#include <new>

#include "core/globals.h"
#include "app/view_state.h"
#include "core/store/trace_store.h"
#include "filelist/recorders/manual_gain_table.h"
#include "filelist/recorders/oska_import_file.h"
#include "formats/seg2/seg2_file.h"
#include "platform/text.h"
#include "platform/ui.h"

// Sets only the fields below; the others keep what the caller's header held. Trace 3, for example,
// gets receiver 200.
void FillOskaTraceHeader(CHeader& h, int i, int component, float intervalUs, int samples, int recorder) {
  h.i_channel = i;
  h.i_receiver = 100 * (i - 1);
  h.f_receiver = static_cast<float>(h.i_receiver);
  h.i_source = 0;
  h.i_gain = 10;
  h.i_component = component;
  h.f_delay = 0.0f;
  h.f_sampling = intervalUs;
  h.i_samples = samples;
  h.i_recorded_channel = recorder;
}

bool CWaveformSet::Allocate(int m, int n) {
  // The old arrays go first, so old and new are not held together and a refused size also leaves
  // an empty set.
  Release();
  if (m < 0 || n < 0) return false;
  try {
    ppData.assign(static_cast<std::size_t>(m), std::vector<float>(static_cast<std::size_t>(n), 0.0f));
    pHeaders.assign(static_cast<std::size_t>(m), CHeader());
    pLatitude.assign(static_cast<std::size_t>(m), 0.0);
    pLongitude.assign(static_cast<std::size_t>(m), 0.0);
  } catch (const std::bad_alloc&) {
    Release();
    return false;
  }
  // The counts are set last, once all four arrays have their size.
  nTraces = m;
  nSamples = n;
  return true;
}

void CWaveformSet::Release() {
  // The swap gives the memory of the rows back, which clear() need not do.
  std::vector<std::vector<float>>().swap(ppData);
  pHeaders.clear();
  pLatitude.clear();
  pLongitude.clear();
  nTraces = 0;
  nSamples = 0;
}

// The pointers lead into ppData and hold only until Allocate or Release replaces the rows.
std::vector<float*> CWaveformSet::Rows() {
  std::vector<float*> rows;
  for (auto& r : ppData) rows.push_back(r.data());
  return rows;
}

int CWaveformSet::ReadOskaFile(const std::string& path, float** rows, CHeader* headers, int first, int removeTrend,
                               int message) {
  return ReadOskaFile(path, rows, headers, first, removeTrend, message, g_TraceStore.nMaxTraces,
                      g_TraceStore.nMaxSamples);
}

int CWaveformSet::ReadOskaFile(const std::string& path, float** rows, CHeader* headers, int first, int removeTrend,
                               int message, int maxTraces, int maxSamples) {
  // Read before the recorder file, so a refused gain table stops the import before any trace is
  // written.
  const CManualGainTable gains = ReadManualGainTable(m_csGainTableFolder);
  if (!gains.refusal.empty()) {
    platform::AfxMessageBox(gains.refusal);
    return 0;
  }
  CMTOskaInportFile reader;
  COskaInfoHeaderEx whole;
  std::string problem;
  reader.ReadHeader(path, whole, &problem);
  if (!rows || !headers) return 0;
  if (whole.m_iDataFormat == 0) {
    // Cannot be opened, or not a recorder file: said whatever the other
    // messages of the reading, as a refusal must be.
    platform::AfxMessageBox(platform::Format("%s\n\n%s", path.c_str(), problem.c_str()));
    return 0;
  }
  // The negated test refuses a NaN interval as well as zero and negative ones.
  if (!(GetSamplingTimeUs(whole) > 0.0f)) {
    // A damaged header: traces without a sampling interval are refused
    // (also where other messages of the reading are left out).
    platform::AfxMessageBox(platform::Format(
        "%s\n\n%s (%d)", path.c_str(),
        Tr("The sample-interval code of this recorder file is not a positive number: the file is not read.",
           "この記録ファイルのサンプリング間隔コードが正の数ではありません。ファイルを読みません。"),
        whole.m_iSamplingCode));
    return 0;
  }
  const int traces = whole.m_iDataFormat == 1 ? 1 : 3;
  // With room for 100 traces, a three-channel file may start at index 97 at most.
  if (first < 0 || first + traces > maxTraces || maxSamples < 1) {
    if (message == 1)
      platform::AfxMessageBox(
          platform::Format("%s\n\nThe %d traces of this recorder file do not fit in memory.", path.c_str(), traces));
    return 0;
  }
  COskaInfoHeader channel[3];
  // A one-channel file passes null for the other two rows, because rows[first + 1] may lie beyond
  // the caller's array.
  float* out[3] = {rows[first], traces == 3 ? rows[first + 1] : nullptr, traces == 3 ? rows[first + 2] : nullptr};
  int format = 0;
  const int n = reader.ReadFileAsChannels(path, channel[0], out[0], channel[1], out[1], channel[2], out[2], maxSamples,
                                          0, 0, &format);
  if (format != whole.m_iDataFormat) return 0;  // the file changed between the two reads
  parameter.t_record_start = channel[0].m_tStartTime;
  if (n < 1) {
    if (message == 1) platform::AfxMessageBox(path + "\n\nThe recorder file holds no samples.");
    return 0;
  }
  // A full row alone does not prove a cut, as the file may hold exactly maxSamples; the length in
  // the header decides.
  if (message == 1 && n == maxSamples && whole.m_nDataLength > maxSamples)
    platform::AfxMessageBox(
        " Number of samples is too large ! \n\n Data will be truncated. \n\n Change maximum samples by 'Option', "
        "'Dimension size' !");

  pLatitude.assign(static_cast<std::size_t>(traces), 0.0);
  pLongitude.assign(static_cast<std::size_t>(traces), 0.0);
  nRecorders = 1;
  const int recorder = OskaRecorderNumber(whole);
  const int samples = std::min(n, whole.m_nDataLength);
  const float intervalUs = GetSamplingTimeUs(whole);
  for (int t = 0; t < traces; ++t) {
    CHeader& h = headers[first + t];
    FillOskaTraceHeader(h, t + 1, traces == 1 ? 3 : t + 1, intervalUs, samples, recorder);
    float* row = rows[first + t];
    if (removeTrend == 1) {
      CSeg2File::RemoveMean(row, samples);
      CSeg2File::RemoveLinearTrend(row, samples);
    }
    pLatitude[static_cast<std::size_t>(t)] = channel[t].m_dLatitude;
    pLongitude[static_cast<std::size_t>(t)] = channel[t].m_dLongitude;
    // Dividing by 1 / 490 multiplies by about 490: a sample of 2 becomes about 980.
    for (int k = 0; k < samples; ++k) row[k] /= kOskaSensorDivisor;
  }
  // Both arrays are shifted by first, so the gains reach only the traces of this file.
  ApplyManualGains(gains, traces, rows + first, headers + first, message);
  return traces;
}

int CWaveformSet::ReadOskaFileHeaders(const std::string& path, CHeader* headers) {
  CMTOskaInportFile reader;
  COskaInfoHeaderEx whole;
  reader.ReadHeader(path, whole);
  if (whole.m_iDataFormat == 0 || !headers || !(GetSamplingTimeUs(whole) > 0.0f)) return 0;
  const int traces = whole.m_iDataFormat == 1 ? 1 : 3;
  if (traces > g_TraceStore.nMaxTraces) return 0;
  // What a read would give: the file's samples, at most the trace store's maximum.
  const int samples = std::min(whole.m_nDataLength, std::max(g_TraceStore.nMaxSamples, 0));
  pLatitude.assign(static_cast<std::size_t>(traces), whole.m_dLatitude);
  pLongitude.assign(static_cast<std::size_t>(traces), whole.m_dLongitude);
  nRecorders = 1;
  for (int t = 0; t < traces; ++t) {
    // FillOskaTraceHeader writes the recorded channel number too; handing the present value back
    // leaves it unchanged.
    const int keep = headers[t].i_recorded_channel;
    FillOskaTraceHeader(headers[t], t + 1, traces == 1 ? 3 : t + 1, GetSamplingTimeUs(whole), samples, keep);
  }
  // samples is already cut to the maximum, so equality covers longer files and also a file of
  // exactly that length, which loses nothing.
  if (samples > 0 && samples == g_TraceStore.nMaxSamples) platform::AfxMessageBox("Caution. Data may be truncated.");
  return traces;
}
