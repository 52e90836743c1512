#pragma once
// Commands as data: a subsystem lists its commands in a table of rows, as it
// lists its menu entries (platform/menu_table.h), and adds the table to the
// command table of the object whose commands they are (the view).
#include <span>
#include <utility>

#include "platform/command.h"

namespace platform {

// A command as a row: its id, its handler and its update rule, each given
// the object whose commands they are, and what it does besides (a command
// that puts another record in place of the one shown says so). A row
// without an update rule keeps the rule the command has.
template <typename Owner>
struct CommandRow {
  int id;
  void (*handler)(Owner&);
  void (*update)(Owner&, CCmdUI&) = nullptr;
  CommandKind kind = CommandKind::kPlain;
};

// The kind of a row that replaces the record shown.
inline constexpr CommandKind kReplacesRecord = CommandKind::kReplacesRecord;

// Adds the rows, in order, to the table, for `owner`.
template <typename Owner>
void AddCommands(CommandTable& table, Owner& owner, std::span<const CommandRow<Owner>> rows) {
  for (const CommandRow<Owner>& row : rows) {
    CommandTable::Update update;
    if (row.update) update = [&owner, rule = row.update](CCmdUI& ui) { rule(owner, ui); };
    table.On(row.id, [&owner, handler = row.handler] { handler(owner); }, std::move(update), row.kind);
  }
}

}  // namespace platform
