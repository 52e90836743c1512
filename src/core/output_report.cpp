/*
 * Turns the state of an output run into a message for the user. Failure is tested first and gives
 * the run's error; a run neither failed nor committed gives an empty text, as does a commit
 * without renamed outputs.
 */
#include "core/output_report.h"

#include <algorithm>
#include <vector>

#include "core/globals.h"
#include "platform/files/output_gate.h"
#include "platform/text.h"

std::string OutputRunReport(const platform::OutputRun& run) {
  if (run.Failed())
    return std::string(Tr("A file could not be written: nothing was written.",
                          "ファイルを書き込めないため、何も書き込んでいません。")) +
           "\n" + run.Error();
  if (!run.Committed()) return std::string();
  const std::vector<std::string> renamed = run.RenamedOutputs();
  if (renamed.empty()) return std::string();
  std::string text = platform::Format(Tr("%d outputs took another name (the file of the name asked for is kept):",
                                         "%d 個の出力は別の名前にしました（同じ名前の既存ファイルは残しています）:"),
                                      static_cast<int>(renamed.size()));
  // With 35 renamed outputs, 30 are listed and the last line shows the remaining 5.
  const std::size_t shown = std::min<std::size_t>(renamed.size(), 30);
  for (std::size_t i = 0; i < shown; ++i) text += "\n  " + renamed[i];
  if (shown < renamed.size()) text += platform::Format("\n  ... (%d)", static_cast<int>(renamed.size() - shown));
  return text;
}
