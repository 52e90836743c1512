#pragma once
// What the acquisition benchmarks share: acquisition mode with the XP
// recorder's back-end (48 channels), its settings in a temporary home, and
// the simulated recorder library in stepped mode (a set of monitor values
// on every poll, shots only when triggered).
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "acquisition/acquisition.h"
#include "acquisition/library/measurement_library.h"
#include "core/globals.h"

struct BenchAcquisition {
  BenchAcquisition() {
    char folder[] = "/tmp/marlock-bench-acquisition-XXXXXX";
    if (mkdtemp(folder)) home = folder;
    setenv("MARLOCK_CONFIG_HOME", home.c_str(), 1);
    g_bAcquisitionMode = 1;
    g_bKVDInstrument = 1;
    g_bKVDXP = 1;
    g_pAcquisition = new CAcquisitionXP();
    g_pAcquisition->setPRM.disp_ch = 7;  // 48 channels
    if (!g_pAcquisition->EnsureLibrary(false)) return;
    auto set = reinterpret_cast<int (*)(const char*, double)>(MeasurementLibrary().Symbol("SimRec_Set"));
    if (!set) return;
    set("stepped", 1);
    ready = true;
  }
  ~BenchAcquisition() {
    delete g_pAcquisition;
    g_pAcquisition = nullptr;
    std::error_code ec;
    if (!home.empty()) std::filesystem::remove_all(home, ec);
  }
  std::string home;
  bool ready = false;
};
