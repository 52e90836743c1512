// A stand-in for an external processing module. It works on the exchange
// files "tmp_header.txt" and "tmp.txt" in its working folder, as a module
// does, in the way $MARLOCK_FAKE_MODULE_MODE says:
//   identity   leaves both files as they are
//   double     doubles every sample and moves every receiver 100 cm
//   oversized  announces far more traces than any store holds
//   short      announces the traces but leaves out half of the samples
//   fail       doubles every sample as "double" does, then exits with code 3
//   nan        writes the traces back with one sample not a number
//   sleep      waits 60 s (to be cancelled)
// With $MARLOCK_FAKE_MODULE_LOG it records "cwd <folder>" and "arg <i> <word>".
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Header {
  int channel, receiver, source, gain, component;
  float delay, sampling;
  int samples;
};

bool ReadAll(int& n, int& ns, float& dt, std::vector<Header>& headers, std::vector<float>& samples) {
  std::FILE* h = std::fopen("tmp_header.txt", "r");
  if (!h) return false;
  if (std::fscanf(h, "%d%d%f", &n, &ns, &dt) != 3 || n < 0 || ns < 0) return std::fclose(h), false;
  headers.resize(static_cast<std::size_t>(n));
  for (Header& t : headers)
    if (std::fscanf(h, "%d%d%d%d%d%f%f%d", &t.channel, &t.receiver, &t.source, &t.gain, &t.component, &t.delay,
                    &t.sampling, &t.samples) != 8)
      return std::fclose(h), false;
  std::fclose(h);
  std::FILE* d = std::fopen("tmp.txt", "r");
  if (!d) return false;
  samples.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(ns));
  for (float& v : samples)
    if (std::fscanf(d, "%f", &v) != 1) return std::fclose(d), false;
  std::fclose(d);
  return true;
}

void WriteAll(int n, int ns, float dt, const std::vector<Header>& headers, const std::vector<float>& samples,
              std::size_t sampleCount) {
  std::FILE* h = std::fopen("tmp_header.txt", "w");
  std::fprintf(h, " %d %d %f \n", n, ns, dt);
  for (const Header& t : headers)
    std::fprintf(h, " %d %d %d %d %d %f %f %d \n", t.channel, t.receiver, t.source, t.gain, t.component, t.delay,
                 t.sampling, t.samples);
  std::fclose(h);
  std::FILE* d = std::fopen("tmp.txt", "w");
  for (std::size_t i = 0; i < sampleCount && i < samples.size(); ++i) std::fprintf(d, " %f \n", samples[i]);
  std::fclose(d);
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* log = std::getenv("MARLOCK_FAKE_MODULE_LOG")) {
    if (std::FILE* f = std::fopen(log, "w")) {
      char cwd[4096] = {};
      if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
      std::fprintf(f, "cwd %s\n", cwd);
      for (int i = 1; i < argc; ++i) std::fprintf(f, "arg %d %s\n", i, argv[i]);
      std::fclose(f);
    }
  }
  const char* modeText = std::getenv("MARLOCK_FAKE_MODULE_MODE");
  const std::string mode = modeText ? modeText : "identity";
  if (mode == "identity") return 0;
  if (mode == "sleep") {
    sleep(60);
    return 0;
  }
  int n = 0, ns = 0;
  float dt = 0.0f;
  std::vector<Header> headers;
  std::vector<float> samples;
  if (!ReadAll(n, ns, dt, headers, samples)) return 2;
  if (mode == "double" || mode == "fail") {
    for (float& v : samples) v *= 2.0f;
    for (Header& t : headers) t.receiver += 100;
    WriteAll(n, ns, dt, headers, samples, samples.size());
    if (mode == "fail") return 3;
  } else if (mode == "nan") {
    if (!samples.empty()) samples[samples.size() / 2] = std::nanf("");
    WriteAll(n, ns, dt, headers, samples, samples.size());
  } else if (mode == "oversized") {
    WriteAll(1000000, ns, dt, headers, samples, samples.size());
  } else if (mode == "short") {
    WriteAll(n, ns, dt, headers, samples, samples.size() / 2);
  }
  return 0;
}
