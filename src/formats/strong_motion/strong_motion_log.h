#pragma once
// The fixed-name text logs that the strong-motion operations leave in the
// working folder. A log that cannot be created is skipped: the operation
// goes on without it. A log replaces the one before it when it is closed.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/paths.h"
#include "platform/files/safe_file.h"

class CStrongMotionLog {
 public:
  explicit CStrongMotionLog(const std::string& name)
      : m_stream(platform::LogPath(name)) {}  // among the program's logs
  CStrongMotionLog(const CStrongMotionLog&) = delete;
  CStrongMotionLog& operator=(const CStrongMotionLog&) = delete;

  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (!m_stream) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(m_stream.get(), format, args);
    va_end(args);
  }
  std::FILE* Stream() const { return m_stream.get(); }
  void Close() { m_stream.Commit(); }

 private:
  platform::SafeStream m_stream;
};
