#pragma once
// The small trace store the readers' fuzz targets read into: the program's
// view over a trace store of Traces traces of Samples samples, its rows
// and a header array of its size for the readers, and message boxes that
// answer their default button unseen (dialogs are cancelled). Paint takes
// what a reader gave as the program takes a record: the check of its values
// where it enters the store, then the install and a paint of the view, so
// that the painter's assumptions are fuzzed with every record that passes.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/view_state.h"
#include "core/header.h"
#include "core/record_values.h"
#include "core/store/trace_store.h"
#include "platform/files/file.h"
#include "platform/headless_ui.h"
#include "platform/ui.h"
#include "support/null_canvas.h"
#include "support/standalone_view.h"

struct SilentUi : platform::HeadlessUi {
  SilentUi() : HeadlessUi(true) {}
};

// Installs the Ui before the view is built.
struct SilentUiInstalled {
  SilentUiInstalled() { platform::SetUi(&ui); }
  SilentUi ui;
};

template <int Traces, int Samples>
struct FuzzStore : SilentUiInstalled {
  FuzzStore() : view(Traces, Samples), rows(g_TraceStore.ppData, g_TraceStore.ppData + Traces), headers(Traces) {
    hscale = parameter.hscale;
    plotscale = parameter.plotscale;
    vscale = parameter.vscale;
  }
  // The first n traces of rows and headers as a record read from a file.
  void Paint(int n) {
    n = std::min(n, Traces);
    if (n < 1 || !RecordValueRefusal("", headers.data(), rows.data(), n).empty()) return;
    // The rows in the order the readers fill them (an earlier install sorted
    // the store's row pointers).
    std::copy(rows.begin(), rows.end(), g_TraceStore.ppData);
    // Every record is drawn at the scales of a fresh view.
    parameter.hscale = hscale;
    parameter.plotscale = plotscale;
    parameter.vscale = vscale;
    // Installed as an open command installs it: inside the leave step.
    bool installed = false;
    view.view->ReplaceRecordShown([&] { installed = view.view->InstallReadTraces(n, headers.data()); });
    if (!installed) return;
    NullCanvas canvas(1366, 768);
    view.view->OnDraw(canvas);
  }

  StandaloneView view;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
  float hscale = 0.0f, plotscale = 0.0f, vscale = 0.0f;
};

// A file that lives in memory, for the readers that open a path: each input
// is written into it and read back through its /proc path, so the targets run
// at memory speed and leave nothing behind on disk.
class MemoryFile {
 public:
  explicit MemoryFile(const char* name) : m_fd(memfd_create(name, 0)) {
    if (m_fd >= 0) m_path = "/proc/self/fd/" + std::to_string(m_fd);
  }
  ~MemoryFile() {
    if (m_fd >= 0) close(m_fd);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  // Replaces the contents; false when the file could not be made.
  bool Fill(const std::uint8_t* bytes, std::size_t size) {
    if (m_fd < 0 || ftruncate(m_fd, 0) != 0) return false;
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = pwrite(m_fd, bytes + done, size - done, static_cast<off_t>(done));
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  // Replaces the contents and opens the file for reading as the program
  // opens a user's file; false when either could not be done.
  bool FillAndOpen(const std::uint8_t* bytes, std::size_t size, platform::CFile& file) {
    return Fill(bytes, size) && file.Open(m_path, platform::CFile::modeRead);
  }
  const std::string& path() const { return m_path; }

 private:
  int m_fd = -1;
  std::string m_path;
};
