/*
 * Each function tests g_pAcquisition before reading it, so callers need not know whether a
 * back-end exists; the time scale is handed over once per request, because taking it also clears
 * the flag.
 */
#include "acquisition/acquisition_services.h"

#include "acquisition/acquisition.h"

bool AcquisitionMonitoring() { return g_pAcquisition && g_pAcquisition->bMonitoring; }

bool AcquisitionControllerNotReady() { return g_pAcquisition && g_pAcquisition->m_bControllerNotReady; }

bool TakeRequestedAcquisitionTimeScale(float* hscale) {
  if (!g_pAcquisition || !g_pAcquisition->m_bTimeScaleRequest) return false;
  g_pAcquisition->GetTimeScale(hscale);
  g_pAcquisition->m_bTimeScaleRequest = 0;
  return true;
}

bool AcquisitionRecordRoom(int* right, int* bottom) {
  return g_pAcquisition && g_pAcquisition->RecordRoom(right, bottom);
}
