#pragma once
// The program as the earthquake and WIN command tests drive it: a temporary
// home with a small trace capacity, the scripted user, the document and its
// view; the strong-motion data set starts empty and unused.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/strong_motion/earthquake_time_correction.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "picking/pick_data_set.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"
#include "support/view_harness.h"

namespace eqtest {

class CommandTest : public testsupport::ViewHarness {
 protected:
  // Each test is a run of its own: its view starts it with no strong-motion
  // set read.
  void SetUp() override {
    CorollaryOrigin() = CCorollaryOrigin();
    OpenView(16, 2000);
  }
  void TearDown() override {
    DestroyView();
    CorollaryOrigin() = CCorollaryOrigin();
  }
};

}  // namespace eqtest
