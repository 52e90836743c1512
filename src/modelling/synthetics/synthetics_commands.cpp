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
#include "platform/command_rows.h"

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

namespace synthetics_commands_detail {

using View = CMarlock95View;
using F = CMarlock95Functions;

// A command whose handler makes a record by one body of the command-body
// helper (with its argument).
template <int (F::*Method)()>
void Run(View& view) {
  RunSyntheticBody(&view, [](F& f) { return (f.*Method)(); });
}
template <int (F::*Method)(int), int Argument>
void RunWith(View& view) {
  RunSyntheticBody(&view, [](F& f) { return (f.*Method)(Argument); });
}

const platform::CommandRow<View> kCommands[] = {
    {ID_SELECT_WAVELET, [](View& v) { v.OnSelectWavelet(); }},
    {ID_RANDOM_SEED, [](View& v) { v.OnRandomSeed(); }},
    {ID_SYNTHETIC_DIFFRACTION, RunWith<&F::MakeShotGather, 0>},
    {ID_SYNTHETIC_VSP, RunWith<&F::MakeShotGather, 1>},
    {ID_SYNTHETIC_REFLECTION, RunWith<&F::MakeShotGather, 2>},
    {ID_SYNTHETIC_TWO_LAYER, RunWith<&F::MakeShotGather, 3>},
    {ID_ZERO_OFFSET_DIFFRACTORS, Run<&F::MakeZeroOffsetDiffractions>},
    {ID_ZERO_OFFSET_DIPPING, RunWith<&F::MakeDippingReflectorSection, 0>},
    {ID_ZERO_OFFSET_DESIRED_MIGRATION, RunWith<&F::MakeDippingReflectorSection, 1>},
    {ID_ZERO_OFFSET_COMPLEX, Run<&F::MakeComplexStructureSection>},
    {ID_ZERO_OFFSET_IMPULSE, Run<&F::MakeImpulseSection>},
    {ID_NOISE_MODEL_BACKGROUND, Run<&F::MakeBackgroundNoiseModel>},
    {ID_THIN_LAYER_MODEL, Run<&F::MakeThinLayerModel>},
    {ID_DEGHOST_MODEL, Run<&F::MakeDeghostModel>},
    {ID_GENERATE_TIME_DOMAIN, Run<&F::GenerateInTimeDomain>},
    {ID_GENERATE_FREQUENCY_DOMAIN, Run<&F::GenerateInFrequencyDomain>},
    {ID_GENERATE_FK_DOMAIN, Run<&F::GenerateInFkDomain>},
    {ID_ADD_NOISE_TIME_DOMAIN, Run<&F::AddRandomNoiseInTimeDomain>,
     [](View&, CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainTime); }},
    {ID_ADD_NOISE_FREQUENCY_DOMAIN, Run<&F::AddRandomNoiseInFrequencyDomain>,
     [](View&, CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainFk || parameter.i_data_domain == kDomainImaginary); }},
    {ID_CORRELATED_NOISE, RunWith<&F::MakeCorrelatedNoise, 0>},
    {ID_CORRELATED_NOISE_OLD, RunWith<&F::MakeCorrelatedNoise, 1>},
    {ID_DECONVOLUTION_MODEL, Run<&F::MakeDeconvolutionModel>},
    {ID_NOISE_MODEL_HUM, Run<&F::MakeHumNoiseModel>},
    {ID_DISPERSIVE_SURFACE_WAVE, Run<&F::MakeDispersiveSurfaceWave>},
    {ID_MICROTREMOR_ARRAY_DATA, Run<&F::MakeMicrotremorArrayData>},
    {ID_DELTA_TRACES_FROM_TRAVELTIMES, Run<&F::MakeDeltaTracesFromTraveltimes>},
};

}  // namespace synthetics_commands_detail

void CMarlock95View::RegisterSyntheticsCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, synthetics_commands_detail::kCommands);
}
