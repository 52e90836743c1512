/*
 * Writes each gather to a temporary file through an output run and remembers the run's record of
 * it with the gather number. The first Write picks the run: that of the current trace store load,
 * which makes the list in a callback after its outputs, or one owned here, which Finish commits
 * before making the list. Both ways end in MakeList.
 */
#include "formats/segy/segy_gather_files.h"

#include "core/globals.h"
#include "core/output_report.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/output_gate.h"
#include "platform/text.h"

namespace segy {

// The output run hands out the file record, so the pointer must still be valid when MakeList reads
// the name.
struct CGatherFiles::Gather {
  const platform::OutputRun::Output* file = nullptr;
  int g = 0;
};

CGatherFiles::CGatherFiles(const List& list) : m_list(list), m_gathers(std::make_shared<std::vector<Gather>>()) {}

CGatherFiles::~CGatherFiles() = default;

bool CGatherFiles::Write(CSeg2File& writer, const std::string& name, int g, float** rows, const CHeader* headers,
                         int count) {
  // Chosen once, so the callback is registered a single time; it shares the vector, and so sees
  // gathers added later, even after this object is gone.
  if (!m_run) {
    if (CTraceStoreLoad* load = CTraceStoreLoad::Current()) {
      m_run = &load->Outputs();
      // The list changes once the files are in place: the read was kept.
      load->AfterOutputs([gathers = m_gathers, list = m_list] {
        // The read is over and kept: the command that ran it is committing.
        CReadReport report;
        MakeList(*gathers, list, report);
        report.Show();
      });
    } else {
      m_ownRun = std::make_unique<platform::OutputRun>();
      m_run = m_ownRun.get();
    }
  }
  if (m_run->Failed()) return false;
  const platform::OutputRun::Output* file = m_run->WriteNew(m_list.folder, name, [&](const std::string& temporary) {
    CReadReport report;
    const bool written = writer.WriteSeg2File(temporary, rows, headers, count, report) == 1;
    report.Show();
    return written;
  });
  if (!file) return false;
  m_gathers->push_back({file, g});
  return true;
}

void CGatherFiles::Finish(CReadReport& report) {
  // Null when the load has the outputs, and also when Write never ran.
  if (!m_ownRun) return;
  if (!m_ownRun->Commit()) {
    if (!m_gathers->empty()) report.Say(OutputRunReport(*m_ownRun));
    return;
  }
  if (const std::string renamed = OutputRunReport(*m_ownRun); !renamed.empty()) report.Say(renamed);
  MakeList(*m_gathers, m_list, report);
}

void CGatherFiles::MakeList(const std::vector<Gather>& gathers, const List& list, CReadReport& report) {
  if (gathers.empty()) return;
  if (list.fileList && list.headerPositions) g_FileGroup.ApplyHeaderPositions(0);
  if (!list.newList) return;
  // A new list was asked for here, so having no leave to change the list already counts as
  // missing.
  bool missing = !list.fileList;
  if (list.fileList) {
    g_FileGroup.StartNewList(list.folder);
    for (const Gather& gather : gathers)
      if (g_FileGroup.TryAddDownholeDepthFile(gather.file->name, static_cast<float>(gather.g), 0.0f, 1.0f, 0) < 0)
        missing = true;
  }
  if (missing)
    report.Say(platform::Format(
        "%s\n%s",
        list.fileList ? Tr("Not every gather file was entered into the file list: a list holds at most 2000 files.",
                           "ファイルリストは2000ファイルまでのため、一部のファイルはリストに入っていません。")
                      : Tr("No file list was made.", "ファイルリストは作成されませんでした。"),
        list.folder.c_str()));
}

}  // namespace segy
