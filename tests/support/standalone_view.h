#pragma once
// The program's view without a document, over a trace store of a given
// capacity, with its settings in a temporary folder that goes with it: for
// the benchmarks and the fuzz targets that draw.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/view.h"
#include "core/settings_section.h"

struct StandaloneView {
  StandaloneView(int traces, int samples) {
    char folder[] = "/tmp/marlock-view-XXXXXX";
    if (mkdtemp(folder)) m_home = folder;
    setenv("MARLOCK_CONFIG_HOME", m_home.c_str(), 1);
    CSettingsSection settings;
    settings.PutInt("MAXTRACES", traces);
    settings.PutInt("MAX_SAMPLE", samples);
    view = std::make_unique<CMarlock95View>(nullptr);
    view->m_bFitRequest = 0;
  }
  ~StandaloneView() {
    view.reset();
    std::error_code ec;
    if (!m_home.empty()) std::filesystem::remove_all(m_home, ec);
  }
  StandaloneView(const StandaloneView&) = delete;
  StandaloneView& operator=(const StandaloneView&) = delete;

  std::unique_ptr<CMarlock95View> view;
  std::string m_home;
};
