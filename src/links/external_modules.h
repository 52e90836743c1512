#pragma once
// External processing programs ("modules"): up to six registered paths
// shown in the Module menu (commands 61446..61451), and the exchange files
// "tmp_header.txt" and "tmp.txt" through which a module receives the
// traces and gives them back.
#include <string>
#include <vector>

#include "core/header.h"
#include "links/view_links_types.h"
#include "platform/dialog.h"

inline constexpr const char* kModuleHeaderFile = "tmp_header.txt";
inline constexpr const char* kModuleDataFile = "tmp.txt";

// Traces as the exchange files carry them.
struct CModuleExchange {
  int nTraces = 0;
  int nSamples = 0;
  float fSamplingMs = 0.0f;
  std::vector<CHeader> headers;
  std::vector<float> samples;  // trace after trace, nSamples each
};

// Writes both files into `folder`. False with the reason when a file
// cannot be written.
bool WriteModuleExchangeFiles(const std::string& folder, int nTraces, int nSamples, float samplingMs,
                              const CHeader* headers, float* const* rows, std::string* error);
// Reads both files back. Every count is checked against the capacity and
// against what the files can hold; a short, malformed or oversized file, or
// one with a sample or header value that is not a finite number, is refused
// (false with the reason) and `out` is then not to be used.
bool ReadModuleExchangeFiles(const std::string& folder, int maxTraces, int maxSamples, CModuleExchange& out,
                             std::string* error);

// Shown while a module runs; its Cancel button stops the module.
class CDlgModuleWait : public platform::CDialog {
 public:
  enum { IDD = 470, IDC_MESSAGE = 1001 };
  CDlgModuleWait();
};
