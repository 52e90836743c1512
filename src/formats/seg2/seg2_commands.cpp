// The dialogs of the SEG-2 commands and the reading and saving steps of
// CSeg2Read for ordinary SEG-2 files.
#include "core/read_report.h"
#include "formats/seg2/seg2_commands.h"

#include "core/globals.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/record_values.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "formats/seg2/seg2_file.h"
#include "picking/pick_data_set_services.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

// The order of the two buttons fixes the meaning of m_iChoice, which AskInsertionIndex compares
// with 1 for appending.
CDlgOpenStatus::CDlgOpenStatus() : CDialog(IDD, "Open data file") {
  BindRadio({{IDC_NEW_FILE, "New file"}, {IDC_APPEND, "Append to present data"}}, m_iChoice);
  AddControl(IDOK, ControlKind::Button, "OK");
}

CDlgSkip::CDlgSkip() : CDialog(IDD, "Sample skip") {
  BindEdit(IDC_SKIP, "Skip=", m_nSkip, 1, 1024);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

// With no traces in memory there is nothing to append to, so 0 is returned without a question.
// With 24 traces, appending gives 24, new data gives 0 and an unconfirmed dialog gives -1.
int AskInsertionIndex(int currentCount) {
  if (currentCount < 1) return 0;
  CDlgOpenStatus dlg;
  // Replaces the constructor's -1, so the dialog opens with "New file" selected.
  dlg.m_iChoice = 0;
  if (dlg.DoModal() != IDOK) return -1;
  return dlg.m_iChoice == 1 ? currentCount : 0;
}

// Both filters offer the same three entries; the flag decides which extension comes first. It has
// to agree with Seg2InitialName, which uses the same test.
std::string Seg2FileFilter(int extensionFlag) {
  return extensionFlag == 1 ? "Seg2 file(*.sg2)|*.sg2|Seg2 file(*.dat)|*.dat|All files(*.*)|*.*||"
                            : "Seg2 file(*.dat)|*.dat|Seg2 file(*.sg2)|*.sg2|All files(*.*)|*.*||";
}

std::string Seg2InitialName(int extensionFlag) { return extensionFlag == 1 ? "*.sg2" : "*.dat"; }

CSeg2Read::CSeg2Read() : CDialog(IDD, "Seg2 read") {}

// Runs in a fixed order: choose, test that the file opens, ask for the position, read, then admit
// the values. The counts, the interval and the data title are set after the last refusal, but path
// and m_csPath already hold the chosen name when a later step returns -1.
int CSeg2Read::OpenSeg2(int& samples, float& intervalMs, int& traces, float** rows, CHeader* headers,
                        int currentCount, std::string& path, std::string& note, int extensionFlag) {
  m_csPath.clear();
  FileDialogSpec spec;
  spec.title = Tr("Open", "開く");
  spec.filter = Seg2FileFilter(extensionFlag);
  spec.initialName = Seg2InitialName(extensionFlag);
  spec.initialFolder = g_csDataFolder;
  auto chosen = GetUi().GetOpenFileName(spec);
  if (!chosen || chosen->empty()) return -1;
  path = m_csPath = *chosen;

  {
    // Tried before the new/append question, so that a file that cannot be opened is reported
    // without asking where to put it. The block ends the probe's life before ReadSeg2 opens the
    // same path.
    CFile probe;
    if (!probe.Open(path, CFile::modeRead)) {
      AfxMessageBox(Format("%s\n\n%s", Tr("The file cannot be opened.", "ファイルを開けません。"), path.c_str()));
      return -1;
    }
  }
  const int first = AskInsertionIndex(currentCount);
  if (first < 0) return -1;

  // The coordinates of the traces read are the file's.
  CSeg2File seg2;
  CReadReport report;
  // The reader takes the start of the arrays together with first, while AdmitRecordValues below
  // takes pointers already moved to the first new trace.
  const int read = seg2.ReadSeg2(path, rows, headers,
                                 {.first = first, .coordinates = g_TraceStore.pHeadersXY, .note = &note}, report);
  report.Show();
  // A file the reader refused (its report said why) changes nothing; so
  // does a record with values the program cannot live with (an interval of
  // 0 is asked for).
  if (read < 1) return -1;
  if (!AdmitRecordValues(path, headers + first, rows + first, read,
                         g_TraceStore.pHeadersXY ? g_TraceStore.pHeadersXY + first : nullptr, true))
    return -1;
  parameter.cs_data_title = FileNameOf(path);
  // The total in memory, not the number read: 12 traces appended to 24 give 36.
  traces = first + read;
  // Taken from trace 0, so after appending these two values describe the data that was there
  // before. The header holds microseconds: 250 becomes 0.25 ms.
  samples = headers[0].i_samples;
  intervalMs = headers[0].f_sampling / 1000.0f;
  return first > 0 ? 1 : 0;
}

// A cancelled dialog, a declined overwrite and a failed write all return -1. After a failed write
// m_csPath still names the file.
int CSeg2Read::SaveSeg2(int samples, float intervalMs, int traces, float** rows, CHeader* headers,
                        const std::string& note, int extensionFlag) {
  m_csPath.clear();
  FileDialogSpec spec;
  spec.title = Tr("Save", "保存");
  spec.filter = Seg2FileFilter(extensionFlag);
  spec.initialName = Seg2InitialName(extensionFlag);
  spec.initialFolder = g_csDataFolder;
  spec.overwritePrompt = false;  // asked below, after the extension is settled
  auto chosen = GetUi().GetSaveFileName(spec);
  if (!chosen || chosen->empty()) return -1;
  // The extension is settled before the overwrite question, because "line1" becomes "line1.dat"
  // and it is that file which may already exist.
  std::string path = AddExtensionIfMissing4(*chosen, ".dat", ".sg2", ".DAT", ".SG2");
  if (!ConfirmOverwrite(path)) return -1;
  m_csPath = path;
  CSeg2File seg2;
  CReadReport report;
  // A result of exactly 1 counts as saved. The report is shown either way.
  const bool written = seg2.WriteSeg2File(path, rows, headers, traces, report, {.note = note}) == 1;
  report.Show();
  return written ? 0 : -1;
}
