// The view's commands of the menu "Genarate waveform data": each runs a
// generator body of the command-body helper and repaints after a change.
#include "app/view.h"
#include "core/globals.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/trace_params.h"
#include "modelling/synthetics/synthetic_random.h"
#include "modelling/synthetics/synthetics_command_ids.h"
#include "modelling/synthetics/wavelets/wavelet_dialog.h"
#include "processing/wavelets/wavelet.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "processing/wavelets/wavelet.h"

using platform::CCmdUI;

namespace synthetics_commands_detail {

// Runs a body of the command-body helper and repaints when it returns 1.
// Every run of a random generator takes a seed of its own. A record the
// body made (it has no title) takes away the name of the file shown before
// it from the window's title too.
template <typename Body>
void RunSyntheticBody(CMarlock95View* view, Body body) {
  view->m_SyntheticSeeds.BeginRun();
  CMarlock95Functions functions(view);
  if (body(functions) != 1) return;
  if (parameter.cs_data_title.empty()) view->SetWindowTitleOfMadeRecord();
  view->Invalidate();
}

}  // namespace synthetics_commands_detail

void CMarlock95View::OnSelectWavelet() {
  int type = g_iWavelet;
  float frequency = g_fWaveletFrequency;
  if (!AskWavelet(&type, &frequency)) return;
  g_iWavelet = type;
  g_fWaveletFrequency = frequency;
}

void CMarlock95View::OnRandomSeed() {
  CDlgIntegerInput dlg;
  dlg.m_csPrompt = "Seed of the random numbers of the next run (the same seed makes the same record again)";
  dlg.m_nValue = static_cast<int>(m_SyntheticSeeds.Shown());
  if (dlg.DoModal() != platform::IDOK) return;
  m_SyntheticSeeds.SetNext(static_cast<std::uint32_t>(dlg.m_nValue));
}

void CMarlock95View::RegisterSyntheticsCommands() {
  using namespace synthetics_commands_detail;
  using F = CMarlock95Functions;
  auto body = [this](int (F::*method)()) {
    return [this, method] { RunSyntheticBody(this, [method](F& f) { return (f.*method)(); }); };
  };
  auto bodyWith = [this](int (F::*method)(int), int argument) {
    return [this, method, argument] { RunSyntheticBody(this, [=](F& f) { return (f.*method)(argument); }); };
  };
  m_commands.On(ID_SELECT_WAVELET, [this] { OnSelectWavelet(); });
  m_commands.On(ID_RANDOM_SEED, [this] { OnRandomSeed(); });
  m_commands.On(ID_SYNTHETIC_DIFFRACTION, bodyWith(&F::MakeShotGather, 0));
  m_commands.On(ID_SYNTHETIC_VSP, bodyWith(&F::MakeShotGather, 1));
  m_commands.On(ID_SYNTHETIC_REFLECTION, bodyWith(&F::MakeShotGather, 2));
  m_commands.On(ID_SYNTHETIC_TWO_LAYER, bodyWith(&F::MakeShotGather, 3));
  m_commands.On(ID_ZERO_OFFSET_DIFFRACTORS, body(&F::MakeZeroOffsetDiffractions));
  m_commands.On(ID_ZERO_OFFSET_DIPPING, bodyWith(&F::MakeDippingReflectorSection, 0));
  m_commands.On(ID_ZERO_OFFSET_DESIRED_MIGRATION, bodyWith(&F::MakeDippingReflectorSection, 1));
  m_commands.On(ID_ZERO_OFFSET_COMPLEX, body(&F::MakeComplexStructureSection));
  m_commands.On(ID_ZERO_OFFSET_IMPULSE, body(&F::MakeImpulseSection));
  m_commands.On(ID_NOISE_MODEL_BACKGROUND, body(&F::MakeBackgroundNoiseModel));
  m_commands.On(ID_THIN_LAYER_MODEL, body(&F::MakeThinLayerModel));
  m_commands.On(ID_DEGHOST_MODEL, body(&F::MakeDeghostModel));
  m_commands.On(ID_GENERATE_TIME_DOMAIN, body(&F::GenerateInTimeDomain));
  m_commands.On(ID_GENERATE_FREQUENCY_DOMAIN, body(&F::GenerateInFrequencyDomain));
  m_commands.On(ID_GENERATE_FK_DOMAIN, body(&F::GenerateInFkDomain));
  m_commands.On(ID_ADD_NOISE_TIME_DOMAIN, body(&F::AddRandomNoiseInTimeDomain),
                [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainTime); });
  m_commands.On(ID_ADD_NOISE_FREQUENCY_DOMAIN, body(&F::AddRandomNoiseInFrequencyDomain),
                [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainFk || parameter.i_data_domain == kDomainImaginary); });
  m_commands.On(ID_CORRELATED_NOISE, bodyWith(&F::MakeCorrelatedNoise, 0));
  m_commands.On(ID_CORRELATED_NOISE_OLD, bodyWith(&F::MakeCorrelatedNoise, 1));
  m_commands.On(ID_DECONVOLUTION_MODEL, body(&F::MakeDeconvolutionModel));
  m_commands.On(ID_NOISE_MODEL_HUM, body(&F::MakeHumNoiseModel));
  m_commands.On(ID_DISPERSIVE_SURFACE_WAVE, body(&F::MakeDispersiveSurfaceWave));
  m_commands.On(ID_MICROTREMOR_ARRAY_DATA, body(&F::MakeMicrotremorArrayData));
  m_commands.On(ID_DELTA_TRACES_FROM_TRAVELTIMES, body(&F::MakeDeltaTracesFromTraveltimes));
}
