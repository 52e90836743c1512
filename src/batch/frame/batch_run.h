#pragma once
// One run of a batch operation over many files: the progress window that
// names the file being worked on (with Cancel, which stops the run after
// that file), the progress texts drawn into the view, the outputs written
// through the output gate, and the summary of the files that could not be
// read, shown with the operation's closing message.
//
// The outputs go to temporary files and are put in place together when the
// run commits: a Cancel, or an output that cannot be written, leaves every
// file (and what the caller changes after the commit, such as the list's
// records) as it was. No output replaces a file: the open list's files, the
// inputs the run protects and every file already in the folder are kept,
// and an output whose name is taken gets the next free one (named in the
// summary).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/header.h"
#include "platform/files/output_gate.h"

namespace platform {
class Canvas;
}
class CBatchProgressWindow;

class CBatchRun {
 public:
  using Output = platform::OutputRun::Output;

  // dc: the view's canvas for the progress texts (may be null); files: the
  // number of files of the run.
  CBatchRun(platform::Canvas* dc, int files);
  ~CBatchRun();
  CBatchRun(const CBatchRun&) = delete;
  CBatchRun& operator=(const CBatchRun&) = delete;

  // Files the run must not replace: the inputs the user chose.
  void ProtectInputs(const std::vector<std::string>& paths) { m_outputs.Protect(paths); }

  // Before each file: names it in the progress window and lets the window
  // be painted. False once the user has pressed Cancel or an output could
  // not be written: the run stops and will write nothing.
  bool NextFile(const std::string& path);
  // While a file is worked on (long files): keeps the window painted.
  void Pump();
  bool Cancelled() const { return m_bCancelled; }
  bool Failed() const { return m_outputs.Failed(); }

  // A progress text at a logical position of the view, over the one before
  // (the window is kept painted meanwhile).
  void Text(int x, int y, const std::string& text);

  // Lists a file that was passed over, with the reason.
  void Skip(const std::string& path, const std::string& reason);
  int SkippedCount() const { return static_cast<int>(m_skipped.size()); }

  // Writes the output `target` (of `input`): write(temporaryPath) writes the
  // whole output and returns true when it did. Returns the output, whose
  // name is the one it will have; null when there is no target (the input
  // is listed) or the write failed (the run fails: nothing will be written).
  const Output* WriteOutput(const std::string& input, const std::string& target,
                            const std::function<bool(const std::string& temporaryPath)>& write);
  // Creates a folder for outputs (removed again when nothing is written).
  bool MakeFolder(const std::string& folder) { return m_outputs.MakeFolder(folder); }
  // The gate run, for writers that make several outputs of one input.
  platform::OutputRun& Outputs() { return m_outputs; }

  // Runs `action` once the outputs are in place (a record of the list
  // switched to its output): nothing of it happens after a Cancel or a
  // failure.
  void AfterCommit(std::function<void()> action) { m_afterCommit.push_back(std::move(action)); }
  // Puts the outputs in place and runs the after-commit actions. False
  // after a Cancel or a failure: nothing was written (also when no file
  // could be put in place). A second call gives the first one's result.
  bool Commit();
  bool Committed() const { return m_outputs.Committed(); }

  // Commit (unless done), then the closing message: the text (when not
  // empty), "Stopped by Cancel ..." or the failure, the outputs that took
  // another name, and the files that were passed over, in one message box.
  // Nothing is shown when all are empty.
  void Finish(const std::string& closing);
  // The lines Finish adds to the closing text.
  std::string Summary() const;

 private:
  platform::Canvas* m_pDC;
  int m_nFiles;
  int m_nStarted = 0;
  bool m_bCancelled = false;
  bool m_bCommitTried = false;
  std::vector<std::string> m_skipped;
  std::vector<std::function<void()>> m_afterCommit;
  platform::OutputRun m_outputs;
  std::unique_ptr<CBatchProgressWindow> m_pWindow;
};

// Scratch buffers of a batch operation: rows of at least the trace store's
// capacity (the readers fill up to it) and of the requested size, one
// sample longer than that, zeroed; as many default headers and
// coordinate headers. Made by Allocate, which refuses a size it cannot
// have with a message.
class CBatchBuffers {
 public:
  CBatchBuffers() = default;
  ~CBatchBuffers();
  CBatchBuffers(const CBatchBuffers&) = delete;
  CBatchBuffers& operator=(const CBatchBuffers&) = delete;

  // maxTraces and maxSamples below the trace store's capacity are raised to
  // it. False (after a message) when the size is absurd or the memory
  // cannot be had.
  bool Allocate(int maxTraces, int maxSamples);
  // A file starts on zeros, as in a new matrix: ClearUsed zeroes the
  // samples and resets the headers that the file before left (as
  // MarkUsed recorded them).
  void ClearUsed();
  // Records that the first n traces hold a file (their own sample counts).
  void MarkUsed(int n);

  float** Rows() const { return m_rows; }
  CHeader* Headers() { return m_headers.data(); }
  CHeaderXY* Coordinates() { return m_coordinates.data(); }
  int Traces() const { return m_nTraces; }
  int Samples() const { return m_nSamples; }

 private:
  float** m_rows = nullptr;
  int m_nTraces = 0;
  int m_nSamples = 0;  // row length is m_nSamples + 1
  int m_nUsedTraces = 0;
  int m_nUsedSamples = 0;
  std::vector<CHeader> m_headers;
  std::vector<CHeaderXY> m_coordinates;
};

// Reads an input of a batch into the buffers (OpenBatchFile, after the
// buffers of the file before were cleared). Returns the number of traces;
// 0, with the file listed in the run's summary, when it yields none.
int ReadBatchInput(CBatchRun& run, CBatchBuffers& buffers, const std::string& path);

// Runs body(path, n) for each path in turn whose file gives traces (n of
// them, read into the buffers; a file that gives none is listed), until the
// user presses Cancel. The paths are inputs the run protects.
template <typename Body>
void ForEachBatchInput(CBatchRun& run, CBatchBuffers& buffers, const std::vector<std::string>& paths, Body body) {
  run.ProtectInputs(paths);
  for (const std::string& path : paths) {
    if (!run.NextFile(path)) break;
    const int n = ReadBatchInput(run, buffers, path);
    if (n > 0) body(path, n);
  }
}

// The regular files of a folder (full paths) in name order.
std::vector<std::string> BatchFolderFiles(const std::string& folder);

// The traces written as SEG-2 (32-bit floats, full scale 1.0) or as an
// 8-header file under target, through CBatchRun::WriteOutput.
const CBatchRun::Output* WriteBatchSeg2(CBatchRun& run, const std::string& input, const std::string& target,
                                        float** rows, const CHeader* headers, int count);
const CBatchRun::Output* WriteBatch8hd(CBatchRun& run, const std::string& input, const std::string& target,
                                       float** rows, const CHeader* headers, int count);
