// The view reads its settings when it is built and writes them back when
// its window goes; the capacity comes from the settings.
#include "app/test_view_env.h"
#include "app/auto_pick_params.h"
#include "filelist/group/file_list.h"
#include "processing/filters/interactive_bpf.h"
#include "surfacewave/surface_wave_params.h"

using namespace viewtest;

TEST_F(ViewTest, CapacityAndWorkArraysComeFromTheSettings) {
  EXPECT_EQ(g_TraceStore.nMaxTraces, kTestMaxTraces);
  EXPECT_EQ(g_TraceStore.nMaxSamples, kTestMaxSamples);
  EXPECT_EQ(parameter.i_capacity, kTestMaxTraces);
  EXPECT_EQ(g_pPointBuffer.size(), static_cast<std::size_t>(3 * kTestMaxSamples + 2));
  EXPECT_EQ(parameter.pi_pick_flag[kTestMaxTraces - 1], 1);
  EXPECT_EQ(parameter.pf_trace_scale[0], 1.0f);
  EXPECT_EQ(view->m_bFitRequest, 1);
  EXPECT_EQ(view->m_bShowComponent[99], 1);
}

TEST_F(ViewTest, SettingsWrittenAtDestroyAreReadBack) {
  XORG_0 = 412;
  YORG_0 = 377;
  parameter.hscale = 3.5f;
  parameter.i_plot_direction = 1;
  view->bColoring = 1;
  view->NSkip = 4;
  view->MIGRATION_VELOCITY = 2.25f;
  g_FileGroup.csPrefix[1] = "Shot";
  g_interactiveBpf.BPFFH = 321.0f;
  g_bLongUnits = 1;
  g_csUnit = "km";
  contour.i_color_mode = 1;
  DestroyView();
  EXPECT_EQ(g_TraceStore.ppData, nullptr);  // the store goes with the window

  XORG_0 = YORG_0 = 0;
  parameter.hscale = 1.0f;
  g_interactiveBpf.BPFFH = 0.0f;
  g_bLongUnits = 0;
  contour.i_color_mode = -1;
  g_FileGroup.csPrefix[1] = "Tx";
  BuildView();
  EXPECT_EQ(XORG_0, 412);
  EXPECT_EQ(YORG_0, 377);
  EXPECT_FLOAT_EQ(parameter.hscale, 3.5f);
  EXPECT_EQ(parameter.i_plot_direction, 1);
  EXPECT_EQ(view->bColoring, 1);
  EXPECT_EQ(view->NSkip, 4);
  EXPECT_FLOAT_EQ(view->MIGRATION_VELOCITY, 2.25f);
  EXPECT_EQ(g_FileGroup.csPrefix[1], "Shot") << "the file list's naming table";
  g_FileGroup.csPrefix[1] = "Tx";
  EXPECT_FLOAT_EQ(g_interactiveBpf.BPFFH, 321.0f);
  EXPECT_EQ(g_bLongUnits, 1);
  EXPECT_EQ(g_csUnit, "km");
  EXPECT_EQ(contour.i_color_mode, 1);
  EXPECT_EQ(g_TraceStore.nMaxTraces, kTestMaxTraces);
}

TEST_F(ViewTest, StoredValuesThatCannotBeUsedTakeTheirReplacements) {
  DestroyView();
  CSettingsSection settings;
  settings.PutFloat("plotscale", 0.0f);
  settings.PutFloat("hscale", 0.0f);
  settings.PutInt("iAxisLabelMode", 2);
  settings.PutInt("parameter.i_vertical_axis", 0);
  settings.PutInt("MAXTRACES", -5);  // outside the limits: the defaults are used
  settings.PutInt("bApplyCurrentConfigurationDistance", 1);
  BuildView();
  EXPECT_FLOAT_EQ(parameter.plotscale, 20.0f);
  EXPECT_FLOAT_EQ(parameter.hscale, 1.0f);
  EXPECT_EQ(view->iAxisLabelMode, 0);
  EXPECT_EQ(parameter.i_vertical_axis, 1);
  EXPECT_EQ(g_TraceStore.nMaxTraces, kDefaultMaxTraces);
  EXPECT_EQ(view->m_bFitRequest, 0);
}

TEST_F(ViewTest, AutomaticPickingSettingsAreWrittenByEveryCopy) {
  {
    CAutoPickParams copy = *view->m_AutoPickParams;
    copy.PICKPORTION = 5;
  }
  CAutoPickParams again;
  EXPECT_EQ(again.PICKPORTION, 5);
  EXPECT_FLOAT_EQ(again.PICKFREQENCY, 100.0f);
}
