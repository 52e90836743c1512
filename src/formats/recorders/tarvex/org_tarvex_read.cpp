/*
 * Runs the file dialogs, reads and writes behind the view's recorder commands. A read asks for a
 * path, probes it, parses the file into a CReadTraces, calls the BeforeStore hook and then copies
 * into the caller's rows. A write asks for a path, checks the fields and hands a body to
 * WriteSafely, which commits the temporary file after the body has returned. The byte layouts live
 * in the org and suspension namespaces, and m_csPath still holds the chosen path after the call.
 */
#include "formats/recorders/tarvex/org_tarvex_read.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/header.h"
#include "core/read_report.h"
#include "formats/recorders/tarvex/org_layout.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/recorders/recorder_traces.h"
#include "formats/seg2/seg2_safe_file.h"
#include "formats/recorders/velocity_logging/suspension_layout.h"
#include "platform/files/file.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

constexpr const char* kTarvexRlName = "TX***_RL.ORG";
constexpr const char* kTarvexRlLabel = "Tarvex-RL(TX***_RL.ORG)";
constexpr const char* kShuttleName = "SUSPE***.ORG";
constexpr const char* kShuttleLabel = "ｼｬﾄﾙ,ｻｽﾍﾟﾝｼｮﾝ(SUSPE***.ORG)";

// Builds one label and pattern pair closed by a double bar, such as "Suspension
// file(*.ORG)|*.ORG;*.org||".
std::string Filter(const char* label, const char* pattern) { return std::string(label) + "|" + pattern + "||"; }

std::string AskOpenPath(const char* name, const char* label, const char* pattern) {
  FileDialogSpec spec;
  spec.title = "Open";
  spec.filter = Filter(label, pattern);
  spec.initialName = name;
  auto path = GetUi().GetOpenFileName(spec);
  // A cancelled dialog becomes an empty path, which the readers and writers turn into the same
  // refusal as a file that cannot be opened.
  return path ? *path : std::string();
}

std::string AskSavePath(const char* name, const char* label, const char* pattern) {
  FileDialogSpec spec;
  spec.title = "Save";
  spec.filter = Filter(label, pattern);
  spec.initialName = name;
  auto path = GetUi().GetSaveFileName(spec);
  return path ? *path : std::string();
}

// The opening test of the readers: the path opens as a C stream.
bool OpensForReading(const std::string& path) {
  if (path.empty()) return false;
  std::FILE* fp = platform::OpenStreamForReading(path, "rb");
  if (!fp) return false;
  // The stream serves only as a probe; the reader opens the path again through CFile.
  std::fclose(fp);
  return true;
}

// Writes through a temporary file; false after a message when it failed.
template <typename Body>
bool WriteSafely(const std::string& path, CReadReport& report, Body body) {
  CSeg2SafeFile safe;
  std::string reason;
  try {
    if (!safe.Begin(path, &reason)) {
      recorder::ShowRefusal(report, path, reason);
      return false;
    }
    // The body reports a write error by throwing CFileException, which skips Commit and leads to
    // Abandon below. It has no return value to test, so a body that fails in another way must
    // throw as well.
    body(safe.File());
    if (!safe.Commit(&reason)) {
      recorder::ShowRefusal(report, path, reason);
      return false;
    }
  } catch (const CFileException& e) {
    safe.Abandon();
    recorder::ShowRefusal(report, path, e.m_strReason);
    return false;
  }
  return true;
}

}  // namespace

CTarvexRead::CTarvexRead() : CDialog(IDD, "Receiver location") {}

void CTarvexRead::BeforeStore() {
  // Calling an empty std::function throws, so a reader without a hook skips the call.
  if (m_onBeforeStore) m_onBeforeStore();
}

int CTarvexRead::ReadOrgVariant(bool rl, int& m, float& intervalMs, int& n, float** rows, CReadReport& report) {
  m_csPath = rl ? AskOpenPath(kTarvexRlName, kTarvexRlLabel, "*.ORG;*.org")
                : AskOpenPath("TX***.ORG", "Tarvex417(TX***.ORG)", "*.ORG;*.org");
  if (!OpensForReading(m_csPath)) {
    report.Refuse(recorder::kCannotOpenDataFile);
    return 0;
  }
  CFile file;
  if (!file.Open(m_csPath, CFile::modeRead)) {
    report.Refuse(recorder::kCannotOpenDataFile);
    return 0;
  }
  org::COrgHeader header;
  std::string reason;
  // The command fixes the sample width, so the file's tag is not consulted. Channel blocks are
  // read for the 417 variant alone, since the 417f/RL read does not apply gains.
  if (!org::ReadHeader(file, rl ? org::Width::Int32 : org::Width::Int16, !rl, header, reason)) {
    recorder::ShowRefusal(report, m_csPath, reason);
    return 0;
  }
  CReadTraces traces;
  // A first of 0 offers the whole store as room, because these traces replace the ones in memory.
  // A 417f/RL file declaring 24 traces can give 25.
  org::ReadSamples(file, header, rl ? header.n + 1 : header.n, !rl, 0, traces, report);
  if (traces.Count() == 0) {
    recorder::ShowRefusal(report, m_csPath, "The file holds no complete trace.");
    return 0;
  }
  if (!rl) recorder::ShowTracesMissing(report, m_csPath, header.n, traces.Count(), recorder::ReadRoomFrom(0).traces);
  // All refusals are behind this point, so the hook runs only when the rows are about to be
  // replaced, while they still hold the old traces.
  BeforeStore();
  // No headers are written here; the caller gets the sample count, interval and trace count
  // through the references and builds its headers from them.
  traces.StoreInto(rows, nullptr, 0);
  m = traces.rows.front().empty() ? 0 : static_cast<int>(traces.rows.front().size());
  intervalMs = static_cast<float>(header.intervalMs);
  n = traces.Count();
  return 1;
}

int CTarvexRead::Read417File(int& m, float& intervalMs, int& n, float** rows, CReadReport& report) {
  return ReadOrgVariant(false, m, intervalMs, n, rows, report);
}

int CTarvexRead::Read417fRLFile(int& m, float& intervalMs, int& n, float** rows, CReadReport& report) {
  return ReadOrgVariant(true, m, intervalMs, n, rows, report);
}

int CTarvexRead::Write417fRLFile(int m, float intervalMs, int n, float** rows, CReadReport& report) {
  m_csPath = AskSavePath(kTarvexRlName, kTarvexRlLabel, "*.ORG;*.org");
  if (m_csPath.empty()) {
    report.Refuse(recorder::kCannotOpenDataFile);
    return 0;
  }
  std::string reason;
  if (!rows || !org::CheckWrite(n, m, intervalMs, &reason)) {
    // With null rows CheckWrite was not called and reason is still empty, hence the fixed text.
    recorder::ShowRefusal(report, m_csPath, rows ? reason : "There are no traces to save.");
    return 0;
  }
  // Samples are negated without a gain factor, which matches Read417fRLFile: 1234 is stored as
  // -1234 and read back as 1234.
  const bool ok = WriteSafely(m_csPath, report, [&](CFile& file) {
    org::WriteFile(file, n, m, intervalMs,
                   [&](int i, int j) { return recorder::TruncateToInt32(-static_cast<double>(rows[i][j])); });
  });
  return ok ? 1 : 0;
}

int CTarvexRead::ReadShuttleFile(int& m, float& intervalMs, int& n, float** rows, unsigned char* held,
                                 CReadReport& report) {
  m_csPath = AskOpenPath(kShuttleName, kShuttleLabel, "*.ORG;*.org");
  CFile file;
  if (!OpensForReading(m_csPath) || !file.Open(m_csPath, CFile::modeRead)) {
    report.Refuse(recorder::kCannotOpenDataFile);
    return 0;
  }
  unsigned char header[suspension::kHeaderSize];
  double interval = 0.0;
  CReadTraces traces;
  std::string reason;
  if (!suspension::ReadShuttle(file, header, interval, traces, reason, report)) {
    recorder::ShowRefusal(report, m_csPath, reason);
    return 0;
  }
  BeforeStore();
  // The header bytes wait in a local buffer until the read has succeeded, so a refused file leaves
  // held unchanged. A null held just drops them.
  if (held) std::copy(header, header + suspension::kHeaderSize, held);
  traces.StoreInto(rows, nullptr, 0);
  // Taking front() requires at least one trace, so a successful ReadShuttle must deliver one.
  m = static_cast<int>(traces.rows.front().size());
  intervalMs = static_cast<float>(interval);
  n = traces.Count();
  return 1;
}

int CTarvexRead::ReadSuspensionFile(float** rows, CHeader* headers, CReadReport& report) {
  m_csPath = AskOpenPath("*.*", "Suspension file(*.ORG)", "*.ORG;*.org");
  CFile file;
  if (!OpensForReading(m_csPath) || !file.Open(m_csPath, CFile::modeRead)) {
    report.Refuse("Cannot open the file");
    return 0;
  }
  // The question comes after the file has opened, so a cancelled dialog or an unreadable path does
  // not raise it.
  const bool depthOrder = report.Ask("Sort by depth?");
  CReadTraces traces;
  std::string reason;
  if (!suspension::ReadSuspension(file, depthOrder, headers, 0, traces, reason, report)) {
    recorder::ShowRefusal(report, m_csPath, reason);
    return 0;
  }
  BeforeStore();
  return traces.StoreInto(rows, headers, 0);
}

int CTarvexRead::WriteSuspensionFile(int m, float intervalMs, int n, float** rows, const unsigned char* held,
                                     int heldFlag, CReadReport& report) {
  m_csPath = AskSavePath(kShuttleName, kShuttleLabel, "*.ORG;*.org");
  if (m_csPath.empty()) {
    report.Refuse(recorder::kCannotOpenDataFile);
    return 0;
  }
  // The check and the writer both go by this one pointer. A null held with heldFlag 1 is therefore
  // treated like a missing header.
  const unsigned char* header = heldFlag == 1 ? held : nullptr;
  std::string reason;
  if (!rows || !suspension::CheckWrite(n, m, intervalMs, header != nullptr, &reason)) {
    recorder::ShowRefusal(report, m_csPath, rows ? reason : "There are no traces to save.");
    return 0;
  }
  const bool ok =
      WriteSafely(m_csPath, report, [&](CFile& file) { suspension::WriteFile(file, n, m, intervalMs, header, rows); });
  return ok ? 1 : 0;
}

CDlgSave417f::CDlgSave417f() : CDialog(IDD, "Save 417f file") {
  AddControl(IDC_NORMALIZATION_GROUP, ControlKind::Group, "Normalization");
  // The order of the buttons gives the value: File is 0 and Trace is 1. The save command tests for
  // 0 alone, so pressing OK with nothing selected (-1) normalises by trace.
  BindRadio({{IDC_NORMALIZE_FILE, "File"}, {IDC_NORMALIZE_TRACE, "Trace"}}, m_iNormalization);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}
