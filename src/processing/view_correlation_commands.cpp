// Registration of the correlation, convolution and time-domain commands.
#include "app/view.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "core/group/file_group.h"
#include "platform/command.h"
#include "core/commands/marlock95_functions.h"
#include "processing/processing_command_ids.h"

using platform::CCmdUI;

void CMarlock95View::RegisterCorrelationAndTimeCommands() {
  auto loaded = [](CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr); };
  auto timeDomain = [](CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0 && parameter.i_data_domain == kDomainTime); };
  auto body = [this](int (CMarlock95Functions::*run)()) {
    return [this, run] {
      CMarlock95Functions functions(this);
      if ((functions.*run)() >= 1) Invalidate();
    };
  };
  auto group = [](CCmdUI& ui) { ui.Enable(g_FileGroup.nFiles > 0 && parameter.i_number_of_traces > 0); };

  // Correlation and convolution. 32932 and 32933 follow the shared
  // time-domain rule of the option commands.
  m_commands.On(ID_CROSS_CORRELATION, [this] { OnCrossCorrelation(); }, timeDomain);
  m_commands.On(ID_AUTO_CORRELATION, [this] { OnAutoCorrelation(); }, timeDomain);
  m_commands.On(ID_CORRELATION_TIME_DOMAIN, [this] { OnCorrelationTimeDomain(); });
  m_commands.On(ID_CROSS_CORRELATION_OLD_FFT, body(&CMarlock95Functions::CrossCorrelateOldFft));
  m_commands.On(ID_CONVOLUTION, [this] { OnConvolution(); }, timeDomain);
  m_commands.On(ID_CONVOLUTION_TIME_DOMAIN, [this] { OnConvolutionTimeDomain(); }, timeDomain);
  m_commands.On(ID_SOURCE_CONVOLUTION, [this] { OnSourceConvolution(); },
                [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain > kDomainFrequency); });
  m_commands.On(ID_GROUP_CROSS_CORRELATION, body(&CMarlock95Functions::CrossCorrelateGroup), group);
  m_commands.On(ID_GROUP_COHERENCE, body(&CMarlock95Functions::CoherenceGroup), group);

  // Time-domain operations. 32953 follows the shared time-domain rule and
  // 33287 the shared loaded rule; Remove linear trend is always enabled.
  m_commands.On(ID_REMOVE_DC, [this] { OnRemoveDc(); }, loaded);
  m_commands.On(ID_REMOVE_LINEAR_TREND, [this] { OnRemoveLinearTrend(); });
  m_commands.On(ID_DIFFERENTIAL, [this] { OnDifferential(); });
  m_commands.On(ID_INTEGRATION_IN_TIME, [this] { OnIntegrationInTime(); }, timeDomain);
  m_commands.On(ID_TOTAL_ENERGY, [this] { OnTotalEnergy(); }, loaded);
  m_commands.On(ID_TWO_WAY_TIME_TRANSFORM, [this] { OnTwoWayTimeTransform(); }, timeDomain);
  m_commands.On(ID_VERTICAL_SUMMATION, [this] { OnVerticalSummation(); }, timeDomain);
  m_commands.On(ID_SIGNAL_DURATION, [this] { OnSignalDuration(); });
}
