/*
 * Writes result files so that a result takes its place only once it has been written whole. Except
 * for a log, an output is staged in a platform::OutputRun, written to a temporary file and put in
 * place when the run commits. CResultFile does this for text printed piece by piece, WriteWith for
 * a callback that writes the file, and WriteResultFiles for several texts in one run. The run may
 * give a result another name than the one asked for, so the final path is read back from it and
 * the user is told.
 */
#include "core/result_file.h"

#include <cstdarg>
#include <cstdio>

#include "core/result_folder.h"
#include "core/globals.h"
#include "core/output_report.h"
#include "platform/files/file.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace result_file_detail {

void ReportUnwritten(const std::string& path) {
  platform::AfxMessageBox(platform::Format(Tr("Could not write %s !", "%s に書き込めませんでした！"), path.c_str()));
}

// The output of a fixed-name file in run: a new file of a free name, or
// (an exchange file, a result appended to) the file of that name unless
// the run protects it.
const platform::OutputRun::Output* Stage(platform::OutputRun& run, const std::string& path, bool replaces) {
  return replaces ? run.ReplaceLog(path) : run.AddPath(path);
}

// Names the result that took another name.
void ReportRenamed(const platform::OutputRun& run) {
  if (const std::string renamed = OutputRunReport(run); !renamed.empty()) platform::AfxMessageBox(renamed);
}

}  // namespace result_file_detail

CResultFile::CResultFile(const std::string& name, const char* mode) : CResultFile(ResultFolderOfShownFile(), name, mode) {}

CResultFile::CResultFile(const std::string& folder, const std::string& name, const char* mode, Kind kind)
    : m_path(kind == Kind::Log ? platform::LogPath(name)
                               : platform::JoinPath(folder.empty() ? ResultFolderOfShownFile() : folder, name)) {
  namespace d = result_file_detail;
  // Written whole and put in place on Close; appending starts the new file
  // with what the old one holds (read through the platform's open).
  const bool append = mode && mode[0] == 'a';
  // A log has no run: its target stays m_path itself, and only the stream stands between the text
  // and the file.
  std::string target = m_path;
  bool adds = append;
  if (kind != Kind::Log) {
    m_run = std::make_unique<platform::OutputRun>();
    const platform::OutputRun::Output* out = d::Stage(*m_run, m_path, append || kind == Kind::Exchange);
    if (!out) {
      m_bFailed = true;
      return;
    }
    target = out->temporary;
    m_path = out->Path();
    // Earlier text is carried over only when the run replaces the file of that name. If it gave
    // the result another name, the new file starts without the old text.
    adds = append && out->kind == platform::OutputRun::Kind::Replace;
  }
  std::string earlier;
  // An old file that is there but cannot be read fails the result: going on would replace it with
  // a file that lacks its earlier text. A file that does not exist is no failure, and appending
  // then starts from nothing.
  if (adds && platform::FileExists(m_path) && !platform::ReadWholeFile(m_path, earlier)) {
    m_bFailed = true;
    return;
  }
  m_stream = std::make_unique<platform::SafeStream>();
  m_stream->Open(target, kind != Kind::Log);
  m_fp = m_stream->get();
  // The old text goes in first, so that whatever Print adds follows it. A short write marks the
  // result as failed, and Commit then gives it up.
  if (m_fp && !earlier.empty() && std::fwrite(earlier.data(), 1, earlier.size(), m_fp) != earlier.size())
    m_bFailed = true;
  if (!m_fp) m_bFailed = true;
}

// A result that is still open is committed here, not dropped, and a failure goes unreported. Call
// Close to have failures shown, or Abandon to discard the text.
CResultFile::~CResultFile() { Commit(false); }

void CResultFile::Print(const char* format, ...) {
  // After Commit or Abandon m_fp is null, and the text is dropped without marking a failure.
  if (!m_fp) return;
  va_list args;
  va_start(args, format);
  if (std::vfprintf(m_fp, format, args) < 0) m_bFailed = true;
  va_end(args);
}

bool CResultFile::Commit(bool reportFailure) {
  // A later call repeats the first outcome and commits nothing again, so the destructor does no
  // harm after Close.
  if (m_bClosed) return !m_bFailed;
  m_bClosed = true;
  if (m_fp) {
    if (std::ferror(m_fp)) m_bFailed = true;
    // The stream has to be finished before the run commits, as the run puts in place the file the
    // stream was writing.
    if (!m_stream->Commit()) m_bFailed = true;
    m_fp = nullptr;
  }
  // Without a run this is a log, which is complete once its stream has committed.
  if (!m_bFailed && !m_run) return true;
  // An earlier failure in opening, printing or finishing the stream skips the run's Commit and
  // goes on to Abandon.
  if (!m_bFailed && m_run->Commit()) {
    // Read again from the run, so that m_path names the file where the result ended up.
    m_path = m_run->Outputs().front()->Path();
    result_file_detail::ReportRenamed(*m_run);
    return true;
  }
  m_bFailed = true;
  if (m_run) m_run->Abandon();
  if (reportFailure) result_file_detail::ReportUnwritten(m_path);
  return false;
}

bool CResultFile::Close() { return Commit(true); }

void CResultFile::Abandon() {
  if (m_bClosed) return;
  m_bClosed = true;
  // Marked as failed so that a later Close returns false, without a message.
  m_bFailed = true;
  m_fp = nullptr;
  if (m_run) {
    // The stream is let go before the run gives up the file it was writing to.
    m_stream.reset();
    m_run->Abandon();
  } else if (m_stream) {
    m_stream->Abandon();
  }
}

// The callback gets the path it must write to: the log's own path, or the run's temporary file for
// the other kinds. The return value is the final path, or an empty string after a failure that has
// been shown to the user.
std::string CResultFile::WriteWith(const std::string& folder, const std::string& name,
                                   const std::function<bool(const std::string&)>& write, Kind kind) {
  namespace d = result_file_detail;
  const std::string path = kind == Kind::Log ? platform::LogPath(name)
                                             : platform::JoinPath(folder.empty() ? ResultFolderOfShownFile() : folder, name);
  if (kind == Kind::Log) {
    if (write(path)) return path;
    d::ReportUnwritten(path);
    return std::string();
  }
  platform::OutputRun run;
  const platform::OutputRun::Output* out = d::Stage(run, path, kind == Kind::Exchange);
  // Commit is tried only when the callback has succeeded.
  if (!run.Write(out, write) || !run.Commit()) {
    d::ReportUnwritten(path);
    return std::string();
  }
  d::ReportRenamed(run);
  // Asked for after Commit, because it can differ from the path requested.
  return out->Path();
}

bool WriteResultFile(const std::string& name, const std::string& contents) {
  return WriteResultFile(ResultFolderOfShownFile(), name, contents);
}

bool WriteResultFile(const std::string& folder, const std::string& name, const std::string& contents,
                     CResultFile::Kind kind) {
  // An empty path from WriteWith stands for failure, so success is a path that is not empty.
  return !CResultFile::WriteWith(folder, name, [&](const std::string& temporary) {
            return platform::WriteFileAtomically(temporary, contents, nullptr);
          }, kind).empty();
}

// All texts share one run, and its Commit comes after the last of them is written: the first that
// fails ends the call before anything is committed. The paths come back in the order of the
// results, which WrittenResultsText relies on.
std::vector<std::string> WriteResultFiles(const std::string& folder, const std::vector<CResultText>& results) {
  const std::string place = folder.empty() ? ResultFolderOfShownFile() : folder;
  platform::OutputRun run;
  std::vector<const platform::OutputRun::Output*> outputs;
  for (const CResultText& r : results) {
    const platform::OutputRun::Output* out = run.AddPath(platform::JoinPath(place, r.name));
    if (!run.Write(out, [&](const std::string& temporary) {
          return platform::WriteFileAtomically(temporary, r.contents, nullptr);
        })) {
      result_file_detail::ReportUnwritten(platform::JoinPath(place, r.name));
      return {};
    }
    // Kept so that the final paths can be read after Commit.
    outputs.push_back(out);
  }
  if (!run.Commit()) {
    // Commit does not say which file failed, so the message names the first result, or the folder
    // when there were no results.
    result_file_detail::ReportUnwritten(results.empty() ? place : platform::JoinPath(place, results.front().name));
    return {};
  }
  std::vector<std::string> paths;
  for (const platform::OutputRun::Output* out : outputs) paths.push_back(out->Path());
  return paths;
}

// Pairs the three lists by index and stops at the shortest. Each label is a format that takes the
// file name, such as "Model: %s". With no paths, as after a failed write, the text is empty.
std::string WrittenResultsText(const std::vector<std::string>& labels, const std::vector<CResultText>& results,
                               const std::vector<std::string>& paths) {
  std::string text;
  std::string kept;
  for (std::size_t i = 0; i < paths.size() && i < labels.size() && i < results.size(); ++i) {
    const std::string name = platform::FileNameOf(paths[i]);
    text += platform::Format(labels[i].c_str(), name.c_str()) + "\n";
    // A name that differs from the one asked for means the old file was kept: if "a.txt" was
    // written as "a2.txt", the label shows "a2.txt" and "a.txt" joins the list of kept files.
    if (name != results[i].name) kept += (kept.empty() ? "" : ", ") + results[i].name;
  }
  // The first path stands for all of them, since WriteResultFiles puts its results in one folder.
  if (!paths.empty())
    text += "\n" + platform::Format(Tr("Folder: %s", "フォルダ: %s"), platform::FolderOf(paths.front()).c_str());
  if (!kept.empty())
    text += "\n\n" + platform::Format(Tr("The files named %s were there: they are kept, and the new ones took the next "
                                          "free names.",
                                          "%s は既にあるので残し、新しいファイルは次の空いている名前にしました。"),
                                       kept.c_str());
  return text;
}
