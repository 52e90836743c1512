/*
 * Keeps the names of the registered modules in the settings and trades traces with a module
 * through two text files in a folder. The header file holds the counts and the sampling interval,
 * then one line per trace; the data file holds one sample per line, trace after trace. Writer and
 * reader have to agree on this order of fields. The reader checks the counts against the caller's
 * limits and the file lengths before it makes room for the data.
 */
#include "links/external_modules.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

#include "core/reader_text.h"
#include "core/settings_section.h"
#include "platform/files/file.h"
#include "platform/number_scanner.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"

using platform::Format;

namespace {

std::string DefaultModuleName(int i) { return Format("module %d", i); }

// Gives -1 when the file cannot be examined, which keeps it apart from an empty file of length 0.
std::int64_t FileLength(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

// Returns false so that a caller can report and leave in one statement; a null error drops the
// text.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

std::string ModuleNameSetting(int slot) { return Format("Module%d", slot); }

// A stored count outside 0 to kMaxModules is pulled to the nearer end. Names are read for all
// slots, also those past the count, so an unused slot has its stored name or a default such as
// "module 3".
void CRegisteredModules::Load() {
  nModule = GetProfileInt(kModulesSection, kModuleCountSetting, 0);
  if (nModule < 0) nModule = 0;
  if (nModule > kMaxModules) nModule = kMaxModules;
  for (int i = 0; i < kMaxModules; ++i)
    csModule[i] = GetProfileString(kModulesSection, ModuleNameSetting(i), DefaultModuleName(i));
}

// Writes just the slots in use; settings of higher slots are left as they are, and Load will read
// them again.
void CRegisteredModules::Save() const {
  WriteProfileInt(kModulesSection, kModuleCountSetting, nModule);
  for (int i = 0; i < nModule; ++i) WriteProfileString(kModulesSection, ModuleNameSetting(i), csModule[i]);
}

bool WriteModuleExchangeFiles(const std::string& folder, int nTraces, int nSamples, float samplingMs,
                              const CHeader* headers, float* const* rows, std::string* error) {
  const std::string headerPath = platform::JoinPath(folder, kModuleHeaderFile);
  const std::string dataPath = platform::JoinPath(folder, kModuleDataFile);
  platform::SafeStream h(headerPath);
  if (!h) return Fail(error, headerPath + ": cannot be created");
  std::fprintf(h.get(), " %d %d %f \n", nTraces, nSamples, static_cast<double>(samplingMs));
  for (int i = 0; i < nTraces; ++i) {
    const CHeader& t = headers[i];
    std::fprintf(h.get(), " %d %d %d %d %d %f %f %d \n", t.i_channel, t.i_receiver, t.i_source, t.i_gain, t.i_component,
                 static_cast<double>(t.f_delay), static_cast<double>(t.f_sampling), t.i_samples);
  }
  // Output is buffered, so a full disk may show only at the flush; ferror also catches a failure
  // of an earlier fprintf.
  if (std::fflush(h.get()) != 0 || std::ferror(h.get())) return Fail(error, headerPath + ": cannot be written");
  platform::SafeStream d(dataPath);
  if (!d) return Fail(error, dataPath + ": cannot be created");
  for (int i = 0; i < nTraces; ++i)
    for (int j = 0; j < nSamples; ++j) std::fprintf(d.get(), " %f \n", static_cast<double>(rows[i][j]));
  if (std::fflush(d.get()) != 0 || std::ferror(d.get())) return Fail(error, dataPath + ": cannot be written");
  // Neither file is committed until both have been written and checked. The header goes first, and
  // if it fails the data file is not committed.
  if (!h.Commit() || !d.Commit()) return Fail(error, folder + ": the exchange files cannot be written");
  return true;
}

// Until the counts and lengths have passed, out is untouched; a later failure leaves it partly
// filled, so it may be used only when the result is true.
bool ReadModuleExchangeFiles(const std::string& folder, int maxTraces, int maxSamples, CModuleExchange& out,
                             std::string* error) {
  const std::string headerPath = platform::JoinPath(folder, kModuleHeaderFile);
  const std::string dataPath = platform::JoinPath(folder, kModuleDataFile);
  // The module's numbers, each a whole token of its form: one that is not
  // refuses the exchange, naming the file, the line and the text.
  std::string headerText, problem;
  if (!platform::ReadWholeFile(headerPath, headerText, &problem)) return Fail(error, headerPath + ": " + problem);
  platform::CNumberScanner h(headerText, headerPath);
  auto refused = [&](const platform::CNumberScanner& scan) { return Fail(error, RefusalMessage(scan.Refusal())); };
  int n = 0, ns = 0;
  float dt = 0.0f;
  // A scan stops either at a token that is no number, where the scanner's own refusal is reported,
  // or because the text has run out, which gets a message of its own.
  if (!h.Int(n) || !h.Int(ns) || !h.Float(dt))
    return h.Refused() ? refused(h) : Fail(error, headerPath + ": no trace counts");
  if (n < 1 || n > maxTraces)
    return Fail(error, Format("%s: %d traces (1 to %d can be held)", headerPath.c_str(), n, maxTraces));
  if (ns < 1 || ns > maxSamples)
    return Fail(error, Format("%s: %d samples per trace (1 to %d can be held)", headerPath.c_str(), ns, maxSamples));
  // Written as a negated comparison so that NaN is refused too; isfinite then catches infinity.
  if (!(dt > 0.0f) || !std::isfinite(dt))
    return Fail(error, Format("%s: invalid sampling interval %f", headerPath.c_str(), static_cast<double>(dt)));
  // Each value takes at least two characters (a digit and a separator), so
  // a file shorter than that cannot hold what the counts announce.
  const std::int64_t values = static_cast<std::int64_t>(n) * ns;
  const std::int64_t dataLength = FileLength(dataPath);
  if (dataLength < 0) return Fail(error, dataPath + ": cannot be read");
  // The product was formed in 64 bits, as 100000 traces of 50000 samples would overflow an int.
  // For 10 traces of 100 samples the file needs at least 2000 bytes. Testing this before samples
  // is sized keeps a wrong count from claiming a huge block of memory.
  if (dataLength < 2 * values)
    return Fail(error, Format("%s: %lld bytes cannot hold %lld samples", dataPath.c_str(),
                              static_cast<long long>(dataLength), static_cast<long long>(values)));
  const std::int64_t headerLength = FileLength(headerPath);
  // Eight numbers per trace at two characters each make 16; the opening line with the counts is
  // left out of the reckoning.
  if (headerLength < 16 * static_cast<std::int64_t>(n))
    return Fail(error, Format("%s: too short for %d trace headers", headerPath.c_str(), n));

  out.nTraces = n;
  out.nSamples = ns;
  out.fSamplingMs = dt;
  out.headers.assign(static_cast<std::size_t>(n), CHeader());
  for (int i = 0; i < n; ++i) {
    CHeader& t = out.headers[static_cast<std::size_t>(i)];
    if (!h.Int(t.i_channel) || !h.Int(t.i_receiver) || !h.Int(t.i_source) || !h.Int(t.i_gain) || !h.Int(t.i_component) ||
        !h.Float(t.f_delay) || !h.Float(t.f_sampling) || !h.Int(t.i_samples))
      return h.Refused() ? refused(h)
                         : Fail(error, Format("%s: header of trace %d is missing", headerPath.c_str(), i + 1));
    // A trace may be shorter than the others, even empty, but each has room for just ns samples in
    // the data.
    if (t.i_samples < 0 || t.i_samples > ns)
      return Fail(error, Format("%s: trace %d claims %d samples (at most %d)", headerPath.c_str(), i + 1, t.i_samples, ns));
    // The file has no field for this one, so it is derived from the whole receiver number.
    t.f_receiver = static_cast<float>(t.i_receiver);
  }
  std::string dataText;
  if (!platform::ReadWholeFile(dataPath, dataText, &problem)) return Fail(error, dataPath + ": " + problem);
  platform::CNumberScanner d(dataText, dataPath);
  out.samples.assign(static_cast<std::size_t>(values), 0.0f);
  // The samples lie trace after trace as the writer put them: sample j of trace i is at i * ns +
  // j. On a short file k is the number of values read so far, which the message reports. Text
  // after the last expected value is not looked at.
  for (std::int64_t k = 0; k < values; ++k) {
    float& v = out.samples[static_cast<std::size_t>(k)];
    if (!d.Float(v))
      return d.Refused() ? refused(d)
                         : Fail(error, Format("%s: holds %lld of %lld samples", dataPath.c_str(), static_cast<long long>(k),
                                              static_cast<long long>(values)));
  }
  return true;
}

// The one button added carries IDCANCEL; there is none to confirm, since the user can only wait or
// break off.
CDlgModuleWait::CDlgModuleWait() : CDialog(IDD, "Module") {
  AddControl(IDC_MESSAGE, platform::ControlKind::Static, "Wait till the module is completed ! ");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}
