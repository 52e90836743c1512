// The file choosers and small messages of the exchange-format commands.
#include "formats/common/view_exchange_dialogs.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

// The chooser starts in the data folder as it stands at the moment of the call, so a change of
// folder shows in the next dialog.
FileDialogSpec Spec(const char* title, const char* filter, const char* initialName) {
  FileDialogSpec spec;
  spec.title = title;
  spec.filter = filter;
  spec.initialName = initialName;
  spec.initialFolder = g_csDataFolder;
  return spec;
}

}  // namespace

// A cancelled dialog and an empty path both become nullopt, so a caller that gets a value has a
// non-empty path.
std::optional<std::string> AskExchangeOpenPath(const char* filter, const char* initialName) {
  auto path = GetUi().GetOpenFileName(Spec(Tr("Open", "開く"), filter, initialName));
  if (!path || path->empty()) return std::nullopt;
  return path;
}

// Follows the same rule as the open chooser. Nothing is written here; the caller creates the file.
std::optional<std::string> AskExchangeSavePath(const char* filter, const char* initialName) {
  auto path = GetUi().GetSaveFileName(Spec(Tr("Save", "保存"), filter, initialName));
  if (!path || path->empty()) return std::nullopt;
  return path;
}

// The list is passed on as the dialog gives it, without the empty-path test of the single
// choosers.
std::vector<std::string> AskExchangeOpenPaths(const char* filter, const char* initialName) {
  FileDialogSpec spec = Spec(Tr("Open", "開く"), filter, initialName);
  spec.multiSelect = true;
  return GetUi().GetOpenFileNames(spec);
}

void SayExchangeFileCannotBeOpened(const std::string& path) {
  AfxMessageBox(Format("%s\n\n%s", Tr("The file cannot be opened.", "ファイルを開けません。"), path.c_str()));
}
