#include "platform/ui.h"

#include "platform/headless_ui.h"

#include <atomic>
#include <cctype>
#include <vector>
#include <chrono>
#include <cstdio>

#include "platform/dialog.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"

namespace platform {

namespace {

// Message boxes shown by AfxMessageBox in this run.
std::atomic<unsigned long> g_messageBoxes{0};

// The first button of a message-box style, or the second with MB_DEFBUTTON2.
int DefaultAnswer(unsigned style) {
  bool second = (style & MB_DEFBUTTON2) != 0;
  switch (style & 0xF) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_ABORTRETRYIGNORE: return second ? IDRETRY : IDABORT;
    case MB_YESNOCANCEL: return second ? IDNO : IDYES;
    case MB_YESNO: return second ? IDNO : IDYES;
    case MB_RETRYCANCEL: return second ? IDCANCEL : IDRETRY;
    default: return IDOK;
  }
}


std::atomic<Ui*> g_ui{nullptr};

}  // namespace

int DefaultMessageBoxAnswer(unsigned style) { return DefaultAnswer(style); }

void Ui::SendKeyToDialog(CDialog& dialog, int vk) {
  dialog.PressKey(vk);
  RefreshDialog(dialog);
}

Ui& GetUi() {
  static HeadlessUi headless;
  Ui* ui = g_ui.load();
  return ui ? *ui : headless;
}

Ui* SetUi(Ui* ui) { return g_ui.exchange(ui); }

namespace ui_detail {

// The extensions of a filter's patterns ("*.sg2;*.dat" gives sg2 and dat),
// the first first; "*.*" and patterns without one give none. `kinds`: how
// many of the filter's entries name extensions (the kinds of file it saves).
std::vector<std::string> FilterExtensions(const std::string& filter, int* kinds = nullptr) {
  std::vector<std::string> extensions;
  if (kinds) *kinds = 0;
  std::size_t at = 0;
  for (int field = 0; at <= filter.size(); ++field) {
    const std::size_t bar = filter.find('|', at);
    const std::string part = filter.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
    if (field % 2 == 1) {
      const std::size_t before = extensions.size();
      std::size_t p = 0;
      while (p < part.size()) {
        const std::size_t semi = part.find(';', p);
        const std::string pattern = part.substr(p, semi == std::string::npos ? std::string::npos : semi - p);
        const std::size_t dot = pattern.rfind('.');
        if (dot != std::string::npos && pattern.find_first_of("*?", dot) == std::string::npos &&
            dot + 1 < pattern.size())
          extensions.push_back(pattern.substr(dot + 1));
        if (semi == std::string::npos) break;
        p = semi + 1;
      }
      if (kinds && extensions.size() > before) ++*kinds;
    }
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  return extensions;
}

bool SameLetters(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace ui_detail

std::optional<std::string> Ui::GetSaveFileName(const FileDialogSpec& spec) {
  namespace d = ui_detail;
  // The dialog gets its filter's suffix, so that it adds the suffix itself
  // and asks before it replaces the file of the whole name.
  FileDialogSpec asked = spec;
  int kinds = 0;
  const std::vector<std::string> extensions = d::FilterExtensions(spec.filter, &kinds);
  if (asked.defaultExtension.empty() && !extensions.empty() && spec.overwritePrompt)
    asked.defaultExtension = extensions.front();
  std::optional<std::string> chosen = ChooseSaveFileName(asked);
  if (chosen && HasWildcards(*chosen)) {
    MessageBox(FileNameOf(*chosen) + "\nis not a file name: a name cannot hold * or ?.", "Marlock", MB_OK);
    return std::nullopt;
  }
  // A caller that settles the name and asks about replacing itself
  // (ConfirmOverwrite) confirms the name it settles on.
  if (!chosen || !spec.overwritePrompt) return chosen;
  // In a dialog that saves one kind of file, a name whose extension is not
  // that kind's ("line.v2" in a list of .xml files) gets the suffix here;
  // the file of that name is asked about as the dialog asks. A dialog of
  // several kinds (pictures) leaves the name to its caller.
  const std::string extension = ExtensionOf(FileNameOf(*chosen));
  bool known = asked.defaultExtension.empty() || (extensions.empty() && !extension.empty()) ||
               (kinds > 1 && !extension.empty());
  for (const std::string& e : extensions) known = known || d::SameLetters(e, extension);
  if (!known) {
    *chosen += "." + asked.defaultExtension;
    if (FileExists(*chosen) &&
        MessageBox(FileNameOf(*chosen) + " already exists.\nDo you want to replace it?", "Marlock",
                   MB_YESNO | MB_ICONWARNING) != IDYES)
      return std::nullopt;
  }
  ConfirmSavePath(*chosen);
  return chosen;
}

int AfxMessageBox(const std::string& text, unsigned style) {
  g_messageBoxes.fetch_add(1, std::memory_order_relaxed);
  return GetUi().MessageBox(text, "Marlock", style);
}

unsigned long AfxMessageBoxCount() { return g_messageBoxes.load(std::memory_order_relaxed); }

}  // namespace platform
