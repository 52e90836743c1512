#pragma once
// Commands: numeric ids with handlers and update rules (enable, check,
// text), routed view -> document -> frame -> application as in the
// original framework. Menus, toolbars and accelerators are data that the
// Qt adapter turns into widgets.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class CCmdUI {
 public:
  explicit CCmdUI(int id) : m_nID(id) {}
  void Enable(bool on = true) { m_enabled = on; }
  void SetCheck(int check = 1) { m_check = check; }
  void SetRadio(bool on = true) { m_check = on ? 1 : 0; }
  void SetText(const std::string& text) { m_text = text; }
  // A menu entry without use now (an empty slot of the recent-file list) is
  // left out of the menu.
  void SetVisible(bool visible) { m_visible = visible; }
  int m_nID;
  bool m_enabled = true;
  int m_check = 0;
  bool m_visible = true;
  std::optional<std::string> m_text;
};

// Memory running out in a command. A command that runs out of memory
// (a std::bad_alloc reaching its table) never ends the program: it is
// refused with a message that says nothing was changed when what it had
// changed was given back as the exception left it (the command's
// transaction rolls back, and says so here), or else that Undo gives the
// traces back. Only the outermost command running on a thread decides: a
// command run by another is part of it.
void NoteCommandStateGivenBack();

// What a command does besides its own work, declared where it is
// registered: a command that puts another record in place of the one shown
// (an open, a list's file, Undo and Redo) runs through the step its table's
// owner gives for leaving the record shown.
enum class CommandKind { kPlain, kReplacesRecord };

// A fault of the program's own wiring (a path around a step every command
// must take): the checked build throws std::logic_error with it, so a test
// that reaches the path fails; the release build says it on stderr and
// returns, so the caller goes on (ending the program would lose more).
void ProgramFault(const std::string& fault);

class CommandTable {
 public:
  using Handler = std::function<void()>;
  using Update = std::function<void(CCmdUI&)>;
  // The step a command registered as replacing the record runs through:
  // it is given the command's id and its run, and runs it or refuses.
  using LeaveStep = std::function<void(int id, const std::function<void()>& run)>;
  // One handler an id: a second handler for an id (or a range overlapping
  // another range) throws std::logic_error naming the id.
  void On(int id, Handler handler, Update update = nullptr, CommandKind kind = CommandKind::kPlain);
  void OnRange(int first, int last, std::function<void(int)> handler, std::function<void(int, CCmdUI&)> update = nullptr,
               CommandKind kind = CommandKind::kPlain);
  void OnUpdate(int id, Update update);
  // The step every command of this table registered as replacing the
  // record runs through; without one such a command is refused in the
  // checked build (std::logic_error naming the id, so a test finds the
  // table), and run with the fault said on stderr in the release build.
  void SetLeaveStep(LeaveStep step) { m_leaveStep = std::move(step); }
  // True when the table has a handler for id (and ran it).
  bool Execute(int id) const;
  bool Has(int id) const;
  // True when the table's handler for id was registered as replacing the
  // record shown.
  bool ReplacesRecord(int id) const;
  // The ids that have a handler of their own (ranges left out), ascending.
  std::vector<int> HandledIds() const;
  // True when the table has an update rule for id (and applied it).
  bool UpdateUi(CCmdUI& ui) const;

 private:
  struct Entry { Handler handler; Update update; CommandKind kind = CommandKind::kPlain; };
  struct RangeEntry {
    int first, last;
    std::function<void(int)> handler;
    std::function<void(int, CCmdUI&)> update;
    CommandKind kind = CommandKind::kPlain;
  };
  void Run(int id, CommandKind kind, const std::function<void()>& run) const;
  std::map<int, Entry> m_entries;
  std::vector<RangeEntry> m_ranges;
  LeaveStep m_leaveStep;
};

// Routing through several tables in order (view, document, frame, app).
class CommandRouter {
 public:
  void SetTables(std::vector<const CommandTable*> tables) { m_tables = std::move(tables); }
  bool Execute(int id) const;
  // Runs the update rules; a command without handler in any table is disabled.
  CCmdUI Query(int id) const;
  bool Has(int id) const;
  // The command the router runs for id was registered as replacing the
  // record shown.
  bool ReplacesRecord(int id) const;

 private:
  std::vector<const CommandTable*> m_tables;
};

struct MenuItem {
  std::string text;              // "&File", "Open...\tCtrl+O"; empty with id 0: separator
  int id = 0;                    // command id; 0 for a popup or separator
  std::vector<MenuItem> items;   // popup entries
  std::string key;               // a popup's place name, the same in every language ("processing")
  bool IsPopup() const { return id == 0 && !items.empty(); }
  bool IsSeparator() const { return id == 0 && items.empty() && text.empty(); }
};

// Building menus from code: a command entry, a popup with its entries.
inline MenuItem MenuCommand(const std::string& text, int id) { return MenuItem{text, id, {}, {}}; }
inline MenuItem MenuPopup(const std::string& text, std::vector<MenuItem> items, const std::string& key = {}) {
  return MenuItem{text, 0, std::move(items), key};
}

struct MenuResource {
  int id = 0;
  std::vector<MenuItem> top;
  // Place names that stand for a popup elsewhere in this menu: a menu
  // without a "group" menu of its own keeps the group's entries in the
  // popup "file/group".
  std::map<std::string, std::string> aliases;
  // The popup (at any depth) that holds the command id, or nullptr.
  MenuItem* FindPopupOf(int commandId);
  // The popup at a place ("option/processing": the popup keyed
  // "processing" in the top-level popup keyed "option"), aliases
  // followed; nullptr when it is not in this menu.
  MenuItem* FindPopup(const std::string& place);
  // The place with its first name replaced when that name is an alias.
  std::string ResolvePlace(const std::string& place) const;
  // Removes the top-level popup of this key; false when there is none.
  bool RemoveTop(const std::string& key);
  // Every command id in the menu, depth first.
  std::vector<int> CommandIds() const;
};

struct ToolButton {
  int id = 0;             // 0: separator
  std::string tooltip;
  std::string icon;       // icon name for the adapter
};

struct ToolbarResource {
  int id = 0;
  std::vector<ToolButton> buttons;
  // A second row of buttons (the picking commands), a toolbar of its own
  // under the first, so that neither row overflows a narrow window. Shown
  // and hidden with the first.
  std::vector<ToolButton> secondRow;
};

enum KeyModifier : unsigned { MOD_NONE = 0, MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4 };
struct Accelerator {
  int key = 0;            // virtual key code or an upper-case letter
  unsigned modifiers = 0;
  int id = 0;
};

}  // namespace platform
