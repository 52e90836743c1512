#pragma once
// The small trace store the readers' fuzz targets read into: rows of
// Samples floats for Traces traces with their headers, the store's
// capacity set to match, and message boxes that answer their default
// button unseen (dialogs are cancelled).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/trace_store.h"
#include "platform/headless_ui.h"
#include "platform/ui.h"

struct SilentUi : platform::HeadlessUi {
  SilentUi() : HeadlessUi(true) {}
};

template <int Traces, int Samples>
struct FuzzStore {
  FuzzStore() : data(Traces, std::vector<float>(Samples)), headers(Traces) {
    for (auto& r : data) rows.push_back(r.data());
    platform::SetUi(&ui);
    g_TraceStore.nMaxTraces = Traces;
    g_TraceStore.nMaxSamples = Samples;
  }
  SilentUi ui;
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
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
  const std::string& path() const { return m_path; }

 private:
  int m_fd = -1;
  std::string m_path;
};
