/*
 * Settles how a recording is split: one function asks the user for a block length, the other turns
 * a length into start positions. The dialog's members carry the values both ways, and only OK
 * changes the stored mode or *dividing.
 */
#include "filelist/imports/block_length_choice.h"

#include <algorithm>

#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "filelist/imports/fft_samples_dialog.h"
#include "platform/text.h"
#include "platform/ui.h"

int ChooseBlockLength(int n, float interval, int showLength, int previous, int* dividing) {
  constexpr int kChoices = CDlgNumberOfFFTSample::kChoices;
  int lengths[kChoices];
  // The divisor halves from 128 at k = 0 to 1 at k = 7, so n = 65536 gives 512, 1024, ... 65536.
  // Integer division makes the shorter choices 0 when n is below 128.
  for (int k = 0; k < kChoices; ++k) lengths[k] = n / (128 >> k);
  CDlgNumberOfFFTSample dlg;
  dlg.m_bShowLength = showLength == 1 ? 1 : 0;
  dlg.m_nSamplesPerTrace = n;
  dlg.m_fDataLength = static_cast<float>(static_cast<double>(n) * interval / 1e6);
  for (int k = 0; k < kChoices; ++k) {
    dlg.m_csCounts[k] = platform::Format("%d", lengths[k]);
    dlg.m_fDurations[k] = static_cast<float>(static_cast<double>(lengths[k]) * interval / 1e6);
  }
  int choice = n >= 1 ? 4 : 0;
  if (previous > 0)
    for (int k = 0; k < kChoices; ++k)
      if (lengths[k] == previous) choice = k;
  dlg.m_iChoice = choice;
  CSettingsSection settings;
  int mode = 0;
  // The same lambda serves reading and writing, so mode must hold the new value before
  // WriteSettings.
  const auto exchange = [&](CSettingsExchange& x) { x.Int("bBlockDividing", mode); };
  ReadSettings(settings, exchange);
  dlg.m_iBlockMode = mode == 1 ? 1 : 0;
  dlg.m_bShowBlockMode = dividing ? 1 : 0;
  if (!dividing) dlg.m_iBlockMode = 0;
  if (dlg.DoModal() != platform::IDOK) return -1;
  if (dividing) {
    mode = dlg.m_iBlockMode == 1 ? 1 : 0;
    WriteSettings(settings, exchange);
    *dividing = dlg.m_iBlockMode == 1 ? 0 : 1;
  }
  const int chosen = lengths[std::clamp(dlg.m_iChoice, 0, kChoices - 1)];
  // *dividing is already updated here: a length of 0 is refused for block dividing but returned as
  // it is when the user chose none.
  if (chosen < 1 && (!dividing || *dividing == 1)) {
    platform::AfxMessageBox(platform::Format("The recording of %d samples is too short to be divided into blocks.", n));
    return -1;
  }
  return chosen;
}

std::vector<int> HalfOverlapBlockStarts(int length, int block, int maxBlocks) {
  std::vector<int> starts;
  if (block < 1 || length < 1) return starts;
  const int step = std::max(block / 2, 1);
  for (int k = 0; static_cast<int>(starts.size()) < maxBlocks; ++k) {
    // 64-bit arithmetic keeps the sum with block from overflowing near the int limit.
    const long long s = static_cast<long long>(k) * step;
    if (s + block > length) {
      // For length 1100 and block 400 the starts are 0, 200, 400, 600 and then 700 instead of 800.
      // For length 1000 the moved start would be 600 again and is dropped.
      const int last = std::max(length - block, 0);
      if (starts.empty() || starts.back() != last) starts.push_back(last);
      break;
    }
    starts.push_back(static_cast<int>(s));
  }
  return starts;
}
