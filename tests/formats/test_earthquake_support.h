#pragma once
// The program as the earthquake and WIN command tests drive it: a temporary
// home with a small trace capacity, the scripted user, the document and its
// view; the strong-motion data set starts empty and unused.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document.h"
#include "app/globals.h"
#include "app/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "formats/earthquake_time_correction.h"
#include "formats/strong_motion_data_set.h"
#include "picking/pick_data_set.h"
#include "platform/scripted_ui.h"
#include "support/temp_home.h"

namespace eqtest {

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CSettingsSection settings;
    settings.PutInt("MAXTRACES", 16);
    settings.PutInt("MAX_SAMPLE", 2000);
    g_nLoadCount = 0;
    g_nMouseMode = 0;
    g_PickDataSet.Clear();
    g_csDataFolder.clear();
    ResetStrongMotion();
    doc = std::make_unique<CMarlock95Doc>();
    view = std::make_unique<CMarlock95View>(doc.get());
    doc->SetView(view.get());
  }
  void TearDown() override {
    view->OnDestroy();
    view.reset();
    doc.reset();
    ResetStrongMotion();
  }
  static void ResetStrongMotion() {
    if (CStrongMotionDataSet* set = g_pStrongMotion) {
      set->Free();
      set->i_view_mode = set->i_offset_mode = set->i_station_index = 0;
      set->f_min_angle = 0.0f;
      set->f_max_angle = 360.0f;
    }
    g_bStrongMotion = 0;
    CorollaryOrigin() = CCorollaryOrigin();
  }

  bool Run(int id) { return view->m_commands.Execute(id); }
  platform::CCmdUI Query(int id) {
    platform::CCmdUI cmd(id);
    view->m_commands.UpdateUi(cmd);
    return cmd;
  }
  bool Enabled(int id) { return Query(id).m_enabled; }
  int Count() const { return parameter.i_number_of_traces; }
  const CHeader& H(int i) const { return g_TraceStore.pHeaders[i]; }
  std::string File(const std::string& name) const { return home.Path(name); }
  platform::ScriptedUi& ui() { return scripted.ui; }
  bool Shown(const std::string& part) const {
    for (const auto& m : scripted.ui.messages)
      if (m.text.find(part) != std::string::npos) return true;
    return false;
  }

  testsupport::TempHome home;
  platform::ScopedScriptedUi scripted;
  std::unique_ptr<CMarlock95Doc> doc;
  std::unique_ptr<CMarlock95View> view;
};

}  // namespace eqtest
