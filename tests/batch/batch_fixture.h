#pragma once
// Fixtures of the batch tests: a trace store of a small capacity in a
// temporary home with the scripted user, waveform files written by the
// program's own writers from formulas, and the traces read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/filelist_fixture.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"
#include "platform/text.h"
#include "support/temp_home.h"
#include "support/user_report.h"

namespace batchtest {

// Traces of a file as they are written or read.
struct Record {
  std::vector<CHeader> headers;
  std::vector<std::vector<float>> rows;
  int Count() const { return static_cast<int>(headers.size()); }
  std::vector<float*> Rows() {
    std::vector<float*> p;
    for (auto& r : rows) p.push_back(r.data());
    return p;
  }
};

// n traces of `samples` samples every dtUs microseconds, receivers 1 m
// apart from firstCm, source at sourceCm, samples from f(trace, sample).
inline Record MakeRecord(int n, int samples, float dtUs, const std::function<float(int, int)>& f, int firstCm = 0,
                         int sourceCm = 0) {
  Record r;
  for (int t = 0; t < n; ++t) {
    CHeader h;
    h.i_channel = t + 1;
    h.i_receiver = firstCm + 100 * t;
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_source = sourceCm;
    h.f_sampling = dtUs;
    h.i_samples = samples;
    r.headers.push_back(h);
    std::vector<float> row(static_cast<std::size_t>(samples) + 1, 0.0f);
    for (int j = 0; j < samples; ++j) row[static_cast<std::size_t>(j)] = f(t, j);
    r.rows.push_back(std::move(row));
  }
  return r;
}

// Writes the record by the format its name asks for (.8hd, .org/.ORG, else SEG-2).
inline bool WriteRecord(const std::string& path, Record r) {
  platform::MakeFolders(platform::FolderOf(path));
  std::vector<float*> rows = r.Rows();
  CSeg2File writer;
  const std::string ext = platform::ExtensionOf(path);
  if (ext == "8hd") return writer.Write8hdFile(path, rows.data(), r.headers.data(), r.Count(), UserReport()) == 1;
  if (ext == "org" || ext == "ORG") return writer.WriteOrgFile(path, rows.data(), r.headers.data(), r.Count(), UserReport()) == 1;
  return writer.WriteSeg2File(path, rows.data(), r.headers.data(), r.Count(), UserReport()) == 1;
}

// Reads a SEG-2 or 8-header file back (empty when it cannot be read).
inline Record ReadRecord(const std::string& path) {
  const int capacity = g_TraceStore.nMaxTraces;
  const int samples = g_TraceStore.nMaxSamples;
  Record r;
  r.headers.resize(static_cast<std::size_t>(capacity));
  r.rows.assign(static_cast<std::size_t>(capacity), std::vector<float>(static_cast<std::size_t>(samples) + 1, 0.0f));
  std::vector<float*> rows = r.Rows();
  CSeg2File reader;
  const int n = platform::ExtensionOf(path) == "8hd"
                    ? reader.Open8hdFile(path, rows.data(), r.headers.data(), 0, 1, UserReport())
                    : reader.ReadSeg2(path, rows.data(), r.headers.data(), {}, UserReport());
  r.headers.resize(static_cast<std::size_t>(std::max(n, 0)));
  r.rows.resize(static_cast<std::size_t>(std::max(n, 0)));
  for (int t = 0; t < r.Count(); ++t) r.rows[static_cast<std::size_t>(t)].resize(static_cast<std::size_t>(r.headers[t].i_samples));
  return r;
}

// The regular files of a folder (hidden ones included), names only, in order.
inline std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A trace store of 64 traces x 4096 samples, a temporary home and the
// scripted user, and a fresh file group.
class BatchTest : public filelist_test::StoreFixture {
 protected:
  void SetUp() override {
    filelist_test::StoreFixture::SetUp();
    ASSERT_TRUE(AllocateTraceStore(64, 4096));
    filelist_test::ResetGroup(g_FileList);
  }
};

// A scripted user who presses Cancel in the batch progress window once it
// has been pumped `after` times.
class CancellingUi : public platform::ScriptedUi {
 public:
  explicit CancellingUi(int after) : m_after(after) {}
  void PumpMessages() override {
    platform::ScriptedUi::PumpMessages();
    if (--m_after > 0) return;
    for (platform::CDialog* d : std::vector<platform::CDialog*>(modeless))
      if (d->TemplateId() == 267 && d->HasWindow()) d->PressButton(platform::IDCANCEL);
  }

 private:
  int m_after;
};

}  // namespace batchtest
