/*
 * Gives the import readers their common steps: asking for a path, loading the file, cutting fields
 * out of fixed-width headers, holding traces in scratch and reporting what was cut or refused. A
 * reader typically loads the bytes, fills a CScratchTraces within MaxTraces and MaxSamples, then
 * calls SnapshotBeforeReplacing and last StoreInto. That order keeps the old traces intact until
 * the new ones are complete. The capacity, the trace count and the modified flag are global state
 * shared with the rest of the program.
 */
#include "formats/text/text_imports_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/globals.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/record_values.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/files/file.h"
#include "platform/number_reader.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace imports {

std::string FieldText(std::string_view bytes, std::size_t offset, std::size_t width) {
  // A field that starts past the end is empty, and one that runs over the end is shortened: offset
  // 10 and width 8 in 14 bytes give 4 bytes.
  if (offset >= bytes.size()) return std::string();
  std::string_view field = bytes.substr(offset, std::min(width, bytes.size() - offset));
  const std::size_t nul = field.find('\0');
  if (nul != std::string_view::npos) field = field.substr(0, nul);
  return std::string(field);
}

std::optional<int> FieldInt(std::string_view bytes, std::size_t offset, std::size_t width) {
  return platform::NumberOf<int>(FieldText(bytes, offset, width));
}

std::optional<double> FieldDouble(std::string_view bytes, std::size_t offset, std::size_t width, double lowest,
                                  double highest) {
  return platform::NumberOf<double>(FieldText(bytes, offset, width), lowest, highest);
}

std::string FieldRefusal(std::string_view bytes, std::size_t offset, std::size_t width, const char* field,
                         const platform::CNumberForm& form) {
  // The last byte named is inclusive: offset 20 with width 4 reads "bytes 20 to 23".
  return platform::Format(Tr("The header's %s (bytes %d to %d) holds \"%s\", not %s.",
                             "ヘッダの %s (バイト %d から %d) は \"%s\" で、%sではありません。"),
                          field, static_cast<int>(offset), static_cast<int>(offset + width - 1),
                          platform::QuotedText(FieldText(bytes, offset, width)).c_str(),
                          form.Text(g_iLanguage == 1).c_str());
}

// The target is not checked: it needs a row for first + Count() - 1, each long enough for its
// trace. Samples beyond a short row keep their old values, and empty rows are skipped.
void CScratchTraces::StoreInto(float** target, int first) const {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].empty()) std::memcpy(target[first + static_cast<int>(i)], rows[i].data(), rows[i].size() * sizeof(float));
}

bool CScratchTraces::Admit(const std::string& path, int samples, float intervalMs, CReadReport& report) const {
  std::vector<CHeader> headers(rows.size());
  std::vector<const float*> data(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    headers[i].f_sampling = intervalMs * 1000.0f;
    // The check must not run past a short row: with 1000 samples announced and 600 in the row, 600
    // are checked.
    headers[i].i_samples = std::min(samples, static_cast<int>(rows[i].size()));
    data[i] = rows[i].data();
  }
  const std::string refusal = RecordValueRefusal(path, headers.data(), data.data(), Count());
  return refusal.empty() || report.Refuse(refusal);
}

int MaxTraces() { return g_TraceStore.ppData ? std::max(g_TraceStore.nMaxTraces, 0) : 0; }
int MaxSamples() { return g_TraceStore.ppData ? std::max(g_TraceStore.nMaxSamples, 0) : 0; }

void ShowTracesCut(CReadReport& report, int inFile, int capacity) {
  report.Say(Format("The file holds %d traces; the trace store holds %d: the first %d are read.", inFile, capacity,
                    capacity));
}

void ShowSamplesCut(CReadReport& report, int inFile, int capacity) {
  report.Say(Format("The file holds %d samples per trace; the trace store holds %d: the first %d are read.", inFile,
                    capacity, capacity));
}

bool RefuseTooManySamples(CReadReport& report, int samples, int capacity) {
  return report.Refuse(
      Format("%d samples per trace is larger than the capacity of the trace store (%d).", samples, capacity));
}

namespace {

FileDialogSpec Spec(const std::string& title, const std::string& label, const std::string& name,
                    const std::string& pattern) {
  FileDialogSpec spec;
  spec.title = title;
  // The label and the pattern are joined as "Text file(*.*)|*.*||", where the double bar ends the
  // list.
  spec.filter = label + "|" + pattern + "||";
  spec.initialName = name;
  return spec;
}

}  // namespace

std::string AskOpenPath(const std::string& label, const std::string& initialName, const std::string& pattern) {
  auto path = GetUi().GetOpenFileName(Spec("Open", label, initialName, pattern));
  return path ? *path : std::string();
}

std::string AskSavePath(const std::string& label, const std::string& initialName, const std::string& pattern) {
  auto path = GetUi().GetSaveFileName(Spec("Save", label, initialName, pattern));
  return path ? *path : std::string();
}

bool LoadFile(const std::string& path, std::string& bytes) {
  // An empty path, as a cancelled dialog gives, counts as a failed load, and so does a folder.
  if (path.empty() || FolderExists(path)) return false;
  return ReadWholeFile(path, bytes);
}

void SnapshotBeforeReplacing() {
  // With no traces in memory there is nothing to undo, so no snapshot is taken.
  if (parameter.i_number_of_traces > 0) SaveUndoSnapshot();
  // The record read next is shown as it is in its file.
  g_TraceStore.bDataModified = 0;
}

CLogFile::~CLogFile() { Close(); }

bool CLogFile::Open(const std::string& name) { return m_file.Open(LogPath(name), false); }

void CLogFile::Close() { m_file.Commit(); }

void CLogFile::Printf(const char* fmt, ...) {
  if (!m_file) return;
  va_list args;
  va_start(args, fmt);
  std::vfprintf(m_file.get(), fmt, args);
  va_end(args);
}

}  // namespace imports
