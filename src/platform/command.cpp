/*
 * Maps command ids to handlers and menu rules, runs the handlers and looks up popups in a menu
 * tree. A router asks its tables in order, and the first one that handles an id executes it;
 * inside a table a single id goes before a range. Execution passes through RunCommand, which keeps
 * a per-thread nesting depth so that running out of memory is reported once, by the outermost
 * command. Commands that replace the record shown go through the table's leave step, which is
 * handed the handler to run.
 */
#include "platform/command.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/dialog.h"
#include "platform/ui.h"

namespace platform {

namespace {

// How deep the commands running on this thread are (one run by another
// counts twice).
int& CommandDepth() {
  thread_local int depth = 0;
  return depth;
}

// What the outermost command running on this thread changed was given back
// as an exception left it.
bool& StateGivenBack() {
  thread_local bool givenBack = false;
  return givenBack;
}

// Runs a command's handler; see NoteCommandStateGivenBack.
template <class Run>
void RunCommand(Run&& run) {
  int& depth = CommandDepth();
  const bool outermost = depth == 0;
  // Cleared at the start of an outermost command, so a note left by an earlier one cannot make
  // this one claim that nothing was changed.
  if (outermost) StateGivenBack() = false;
  // The destructor lowers the depth even when a handler throws. Otherwise later commands on this
  // thread would count as nested, and their memory failures would no longer be caught here.
  struct CDeeper {
    int& depth;
    explicit CDeeper(int& d) : depth(d) { ++depth; }
    ~CDeeper() { --depth; }
  };
  // A nested command does not catch anything: the exception must also stop the command that called
  // it, which would otherwise carry on with half of its work missing.
  if (!outermost) {
    CDeeper deeper(depth);
    run();
    return;
  }
  try {
    // Lives inside the try block, so the depth is back to 0 before the message box opens, and a
    // command started from there counts as outermost.
    CDeeper deeper(depth);
    run();
  } catch (const std::bad_alloc&) {
    // No command ends the program: it is refused, and the user is told
    // whether what it changed was given back (its transaction rolled back)
    // or where to find the traces as they were (the undo snapshot every
    // command that edits them takes first).
    if (std::exchange(StateGivenBack(), false))
      AfxMessageBox(StandardMessage("There is not enough memory for this command: nothing was changed.",
                                    "メモリが足りないため、このコマンドを実行できませんでした。何も変わっていません。"));
    else
      AfxMessageBox(StandardMessage("There is not enough memory for this command: it was stopped. Undo gives back "
                                    "the traces as they were before it.",
                                    "メモリが足りないため、このコマンドを途中で止めました。元に戻す (Undo) で"
                                    "コマンド前の波形に戻せます。"));
  }
}

}  // namespace

// Called while a command is being unwound, after its changes were rolled back. Outside a command
// the note is ignored, as there is no failure message for it to steer.
void NoteCommandStateGivenBack() {
  if (CommandDepth() > 0) StateGivenBack() = true;
}

void CommandTable::On(int id, Handler handler, Update update, CommandKind kind) {
  Entry& e = m_entries[id];
  // Two commands given one id would leave the first one unreachable without
  // a word: the second registration is refused at once, with the id named.
  if (e.handler) throw std::logic_error("command id " + std::to_string(id) + " has a handler already");
  e.handler = std::move(handler);
  e.kind = kind;
  // An empty rule does not overwrite one set earlier through OnUpdate, so the two calls may come
  // in either order.
  if (update) e.update = std::move(update);
}

// Both ends are inclusive: 100 to 110 and 110 to 120 clash, 100 to 110 and 111 to 120 do not. Only
// ranges are compared with each other; a single id inside a range is allowed and takes precedence.
void CommandTable::OnRange(int first, int last, std::function<void(int)> handler,
                           std::function<void(int, CCmdUI&)> update, CommandKind kind) {
  for (const RangeEntry& r : m_ranges)
    if (first <= r.last && r.first <= last)
      throw std::logic_error("command ids " + std::to_string(first) + " to " + std::to_string(last) +
                             " overlap a range that has a handler already");
  m_ranges.push_back({first, last, std::move(handler), std::move(update), kind});
}

// Throws in a debug build but returns in a release build, so callers must still do something
// sensible after the call.
void ProgramFault(const std::string& fault) {
#ifdef NDEBUG
  std::fprintf(stderr, "Marlock: %s\n", fault.c_str());
#else
  throw std::logic_error(fault);
#endif
}

void CommandTable::Run(int id, CommandKind kind, const std::function<void()>& run) const {
  if (kind == CommandKind::kPlain) {
    RunCommand(run);
    return;
  }
  if (!m_leaveStep) {
    // The release build runs the command (refusing it would take a command
    // from the user over a fault of ours).
    ProgramFault("command id " + std::to_string(id) + " replaces the record shown, and its table has no step for leaving it");
    RunCommand(run);
    return;
  }
  // Copied because the step or the handler may change the table while it runs. The step runs
  // inside RunCommand, so a memory failure while leaving the record is reported like one in the
  // command itself.
  LeaveStep step = m_leaveStep;
  RunCommand([&] { step(id, run); });
}

void CommandTable::OnUpdate(int id, Update update) { m_entries[id].update = std::move(update); }

// An entry that holds only a menu rule does not count as handled, so the search goes on to the
// ranges. ReplacesRecord and Has repeat this order and must change along with it, or they would
// answer for a different handler than the one run.
bool CommandTable::Execute(int id) const {
  if (auto it = m_entries.find(id); it != m_entries.end() && it->second.handler) {
    Handler h = it->second.handler;  // the handler may change the table
    Run(id, it->second.kind, h);
    return true;
  }
  for (const RangeEntry& r : m_ranges)
    if (id >= r.first && id <= r.last && r.handler) {
      auto h = r.handler;
      Run(id, r.kind, [&] { h(id); });
      return true;
    }
  return false;
}

bool CommandTable::ReplacesRecord(int id) const {
  if (auto it = m_entries.find(id); it != m_entries.end() && it->second.handler)
    return it->second.kind == CommandKind::kReplacesRecord;
  for (const RangeEntry& r : m_ranges)
    if (id >= r.first && id <= r.last && r.handler) return r.kind == CommandKind::kReplacesRecord;
  return false;
}

bool CommandTable::Has(int id) const {
  if (auto it = m_entries.find(id); it != m_entries.end() && it->second.handler) return true;
  for (const RangeEntry& r : m_ranges)
    if (id >= r.first && id <= r.last && r.handler) return true;
  return false;
}

// Lists single ids only; commands registered as ranges are not included.
std::vector<int> CommandTable::HandledIds() const {
  std::vector<int> ids;
  for (const auto& [id, entry] : m_entries)
    if (entry.handler) ids.push_back(id);
  return ids;
}

// Looks for a rule, not a handler, so an id with its own handler but no rule can still take the
// rule of a range around it.
bool CommandTable::UpdateUi(CCmdUI& ui) const {
  if (auto it = m_entries.find(ui.m_nID); it != m_entries.end() && it->second.update) {
    it->second.update(ui);
    return true;
  }
  for (const RangeEntry& r : m_ranges)
    if (ui.m_nID >= r.first && ui.m_nID <= r.last && r.update) {
      r.update(ui.m_nID, ui);
      return true;
    }
  return false;
}

bool CommandRouter::Execute(int id) const {
  for (const CommandTable* t : m_tables)
    if (t && t->Has(id)) return t->Execute(id);
  return false;
}

// The rule may come from a different table than the handler. The disabling comes last, so that no
// rule can enable a command that no table would execute.
CCmdUI CommandRouter::Query(int id) const {
  CCmdUI ui(id);
  for (const CommandTable* t : m_tables)
    if (t && t->UpdateUi(ui)) break;
  if (!Has(id)) ui.Enable(false);
  return ui;
}

bool CommandRouter::ReplacesRecord(int id) const {
  for (const CommandTable* t : m_tables)
    if (t && t->Has(id)) return t->ReplacesRecord(id);
  return false;
}

bool CommandRouter::Has(int id) const {
  for (const CommandTable* t : m_tables)
    if (t && t->Has(id)) return true;
  return false;
}

namespace {

// Depth-first search for the popup that directly contains the command. nullptr means either that
// the id was not found or that it sits at the top level, which has no parent popup.
MenuItem* FindPopupIn(std::vector<MenuItem>& items, MenuItem* parent, int commandId) {
  for (MenuItem& item : items) {
    if (item.id == commandId && commandId != 0) return parent;
    if (item.IsPopup())
      if (MenuItem* found = FindPopupIn(item.items, &item, commandId)) return found;
  }
  return nullptr;
}

void CollectIds(const std::vector<MenuItem>& items, std::vector<int>& ids) {
  for (const MenuItem& item : items) {
    if (item.id != 0) ids.push_back(item.id);
    CollectIds(item.items, ids);
  }
}

// Popups without a key never match, so an empty path segment finds nothing.
MenuItem* KeyedPopup(std::vector<MenuItem>& items, const std::string& key) {
  for (MenuItem& item : items)
    if (item.id == 0 && !item.key.empty() && item.key == key) return &item;
  return nullptr;
}

}  // namespace

MenuItem* MenuResource::FindPopupOf(int commandId) { return FindPopupIn(top, nullptr, commandId); }

// Only the first segment is looked up, and only once: with the alias "a" for "x/y", "a/b" becomes
// "x/y/b", and an alias inside the result is not resolved again.
std::string MenuResource::ResolvePlace(const std::string& place) const {
  const std::size_t slash = place.find('/');
  const auto alias = aliases.find(place.substr(0, slash));
  if (alias == aliases.end()) return place;
  return slash == std::string::npos ? alias->second : alias->second + place.substr(slash);
}

MenuItem* MenuResource::FindPopup(const std::string& place) {
  const std::string path = ResolvePlace(place);
  std::vector<MenuItem>* level = &top;
  MenuItem* found = nullptr;
  // Takes one segment per pass: for "a/b" it looks up "a", then "b" among the items of "a", and
  // ends with begin past the size. The "<=" lets an empty path or a trailing slash yield an empty
  // segment, so both return nullptr.
  for (std::size_t begin = 0; begin <= path.size();) {
    const std::size_t end = std::min(path.find('/', begin), path.size());
    found = KeyedPopup(*level, path.substr(begin, end - begin));
    if (!found) return nullptr;
    level = &found->items;
    begin = end + 1;
  }
  return found;
}

bool MenuResource::RemoveTop(const std::string& key) {
  MenuItem* item = KeyedPopup(top, key);
  if (!item) return false;
  // KeyedPopup searched top itself, so the pointer difference is the index of the item. Erasing
  // moves the later items, so pointers to them from earlier lookups no longer hold.
  top.erase(top.begin() + (item - top.data()));
  return true;
}

std::vector<int> MenuResource::CommandIds() const {
  std::vector<int> ids;
  CollectIds(top, ids);
  return ids;
}

}  // namespace platform
