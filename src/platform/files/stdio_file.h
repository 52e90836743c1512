#pragma once
// A C stream that closes itself: the text readers and writers that work with
// fopen/fgets/fprintf hold their stream in one of these.
#include <cstdio>
#include <memory>

namespace platform {

struct StdioFileCloser {
  void operator()(std::FILE* fp) const {
    if (fp) std::fclose(fp);
  }
};
using StdioFile = std::unique_ptr<std::FILE, StdioFileCloser>;

}  // namespace platform
