// The view's migration commands (Option > Processing > Migration(Post-stack
// data) and Migration(Pre-stack data)). Each shares the migration velocity
// of the view, takes the undo snapshot after its dialog and leaves the image
// in the current set.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/view.h"
#include "core/parallel/parallel_for.h"
#include "core/status_text.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/grid/raytracing.h"
#include "modelling/grid/velocity_model.h"
#include "modelling/migration/claerbout_migration.h"
#include "modelling/migration/depth_section.h"
#include "modelling/migration/diffraction.h"
#include "modelling/migration/kirchhoff_migration.h"
#include "modelling/migration/migration_velocity_services.h"
#include "modelling/migration/phase_shift_migration.h"
#include "modelling/migration/reverse_time_migration_command.h"
#include "modelling/migration/stolt_migration.h"
#include "modelling/modelling_command_ids.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

namespace migration_commands_detail {

// The largest image of diffraction stacking.
constexpr int kMaxImageColumns = 309;
constexpr int kMaxImageRows = 310;

const char* const kNotTimeDomain = "時間領域の波形ではありません";

// The smallest of the three counts bounds the loops over headers and sample rows; a negative count
// becomes 0, so callers only have to test for too few traces.
int SectionTraces() {
  return std::max(0, std::min({parameter.i_number_of_traces, g_TraceStore.nMaxTraces, parameter.i_capacity}));
}

// Receiver positions (m) of the traces.
std::vector<float> ReceiverPositions(int traces) {
  std::vector<float> x(static_cast<std::size_t>(traces));
  // Reads header k for each k below traces, so callers pass a count from SectionTraces.
  for (int k = 0; k < traces; ++k) x[static_cast<std::size_t>(k)] = CmToMetres(g_TraceStore.pHeaders[k].i_receiver);
  return x;
}

// A section for the post-stack migrations: traces, a sampling interval and
// distinct positions of the first two receivers. Shows why not and returns
// false otherwise.
bool CheckSection(int minTraces) {
  const int traces = SectionTraces();
  // The negated comparison refuses a NaN sampling interval as well as zero and negative ones.
  if (traces < minTraces || parameter.i_max_samples < 2 || !(parameter.f_sampling_ms > 0.0f)) {
    platform::AfxMessageBox(minTraces > 1 ? "Migration needs a section of at least two traces."
                                          : "Migration needs a section in memory.");
    return false;
  }
  // The phase-shift and 15-degree migrations take their trace spacing from these two headers
  // alone, and phase shift divides by it. Later traces are not compared. A caller passing
  // minTraces 1 skips the test, since header 1 may not exist.
  if (minTraces > 1 && g_TraceStore.pHeaders[1].i_receiver == g_TraceStore.pHeaders[0].i_receiver) {
    platform::AfxMessageBox("Migration needs the first two traces at different receiver positions.");
    return false;
  }
  return true;
}

// The start of the phase-shift and 15-degree migrations: waveforms in the
// time domain, a section, and the velocity prompt, whose answer is kept.
// False when the migration must not run (the reason shown).
bool AcceptPostStackMigration(float* velocity) {
  // The domain is tested first, so the user is not asked for a velocity when the data cannot be
  // migrated.
  if (parameter.i_data_domain != kDomainTime) {
    platform::AfxMessageBox(kNotTimeDomain);
    return false;
  }
  // The prompt opens only once the section has passed. Two traces are the minimum because the
  // spacing needs a pair of receivers.
  return CheckSection(2) && AskMigrationVelocity(velocity);
}

// Runs a post-stack migration of the current section after the undo
// snapshot: migrate(proceed) with a proceed that draws the step's text
// (format with the step number) and takes the progress window's answer.
// False, with everything put back, after Cancel.
template <typename Migrate>
bool RunWithProgress(CMarlock95View* view, int traces, int samples, int steps, const char* format, Migrate migrate) {
  CCommandTransaction transaction;
  transaction.Begin();
  // This already changes samples, so it must follow Begin: the rollback after a cancel then brings
  // the cleared samples back too.
  ClearSamplesBeyondTraceLengths(traces, samples);
  CCommandProgress progress(view, steps);
  int step = 0;
  // The step number is raised before it is printed, so the first text shows 1. The lambda refers
  // to locals of this function, so migrate must not keep it beyond the call.
  const bool done = migrate([&] {
    char text[64];
    std::snprintf(text, sizeof text, format, ++step);
    view->DrawModellingText(kStatusTextOrigin.x, kStatusTextOrigin.y, text);
    return progress.Step();
  });
  // Whatever makes migrate return false ends here, a refused argument as well as Cancel; the
  // caller just returns.
  if (!done) {
    transaction.Rollback();
    view->Invalidate();
  }
  return done;
}

}  // namespace migration_commands_detail

namespace migration_commands_detail {

using View = CMarlock95View;

// Shared state function of the rows below: a command is available while the trace count is above
// 0. The finer conditions are tested when the command runs.
void Loaded(View&, CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0); }

// Ties each command id to its handler. The pre-stack reverse-time row names no state function, so
// it does not depend on loaded traces here.
const platform::CommandRow<View> kCommands[] = {
    {ID_KIRCHHOFF_MIGRATION, [](View& v) { v.OnKirchhoffMigration(); }, Loaded},
    {ID_STOLT_MIGRATION, [](View& v) { v.OnStoltMigration(); }, Loaded},
    {ID_PHASE_SHIFT_MIGRATION, [](View& v) { v.OnPhaseShiftMigration(); }, Loaded},
    {ID_FINITE_DIFFERENCE_MIGRATION_15, [](View& v) { v.OnFiniteDifferenceMigration15(); }, Loaded},
    {ID_REVERSE_TIME_MIGRATION_POST_STACK, [](View& v) { v.OnReverseTimeMigrationPostStack(); }, Loaded},
    {ID_REVERSE_TIME_MIGRATION_PRE_STACK, [](View& v) { v.OnReverseTimeMigrationPreStack(); }},
    {ID_DIFFRACTION_STACKING, [](View& v) { v.OnDiffractionStacking(); }, Loaded},
};

}  // namespace migration_commands_detail

void CMarlock95View::RegisterMigrationCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, migration_commands_detail::kCommands);
}

// Constant-velocity Kirchhoff migration of the section in place: the
// velocity in km/s, the sampling interval in s and the receivers in m.
void CMarlock95View::OnKirchhoffMigration() {
  using namespace migration_commands_detail;
  // Every trace sums along its own hyperbolas: one trace, or traces at one
  // position, migrate too.
  if (parameter.i_data_domain != kDomainTime) {
    platform::AfxMessageBox(kNotTimeDomain);
    return;
  }
  // CheckSection comes first, so the prompt is not shown for a section that cannot be used. The
  // answer goes straight into the shared velocity and stays there even if the migration is then
  // cancelled.
  if (!CheckSection(1) || !AskMigrationVelocity(&MIGRATION_VELOCITY)) return;
  CTraceStore& store = g_TraceStore;
  const int traces = SectionTraces();
  const int samples = parameter.i_max_samples;
  const std::vector<float> x = ReceiverPositions(traces);
  const float v = MIGRATION_VELOCITY * 1000.0f;
  const float dt = parameter.f_sampling_ms / 1000.0f;
  CKirchhoff migration;
  if (!RunWithProgress(this, traces, samples, traces, " Kirchhoff migration %d ", [&](auto proceed) {
        return migration.Migrate(store.ppData, v, dt, x.data(), traces, samples,
                                 [&](int, int) { return proceed(); }, m_nParallelThreads);
      }))
    return;
  // The samples have been replaced, so the stored maxima must be renewed before the repaint.
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  // The image stays a time section, shown normalised all together.
  parameter.i_data_domain = kDomainTime;
  parameter.i_normalize = 1;
  Invalidate();
}

void CMarlock95View::OnStoltMigration() {
  if (parameter.i_data_domain != kDomainTime) {
    platform::AfxMessageBox(migration_commands_detail::kNotTimeDomain);
    return;
  }
  // Any answer but 1 leaves the display settings as they are.
  if (MigrateFkStolt(this, &MIGRATION_VELOCITY) != 1) return;
  parameter.hscale = 25.0f;
  parameter.i_data_domain = kDomainTime;
  parameter.i_normalize = 1;
  parameter.i_vertical_axis = -1;
  Invalidate();
}

void CMarlock95View::OnPhaseShiftMigration() {
  using namespace migration_commands_detail;
  if (!AcceptPostStackMigration(&MIGRATION_VELOCITY)) return;
  const float v = MIGRATION_VELOCITY;
  CTraceStore& store = g_TraceStore;
  const int traces = SectionTraces();
  const int samples = parameter.i_max_samples;
  const CPhaseShiftSizes z = PhaseShiftSizesOf(traces, samples);
  // Receiver positions are in cm, and 100,000 cm make a kilometre: receivers 200 cm apart give
  // 0.002 km.
  const float dxKm = (store.pHeaders[1].i_receiver - store.pHeaders[0].i_receiver) / 100000.0f;
  const float dtS = parameter.f_sampling_ms / 1000.0f;
  // One time sample becomes one depth step. The recorded time is two-way, hence half the velocity:
  // 1 ms at 3 km/s gives 0.001 * 1.5 * 1000 = 1.5 m.
  const float dz = dtS * (v * 0.5f) * 1000.0f;

  DrawModellingText(kStatusTextOrigin.x, kStatusTextOrigin.y, " Forward Fourier transform ");
  // Input and output are the same rows. This works because PhaseShiftMigrate takes the whole
  // section into its spectrum before it writes any row, and it asks proceed for the last time
  // before that writing starts.
  if (!RunWithProgress(this, traces, samples, z.depths, " Downward continuation i=%d ", [&](auto proceed) {
        return PhaseShiftMigrate(store.ppData, traces, samples, dxKm, dtS, v, store.ppData, proceed,
                                 m_nParallelThreads);
      }))
    return;
  DrawModellingText(kStatusTextOrigin.x, kStatusTextOrigin.y, " Inverse Fourier transform ");
  // The rows now run over depth, so the section is finished with z.depths samples spaced dz metres
  // apart.
  FinishDepthSection(this, traces, z.depths, dz, true, false);
  Invalidate();
}

void CMarlock95View::OnFiniteDifferenceMigration15() {
  using namespace migration_commands_detail;
  if (!AcceptPostStackMigration(&MIGRATION_VELOCITY)) return;
  const float v = MIGRATION_VELOCITY;
  CTraceStore& store = g_TraceStore;
  const int traces = SectionTraces();
  const int nt = parameter.i_max_samples;
  // Combines the change from km/s to m/s with the halving for two-way time: 3 km/s gives 1500 m/s,
  // and a 1 ms sample then a dz of 1.5 m.
  const double vh = v * 500.0;
  const double dt = parameter.f_sampling_ms / 1000.0;
  const double dz = dt * vh;
  // The absolute value keeps the spacing positive when receiver positions fall along the line.
  const double dx = CmToMetres<double>(std::abs(store.pHeaders[1].i_receiver - store.pHeaders[0].i_receiver));

  if (!RunWithProgress(this, traces, nt, nt, " n=%d ", [&](auto proceed) {
        return ClaerboutMigrate(store.ppData, traces, nt, dt, dx, vh, proceed);
      }))
    return;
  FinishDepthSection(this, traces, nt, static_cast<float>(dz), true, false);
  Invalidate();
}

void CMarlock95View::OnReverseTimeMigrationPostStack() {
  // Only the answer 1 leads to a repaint here.
  if (MigrateReverseTime(this, &MIGRATION_VELOCITY) == 1) Invalidate();
}

// The pre-stack entry has no engine: it changes nothing.
void CMarlock95View::OnReverseTimeMigrationPreStack() {}

void CMarlock95View::OnDiffractionStacking() {
  using namespace migration_commands_detail;
  CTraceStore& store = g_TraceStore;
  const int traces = SectionTraces();
  // A single trace is enough, since the image grid is chosen apart from the receiver spacing.
  if (traces < 1 || parameter.i_max_samples < 1 || !(parameter.f_sampling_ms > 0.0f)) {
    platform::AfxMessageBox("Diffraction stacking needs a shot record in memory.");
    return;
  }
  // The area used last, or until one was used, the record's: it is kept
  // only with OK.
  CDiffractionArea offered = m_diffractionArea;
  if (!offered.bSet) {
    offered.bSet = true;
    // Integer division drops the centimetres: a receiver at 1250 cm offers 12 m.
    offered.fXFrom = static_cast<float>(store.pHeaders[0].i_receiver / 100);
    offered.fXTo = static_cast<float>(store.pHeaders[traces - 1].i_receiver / 100);
    // Half the spacing of the first two receivers: 200 cm apart offers 1 m. A single trace has no
    // second header to read and gets 1 m.
    offered.fXInterval =
        traces > 1 ? CmToMetres(std::abs(store.pHeaders[0].i_receiver - store.pHeaders[1].i_receiver)) * 0.5f : 1.0f;
    offered.fYFrom = 0.0f;
    offered.fYTo = 50.0f;
    offered.fYInterval = 0.5f;
    offered.iMethod = CDiffraction::kNormal;
  }
  const CVelocityModel& model = g_VelocityModel;
  CDiffraction dlg;
  dlg.m_fVelocity = MIGRATION_VELOCITY;
  dlg.m_fXFrom = offered.fXFrom;
  dlg.m_fXTo = offered.fXTo;
  dlg.m_fXInterval = offered.fXInterval;
  dlg.m_fYFrom = offered.fYFrom;
  dlg.m_fYTo = offered.fYTo;
  dlg.m_fYInterval = offered.fYInterval;
  dlg.m_iMethod = offered.iMethod;
  // The source is taken from the first trace and applies to the whole stack, so the traces are
  // treated as one shot.
  dlg.m_fSourceX = CmToMetres(store.pHeaders[0].i_source);
  dlg.m_fSourceY = 0.0f;
  // The box is offered ticked when no model exists. Ticked selects straight rays in the constant
  // velocity, unticked selects traveltimes through the stored model.
  dlg.m_bCreateVelocityModel = model.bModelExists == 1 ? 0 : 1;
  dlg.m_bTraveltimeWeighting = 0;
  if (dlg.DoModal() != platform::IDOK) return;
  CDiffractionArea& area = m_diffractionArea;
  // From here the offered area is remembered even if a check below refuses the run. The edited
  // limits replace it only on the straight-ray path; a run through the model keeps those offered.
  area = offered;
  const bool straight = dlg.m_bCreateVelocityModel == 1;
  // The result is one of the three stacking methods; a selection of -1 becomes the plain stack.
  const int method = std::clamp(dlg.m_iMethod, 0, 2);
  if (!straight && model.bModelExists != 1) {
    platform::AfxMessageBox("There is no velocity model: tick \"Create velocity model\" or make a model first.");
    return;
  }
  // Both intervals divide the extents below and the velocity divides the ray length, so zero and
  // NaN must stop here. The model path uses none of the three.
  if (straight && (!(dlg.m_fVelocity > 0.0f) || !(dlg.m_fXInterval > 0.0f) || !(dlg.m_fYInterval > 0.0f))) {
    platform::AfxMessageBox("The velocity and both intervals must be positive.");
    return;
  }
  float x0, dx, z0, dz;
  int nx, nz;
  if (straight) {
    // Shared with the other migrations, and kept even if the image is then refused for its size.
    MIGRATION_VELOCITY = dlg.m_fVelocity;
    area.fXFrom = dlg.m_fXFrom;
    area.fXTo = dlg.m_fXTo;
    area.fXInterval = dlg.m_fXInterval;
    area.fYFrom = dlg.m_fYFrom;
    area.fYTo = dlg.m_fYTo;
    area.fYInterval = dlg.m_fYInterval;
    // Both ends of the range are image points, hence the + 1 below: 0 to 50 m at 0.5 m is 100
    // steps and 101 points.
    const double columns = std::fabs(dlg.m_fXTo - dlg.m_fXFrom) / dlg.m_fXInterval;
    const double rows = std::fabs(dlg.m_fYTo - dlg.m_fYFrom) / dlg.m_fYInterval;
    // A count too large for an int must not be cast, so a huge or NaN ratio becomes one more than
    // the limit and is refused below.
    nx = columns < 1e6 ? static_cast<int>(columns) + 1 : kMaxImageColumns + 1;
    nz = rows < 1e6 ? static_cast<int>(rows) + 1 : kMaxImageRows + 1;
    x0 = dlg.m_fXFrom;
    dx = dlg.m_fXInterval;
    z0 = dlg.m_fYFrom;
    dz = dlg.m_fYInterval;
  } else {
    // The model's own grid serves as the image grid: it starts at 0 in both directions and has
    // square cells, and the limits entered in the dialog are not used.
    nx = model.nModelX;
    nz = model.nModelZ;
    x0 = z0 = 0.0f;
    dx = dz = model.fCellSize;
  }
  area.iMethod = method;
  // The image is refused before anything changes.
  if (nx > kMaxImageColumns || nz > kMaxImageRows) {
    platform::AfxMessageBox("Imaging area is too large ! ");
    return;
  }
  // Each image column is stored as a trace and each depth row as a sample, so the image must fit
  // the trace memory in both directions.
  if (nx > std::min(store.nMaxTraces, parameter.i_capacity) || nz > store.nMaxSamples) {
    char text[160];
    std::snprintf(text, sizeof text, "The image of %d x %d points does not fit the trace memory of %d x %d.", nx, nz,
                  std::min(store.nMaxTraces, parameter.i_capacity), store.nMaxSamples);
    platform::AfxMessageBox(text);
    return;
  }
  // Begin stands after the last refusal and before the first change to the traces.
  CCommandTransaction transaction;
  transaction.Begin();
  const std::vector<float> receivers = ReceiverPositions(traces);
  DrawModellingText(kStatusTextOrigin.x, kStatusTextOrigin.y, "Calculating diffraction stacking");
  // The stack reads all traces for each image point, so the image needs its own buffer and cannot
  // overwrite the record as it grows.
  std::vector<float> image(static_cast<std::size_t>(nx) * nz);
  CCommandProgress progress(this, straight ? nx : traces);
  auto proceed = [&] { return progress.Step(); };
  const int samples = parameter.i_max_samples;
  // Stays in ms: metres divided by km/s give milliseconds, so a 300 m path at 3 km/s takes 100 ms.
  const float dtMs = parameter.f_sampling_ms;
  bool done;
  if (straight) {
    done = CDiffraction::StackStraightRay(store.ppData, image.data(), x0, dx, z0, dz, nx, nz, dlg.m_fVelocity,
                                         dlg.m_fSourceX, dlg.m_fSourceY, receivers.data(), traces, samples, dtMs,
                                         method, dlg.m_bTraveltimeWeighting, proceed, m_nParallelThreads);
  } else {
    // The model stack takes the source as grid cells, so the position entered in metres is
    // converted with the cell size in each direction.
    const int ixs = CRaytracing::SourceCell(dlg.m_fSourceX, model.fCellSize, model.nModelX);
    const int izs = CRaytracing::SourceCell(dlg.m_fSourceY, model.fCellSize, model.nModelZ);
    // The traveltime weighting choice is passed only to the straight-ray stack and has no effect
    // here.
    done = CDiffraction::StackRaytraced(store.ppData, image.data(), model.fCellSize, nx, nz,
                                        model.velocity.values.data(), ixs, izs, receivers.data(), traces, samples,
                                        dtMs, method, proceed, m_nParallelThreads);
  }
  if (!done) {
    transaction.Rollback();
    Invalidate();
    return;
  }
  DrawModellingText(kStatusTextOrigin.x, kStatusTextOrigin.y, "Diffraction stacking completed");
  // Only now is the shot record overwritten. Column j becomes trace j, numbered from 1, with its
  // position back in cm: x0 = 12 m and dx = 1 m put the second trace at 1300 cm.
  for (int j = 0; j < nx; ++j) {
    std::copy_n(image.data() + static_cast<std::size_t>(j) * nz, nz, store.ppData[j]);
    SetMadeTraceHeader(store.pHeaders[j], j + 1, static_cast<int>(MetresToCm(j * dx + x0)),
                       static_cast<int>(MetresToCm(dlg.m_fSourceX)));
  }
  // The section takes the size of the image, nx traces of nz depths, which may differ from that of
  // the record.
  FinishDepthSection(this, nx, nz, dz, true, true);
  Invalidate();
}
