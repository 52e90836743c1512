/*
 * Answers the back-end's calls with little device work: size limits are constants, initialising
 * only shows a message, and disarming clears a flag, which the Pellow class follows with a
 * controller command.
 */
#include "acquisition/acquisition.h"

#include "acquisition/controller_link.h"
#include "app/globals.h"
#include "platform/ui.h"

CAcquisition* g_pAcquisition = nullptr;

CAcquisition::CAcquisition() = default;
CAcquisition::~CAcquisition() = default;

// Both limits exceed the largest coded record, 16384 samples on 48 channels.
void CAcquisition::GetMaxDimensions(int& nMaxSamples, int& nMaxTraces) {
  nMaxSamples = 16400;
  nMaxTraces = 64;
}

void CAcquisition::InitDevice() {
  platform::AfxMessageBox(Tr("Recording from the seismograph is not available in this version.",
                             "このバージョンでは地震計からの収録はできません。"));
}

void CAcquisition::Disarm() { m_bArmed = 0; }

void CAcquisition::SaveSettings() {}

void CAcquisition::RedrawKeyHelp(CMarlock95View*) {}

// Drops the pending request without writing through the pointer, so the caller's scale stays
// unchanged.
void CAcquisition::GetTimeScale(float*) { m_bTimeScaleRequest = 0; }

void CAcquisitionXP::GetMaxDimensions(int& nMaxSamples, int& nMaxTraces) {
  nMaxSamples = 16400;
  nMaxTraces = 64;
}

void CAcquisitionXP24::GetMaxDimensions(int& nMaxSamples, int& nMaxTraces) {
  nMaxSamples = 16400;
  nMaxTraces = 64;
}

void CAcquisitionPellow::GetMaxDimensions(int& nMaxSamples, int& nMaxTraces) {
  nMaxSamples = 16400;
  nMaxTraces = 64;
}

// The flag is cleared first, whatever becomes of the command.
void CAcquisitionPellow::Disarm() {
  m_bArmed = 0;
  SendControllerCommand("DisArm");
}
