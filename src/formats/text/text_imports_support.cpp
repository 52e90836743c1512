#include "formats/text/text_imports_support.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/header.h"
#include "core/record_values.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace imports {

void CTextScanner::SkipSpace() {
  while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) ++m_pos;
}

bool CTextScanner::Int(long long& value) {
  SkipSpace();
  std::size_t at = m_pos;
  if (at < m_text.size() && m_text[at] == '+') ++at;
  const char* first = m_text.data() + at;
  const char* last = m_text.data() + m_text.size();
  // from_chars takes a '-' but not a '+'; "+-1" is no number.
  if (at > m_pos && first < last && *first == '-') return false;
  long long v = 0;
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec != std::errc()) return false;
  value = v;
  m_pos = static_cast<std::size_t>(ptr - m_text.data());
  return true;
}

bool CTextScanner::Int(int& value) {
  const std::size_t before = m_pos;
  long long v = 0;
  if (!Int(v)) return false;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    m_pos = before;
    return false;
  }
  value = static_cast<int>(v);
  return true;
}

bool CTextScanner::Double(double& value) {
  SkipSpace();
  std::size_t at = m_pos;
  if (at < m_text.size() && m_text[at] == '+') ++at;
  const char* first = m_text.data() + at;
  const char* last = m_text.data() + m_text.size();
  if (at > m_pos && first < last && *first == '-') return false;
  double v = 0.0;
  auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (ec != std::errc()) return false;
  value = v;
  m_pos = static_cast<std::size_t>(ptr - m_text.data());
  return true;
}

bool CTextScanner::Float(float& value) {
  double v = 0.0;
  if (!Double(v)) return false;
  value = static_cast<float>(v);
  return true;
}

bool CTextScanner::Word(std::string_view& word) {
  SkipSpace();
  if (m_pos >= m_text.size()) return false;
  const std::size_t start = m_pos;
  while (m_pos < m_text.size() && !IsSpace(m_text[m_pos])) ++m_pos;
  word = m_text.substr(start, m_pos - start);
  return true;
}

bool CTextScanner::Line(std::string_view& line) {
  if (m_pos >= m_text.size()) return false;
  const std::size_t start = m_pos;
  const std::size_t end = m_text.find('\n', start);
  std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
  m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
  if (stop > start && m_text[stop - 1] == '\r') --stop;
  line = m_text.substr(start, stop - start);
  return true;
}

bool CTextScanner::AtEnd() {
  SkipSpace();
  return m_pos >= m_text.size();
}

std::string FieldText(std::string_view bytes, std::size_t offset, std::size_t width) {
  if (offset >= bytes.size()) return std::string();
  std::string_view field = bytes.substr(offset, std::min(width, bytes.size() - offset));
  const std::size_t nul = field.find('\0');
  if (nul != std::string_view::npos) field = field.substr(0, nul);
  return std::string(field);
}

int FieldInt(std::string_view bytes, std::size_t offset, std::size_t width) {
  const std::string text = FieldText(bytes, offset, width);
  CTextScanner scan(text);
  long long v = 0;
  if (!scan.Int(v)) return 0;
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double FieldDouble(std::string_view bytes, std::size_t offset, std::size_t width) {
  const std::string text = FieldText(bytes, offset, width);
  CTextScanner scan(text);
  double v = 0.0;
  return scan.Double(v) && std::isfinite(v) ? v : 0.0;
}

void CScratchTraces::StoreInto(float** target, int first) const {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].empty()) std::memcpy(target[first + static_cast<int>(i)], rows[i].data(), rows[i].size() * sizeof(float));
}

bool CScratchTraces::Admit(const std::string& path, int samples, float intervalMs) const {
  std::vector<CHeader> headers(rows.size());
  std::vector<const float*> data(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    headers[i].f_sampling = intervalMs * 1000.0f;
    headers[i].i_samples = std::min(samples, static_cast<int>(rows[i].size()));
    data[i] = rows[i].data();
  }
  return AdmitRecordValues(path, headers.data(), data.data(), Count());
}

int MaxTraces() { return g_TraceStore.ppData ? std::max(g_TraceStore.nMaxTraces, 0) : 0; }
int MaxSamples() { return g_TraceStore.ppData ? std::max(g_TraceStore.nMaxSamples, 0) : 0; }

void ShowTracesCut(int inFile, int capacity) {
  AfxMessageBox(Format("The file holds %d traces; the trace store holds %d: the first %d are read.", inFile, capacity,
                       capacity));
}

void ShowSamplesCut(int inFile, int capacity) {
  AfxMessageBox(Format("The file holds %d samples per trace; the trace store holds %d: the first %d are read.", inFile,
                       capacity, capacity));
}

void ShowTooManySamples(int samples, int capacity) {
  AfxMessageBox(Format("%d samples per trace is larger than the capacity of the trace store (%d).", samples, capacity));
}

void ShowTooManyTraces(int traces, int capacity) {
  AfxMessageBox(Format("%d traces is larger than the capacity of the trace store (%d).", traces, capacity));
}

namespace {

FileDialogSpec Spec(const std::string& title, const std::string& label, const std::string& name,
                    const std::string& pattern) {
  FileDialogSpec spec;
  spec.title = title;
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
  if (path.empty() || FolderExists(path)) return false;
  return ReadWholeFile(path, bytes);
}

void SnapshotBeforeReplacing() {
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
