#pragma once
// The whole program as the tests start it: a temporary home, the scripted
// user and the application object with its frame, document and view,
// started in English, in metres, with a small trace capacity.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/job_boundaries.h"
#include "assembly/application.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "platform/compiler_reports.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"
#include "support/view_harness.h"

namespace apptest {

using testsupport::ResetProgramGlobals;

class AppHarness : public ::testing::Test {
 protected:
  explicit AppHarness(int maxTraces = 32, int maxSamples = 2048) : m_maxTraces(maxTraces), m_maxSamples(maxSamples) {}
  void SetUp() override {
    ResetProgramGlobals();
    WriteProfileInt("General", "MAXTRACES", m_maxTraces);
    WriteProfileInt("General", "MAX_SAMPLE", m_maxSamples);
    SetFamilyInt("LanguageRegister", 1);
    SetFamilyInt("Language", 0);
    SetFamilyInt("UnitRegister", 1);
  }
  void TearDown() override {
    // The next test's program starts with no list and a new job, as a
    // program does.
    if (app && app->View()) ClearRecordAndList(*app->View());
    app.reset();
    ResetProgramGlobals();
  }
  bool Start(std::vector<std::string> args = {}) {
    app = std::make_unique<CMarlock95App>();
    return app->InitInstance(args);
  }
  platform::FakeFrameHost& Frame() { return *scoped.ui.frameHost; }
  platform::ScriptedUi& ui() { return scoped.ui; }

  testsupport::TempHome home;
  platform::ScopedScriptedUi scoped;
  std::unique_ptr<CMarlock95App> app;

 private:
  int m_maxTraces;
  int m_maxSamples;
};

}  // namespace apptest
