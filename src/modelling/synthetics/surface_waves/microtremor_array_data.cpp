// "Microtremor array data": records of the document's microtremor array
// (confirmed in the "2D SPAC" dialog), each the sum of plane waves from a
// fan of directions, saved as
// "MicrotremorArrayData_%02d.sg2" in the current folder; the last record
// stays in memory. The files go through the output gate: written under
// temporary names, they take their own names only when every record is
// made (never over a file that is there: the next free name), so Cancel
// (and a failed write) leaves the folder as it was.
#include <algorithm>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/output_report.h"
#include "app/view.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "modelling/synthetics/surface_waves/microtremor_dialog.h"
#include "modelling/synthetics/surface_waves/microtremor_synthesizer.h"
#include "modelling/synthetics/synthetic_random.h"
#include "modelling/synthetics/synthetic_record.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/text.h"
#include "core/commands/marlock95_functions.h"
#include "surfacewave/array/document_array.h"
#include "surfacewave/array/mam_array.h"

namespace microtremor_array_data_detail {

constexpr std::uint32_t kDirectionSeedStream = 131;

std::string RecordName(int file) { return platform::Format("MicrotremorArrayData_%02d.sg2", file); }

// The records written so far, through a run of the output gate.
class CPendingRecords {
 public:
  explicit CPendingRecords(std::string folder) : m_folder(std::move(folder)) {}

  // Writes the traces as record `file`; false when it cannot be written.
  bool Write(int file, int count) {
    return m_run.WriteNew(m_folder, RecordName(file), [&](const std::string& temporary) {
      CReadReport report;
      const bool written =
          CSeg2File().WriteSeg2File(temporary, g_TraceStore.ppData, g_TraceStore.pHeaders, count, report) == 1;
      report.Show();
      return written;
    }) != nullptr;
  }
  // Puts every record in place; false when they cannot be (none is then).
  bool Keep() { return m_run.Commit(); }
  void Discard() { m_run.Abandon(); }
  const platform::OutputRun& Run() const { return m_run; }

 private:
  std::string m_folder;
  platform::OutputRun m_run;
};

}  // namespace microtremor_array_data_detail

int CMarlock95Functions::MakeMicrotremorArrayData() {
  using namespace microtremor_array_data_detail;
  const int capacity = std::min(g_TraceStore.nMaxTraces, parameter.i_capacity);
  CMamArray* made = CreateDocumentMamArray(m_pView);
  if (!made) return 0;
  CMamArray& array = *made;
  array.ResetChannelUse();
  if (array.nTracesOfRecord == 0) array.nTracesOfRecord = capacity;
  array.nReceiver = std::min(array.nReceiver, capacity);
  if (RunSpac2DDialog(&array) != 1) return 0;
  // A linear array takes the receiver count entered in the dialog.
  if (array.iGeometry == CMamArray::kLinearArray) array.nLinearReceivers = array.nReceiver;
  CDlgMicrotremorArray dlg;
  if (dlg.DoModal() != platform::IDOK) return 0;
  if (!CheckFinite({dlg.m_fNoise})) return 0;
  const std::string folder = platform::CurrentFolder();
  CMicrotremorSynthesizer synthesizer(folder);
  int count = capacity;
  if (array.BuildGeometry(&count, g_TraceStore.pHeaders, folder) != 1) return 0;
  count = std::min(count, static_cast<int>(array.m_receivers.size()));
  if (count < 1) {
    SyntheticInputMessage(Tr("The current array has no receivers !", "現在のアレイには受振点がありません！"));
    return 0;
  }
  if (!CheckSyntheticRecord(count, synthesizer.nSamples, synthesizer.fSamplingTime)) return 0;
  const std::vector<CHeaderXY> receivers(array.m_receivers.begin(), array.m_receivers.begin() + count);
  const int waveform = dlg.m_iWaveform == CDlgMicrotremorArray::kWaveformFile ? 1 : 0;
  if (waveform == 1 && !synthesizer.bHasWaveformFile) {
    SyntheticInputMessage(platform::Format(Tr("%s cannot be opened !", "%s を開けません！"), kMicrotremorWaveformFile));
    return 0;
  }

  const int directions = dlg.m_nDirections, files = dlg.m_nFiles, samples = synthesizer.nSamples;
  CSyntheticRandom seeds = CSyntheticRandom::Stream(m_pView, kDirectionSeedStream);
  CPendingRecords pending(folder);
  CCommandTransaction transaction;
  transaction.Begin();
  std::string failure;
  const auto cancel = [&](int) {
    transaction.Rollback();
    pending.Discard();
  };
  const bool done = RunTraceSteps(m_pView, files * directions, [&](int step, CCommandProgress& progress) {
    if (!failure.empty()) return;
    const int file = step / directions + 1, d = step % directions;
    progress.DrawText(platform::Format(" Microtremor array data : file = %d, direction = %d ", file, d + 1));
    const float angle = dlg.m_fStartAngle + static_cast<float>(d) * dlg.m_fAngleInterval;
    synthesizer.SynthesizeDirection(receivers.data(), g_TraceStore.pHeaders, g_TraceStore.ppData, count, angle,
                                    waveform, d, seeds.NextSeed(), dlg.m_fNoise, folder);
    if (waveform == 1 && !synthesizer.WaveformRefusal().empty())
      failure = synthesizer.WaveformRefusal();
    else if (waveform == 1 && synthesizer.nLastRead < samples)
      failure = platform::Format(Tr("%s holds too few samples for %d files of %d directions !",
                                    "%s のサンプルが %d ファイル %d 方向には足りません！"),
                                 kMicrotremorWaveformFile, files, directions);
    else if (d == directions - 1 && !pending.Write(file, count))
      failure = platform::Format(Tr("%s cannot be written !", "%s を書き込めません！"), RecordName(file).c_str());
  }, cancel);
  if (!done) return 0;
  if (!failure.empty() || !pending.Keep()) {
    cancel(0);
    SyntheticInputMessage(failure.empty() ? std::string(Tr("The records cannot be saved !", "記録を保存できません！"))
                                          : failure);
    return 0;
  }
  if (const std::string renamed = OutputRunReport(pending.Run()); !renamed.empty()) platform::AfxMessageBox(renamed);
  FinishSyntheticRecord(m_pView, count, samples, synthesizer.fSamplingTime, 0.0f, static_cast<float>(count - 1));
  parameter.hscale = 25.0f;
  return 1;
}
