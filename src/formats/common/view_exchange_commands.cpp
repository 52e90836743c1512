// Commands of the view for the exchange formats (8-header, SEG-Y, SU, text)
// and their entries in the File menu.
#include "formats/common/view_exchange_commands.h"

#include <algorithm>

#include "app/command_ids.h"
#include "app/view.h"
#include "core/trace_params.h"

using platform::CCmdUI;
using platform::MenuItem;
using platform::MenuCommand;
using platform::MenuResource;

void CMarlock95View::RegisterExchangeFormatCommands() {
  auto withTraces = [](CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0); };
  m_commands.On(ID_FILE_OPEN_SYNTHETIC_8HD, [this] { OnOpenSynthetic8hdFile(); });
  m_commands.On(ID_FILE_OPEN_8HD_SKIP, [this] { OnOpen8hdFileWithSkip(); });
  m_commands.On(ID_FILE_SAVE_8HD, [this] { OnSave8hdFile(); }, withTraces);
  m_commands.On(ID_FILE_CONNECT_8HD, [this] { OnConnect8hdFiles(); });
  m_commands.On(ID_FILE_OPEN_8HD_TEXT, [this] { OnOpen8hdTextFile(); });
  m_commands.On(ID_FILE_OPEN_OLD_8HD_CONVERTER, [this] { OnOpenOld8hdFileByConverter(); });
  m_commands.On(ID_FILE_CONVERT_OLD_8HD, [this] { OnConvertOld8hdFiles(); });
  m_commands.On(ID_FILE_OPEN_OLDEST_8HD, [this] { OnOpenOldest8hdFile(); });
  m_commands.On(ID_FILE_APPEND_OLD_8HD, [this] { OnAppendOld8hdFile(); });
  m_commands.On(ID_FILE_OPEN_SU, [this] { OnOpenSuFile(); });
  m_commands.On(ID_FILE_OPEN_INTERPACIFIC, [this] { OnOpenInterPacificFiles(); });
  m_commands.On(ID_FILE_OPEN_TEXT_COLUMNS, [this] { OnOpenTextColumnsFile(); });
  m_commands.On(ID_FILE_SAVE_TEXT_COLUMNS, [this] { OnSaveTextColumnsFile(); }, withTraces);
  m_commands.On(ID_FILE_SAVE_TEXT_DATA, [this] { OnSaveTextDataFile(); }, withTraces);
  m_commands.On(ID_FILE_SAVE_TEXT_DATA_COLUMN, [this] { OnSaveTextDataColumn(); }, withTraces);
}

namespace {


// The popup with this text among the items, made (before `before`) when missing.
MenuItem& PopupIn(std::vector<MenuItem>& items, const std::string& text, std::size_t before) {
  for (MenuItem& item : items)
    if (item.id == 0 && item.text == text && !item.items.empty()) return item;
  before = std::min(before, items.size());
  return *items.insert(items.begin() + static_cast<std::ptrdiff_t>(before), MenuItem{text, 0, {}});
}

}  // namespace

void AddExchangeMenuEntries(MenuResource& menu, int language) {
  MenuItem* file = menu.FindPopupOf(ID_START_NEW_PROCESSING);
  if (!file) return;
  auto& items = file->items;
  // After the SEG-2 entries: the synthetic open and the "Option" popup,
  // ahead of the separator before "Start new processing".
  std::size_t at = items.size();
  for (std::size_t k = 0; k < items.size(); ++k)
    if (items[k].id == ID_START_NEW_PROCESSING) at = k;
  if (at > 0 && items[at - 1].text.empty() && items[at - 1].id == 0 && items[at - 1].items.empty()) --at;
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at),
               MenuCommand("Open synthetic waveform (.8hd) file", ID_FILE_OPEN_SYNTHETIC_8HD));
  ++at;
  // An "Option" popup may exist already (other formats add to it); a new
  // one starts with a placeholder item so that it is found as a popup.
  MenuItem* option = nullptr;
  for (MenuItem& item : items)
    if (item.id == 0 && item.text == "Option") option = &item;
  if (!option) {
    option = &*items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), MenuItem{"Option", 0, {}});
  }
  auto& opt = option->items;
  MenuItem eight{"8 header files", 0,
                 {MenuCommand("Open 8header file (with sample_skip)", ID_FILE_OPEN_8HD_SKIP),
                  MenuCommand("Save 8 header file", ID_FILE_SAVE_8HD),
                  MenuCommand("Open 8 header file (text format, FD results)", ID_FILE_OPEN_8HD_TEXT),
                  MenuCommand("Open old 8header file", ID_FILE_OPEN_OLD_8HD_CONVERTER),
                  MenuCommand("Convert old 8hd files to new one", ID_FILE_CONVERT_OLD_8HD)}};
  opt.push_back(eight);
  opt.push_back(MenuCommand("Connect 2 files (8 header files)", ID_FILE_CONNECT_8HD));
  opt.push_back(MenuItem{});
  opt.push_back(MenuCommand("Open SU file", ID_FILE_OPEN_SU));
  opt.push_back(MenuItem{});
  opt.push_back(MenuCommand("Open text data file (as columns)", ID_FILE_OPEN_TEXT_COLUMNS));
  opt.push_back(MenuCommand("Save text data file (as columns)", ID_FILE_SAVE_TEXT_COLUMNS));
  opt.push_back(MenuCommand("Save text data file", ID_FILE_SAVE_TEXT_DATA));
  opt.push_back(MenuCommand("Save text data file (as a column)", ID_FILE_SAVE_TEXT_DATA_COLUMN));
  MenuItem& etc = PopupIn(opt, "etc.", opt.size());
  etc.items.push_back(MenuItem{"Old 8 header file", 0,
                               {MenuCommand("Open old 8 header file(oldest)", ID_FILE_OPEN_OLDEST_8HD),
                                MenuCommand("Append 8 header file", ID_FILE_APPEND_OLD_8HD)}});
  etc.items.push_back(MenuCommand("Open InterPacific ASCII files", ID_FILE_OPEN_INTERPACIFIC));
  (void)language;
}
