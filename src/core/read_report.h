#pragma once
// What a file reader has to tell the user. A reader never shows a message
// box itself: it says what it did not read (the file, the place, the value)
// into a CReadReport, and the command that ran it shows the report once the
// read is over. A reader can then be run and tested with no user interface.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"

struct CReadMessage {
  std::string text;
  unsigned style = platform::MB_OK;  // the message box's buttons and icon
};

class CReadReport {
 public:
  // Answers the reader's yes/no questions ("Sort by depth?"); no answer
  // given is a "no".
  using Asker = std::function<bool(const std::string& question, unsigned style)>;

  CReadReport() = default;
  explicit CReadReport(Asker ask) : ask_(std::move(ask)) {}
  // A report whose questions the user answers in a message box: the form a
  // command passes to a reader. The messages said before a question are
  // shown before it, so that the user reads them in the reader's order.
  static CReadReport ForUser();

  // A notice: the read goes on.
  void Say(std::string text, unsigned style = platform::MB_OK);
  // The reason the read failed. Returns false, so that a reader can
  // `return report.Refuse(...)`.
  bool Refuse(std::string text, unsigned style = platform::MB_OK);
  bool Ask(const std::string& question, unsigned style = 0);

  bool Refused() const { return refused_; }
  bool Empty() const { return messages_.empty(); }
  const std::vector<CReadMessage>& Messages() const { return messages_; }
  // Every message in order, one per line.
  std::string Text() const;
  // Shows each message in a message box, in order, and empties the report:
  // the part of the command that ran the reader.
  void Show();

 private:
  std::vector<CReadMessage> messages_;
  Asker ask_;
  bool showsBeforeAsking_ = false;
  bool refused_ = false;
};
