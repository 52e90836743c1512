// Registration of the correlation, convolution and time-domain commands.
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
#include "platform/command.h"
#include "platform/command_rows.h"
#include "core/commands/marlock95_functions.h"
#include "processing/processing_command_ids.h"

using platform::CCmdUI;

namespace view_correlation_commands_detail {

using View = CMarlock95View;

// Asks for the header array as well as a trace count, so the entry stays disabled until both
// exist.
void Loaded(View&, CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr); }
// Adds the trace count to the domain test, because the domain value alone does not tell whether a
// record is present.
void TimeDomain(View&, CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0 && parameter.i_data_domain == kDomainTime); }
// The group commands need files in the group and also traces in the current record; either one
// alone leaves them disabled.
void Group(View&, CCmdUI& ui) { ui.Enable(g_FileGroup.nFiles > 0 && parameter.i_number_of_traces > 0); }

// A command body of the helper, repainting when it changed the traces.
template <int (CMarlock95Functions::*Run)()>
void Body(View& v) {
  // The helper is built for this one call and bound to the view, so no state inside it passes from
  // one command to the next. Run is a template argument, which makes each Body<...> a plain
  // function that a table row can hold.
  CMarlock95Functions functions(&v);
  // A result of 0 or less leaves the window as drawn.
  if ((functions.*Run)() >= 1) v.Invalidate();
}

// Correlation and convolution. 32932 and 32933 follow the shared
// time-domain rule of the option commands.
const platform::CommandRow<View> kCorrelationCommands[] = {
    {ID_CROSS_CORRELATION, [](View& v) { v.OnCrossCorrelation(); }, TimeDomain},
    {ID_AUTO_CORRELATION, [](View& v) { v.OnAutoCorrelation(); }, TimeDomain},
    {ID_CORRELATION_TIME_DOMAIN, [](View& v) { v.OnCorrelationTimeDomain(); }},
    {ID_CROSS_CORRELATION_OLD_FFT, Body<&CMarlock95Functions::CrossCorrelateOldFft>},
    {ID_CONVOLUTION, [](View& v) { v.OnConvolution(); }, TimeDomain},
    {ID_CONVOLUTION_TIME_DOMAIN, [](View& v) { v.OnConvolutionTimeDomain(); }, TimeDomain},
    {ID_SOURCE_CONVOLUTION, [](View& v) { v.OnSourceConvolution(); },
     [](View&, CCmdUI& ui) { ui.Enable(parameter.i_data_domain > kDomainFrequency); }},
    {ID_GROUP_CROSS_CORRELATION, Body<&CMarlock95Functions::CrossCorrelateGroup>, Group},
    {ID_GROUP_COHERENCE, Body<&CMarlock95Functions::CoherenceGroup>, Group},
};

// Time-domain operations. 32953 follows the shared time-domain rule and
// 33287 the shared loaded rule; Remove linear trend is always enabled.
const platform::CommandRow<View> kTimeCommands[] = {
    {ID_REMOVE_DC, [](View& v) { v.OnRemoveDc(); }, Loaded},
    {ID_REMOVE_LINEAR_TREND, [](View& v) { v.OnRemoveLinearTrend(); }},
    {ID_DIFFERENTIAL, [](View& v) { v.OnDifferential(); }},
    {ID_INTEGRATION_IN_TIME, [](View& v) { v.OnIntegrationInTime(); }, TimeDomain},
    {ID_TOTAL_ENERGY, [](View& v) { v.OnTotalEnergy(); }, Loaded},
    {ID_TWO_WAY_TIME_TRANSFORM, [](View& v) { v.OnTwoWayTimeTransform(); }, TimeDomain},
    {ID_VERTICAL_SUMMATION, [](View& v) { v.OnVerticalSummation(); }, TimeDomain},
    {ID_SIGNAL_DURATION, [](View& v) { v.OnSignalDuration(); }},
};

}  // namespace view_correlation_commands_detail

// Binds both tables to this view. Their handlers capture nothing and receive the view as an
// argument, so the tables can be constants shared by every view.
void CMarlock95View::RegisterCorrelationAndTimeCommands() {
  namespace d = view_correlation_commands_detail;
  platform::AddCommands<CMarlock95View>(m_commands, *this, d::kCorrelationCommands);
  // Goes into the same m_commands as the table above, so an ID must not stand in both.
  platform::AddCommands<CMarlock95View>(m_commands, *this, d::kTimeCommands);
}
