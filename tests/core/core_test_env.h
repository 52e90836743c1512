#pragma once
// Temporary home (settings, current folder) for the trace-data-core tests.
#include <string>

#include "support/temp_home.h"

namespace coretest {

class TempFolder {
 public:
  std::string File(const std::string& name) const { return m_home.Path(name); }
  std::string Path() const { return m_home.Home(); }

 private:
  testsupport::TempHome m_home;
};

inline std::string ReadAll(const std::string& path) { return testsupport::ReadFileBytes(path); }

}  // namespace coretest
