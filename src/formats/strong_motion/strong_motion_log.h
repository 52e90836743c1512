#pragma once
// The fixed-name text logs that the strong-motion operations leave in the
// working folder. A log that cannot be created is skipped: the operation
// goes on without it.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/paths.h"

class CStrongMotionLog {
 public:
  explicit CStrongMotionLog(const std::string& name)
      : m_stream(std::fopen(platform::JoinPath(platform::CurrentFolder(), name).c_str(), "w")) {}
  ~CStrongMotionLog() { Close(); }
  CStrongMotionLog(const CStrongMotionLog&) = delete;
  CStrongMotionLog& operator=(const CStrongMotionLog&) = delete;

  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (!m_stream) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(m_stream, format, args);
    va_end(args);
  }
  std::FILE* Stream() const { return m_stream; }
  void Close() {
    if (m_stream) std::fclose(m_stream);
    m_stream = nullptr;
  }

 private:
  std::FILE* m_stream;
};
